#pragma once

// The arguments of one run as a front end received them, before the study
// reads and checks them: the command line's words as typed, or Python's
// numbers, tuples and lists. A front end converts types only; the study
// parses, applies defaults and checks.

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "study/description.hpp"

namespace flaron {

// Python's (start, stop, step).
struct SweepGiven {
    double start;
    double stop;
    double step;
};
// Python's (fmin, fmax).
struct BandGiven {
    double low;
    double high;
};

// Python's rows of a table (an N x `columns` array), row by row.
struct TableGiven {
    std::vector<double> values;
    std::size_t columns;
};

// Text: a command-line word as typed, or a Python str; Number: a Python
// number; Values: a Python list or 1-D array; Flag: a flag given.
using GivenValue =
    std::variant<std::string, double, std::vector<double>, SweepGiven, bool, BandGiven, TableGiven>;

// How a front end names a parameter in its messages.
enum class Spelling { CommandLine, Python };

struct Arguments {
    Spelling spelling = Spelling::CommandLine;
    // The view of the run the command line writes ("table", "cut",
    // "outline", ...); empty for Python.
    std::string view;
    std::map<std::string, GivenValue, std::less<>> given;  // by parameter key
    // The kinds of file the command line was asked to write beside its
    // output (a Touchstone file), for the checks a file needs of the
    // inputs; empty for Python.
    std::set<FileKind> files{};
};

}  // namespace flaron
