/*
 * Reads a horn's sections from CSV text, a file or rows of an array, and gives them in
 * millimetres. readSectionsFile loads a bounded amount of text and passes it to parseSections,
 * which takes the first line that is not blank or a comment as the header and each later one as a
 * section. sectionsOfRows does the same for values already numeric. Both routes convert the unit
 * first and then share checkedSection and checkCount, so their limits agree. Failures are thrown
 * as InputError under the caller's key.
 */
#include "sections_file.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "length_unit.hpp"
#include "numeric/decimal_text.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

// Strips spaces and tabs alone, so a carriage return must be removed beforehand. The result is a
// view into the same text.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The two fields of a line split at its one comma; none where it has not
// exactly one.
std::optional<std::pair<std::string_view, std::string_view>> twoFields(std::string_view line) {
    // A second comma refuses the line, so "1,2," fails. An empty field passes here, and is refused
    // later as a header or a number.
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || line.find(',', comma + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{trimmed(line.substr(0, comma)), trimmed(line.substr(comma + 1))};
}

// Millimetres in one of a header's unit: "radius_mm" with quantity
// "radius".
double headerUnit(std::string_view field, std::string_view quantity, const std::string& where,
                  std::string_view key) {
    const std::string prefix = std::string(quantity) + "_";
    // The length test refuses a bare "radius_", which has the prefix but no unit after it.
    if (field.substr(0, prefix.size()) != prefix || field.size() == prefix.size()) {
        throw InputError(key, where + ": the header is " + std::string(quantity) + "_<unit>," +
                                  "... (mm, cm, in or m), not '" + printableText(field) + "'");
    }
    const std::string_view unitWord = field.substr(prefix.size());
    const std::optional<LengthUnit> unit = lengthUnitNamed(unitWord);
    if (!unit) {
        throw InputError(key, where + ": '" + printableText(unitWord) +
                                  "' is no unit of length (mm, cm, in or m)");
    }
    return millimetresPerUnit(*unit);
}

std::optional<double> numberOf(std::string_view text) {
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto read = readDecimal(text.data(), end, value);
    // The number must use up the whole field: "1.5" is read, while "1.5x" stops early and gives
    // none.
    if (text.empty() || read.ec != std::errc() || read.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// A section checked: the radius above 0 and the length 0 or more, both
// finite.
modes::Section checkedSection(double radiusMm, double lengthMm, const std::string& where,
                              std::string_view key) {
    // Written as a negated condition so that a NaN fails too. The values arrive already converted,
    // so one that overflowed in the conversion is caught as infinite, and one that sank to 0 is no
    // radius.
    if (!(std::isfinite(radiusMm) && radiusMm > 0.0)) {
        throw InputError(key, where + ": a radius is a finite length above 0");
    }
    if (!(std::isfinite(lengthMm) && lengthMm >= 0.0)) {
        throw InputError(key, where + ": a length is finite and 0 or more");
    }
    return {radiusMm, lengthMm};
}

// Exactly kMostSections passes; one more is refused.
void checkCount(std::size_t count, std::string_view name, std::string_view key) {
    if (count == 0) {
        throw InputError(key, std::string(name) + " holds no sections");
    }
    if (count > kMostSections) {
        throw InputError(key, std::string(name) + " holds more than " +
                                  std::to_string(kMostSections) + " sections");
    }
}

}  // namespace

std::vector<modes::Section> parseSections(std::string_view text, std::string_view name,
                                          std::string_view key) {
    std::vector<modes::Section> sections;
    // Being unset also marks that the header has not been read yet.
    std::optional<std::pair<double, double>> units;  // mm per unit of radius, of length
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Moves past the newline, or empties the text after a last line without one, which is what
        // ends the loop.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines count as well, so the number in a message is the one a text
        // editor shows.
        ++lineNumber;
        // Must come before trimming, which would stop at the carriage return and leave it on the
        // last field.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trimmed(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = std::string(name) + " line " + std::to_string(lineNumber);
        const auto fields = twoFields(line);
        if (!fields) {
            throw InputError(key, where + ": a line holds two fields, radius and length");
        }
        if (!units) {
            // Each column keeps its own factor: under "radius_in,length_mm" a row "2,5" is a
            // radius of 50.8 mm and a length of 5 mm.
            units = {headerUnit(fields->first, "radius", where, key),
                     headerUnit(fields->second, "length", where, key)};
            continue;
        }
        const std::optional<double> radius = numberOf(fields->first);
        const std::optional<double> length = numberOf(fields->second);
        if (!radius || !length) {
            throw InputError(key, where + ": '" + printableText(line) + "' is not two numbers");
        }
        // Counts the row about to be added, so an overlong text is refused at its first row too
        // many instead of being read to the end.
        checkCount(sections.size() + 1, name, key);
        sections.push_back(
            checkedSection(*radius * units->first, *length * units->second, where, key));
    }
    // Catches a text with no rows at all, such as a header alone, which the check inside the loop
    // never sees.
    checkCount(sections.size(), name, key);
    return sections;
}

std::vector<modes::Section> readSectionsFile(const std::string& path, std::string_view key) {
    const std::string name = "'" + printableText(path) + "'";
    // Binary mode keeps the bytes as they are in the file, so the size limit counts true bytes.
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw InputError(key, "cannot read " + name);
    }
    std::string text;
    // One byte beyond the limit is asked for: a file of exactly the limit fills all but that byte,
    // and a larger one fills it and is refused without being read whole.
    text.resize(kMostSectionsFileBytes + 1);
    file.read(text.data(), std::streamsize(text.size()));
    // A file shorter than the buffer ends the read with the fail and end flags set, which is the
    // normal case, so only the bad flag counts as an error.
    if (file.bad()) {
        throw InputError(key, "cannot read " + name);
    }
    // Cuts the buffer to what was read; otherwise its zero bytes would be parsed as part of the
    // text.
    text.resize(std::size_t(file.gcount()));
    if (text.size() > kMostSectionsFileBytes) {
        throw InputError(
            key, name + " is larger than " + std::to_string(kMostSectionsFileBytes >> 20) + " MiB");
    }
    return parseSections(text, name, key);
}

std::vector<modes::Section> sectionsOfRows(const TableGiven& rows, double millimetresPerUnit,
                                           std::string_view key) {
    if (rows.columns != 2) {
        throw InputError(key, "takes rows of two values, radius and length");
    }
    const std::size_t count = rows.values.size() / 2;
    checkCount(count, "the array", key);
    std::vector<modes::Section> sections;
    sections.reserve(count);
    // The values lie row by row, radius then length, so row 3 is values 6 and 7. Rows are numbered
    // from 0 in messages, as Python counts them, while a file's lines start at 1.
    for (std::size_t i = 0; i < count; ++i) {
        sections.push_back(checkedSection(rows.values[2 * i] * millimetresPerUnit,
                                          rows.values[2 * i + 1] * millimetresPerUnit,
                                          "row " + std::to_string(i), key));
    }
    return sections;
}

}  // namespace flaron
