#pragma once

// What a study returns to Python: one NumPy array per column, named as the
// command line's CSV header (bool for flags, str for words, float64 with NaN
// where a value does not exist; a pattern's levels as frequency x angle
// grids), the warnings, the methods and the summary; and the sink that
// builds it from a run, column by column as the rows come.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <complex>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "study/flaron.hpp"

namespace flaron::python {

namespace py = pybind11;

struct StudyResult {
    std::vector<std::string> columns;
    py::dict arrays;
    std::vector<std::string> warnings;
    py::dict methods;
    py::dict summary;                  // the JSON's summary; empty where a study has none
    py::object outline = py::none();   // a profile's half-section, N x 2 (z, r)
    py::object sections = py::none();  // a profile's inner wall, N x 2 (radius, length)
    // An analysis's modes propagating at the aperture and their waves, a
    // complex frequency x mode array.
    std::vector<std::string> apertureModes;
    py::object apertureWaves = py::none();
    // A band feed's best row at each frequency of its band: a dict of arrays.
    py::object bestBand = py::none();

    py::object get(const std::string& name) const;
    bool has(const std::string& name) const;
    py::dict toDict() const;
    std::string repr() const;
};

// One column's values as they come, kept as NumPy will hold them.
class ColumnBuffer {
public:
    void add(const StudyCell& cell);
    // The values as an array: bool when every value is a flag (float64 of
    // 1, 0 and NaN where a row has none), str when words, else float64 (a
    // float as the double of its shortest decimal, what the CSV reads
    // back; NaN where there is none).
    py::array array();
    // Every `step`-th value from the first, at most `most` of them, as
    // float64.
    py::array strided(std::size_t step, std::size_t most = std::size_t(-1)) const;
    std::size_t size() const { return numbers_.size(); }
    // Room for the rows a run expects, so that the values are not copied
    // as they grow.
    void reserve(std::size_t rows) { numbers_.reserve(rows); }

private:
    std::vector<double> numbers_;
    // The words of the column with their rows, copied: a row's text may
    // not outlive its run.
    std::vector<std::pair<std::size_t, std::string>> words_;
    bool sawNumber_ = false;
    bool sawFlag_ = false;
    bool sawMissing_ = false;  // a flag column with a row that has no value
};

// A run's sink for Python: it keeps no Python object while the run goes on
// (the GIL is released), and makes the result once the run is done.
class PythonSink : public RunSink {
public:
    void begin(const RunHeader& header) override;
    void row(std::span<const StudyCell> cells) override;
    void warning(std::string_view text) override { warnings_.emplace_back(text); }
    void tableBegin(std::string_view name, const std::vector<Column>& columns) override;
    void tableRow(std::string_view name, std::span<const StudyCell> cells) override;
    void finish(const StudySummary& summary) override { summary_ = summary; }

    // The result, with the GIL held.
    StudyResult result();

private:
    void addWave(std::span<const StudyCell> cells);
    py::object apertureWaveArray() const;

    RunHeader header_;
    std::vector<ColumnBuffer> buffers_;
    std::vector<Column> frequencyColumns_;
    std::vector<ColumnBuffer> frequencyBuffers_;
    std::vector<Column> bestBandColumns_;
    std::vector<ColumnBuffer> bestBandBuffers_;
    std::vector<double> outline_;   // z, r pairs
    std::vector<double> sections_;  // radius, length pairs
    // Each frequency's aperture waves by mode label, in the rows' order.
    struct Wave {
        std::size_t row;
        std::size_t mode;
        std::complex<double> amplitude;
    };
    std::vector<std::string> modeLabels_;
    std::vector<Wave> waves_;
    std::size_t rows_ = 0;
    std::vector<std::string> warnings_;
    StudySummary summary_;
};

// Each warning through Python's warnings module as well.
void issueWarnings(const std::vector<std::string>& warnings);

// A JSON value as Python's (dict, list, float, str, bool, None).
py::object pythonOf(const nlohmann::ordered_json& value);

void bindStudyResult(py::module_& module);

}  // namespace flaron::python
