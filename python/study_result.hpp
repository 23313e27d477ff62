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
#include <functional>
#include <map>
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
    py::dict summary;  // the JSON's summary; empty where a study has none
    // The side tables the study gives Python, by attribute (a profile's
    // outline, an analysis's aperture waves and their modes); an attribute
    // of another study's is None, or an empty list of labels.
    std::map<std::string, py::object, std::less<>> attributes;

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
    void progressFigures(const nlohmann::ordered_json& figures) override {
        if (progress_) {
            progress_(figures);
        }
    }
    // Who is told the run's progress figures (Python's progress callable).
    void setProgress(std::function<void(const nlohmann::ordered_json&)> progress) {
        progress_ = std::move(progress);
    }

    // The result, with the GIL held.
    StudyResult result();

private:
    // A side table as it comes, in the form the study gives Python.
    struct Wave {
        std::size_t row;
        std::size_t label;
        std::complex<double> amplitude;
    };
    struct Table {
        const SideTable* declared = nullptr;
        std::vector<Column> columns;
        std::vector<ColumnBuffer> buffers;  // Columns and Arrays
        std::vector<double> pairs;          // Pairs: the first two columns of each row
        // Waves: the labels in their first order, and each wave's row.
        std::vector<std::string> labels;
        std::vector<Wave> waves;
    };
    void addTableRow(Table& table, std::span<const StudyCell> cells);
    void addWave(Table& table, std::span<const StudyCell> cells) const;
    py::object waveArray(const Table& table) const;
    void addTables(StudyResult& result);

    RunHeader header_;
    const StudyDescription* study_ = nullptr;
    std::vector<ColumnBuffer> buffers_;
    std::vector<Table> tables_;  // the declared ones, in the study's order
    std::size_t rows_ = 0;
    std::vector<std::string> warnings_;
    StudySummary summary_;
    std::function<void(const nlohmann::ordered_json&)> progress_;
};

// Each warning through Python's warnings module as well.
void issueWarnings(const std::vector<std::string>& warnings);

// A JSON value as Python's (dict, list, float, str, bool, None).
py::object pythonOf(const nlohmann::ordered_json& value);

void bindStudyResult(py::module_& module);

}  // namespace flaron::python
