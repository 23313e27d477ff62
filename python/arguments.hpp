#pragma once

// The arguments of the Python functions as the studies take them: numbers
// read as the command line reads them, ranges, units and methods, and the
// studies' refusals raised as ValueError naming the Python keyword.

#include <pybind11/pybind11.h>

#include <cstddef>
#include <string>
#include <vector>

#include "study/flaron.hpp"

namespace flaron::python {

namespace py = pybind11;

// A refused input as ValueError: "<keyword>: <what is wrong>".
[[noreturn]] void raiseInputError(const InputError& error);

// A Python number in single precision as the command line reads the same
// decimal: the float nearest its shortest decimal, not the float nearest
// the double.
float singleOf(double value);
std::string shownOf(float value);

// A range argument: (start, stop, step) expanded as START:STOP:STEP, a 1-D
// array-like of values, or one value.
class RangeArgument {
public:
    RangeArgument(const py::handle& given, Argument argument);
    std::size_t count() const { return sweep_ ? sweep_->count() : values_.size(); }
    float at(std::size_t row) const { return sweep_ ? sweep_->at(row) : values_[row]; }
    const std::optional<Sweep>& sweep() const { return sweep_; }
    std::vector<float> values() const;

private:
    std::optional<Sweep> sweep_;
    std::vector<float> values_;
};

LengthUnit unitOf(const std::string& word);
Method methodOf(const std::string& word);

}  // namespace flaron::python
