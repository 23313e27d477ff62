#pragma once

// The writers of the command line's rows, one per format, apart from what
// each command computes: a command describes its columns, hands over its
// rows one by one, and finishes with what belongs after them.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "output.hpp"
#include "run_summary.hpp"
#include "values.hpp"

namespace flaron::cli {

// A value of a row (horn/study_cell.hpp).
using Cell = StudyCell;
using flaron::shortestDecimal;

struct Column {
    std::string name;  // snake_case with its unit suffix, as in CSV and JSON
    int decimals;      // in the table format
    // The table's heading over its unit line ("aperture" over "mm"); empty:
    // the name without its unit suffix.
    std::string heading{};
    bool core = true;  // shown by the table format when --columns is not given
};

// What the JSON says besides the rows, and the table's footer.
struct RunDescription {
    std::string command;
    nlohmann::ordered_json inputs;   // {"given": ..., "used": ...}
    nlohmann::ordered_json units;    // quantity -> unit
    nlohmann::ordered_json methods;  // quantity -> method
    // Ranges of inputs.used, by key, whose "values" the JSON writer lists
    // value by value as it writes them, so that a range of millions of
    // values is never held: inputs.used[key] holds its start, stop and step.
    std::vector<std::pair<std::string, Range>> streamedRanges{};
};

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void begin(const std::vector<Column>& columns) = 0;
    virtual void row(const std::vector<Cell>& cells) = 0;
    // After the last row: the warnings of the run, and its summary (the
    // JSON's) and footer lines (the table's).
    virtual void finish(const std::vector<std::string>& warnings, const RunSummary& summary) = 0;
};

// Cut: a pattern's reflector-code file; Outline: a profile's half-section
// as CSV.
enum class Format { Table, Csv, Json, Cut, Outline };
Format parseFormat(const std::string& typed);

// The writer of a format (table, csv or json) onto an output.
std::unique_ptr<RowWriter> makeRowWriter(Format format, Output& output,
                                         const RunDescription& description);

// A cell as a JSON value: a float as the double nearest its shortest
// decimal (so that it prints as that decimal), a double as it is, a flag as a
// boolean, none and infinities as null.
nlohmann::ordered_json jsonValue(const Cell& cell);

}  // namespace flaron::cli
