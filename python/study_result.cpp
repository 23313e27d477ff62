#include "study_result.hpp"

#include <algorithm>
#include <cmath>

namespace flaron::python {

py::object StudyResult::get(const std::string& name) {
    if (!arrays.contains(name)) {
        const auto found = std::find(columns.begin(), columns.end(), name);
        if (found == columns.end() || !rows) {
            throw py::key_error("no column '" + name + "'");
        }
        arrays[py::str(name)] =
            columnArray(*rows, static_cast<std::size_t>(found - columns.begin()));
    }
    return arrays[py::str(name)];
}

bool StudyResult::has(const std::string& name) const {
    return std::find(columns.begin(), columns.end(), name) != columns.end();
}

py::dict StudyResult::methods() const {
    return methodsDict(notes);
}

py::dict StudyResult::toDict() {
    // Lists of plain numbers; JSON has no NaN or infinity, so those are None
    // and "inf" / "-inf".
    py::dict values;
    for (const std::string& name : columns) {
        const py::list list = get(name).attr("tolist")();
        py::list plain;
        for (const py::handle item : list) {
            plain.append(item);
        }
        values[py::str(name)] = plain;
    }
    py::module_ json = py::module_::import("json");
    py::dict document;
    document["columns"] = json.attr("loads")(json.attr("dumps")(values)
                                                 .attr("replace")("NaN", "null")
                                                 .attr("replace")("-Infinity", "\"-inf\"")
                                                 .attr("replace")("Infinity", "\"inf\""));
    document["warnings"] = py::cast(warnings);
    document["methods"] = methods();
    if (!summary.empty()) {
        document["summary"] = summary;
    }
    return document;
}

std::string StudyResult::repr() const {
    std::string text = "<flaron study: ";
    for (std::size_t i = 0; i < columns.size(); ++i) {
        text += (i == 0 ? "" : ", ") + columns[i];
    }
    return text + ">";
}

namespace {
bool allFlags(const std::vector<std::vector<StudyCell>>& rows, std::size_t column) {
    bool anyFlag = false;
    for (const std::vector<StudyCell>& row : rows) {
        const StudyCell& cell = row[column];
        if (std::holds_alternative<float>(cell) || std::holds_alternative<double>(cell)) {
            return false;
        }
        anyFlag = anyFlag || std::holds_alternative<bool>(cell);
    }
    return anyFlag;
}
}  // namespace

py::array columnArray(const std::vector<std::vector<StudyCell>>& rows, std::size_t column) {
    const auto count = static_cast<py::ssize_t>(rows.size());
    if (!rows.empty() && std::holds_alternative<StudyWord>(rows.front()[column])) {
        // A column of words (a slot's kind) as an array of str.
        py::list words;
        for (const std::vector<StudyCell>& row : rows) {
            words.append(py::str(shortestDecimal(row[column])));
        }
        return py::module_::import("numpy").attr("array")(words);
    }
    if (allFlags(rows, column)) {
        py::array_t<bool> flags(count);
        bool* out = flags.mutable_data();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const bool* flag = std::get_if<bool>(&rows[i][column]);
            out[i] = flag != nullptr && *flag;
        }
        return flags;
    }
    py::array_t<double> values(count);
    double* out = values.mutable_data();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out[i] = decimalValue(rows[i][column]);
    }
    return values;
}

py::array vectorArray(const std::vector<double>& values) {
    py::array_t<double> array(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), array.mutable_data());
    return array;
}

py::array gridArray(const std::vector<std::vector<StudyCell>>& rows, std::size_t column,
                    std::size_t frequencies, std::size_t angles) {
    py::array_t<double> values(
        {static_cast<py::ssize_t>(frequencies), static_cast<py::ssize_t>(angles)});
    double* out = values.mutable_data();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out[i] = decimalValue(rows[i][column]);
    }
    return values;
}

py::dict methodsDict(const MethodNotes& notes) {
    py::dict methods;
    for (const auto& [figure, method] : notes) {
        methods[py::str(figure)] = py::str(method);
    }
    return methods;
}

void issueWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 2) != 0) {
            throw py::error_already_set();  // warnings turned into errors
        }
    }
}

void bindStudyResult(py::module_& module) {
    py::class_<StudyResult>(module, "Study",
                            "The rows of a study: one NumPy array per column, named as the "
                            "command line's CSV header; study['gain_dbi'] is a column.")
        .def_readonly("columns", &StudyResult::columns, "the column names, in the CSV's order")
        .def_readonly("warnings", &StudyResult::warnings,
                      "warnings at the model's edges, as the command line gives them")
        .def_property_readonly("methods", &StudyResult::methods, "how each figure was found")
        .def_readonly("summary", &StudyResult::summary,
                      "the JSON's summary: a feed study's best row, rim and space loss, a "
                      "profile's figures; empty for the other studies")
        .def_readonly("outline", &StudyResult::outline,
                      "a profile's closed half-section as an N x 2 array of (z, r) in the unit "
                      "(the first vertex not repeated); None for the other studies")
        .def("__getitem__", &StudyResult::get, py::arg("name"))
        .def("__contains__",
             [](const StudyResult& study, const std::string& name) { return study.has(name); })
        .def("__len__", [](const StudyResult& study) { return study.columns.size(); })
        .def("to_dict", &StudyResult::toDict,
             "the columns as lists (None where there is no value), the warnings and the "
             "methods: ready for json.dumps")
        .def("__repr__", &StudyResult::repr);
}

}  // namespace flaron::python
