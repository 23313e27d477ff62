#pragma once

// Python's arguments as a study takes them: each value converted by the kind
// its parameter takes (a number, a (start, stop, step) tuple, a list or 1-D
// array, a word, a flag, a pair), with TypeError naming the keyword for a
// value of another kind. The study reads, defaults and checks them.

#include <pybind11/pybind11.h>

#include <string>

#include "study/flaron.hpp"

namespace flaron::python {

namespace py = pybind11;

// The call's positional and keyword arguments by the study's parameters (in
// their order, those of the command line's .cut file left out); TypeError
// for an unknown keyword, one given twice or a required one missing.
Arguments argumentsOf(const StudyDescription& study, const py::args& positional,
                      const py::kwargs& keywords);

// The Python signature and docstring of a study's function, from its
// description.
std::string docstringOf(const StudyDescription& study);

}  // namespace flaron::python
