#pragma once

// What a study returns to Python: one NumPy array per column, named as the
// command line's CSV header (bool for flags, float64 with NaN where a value
// does not exist), the warnings and the methods.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "study/flaron.hpp"

namespace flaron::python {

namespace py = pybind11;

// A table study's rows keep their cells until a column is asked for: the
// call returns as soon as the rows are computed, and each column becomes an
// array once, on first use.
struct StudyResult {
    std::vector<std::string> columns;
    py::dict arrays;  // the columns made so far (a pattern's, all at once)
    std::shared_ptr<const std::vector<std::vector<StudyCell>>> rows;  // table studies
    std::vector<std::string> warnings;
    MethodNotes notes;
    py::dict summary;  // a feed study's best row, a profile's figures; empty for the others
    py::object outline = py::none();  // a profile's half-section, N x 2 (z, r)

    py::object get(const std::string& name);
    bool has(const std::string& name) const;
    py::dict methods() const;
    py::dict toDict();
    std::string repr() const;
};

// The column of a table of cells as an array: bool when its cells are all
// flags, else float64 (a float as the double of its shortest decimal, what
// the CSV reads back; NaN where there is none).
py::array columnArray(const std::vector<std::vector<StudyCell>>& rows, std::size_t column);

// A 1-D float64 array of the values.
py::array vectorArray(const std::vector<double>& values);

// The same cells as a 2-D array of `frequencies` x `angles`.
py::array gridArray(const std::vector<std::vector<StudyCell>>& rows, std::size_t column,
                    std::size_t frequencies, std::size_t angles);

py::dict methodsDict(const MethodNotes& notes);

// Each warning through Python's warnings module as well.
void issueWarnings(const std::vector<std::string>& warnings);

void bindStudyResult(py::module_& module);

}  // namespace flaron::python
