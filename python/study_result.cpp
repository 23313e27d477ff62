/*
 * Gathers a run's rows and side tables in plain C++ buffers, then turns them into NumPy arrays and
 * Python objects and binds the result as a Python class. begin() sizes a buffer for each column,
 * row() and tableRow() fill the buffers, and result() empties them at the end, so a sink gives its
 * arrays once. A column's type is settled only when its array is made, from the kinds of cell it
 * has seen. Side tables take the form the study declares for them, and are read from Python by
 * name.
 */
#include "study_result.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>

namespace flaron::python {
namespace {

// A vector's values as a NumPy array that owns them, without a copy.
template <class T>
py::array owned(std::vector<T>&& values, std::vector<py::ssize_t> shape) {
    // The vector moves to the heap so that its values outlive this call. The capsule becomes the
    // array's base and deletes the vector when the last array or view on it is gone.
    auto* held = new std::vector<T>(std::move(values));
    const py::capsule owner(held,
                            [](void* pointer) { delete static_cast<std::vector<T>*>(pointer); });
    return py::array_t<T>(std::move(shape), held->data(), owner);
}

// Pairs of values as an N x 2 array; None where there are none.
py::object pairs(std::vector<double>&& values) {
    if (values.empty()) {
        return py::none();
    }
    const auto count = static_cast<py::ssize_t>(values.size() / 2);
    return owned(std::move(values), {count, py::ssize_t{2}});
}

}  // namespace

void ColumnBuffer::add(const StudyCell& cell) {
    if (const auto* word = std::get_if<StudyWord>(&cell)) {
        // The row is the count of numbers before this cell's own is pushed below, so the word must
        // be noted first. Each cell pushes one number, words too, which keeps the two in step.
        words_.emplace_back(numbers_.size(), std::string(*word));
    }
    sawFlag_ = sawFlag_ || std::holds_alternative<bool>(cell);
    sawMissing_ = sawMissing_ || std::holds_alternative<std::monostate>(cell);
    sawNumber_ =
        sawNumber_ || std::holds_alternative<float>(cell) || std::holds_alternative<double>(cell);
    numbers_.push_back(decimalValue(cell));
}

// Chooses the type from all the cells seen: one word makes the whole column text, flags alone make
// it bool, and the rest is float64. A column without rows has seen no flag and is float64 as well.
py::array ColumnBuffer::array() {
    const auto count = static_cast<py::ssize_t>(numbers_.size());
    if (!words_.empty()) {
        // A row without a word is the empty text.
        std::vector<std::string> texts(numbers_.size());
        for (const auto& [row, word] : words_) {
            texts[row] = word;
        }
        py::list words;
        for (const std::string& text : texts) {
            words.append(py::str(text));
        }
        return py::module_::import("numpy").attr("array")(words);
    }
    // Flags are booleans where every row has one; a row without (a figure
    // the model cannot give there) keeps NaN, so the flags are numbers.
    if (sawFlag_ && !sawNumber_ && !sawMissing_) {
        py::array_t<bool> flags(count);
        for (py::ssize_t i = 0; i < count; ++i) {
            flags.mutable_data()[i] = numbers_[std::size_t(i)] == 1.0;
        }
        return flags;
    }
    // The numbers are moved out here, which leaves the buffer empty: size() must be read before,
    // and a second call would give no rows.
    return owned(std::move(numbers_), {count});
}

// Copies, so the buffer keeps its values. The step must be at least 1, or the index would never
// move on. With 15 rows, a step of 5 takes rows 0, 5 and 10; a step of 1 with `most` 5 takes rows
// 0 to 4.
py::array ColumnBuffer::strided(std::size_t step, std::size_t most) const {
    std::vector<double> values;
    for (std::size_t i = 0; i < numbers_.size() && values.size() < most; i += step) {
        values.push_back(numbers_[i]);
    }
    const auto count = static_cast<py::ssize_t>(values.size());
    return owned(std::move(values), {count});
}

// Must come before the first row: row() indexes buffers_ by cell without a check, so a row may
// have no more cells than the header has columns.
void PythonSink::begin(const RunHeader& header) {
    header_ = header;
    study_ = studyNamed(header.study);
    buffers_.assign(header.columns.size(), {});
    for (ColumnBuffer& buffer : buffers_) {
        buffer.reserve(header.expectedRows);
    }
    tables_.clear();
    if (study_ != nullptr) {
        for (const SideTable& table : study_->tables) {
            if (table.python != PythonForm::None) {
                // The entry points into the study's own description, which must outlive its use
                // here. A table of form None gets no entry, so its later rows match nothing and
                // are dropped.
                tables_.push_back({&table, {}, {}, {}, {}, {}});
            }
        }
    }
}

void PythonSink::row(std::span<const StudyCell> cells) {
    ++rows_;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        buffers_[i].add(cells[i]);
    }
}

void PythonSink::tableBegin(std::string_view name, const std::vector<Column>& columns) {
    for (Table& table : tables_) {
        if (table.declared->name == name) {
            table.columns = columns;
            // Rows of Columns or Arrays that come before this find no buffers and are lost,
            // because addTableRow stops at the buffers' count. A second begin of the same table
            // starts its buffers afresh.
            table.buffers.assign(columns.size(), {});
        }
    }
}

void PythonSink::tableRow(std::string_view name, std::span<const StudyCell> cells) {
    for (Table& table : tables_) {
        if (table.declared->name == name) {
            addTableRow(table, cells);
        }
    }
}

void PythonSink::addTableRow(Table& table, std::span<const StudyCell> cells) {
    switch (table.declared->python) {
        case PythonForm::Columns:
        case PythonForm::Arrays:
            for (std::size_t i = 0; i < cells.size() && i < table.buffers.size(); ++i) {
                table.buffers[i].add(cells[i]);
            }
            return;
        case PythonForm::Pairs:
            // Reads two cells without a check, so a row of pairs needs at least two.
            table.pairs.push_back(decimalValue(cells[0]));
            table.pairs.push_back(decimalValue(cells[1]));
            return;
        case PythonForm::Waves:
            addWave(table, cells);
            return;
        case PythonForm::None:
            return;
    }
}

// A wave given just after its row, (row, label, re, im): the labels of
// each row by cut-off, so that the labels in their first order are those
// of the highest frequency.
void PythonSink::addWave(Table& table, std::span<const StudyCell> cells) const {
    // Throws std::bad_variant_access where the second cell is not a word. The first cell is not
    // read: the row is taken from rows_, so row() must have counted the wave's row already.
    const std::string label(std::get<StudyWord>(cells[1]));
    const auto found = std::find(table.labels.begin(), table.labels.end(), label);
    // For a new label this is the list's length, the place push_back then gives it: after two
    // labels, a third gets index 2.
    const auto index = std::size_t(found - table.labels.begin());
    if (found == table.labels.end()) {
        table.labels.push_back(label);
    }
    table.waves.push_back({rows_ - 1, index, {decimalValue(cells[2]), decimalValue(cells[3])}});
}

// The side tables into the result: a table's columns after the rows', the
// others as their attributes.
void PythonSink::addTables(StudyResult& result) {
    for (Table& table : tables_) {
        const SideTable& declared = *table.declared;
        const std::string attribute(declared.attribute);
        if (declared.python == PythonForm::Columns) {
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                result.columns.push_back(table.columns[i].name);
                result.arrays[py::str(table.columns[i].name)] = table.buffers[i].array();
            }
        } else if (declared.python == PythonForm::Arrays && !table.columns.empty()) {
            // A table that never began has no columns and does not get here; it sets no attribute,
            // and Python reads None.
            py::dict arrays;
            for (std::size_t i = 0; i < table.columns.size(); ++i) {
                arrays[py::str(table.columns[i].name)] = table.buffers[i].array();
            }
            result.attributes[attribute] = arrays;
        } else if (declared.python == PythonForm::Pairs) {
            result.attributes[attribute] = pairs(std::move(table.pairs));
        } else if (declared.python == PythonForm::Waves) {
            result.attributes[std::string(declared.labelsAttribute)] = py::cast(table.labels);
            result.attributes[attribute] = waveArray(table);
        }
    }
}

// Makes the arrays in the header's order. Three frequencies of five angles are 15 rows in three
// groups, so perGroup is 5: the angles are rows 0 to 4, the frequencies rows 0, 5 and 10, and a
// core column becomes a 3 x 5 grid. Without groups a column keeps all its rows.
StudyResult PythonSink::result() {
    StudyResult result;
    const std::size_t groups = header_.groups;
    // Read before the loop, as array() may empty the first buffer.
    const std::size_t rows = buffers_.empty() ? 0 : buffers_.front().size();
    const std::size_t perGroup = groups == 0 ? rows : rows / groups;
    for (std::size_t i = 0; i < buffers_.size(); ++i) {
        const Column& column = header_.columns[i];
        py::array array;
        const bool perFrequency = i == 0 || !column.core;  // a value of each frequency
        if (groups == 0) {
            array = buffers_[i].array();
        } else if (i == 1) {  // the angles: those of the first group
            array = buffers_[i].strided(1, perGroup);
        } else if (!perFrequency) {  // a frequency x angle grid
            // NumPy throws unless the rows fill the grid exactly, so the groups must be of equal
            // length.
            array = buffers_[i].array().attr("reshape")(py::ssize_t(groups), py::ssize_t(perGroup));
        } else {  // the frequencies, and a figure of each on each of its rows
            // With fewer rows than groups perGroup is 0; the step is held at 1 so that the index
            // moves on.
            array = buffers_[i].strided(std::max<std::size_t>(perGroup, 1));
        }
        result.columns.push_back(column.name);
        result.arrays[py::str(column.name)] = array;
    }
    addTables(result);
    result.warnings = warnings_;
    for (const auto& [figure, method] : header_.methods.items()) {
        result.methods[py::str(figure)] = py::str(method.get<std::string>());
    }
    // Needs a JSON object: null would become None, which dict() refuses.
    result.summary = py::dict(pythonOf(summary_.object));
    return result;
}

// The waves as a complex array of the run's rows x the labels, NaN where a
// label has no wave at a row (a mode that does not propagate at its
// frequency, a row without figures).
py::object PythonSink::waveArray(const Table& table) const {
    const std::size_t labels = table.labels.size();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<std::complex<double>> grid(rows_ * labels, {nan, nan});
    for (const Wave& wave : table.waves) {
        // The grid runs row by row: row 2, label 1 of three labels is 2 x 3 + 1 = 7. It can be
        // laid out only now that the number of labels is final.
        grid[wave.row * labels + wave.label] = wave.amplitude;
    }
    return owned(std::move(grid), {py::ssize_t(rows_), py::ssize_t(labels)});
}

// Converts nested values by calling itself. Keys stay in order, as ordered_json and a Python dict
// both keep the order of insertion. Integers become floats too: 3 gives 3.0.
py::object pythonOf(const nlohmann::ordered_json& value) {
    if (value.is_object()) {
        py::dict dict;
        for (const auto& [key, item] : value.items()) {
            dict[py::str(key)] = pythonOf(item);
        }
        return dict;
    }
    if (value.is_array()) {
        py::list list;
        for (const auto& item : value) {
            list.append(pythonOf(item));
        }
        return list;
    }
    if (value.is_boolean()) {
        return py::bool_(value.get<bool>());
    }
    if (value.is_number()) {
        return py::float_(value.get<double>());
    }
    if (value.is_string()) {
        return py::str(value.get<std::string>());
    }
    return py::none();
}

py::object StudyResult::get(const std::string& name) const {
    if (!arrays.contains(name)) {
        throw py::key_error("no column '" + name + "'");
    }
    return arrays[py::str(name)];
}

bool StudyResult::has(const std::string& name) const {
    return std::find(columns.begin(), columns.end(), name) != columns.end();
}

py::dict StudyResult::toDict() const {
    // Lists of plain numbers; JSON has no NaN or infinity, so those are None
    // and "inf" / "-inf".
    py::dict values;
    for (const std::string& name : columns) {
        // tolist turns NumPy's scalars into Python's own, which json can write; a grid becomes a
        // list of lists.
        const py::list list = get(name).attr("tolist")();
        py::list plain;
        for (const py::handle item : list) {
            plain.append(item);
        }
        values[py::str(name)] = plain;
    }
    py::module_ json = py::module_::import("json");
    py::dict document;
    // json.dumps writes NaN, Infinity and -Infinity as bare words, which the replacements make
    // valid JSON: [1.5, NaN] comes back as [1.5, None]. -Infinity must go before Infinity, or its
    // minus sign would be left in front of a quoted text and loads would fail.
    document["columns"] = json.attr("loads")(json.attr("dumps")(values)
                                                 .attr("replace")("NaN", "null")
                                                 .attr("replace")("-Infinity", "\"-inf\"")
                                                 .attr("replace")("Infinity", "\"inf\""));
    document["warnings"] = py::cast(warnings);
    document["methods"] = methods;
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

void issueWarnings(const std::vector<std::string>& warnings) {
    for (const std::string& warning : warnings) {
        // Stack level 2 places the warning one frame above the Python code that called in. Where a
        // filter makes it an error, the call returns nonzero with the exception set, and the
        // warnings after it are not issued.
        if (PyErr_WarnEx(PyExc_UserWarning, warning.c_str(), 2) != 0) {
            throw py::error_already_set();  // warnings turned into errors
        }
    }
}

namespace {

// An attribute of a side table, read-only; for a study that has it not,
// None (or no labels).
void bindAttribute(py::class_<StudyResult>& study, std::string_view attribute, std::string_view doc,
                   bool labels) {
    const std::string name(attribute);
    study.def_property_readonly(
        name.c_str(),
        [name, labels](const StudyResult& result) -> py::object {
            const auto found = result.attributes.find(name);
            if (found != result.attributes.end()) {
                return found->second;
            }
            return labels ? py::object(py::list()) : py::object(py::none());
        },
        std::string(doc).c_str());
}

// Every attribute the studies declare for their side tables, once each.
void bindSideTables(py::class_<StudyResult>& study) {
    // One set serves labels and attributes alike: the first table to declare a name gives its doc.
    // The form is tested before the insert, so a table without waves does not use up a labels
    // name.
    std::set<std::string_view> bound;
    for (const StudyDescription* description : studyDescriptions()) {
        for (const SideTable& table : description->tables) {
            if (table.python == PythonForm::Waves && bound.insert(table.labelsAttribute).second) {
                bindAttribute(study, table.labelsAttribute, table.labelsDoc, true);
            }
            if (!table.attribute.empty() && bound.insert(table.attribute).second) {
                bindAttribute(study, table.attribute, table.doc, false);
            }
        }
    }
}

}  // namespace

void bindStudyResult(py::module_& module) {
    py::class_<StudyResult> bound(module, "Study",
                                  "The rows of a study: one NumPy array per column, named as the "
                                  "command line's CSV header; study['gain_dbi'] is a column.");
    bound.def_readonly("columns", &StudyResult::columns, "the column names, in the CSV's order")
        .def_readonly("warnings", &StudyResult::warnings,
                      "warnings at the model's edges, as the command line gives them")
        .def_readonly("methods", &StudyResult::methods, "how each figure was found")
        .def_readonly("summary", &StudyResult::summary,
                      "the JSON's summary: a feed study's best row, rim and space loss, a "
                      "profile's figures, a real wall's band, an analysis's bands and worst "
                      "figures; empty for the other studies")
        .def("__getitem__", &StudyResult::get, py::arg("name"))
        .def("__contains__",
             [](const StudyResult& study, const std::string& name) { return study.has(name); })
        .def("__len__", [](const StudyResult& study) { return study.columns.size(); })
        .def("to_dict", &StudyResult::toDict,
             "the columns as lists (None where there is no value), the warnings and the "
             "methods: ready for json.dumps")
        .def("__repr__", &StudyResult::repr);
    bindSideTables(bound);
}

}  // namespace flaron::python
