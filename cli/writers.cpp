#include "writers.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <complex>
#include <cstdio>

namespace flaron::cli {
namespace {

// Columns are at least as wide as a value such as 1234.5678 and one blank
// apart, so that the core columns fit a 100-column terminal.
constexpr int kLeastTableWidth = 8;
constexpr int kColumnGap = 1;

}  // namespace

namespace {

// A CSV field: a word with a comma, a quote or a line end in double
// quotes (a quote in it doubled), every other value as it is.
std::string csvField(const Cell& cell) {
    std::string text = shortestDecimal(cell);
    if (!std::holds_alternative<StudyWord>(cell) ||
        text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string quoted = "\"";
    for (const char c : text) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

class CsvWriter : public RowWriter {
public:
    explicit CsvWriter(Output& output) : output_(output) {}
    void begin(const std::vector<Column>& columns) override {
        std::string line;
        for (const Column& column : columns) {
            line += line.empty() ? "" : ",";
            line += column.name;  // snake_case: never needs quoting
        }
        output_.write(line + "\n");
    }
    void row(std::span<const Cell> cells) override {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            line += i == 0 ? "" : ",";
            line += csvField(cells[i]);
        }
        output_.write(line + "\n");
        output_.rowDone();
    }
    void finish(const std::vector<std::string>& /*warnings*/,
                const RunSummary& /*summary*/) override {}

private:
    Output& output_;
};

// Right-aligned columns under two heading lines, the quantity and its unit. Widths come from the
// column descriptions alone, never from the values, so a row can be written without knowing the
// later ones; fixed then fits each number to its width.
class TableWriter : public RowWriter {
public:
    explicit TableWriter(Output& output) : output_(output) {}
    void begin(const std::vector<Column>& columns) override {
        // Copied because row needs each column's width and decimals after begin has returned.
        columns_ = columns;
        std::string names;
        std::string units;
        for (const Column& column : columns_) {
            // The name splits into the quantity and its unit: aperture_radius | mm.
            const int width = widthOf(column);
            names += pad(headingOf(column), width);
            units += pad(unitOf(column), width);
        }
        output_.write(trimRight(names) + "\n" + trimRight(units) + "\n");
    }
    void row(std::span<const Cell> cells) override {
        std::string line;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            const int width = widthOf(columns_[i]);
            // fixed is told the width without the gap, so a number that just fits still has a
            // blank before it.
            line += pad(fixed(cells[i], columns_[i].decimals, width - kColumnGap), width);
        }
        output_.write(line + "\n");
        output_.rowDone();
    }
    void finish(const std::vector<std::string>& /*warnings*/, const RunSummary& summary) override {
        bool first = true;
        summary.forEachFooterLine([&](const std::string& line) {
            // The blank line that sets the footer apart goes out with its first line, so a summary
            // without footer lines adds nothing.
            output_.write((first ? "\n" : "") + line + "\n");
            first = false;
        });
    }

private:
    // Where the unit suffix of a column name starts: the last underscore
    // before a known unit (mm, cm, in, m, deg, db, dbi, ghz, eff).
    static std::size_t unitSuffixStart(const std::string& name) {
        // A suffix missing from this list stays part of the heading, so a new unit has to be added
        // here before displayUnit can matter for it.
        constexpr std::array<std::string_view, 9> kUnits{"mm", "cm",  "in",  "m",  "deg",
                                                         "db", "dbi", "ghz", "eff"};
        const std::size_t cut = name.rfind('_');
        if (cut == std::string::npos) {
            return name.size();
        }
        const std::string_view suffix = std::string_view(name).substr(cut + 1);
        // "phase_centre_mm" is cut at 12, giving "phase_centre" and "mm"; "phase_centre" ends in
        // no known unit, so the whole name is the heading and the unit is empty.
        return std::find(kUnits.begin(), kUnits.end(), suffix) != kUnits.end() ? cut : name.size();
    }
    // The unit as a reader writes it.
    static std::string displayUnit(const std::string& suffix) {
        if (suffix == "ghz") {
            return "GHz";
        }
        if (suffix == "db") {
            return "dB";
        }
        if (suffix == "dbi") {
            return "dBi";
        }
        if (suffix == "eff") {
            return "fraction";
        }
        return suffix;
    }
    static std::string headingOf(const Column& column) {
        // A heading given explicitly replaces the name only; the unit is still read from the
        // name's suffix.
        return column.heading.empty() ? column.name.substr(0, unitSuffixStart(column.name))
                                      : column.heading;
    }
    static std::string unitOf(const Column& column) {
        const std::size_t cut = unitSuffixStart(column.name);
        return cut < column.name.size() ? displayUnit(column.name.substr(cut + 1)) : "";
    }
    static int widthOf(const Column& column) {
        const auto headingWidth = static_cast<int>(headingOf(column).size());
        const auto unitWidth = static_cast<int>(unitOf(column).size());
        // Without a heading of its own, aperture_radius_mm needs 15 characters and gets 16;
        // gain_dbi needs 4, so the least width applies and it gets 9.
        return std::max({headingWidth, unitWidth, kLeastTableWidth}) + kColumnGap;
    }
    static std::string pad(const std::string& text, int width) {
        const auto size = static_cast<int>(text.size());
        // At least one blank, so text wider than its column shifts the rest of the line instead of
        // touching its neighbour. The lower bound also keeps a negative difference from becoming a
        // huge unsigned count.
        return std::string(static_cast<std::size_t>(std::max(width - size, 1)), ' ') + text;
    }
    static std::string trimRight(std::string text) {
        // For text of blanks only the search gives npos, and npos + 1 wraps to 0, so everything is
        // erased.
        text.erase(text.find_last_not_of(' ') + 1);
        return text;
    }
    // A value in its column: with the column's decimals, or in scientific
    // notation (four significant digits, fewer where the column is narrower)
    // where those would show a value that is not zero as zero, or be wider
    // than the column, so that every row keeps the columns aligned.
    static std::string fixed(const Cell& cell, int decimals, int width) {
        if (std::holds_alternative<std::monostate>(cell)) {
            return "-";
        }
        if (const auto* flag = std::get_if<bool>(&cell)) {
            return *flag ? "true" : "false";
        }
        if (const auto* word = std::get_if<StudyWord>(&cell)) {
            return std::string(*word);
        }
        const double value =
            std::holds_alternative<float>(cell) ? std::get<float>(cell) : std::get<double>(cell);
        if (std::isinf(value)) {
            return value > 0 ? "inf" : "-inf";
        }
        std::array<char, 64> buffer{};
        // A very large value is cut to the buffer's 63 characters, which is still too wide for a
        // column of ordinary width and so leads to scientific notation.
        std::snprintf(buffer.data(), buffer.size(), "%.*f", decimals, value);
        const std::string_view text = buffer.data();
        // No digit from 1 to 9 in the text means that rounding has lost the value: 0.00004 with
        // three decimals reads "0.000".
        const bool shownAsZero =
            value != 0.0 && text.find_first_of("123456789") == std::string::npos;
        if (!shownAsZero && static_cast<int>(text.size()) <= width) {
            return std::string(text);
        }
        constexpr int kSignificantDecimals = 3;  // four significant digits
        // Gives up decimals until the text fits: in 8 characters 0.00004 is first "4.000e-05", one
        // too many, then "4.00e-05". The stop at 0 places keeps the precision from going negative,
        // which printf would take as its default of six.
        for (int places = kSignificantDecimals;; --places) {
            std::snprintf(buffer.data(), buffer.size(), "%.*e", places, value);
            if (places == 0 || static_cast<int>(std::string_view(buffer.data()).size()) <= width) {
                return buffer.data();
            }
        }
    }

    Output& output_;
    std::vector<Column> columns_;
};

// One JSON document, written as it goes so that a run of any length holds
// one row at a time: the description first, each row as it comes, the
// warnings and the summary last. The bytes are those of the whole document
// dumped with an indent of 2.
class JsonWriter : public RowWriter {
public:
    // The description is copied, while the output is only referred to.
    JsonWriter(Output& output, const RunDescription& description)
        : output_(output), description_(description) {}
    void begin(const std::vector<Column>& columns) override {
        columns_ = columns;
        std::string head = "{\n";
        member(head, "program", "flaron");
        member(head, "version", FLARON_VERSION);
        member(head, "command", description_.command);
        head += "  \"inputs\": ";
        // writeInputs writes straight to the output, so what is gathered so far must go out first.
        output_.write(head);
        head.clear();
        writeInputs();
        head += ",\n";
        member(head, "units", description_.units);
        member(head, "methods", description_.methods);
        // The array stays open here; row adds its elements and finish closes it.
        head += "  \"rows\": [";
        output_.write(head);
    }
    void row(std::span<const Cell> cells) override {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (std::size_t i = 0; i < cells.size(); ++i) {
            // Cells are keyed by column name, so names must differ: a repeated one would overwrite
            // the earlier value.
            object[columns_[i].name] = jsonValue(cells[i]);
        }
        // The separator comes before each row, as no row knows whether another follows.
        output_.write((rows_ == 0 ? "\n    " : ",\n    ") + indented(object, 2));
        ++rows_;
        output_.rowDone();
    }
    void finish(const std::vector<std::string>& warnings, const RunSummary& summary) override {
        // With no rows the bracket closes on the same line, as dump lays out an empty array.
        std::string tail = rows_ == 0 ? "],\n" : "\n  ],\n";
        tail += "  \"warnings\": " + indented(nlohmann::ordered_json(warnings), 1);
        // An object takes precedence over the spooled entries; with neither, the document has no
        // summary member.
        if (!summary.object().empty()) {
            output_.write(tail + ",\n  \"summary\": " + shifted(summary.object(), 1));
            tail.clear();
        } else if (!summary.empty()) {
            // An array of the spooled entries, as dump would lay it out.
            output_.write(tail + ",\n  \"summary\": [");
            tail.clear();
            bool first = true;
            summary.forEachEntry([&](const std::string& entry) {
                output_.write((first ? "\n    " : ",\n    ") + shifted(entry, 2));
                first = false;
            });
            tail += "\n  ]";
        }
        output_.write(tail + "\n}\n");
    }

private:
    // A value dumped with an indent of 2, standing `depth` levels deep;
    // text that is no UTF-8 (an option as typed) has U+FFFD in its place.
    static std::string indented(const nlohmann::ordered_json& value, int depth) {
        // With the default error handler dump would throw on invalid UTF-8 and leave a
        // half-written document.
        return shifted(value.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                       depth);
    }
    // Text dumped with an indent of 2, moved `depth` levels deeper.
    static std::string shifted(const std::string& text, int depth) {
        const std::string margin(static_cast<std::size_t>(2 * depth), ' ');
        std::string shifted;
        for (const char c : text) {
            shifted += c;
            // Only line breaks of the layout are met, since dump escapes those inside strings. The
            // first line gets no margin because the caller has already placed it: at depth 2 a
            // member moves from 2 to 6 blanks and the closing brace from 0 to 4.
            if (c == '\n') {
                shifted += margin;
            }
        }
        return shifted;
    }
    // inputs, with the values of each streamed range listed one by one.
    void writeInputs() {
        std::string text = "{\n";
        bool firstPart = true;
        for (const auto& [part, content] : description_.inputs.items()) {
            text += firstPart ? "" : ",\n";
            firstPart = false;
            text += "    \"" + part + "\": ";
            // Only the "used" part can hold streamed ranges; the others are dumped whole.
            if (part != "used") {
                text += indented(content, 2);
                continue;
            }
            text += "{\n";
            bool firstKey = true;
            for (const auto& [key, value] : content.items()) {
                text += firstKey ? "" : ",\n";
                firstKey = false;
                text += "      \"" + key + "\": ";
                const Sweep* range = streamedRange(key);
                if (range == nullptr) {
                    text += indented(value, 3);
                    continue;
                }
                text += "{\n";
                for (const auto& [bound, number] : value.items()) {
                    // Each bound can end in a comma because "values" always follows.
                    text += "        \"" + bound + "\": " + number.dump() + ",\n";
                }
                text += "        \"values\": [";
                // The text so far must precede the values, which are written one at a time so that
                // a long range is never held in memory as a list.
                output_.write(text);
                text.clear();
                const std::size_t count = range->count();
                for (std::size_t row = 0; row < count; ++row) {
                    output_.write((row == 0 ? "\n          " : ",\n          ") +
                                  jsonValue(range->at(row)).dump());
                }
                text += count == 0 ? "]\n      }" : "\n        ]\n      }";
            }
            text += content.empty() ? "}" : "\n    }";
        }
        output_.write(text + "\n  }");
    }
    // Gives the range listed under this key, or null for an input to be dumped as it is. The
    // pointer leads into the writer's own copy of the description, so it stays valid as long as
    // the writer does.
    const Sweep* streamedRange(const std::string& key) const {
        for (const auto& [name, range] : description_.streamedRanges) {
            if (name == key) {
                return &range;
            }
        }
        return nullptr;
    }
    static void member(std::string& out, const char* key, const nlohmann::ordered_json& value) {
        // Ends in a comma, so it suits only members that another one follows.
        out += "  \"" + std::string(key) + "\": " + indented(value, 1) + ",\n";
    }

    Output& output_;
    RunDescription description_;
    std::vector<Column> columns_;
    std::size_t rows_ = 0;
};

}  // namespace

// The match is exact, including case; an unknown word gives nullopt and leaves the response to the
// caller.
std::optional<Format> formatNamed(std::string_view word) {
    constexpr std::array<std::pair<std::string_view, Format>, 6> kFormats{
        {{"table", Format::Table},
         {"csv", Format::Csv},
         {"json", Format::Json},
         {"cut", Format::Cut},
         {"outline", Format::Outline},
         {"sections", Format::Sections}}};
    for (const auto& [name, format] : kFormats) {
        if (name == word) {
            return format;
        }
    }
    return std::nullopt;
}

namespace {
// A field as a reflector code reads it: -0 written as 0.
double unsignedZero(double value) {
    // -0.0 compares equal to 0.0, so both give the positive zero. Other values keep their sign,
    // and since %E shows significant digits none of them can print as a zero.
    return value == 0.0 ? 0.0 : value;
}
}  // namespace

void CutWriter::begin(const CutHeader& header) {
    std::array<char, 160> line{};
    output_.write(header.title + "\n");
    // The count goes out ahead of the data, so the caller must supply that many values afterwards.
    // The title is written separately because its length is not bounded by the buffer.
    std::snprintf(line.data(), line.size(), "%.10E %.10E %zu %.10E 3 1 2\n",
                  unsignedZero(header.thetaStart), unsignedZero(header.thetaStep), header.count,
                  unsignedZero(header.phiDegrees));
    output_.write(line.data());
}

void CutWriter::values(std::span<const CutValue> values) {
    std::array<char, 160> line{};
    for (const CutValue& value : values) {
        // A negative number with a two-digit exponent takes 17 characters, so a field of 18 keeps
        // a blank between neighbours.
        std::snprintf(line.data(), line.size(), "%18.10E%18.10E%18.10E%18.10E\n",
                      unsignedZero(value.co.real()), unsignedZero(value.co.imag()),
                      unsignedZero(value.cross.real()), unsignedZero(value.cross.imag()));
        output_.write(line.data());
    }
    // Called once for the whole span, not for each line.
    output_.rowDone();
}

namespace {
// A coefficient as the file holds it: scientific with ten decimals, in a
// field of 18 so that numbers stay a blank apart. The coefficients sum to a
// power of 1/2, so one below 1e-99 is far beneath double rounding: written
// as 0, its exponent keeps two digits and the field its width.
std::string sphNumber(double value) {
    constexpr double kSmallestWritten = 1e-99;
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%18.10E",
                  std::fabs(value) < kSmallestWritten ? 0.0 : value);
    return text.data();
}

std::string sphRow(const std::array<std::complex<double>, 2>& pair) {
    return sphNumber(pair[0].real()) + sphNumber(pair[0].imag()) + sphNumber(pair[1].real()) +
           sphNumber(pair[1].imag()) + "\n";
}
}  // namespace

void SphWriter::block(const SphericalWaveBlock& block) {
    constexpr int kPhiPoints = 4;  // the m = +-1 field needs no more
    constexpr int kHighestM = 1;   // a TE11-fed horn radiates m = +-1 only
    std::string text =
        "FLARON spherical-wave coefficients Q' (Q-type), origin at the aperture "
        "centre, 4 pi W radiated\n";
    text += block.title + "\n";
    text += std::to_string(2 * (block.nMax + 1)) + " " + std::to_string(kPhiPoints) + " " +
            std::to_string(block.nMax) + " " + std::to_string(kHighestM) + "\n";
    const std::string zeros =
        sphNumber(0.0) + sphNumber(0.0) + sphNumber(0.0) + sphNumber(0.0) + sphNumber(0.0) + "\n";
    text += "Dummy text line\n" + zeros + zeros + "Dummy text line\nDummy text line\n";
    text += "     0" + sphNumber(0.0) + "\n";
    for (std::size_t n = 1; n <= block.nMax; ++n) {
        text += sphRow({});
    }
    output_.write(text);
    text = "     1" + sphNumber(block.power) + "\n";
    for (std::size_t n = 0; n < block.nMax; ++n) {
        text += sphRow(block.minusOne[n]);
        text += sphRow(block.plusOne[n]);
    }
    output_.write(text);
    output_.rowDone();
}

std::string touchstoneDocument(const std::vector<std::vector<Cell>>& rows, std::size_t leftOut) {
    std::string document =
        "! FLARON: S11 of the whole horn by mode matching\n"
        "! port 1: the TE11 mode of the input guide at its start, normalised to its wave "
        "impedance (the 50 ohm of the option line is nominal)\n";
    if (leftOut > 0) {
        document += "! " + std::to_string(leftOut) +
                    " frequencies without S11 (below the input guide's TE11 cut-off, or with no "
                    "finite solution) are left out\n";
    }
    document += "# GHz S RI R 50\n";
    for (const std::vector<Cell>& row : rows) {
        document += shortestDecimal(row[0]) + " " + shortestDecimal(row[1]) + " " +
                    shortestDecimal(row[2]) + "\n";
    }
    return document;
}

std::unique_ptr<RowWriter> makeRowWriter(Format format, Output& output,
                                         const RunDescription& description) {
    switch (format) {
        case Format::Csv:
        case Format::Outline:   // the profile's half-section, as CSV
        case Format::Sections:  // the profile's inner wall, as CSV
            return std::make_unique<CsvWriter>(output);
        case Format::Json:
            return std::make_unique<JsonWriter>(output, description);
        // Table and Cut both end at the table writer below; the cut layout itself comes from
        // CutWriter, not from here.
        case Format::Table:
        case Format::Cut:
            break;
    }
    return std::make_unique<TableWriter>(output);
}

}  // namespace flaron::cli
