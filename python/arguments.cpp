/*
 * Translates a Python call into the values a study reads, and writes the function's docstring from
 * the same description. argumentsOf matches positional and keyword values to parameters and passes
 * each one to givenOf, which picks the conversion by the kind the parameter takes. The conversions
 * check kind, shape and count but not ranges, which are left to the study. Both public functions
 * start from pythonParameters, so the order shown in the signature is the order positional
 * arguments are matched in.
 */
#include "arguments.hpp"

#include <pybind11/numpy.h>

#include <string_view>
#include <vector>

namespace flaron::python {
namespace {

// Callers rely on this not returning: they go on to use the value straight after the call. The
// message ends like "takes a number, not str", with the Python type's own name.
[[noreturn]] void wrongKind(const Parameter& parameter, std::string_view wanted,
                            const py::handle& given) {
    throw py::type_error(keywordOf(parameter) + ": takes " + std::string(wanted) + ", not " +
                         std::string(py::str(py::type::of(given).attr("__name__"))));
}

// A real number: an int or float (NumPy's too), never a bool, a complex or
// a string.
bool isReal(const py::handle& value) {
    // In Python bool is a subclass of int, so it has to be turned away before the int test, or
    // True would pass as 1.
    if (py::isinstance<py::bool_>(value) || PyBool_Check(value.ptr()) != 0) {
        return false;
    }
    if (py::isinstance<py::float_>(value) || py::isinstance<py::int_>(value)) {
        return true;
    }
    // Reached only by values that are not Python floats or ints, such as numpy.float32 or
    // numpy.int64 scalars; numpy.float64 derives from float and has already passed.
    const py::module_ numpy = py::module_::import("numpy");
    return py::isinstance(value, numpy.attr("integer")) ||
           py::isinstance(value, numpy.attr("floating"));
}

// A real number as a double; an int beyond a double's range raises
// OverflowError naming the keyword, as float() would without it.
double doubleOf(const Parameter& parameter, const py::handle& value) {
    const double real = PyFloat_AsDouble(value.ptr());
    // -1.0 is both the failure mark and a legitimate value, so only a pending Python error tells
    // the two apart.
    if (real == -1.0 && PyErr_Occurred() != nullptr) {
        if (PyErr_ExceptionMatches(PyExc_OverflowError) != 0) {
            PyErr_Clear();
            const std::string message =
                keywordOf(parameter) + ": the integer is too large to convert to a float";
            PyErr_SetString(PyExc_OverflowError, message.c_str());
        }
        // Picks up whichever Python error is pending: the reworded overflow, or another one
        // unchanged.
        throw py::error_already_set();
    }
    return real;
}

double realOf(const Parameter& parameter, const py::handle& value) {
    if (!isReal(value)) {
        wrongKind(parameter, "a number", value);
    }
    return doubleOf(parameter, value);
}

// A list, tuple or array of real numbers of `dimensions` dimensions, as
// float64; `wanted` says what the parameter takes.
py::array_t<double> realArray(const Parameter& parameter, const py::handle& value,
                              std::string_view wanted) {
    // Strings are refused first because NumPy would turn one into a zero-dimensional array of
    // text, and the caller would be told about a dtype instead of what the parameter takes.
    if (py::isinstance<py::str>(value) || py::isinstance<py::bytes>(value)) {
        wrongKind(parameter, wanted, value);
    }
    const py::array array = py::array::ensure(value);
    // On failure ensure clears Python's error and returns an empty handle, so the TypeError raised
    // here is the only one.
    if (!array) {
        wrongKind(parameter, wanted, value);
    }
    // Floats and signed or unsigned integers pass; bool, complex, text and object arrays do not.
    // This must come before the forced cast below, which would convert some of them. An empty list
    // becomes a float array and passes.
    const char kind = array.dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u') {
        throw py::type_error(keywordOf(parameter) + ": takes real numbers, not an array of " +
                             std::string(py::str(array.dtype())));
    }
    // The result is contiguous and row-major, which callers count on when they copy from data() to
    // data() + size(); a transposed or strided array is rearranged here.
    return py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(array);
}

// A list, tuple or 1-D array of real numbers.
std::vector<double> realsOf(const Parameter& parameter, const py::handle& value) {
    const py::array_t<double> reals = realArray(parameter, value, "numbers");
    if (reals.ndim() != 1) {
        throw py::value_error(keywordOf(parameter) + ": takes a 1-D list of values");
    }
    return {reals.data(), reals.data() + reals.size()};
}

GivenValue sweepOf(const Parameter& parameter, const py::handle& value) {
    if (isReal(value)) {
        return doubleOf(parameter, value);
    }
    // Here a tuple means a range and a list means values: (0, 1, 0.1) is start, stop and step,
    // while [0, 1, 0.1] is three points. For a List parameter a tuple is just values.
    if (py::isinstance<py::tuple>(value)) {
        const py::tuple parts = py::reinterpret_borrow<py::tuple>(value);
        if (parts.size() != 3) {
            throw py::value_error(keywordOf(parameter) +
                                  ": a tuple is a range (start, stop, step) of three numbers; "
                                  "give the values as a list");
        }
        return SweepGiven{realOf(parameter, parts[0]), realOf(parameter, parts[1]),
                          realOf(parameter, parts[2])};
    }
    return realsOf(parameter, value);
}

// A file's path (str or os.PathLike), or an N x 2 array of real numbers.
GivenValue tableOf(const Parameter& parameter, const py::handle& value) {
    const py::module_ os = py::module_::import("os");
    // Paths are settled before any array conversion, since realArray refuses strings.
    if (py::isinstance<py::str>(value) || py::isinstance(value, os.attr("PathLike"))) {
        return py::str(os.attr("fspath")(value)).cast<std::string>();
    }
    const std::string shape =
        parameter.tableColumns == 0 ? "N x K" : "N x " + std::to_string(parameter.tableColumns);
    const py::array_t<double> reals =
        realArray(parameter, value, "a path or an " + shape + " array");
    // The dimension test comes first because shape(1) exists only for two dimensions or more. A
    // tableColumns of 0 accepts any number of columns.
    if (reals.ndim() != 2 ||
        (parameter.tableColumns != 0 && std::size_t(reals.shape(1)) != parameter.tableColumns)) {
        throw py::value_error(keywordOf(parameter) + ": takes an " + shape + " array" +
                              (parameter.tableRow.empty()
                                   ? std::string()
                                   : " of " + std::string(parameter.tableRow)));
    }
    // The rows are laid end to end beside the column count: [[0, 1], [2, 3], [4, 5]] becomes 0, 1,
    // 2, 3, 4, 5 with 2 columns.
    return TableGiven{{reals.data(), reals.data() + reals.size()}, std::size_t(reals.shape(1))};
}

GivenValue givenOf(const Parameter& parameter, const py::handle& value) {
    switch (parameter.takes) {
        case Takes::Number:
            return realOf(parameter, value);
        case Takes::NumberOrWord:
            // A string goes on as it stands, even one that spells a number.
            if (py::isinstance<py::str>(value)) {
                return value.cast<std::string>();
            }
            return realOf(parameter, value);
        case Takes::Sweep:
            return sweepOf(parameter, value);
        case Takes::List:
            // A lone number is passed on as a number, not as a list of one.
            if (isReal(value)) {
                return doubleOf(parameter, value);
            }
            return realsOf(parameter, value);
        case Takes::Word:
            if (!py::isinstance<py::str>(value)) {
                wrongKind(parameter, "a word", value);
            }
            return value.cast<std::string>();
        case Takes::Flag:
            // Only a real bool will do: 0 and 1 are refused.
            if (!py::isinstance<py::bool_>(value)) {
                wrongKind(parameter, "True or False", value);
            }
            return value.cast<bool>();
        case Takes::Table:
            return tableOf(parameter, value);
        // Band leaves the switch for the code after it, which takes a pair as a tuple, list or
        // array and does not compare its two ends.
        case Takes::Band:
            break;
    }
    const std::vector<double> pair = realsOf(parameter, value);
    if (pair.size() != 2) {
        throw py::value_error(keywordOf(parameter) + ": takes (fmin, fmax)");
    }
    return BandGiven{pair[0], pair[1]};
}

// The pointers refer into the study's own parameters, so the study must outlive the list.
std::vector<const Parameter*> pythonParameters(const StudyDescription& study) {
    std::vector<const Parameter*> parameters;
    for (const Parameter& parameter : study.parameters) {
        if (!parameter.commandLineOnly) {
            parameters.push_back(&parameter);
        }
    }
    return parameters;
}

// A default as Python writes it: (0, 1, 0.1), [3, 6, 10, 20], 'pattern'.
std::string pythonDefault(const Parameter& parameter) {
    if (parameter.takes == Takes::Flag) {
        return "False";
    }
    const std::string_view text = parameter.defaultValue;
    if (text.empty()) {
        return "None";
    }
    if (parameter.takes == Takes::Word) {
        return "'" + std::string(text) + "'";
    }
    std::string shown(text);
    // Both marks are looked for in the original text, because the loop below turns colons into
    // commas and the two forms then look alike. "0:1:0.1" becomes "0, 1, 0.1" and is shown as (0,
    // 1, 0.1); "3,6,10,20" is shown as [3, 6, 10, 20].
    const bool range = text.find(':') != std::string_view::npos;
    const bool list = text.find(',') != std::string_view::npos;
    for (char& c : shown) {
        c = c == ':' || c == ',' ? ',' : c;
    }
    std::string spaced;
    for (const char c : shown) {
        spaced += c;
        spaced += c == ',' ? " " : "";
    }
    return range ? "(" + spaced + ")" : list ? "[" + spaced + "]" : spaced;
}

}  // namespace

Arguments argumentsOf(const StudyDescription& study, const py::args& positional,
                      const py::kwargs& keywords) {
    const std::vector<const Parameter*> parameters = pythonParameters(study);
    Arguments arguments{.spelling = Spelling::Python, .view = {}, .given = {}};
    // Checked before any value is taken, so that a positional index stays within the parameters
    // and the seen flags.
    if (positional.size() > parameters.size()) {
        throw py::type_error(std::string(study.name) + "() takes at most " +
                             std::to_string(parameters.size()) + " arguments");
    }
    std::vector<bool> seen(parameters.size(), false);
    const auto take = [&](std::size_t index, const py::handle& value) {
        if (seen[index]) {
            throw py::type_error(std::string(study.name) + "() got two values for " +
                                 keywordOf(*parameters[index]));
        }
        seen[index] = true;
        // None counts as given for the duplicate and required tests but stores nothing, so the
        // study finds no value under that key.
        if (!value.is_none()) {
            arguments.given[std::string(parameters[index]->key)] =
                givenOf(*parameters[index], value);
        }
    };
    for (std::size_t i = 0; i < positional.size(); ++i) {
        take(i, positional[i]);
    }
    for (const auto& [name, value] : keywords) {
        const std::string keyword = py::str(name);
        std::size_t index = 0;
        // The search goes by the Python keyword, while the value is stored under the parameter's
        // key. A parameter meant for the command line alone is not in the list, so its keyword
        // ends as unexpected. The module's progress keyword is taken out before this call for the
        // same reason.
        while (index < parameters.size() && keywordOf(*parameters[index]) != keyword) {
            ++index;
        }
        if (index == parameters.size()) {
            throw py::type_error(std::string(study.name) + "() got an unexpected keyword '" +
                                 keyword + "'");
        }
        take(index, value);
    }
    // Waits until both passes are done, since a required parameter may come by position or by
    // keyword.
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i]->required && !seen[i]) {
            throw py::type_error(std::string(study.name) + "() needs " + keywordOf(*parameters[i]));
        }
    }
    return arguments;
}

std::string docstringOf(const StudyDescription& study) {
    const std::vector<const Parameter*> parameters = pythonParameters(study);
    std::string signature = std::string(study.name) + "(";
    std::string arguments;
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const Parameter& parameter = *parameters[i];
        signature += (i == 0 ? "" : ", ") + keywordOf(parameter);
        if (!parameter.required) {
            signature += "=" + pythonDefault(parameter);
        }
        std::string keyword = keywordOf(parameter);
        // Pads short keywords to 21 characters so the help texts line up; taking the larger size
        // keeps a longer keyword from being cut.
        keyword.resize(std::max<std::size_t>(keyword.size(), 21), ' ');
        arguments +=
            "  " + keyword + " " + spelledText(parameter.help, study, Spelling::Python) + "\n";
    }
    std::string help(study.help);
    if (!help.empty()) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        help[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(help[0])));
    }
    return signature + ")\n\n" + help + ". As `flaron " + std::string(study.name) +
           "`.\n\nArguments (lengths in `unit`):\n" + arguments + "\n" + std::string(study.doc) +
           "\n\nprogress=callable (a keyword of every study) is called with a dict of where a "
           "long search stands as it goes, the figures the study tells (its stage, then named "
           "numbers such as evaluation, analyses, least_figure, elapsed_s); what it raises ends "
           "the run."
           "\n\nRaises ValueError for an input the command line refuses (naming the keyword) "
           "and TypeError for a value of the wrong kind; warnings at the model's edges go "
           "through the warnings module and into .warnings.";
}

}  // namespace flaron::python
