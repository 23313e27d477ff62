#pragma once

// The writers of the command line's rows, one per format, apart from what
// each command computes: a command describes its columns, hands over its
// rows one by one, and finishes with what belongs after them.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "output.hpp"
#include "run_summary.hpp"
#include "study/flaron.hpp"

namespace flaron::cli {

// A value of a row.
using Cell = StudyCell;
using flaron::Column;
using flaron::shortestDecimal;

// A wrong option or value of the command line itself: the message names the
// option and what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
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
    std::vector<std::pair<std::string, Sweep>> streamedRanges{};
};

class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void begin(const std::vector<Column>& columns) = 0;
    virtual void row(std::span<const Cell> cells) = 0;
    // After the last row: the warnings of the run, and its summary (the
    // JSON's) and footer lines (the table's).
    virtual void finish(const std::vector<std::string>& warnings, const RunSummary& summary) = 0;
};

// Cut: a pattern's reflector-code file; Outline: a profile's half-section
// as CSV; Sections: a profile's inner wall as the CSV of sections that mode
// matching reads. The formats of a study are table, csv, json and its
// views.
enum class Format { Table, Csv, Json, Cut, Outline, Sections };
// The format of a word (lower case), none for another.
std::optional<Format> formatNamed(std::string_view word);

// The writer of a format (table, csv or json) onto an output.
std::unique_ptr<RowWriter> makeRowWriter(Format format, Output& output,
                                         const RunDescription& description);

// A reflector code's .cut file: each cut's text line and header line, then
// its field values, written as they come.
class CutWriter {
public:
    explicit CutWriter(Output& output) : output_(output) {}
    void begin(const CutHeader& header);
    void values(std::span<const CutValue> values);

private:
    Output& output_;
};

// A Q-type spherical-wave file (.sph): per frequency a whole block (two
// text lines, NTHE NPHI NMAX MMAX, five dummy lines, then per |m| its line
// "|m| POWERM" and its rows of Re Q'1 Im Q'1 Re Q'2 Im Q'2, -|m| before
// +|m|), written as the blocks come.
class SphWriter {
public:
    explicit SphWriter(Output& output) : output_(output) {}
    void block(const SphericalWaveBlock& block);

private:
    Output& output_;
};

// A one-port's S11 as a Touchstone 1.1 file (.s1p): comment lines saying
// what the port is, the option line "# GHz S RI R 50", then frequency, Re
// and Im of each row (rows of the columns frequency_ghz, s11_re, s11_im),
// each as its shortest decimal; a comment counts rows left out.
std::string touchstoneDocument(const std::vector<std::vector<Cell>>& rows, std::size_t leftOut);

}  // namespace flaron::cli
