/*
 * Turns the text of a report into tables of numbers, one line at a time, with a state that says
 * which kind of row is expected. A table heading sets the state, and fitting rows gather in a
 * bucket that is thinned into the table's kept rows whenever it fills. The first line that is no
 * such row closes the table and is then read as a heading itself. Values from heading lines stay
 * in the current tables until another heading replaces them, so they must be read before the rows
 * they describe. finish() comes once, after the last line, since it closes the open table and
 * moves the report out.
 */
#include "report_reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

#include "dialogue/report_words.hpp"
#include "numeric/decimal_text.hpp"
#include "thinning.hpp"

namespace flaron::cli {
namespace {

// NaN is unequal even to itself, so test for a missing value with isnan or isfinite, not with ==.
constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
// A line counts as a row only with exactly this many fields: S, two radii, gain and phase centre
// here; frequency, four beamwidths, gain and phase centre below.
constexpr std::size_t kDesignFields = 5;
constexpr std::size_t kResponseFields = 7;

// The words are views into the line, so they must not outlive its text.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
            ++i;
        }
        // Blanks at the end of the line leave i at start, and no empty word is added for them.
        if (i > start) {
            result.push_back(line.substr(start, i - start));
        }
    }
    return result;
}

// A field of a table row: a number, Infinity, or a value that did not print
// (asterisks, NaN) as missing; empty when the text is no field at all.
std::optional<double> field(std::string_view text) {
    if (text == "Infinity") {
        return std::numeric_limits<double>::infinity();
    }
    if (text == "-Infinity") {
        return -std::numeric_limits<double>::infinity();
    }
    if (text == "NaN" || text.find_first_not_of('*') == std::string_view::npos) {
        return kMissing;
    }
    double value = 0.0;
    const auto [end, error] = readDecimal(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12.5cm" is no field, and a line containing it is therefore
    // no row.
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// The fields of a row of `count` fields, or none when the line is no such row.
std::optional<std::vector<double>> rowFields(std::string_view line, std::size_t count) {
    const std::vector<std::string_view> parts = words(line);
    if (parts.size() != count) {
        return std::nullopt;
    }
    std::vector<double> values;
    for (const std::string_view part : parts) {
        const std::optional<double> value = field(part);
        if (!value) {
            return std::nullopt;
        }
        values.push_back(*value);
    }
    return values;
}

// The number after `key` in the line (" Frequency(GHz) =   9.000").
double numberAfter(std::string_view line, std::string_view key) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos) {
        return kMissing;
    }
    const std::vector<std::string_view> parts = words(line.substr(at + key.size()));
    if (parts.empty()) {
        return kMissing;
    }
    // Text that is no number counts as missing here, whereas in a row it would reject the line.
    return field(parts.front()).value_or(kMissing);
}

}  // namespace

bool looksBinary(std::string_view bytes) {
    if (bytes.find('\0') != std::string_view::npos) {
        return true;
    }
    const auto control = std::count_if(bytes.begin(), bytes.end(), [](char c) {
        // Without the cast, bytes from 0x80 up, as in UTF-8 text, would be negative where char is
        // signed and count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 && c != '\n' && c != '\r' && c != '\t' && c != '\f';
    });
    // Multiplying avoids a rounded division: of 100 bytes, 5 control characters still pass as text
    // and 6 do not.
    return control * 20 > static_cast<std::ptrdiff_t>(bytes.size());
}

namespace {

double beamwidth(double value) {
    return value == kNoBeamwidthPrinted ? kMissing : value;
}

}  // namespace

// At least one row per bucket, even when 0 is asked for. rowsPerBucket_ is declared before the two
// bucket lengths, so it is set before they copy it.
ReportParser::ReportParser(std::size_t rowsPerBucket)
    : rowsPerBucket_(std::max<std::size_t>(1, rowsPerBucket)),
      designBucketRows_(rowsPerBucket_),
      responseBucketRows_(rowsPerBucket_),
      design_{kMissing, kMissing, kMissing, {}},
      response_{kMissing, kMissing, {kMissing, kMissing, kMissing, kMissing}, {}} {}

namespace {
std::array<double, 5> designValues(const DesignTable::Row& row) {
    return {row.s, row.apertureRadius, row.slantRadius, row.gain, row.phaseCentre};
}
std::array<double, 7> responseValues(const ResponseTable::Row& row) {
    return {row.frequencyGHz,  row.beamwidths[0], row.beamwidths[1], row.beamwidths[2],
            row.beamwidths[3], row.gain,          row.phaseCentre};
}
}  // namespace

template <class Row, class ValuesOf>
void ReportParser::bound(std::vector<Row>& rows, std::size_t& rowsPerBucket, ValuesOf&& valuesOf) {
    // A table of 8192 rows is left alone; one more row starts a new thinning.
    if (rows.size() <= kMostKeptRows) {
        return;
    }
    std::vector<Row> thinned;
    std::vector<Row> bucket;
    for (Row& row : rows) {
        bucket.push_back(std::move(row));
        // Each group of four rows is reduced to those that keepExtremes retains. The loop relies
        // on the bucket being emptied by that call, and the call after it takes the one to three
        // rows left over.
        if (bucket.size() == 4) {
            keepExtremes(bucket, thinned, valuesOf);
        }
    }
    keepExtremes(bucket, thinned, valuesOf);
    rows = std::move(thinned);
    // Later buckets gather twice as many rows, say 10, then 20, then 40, so a long table reaches
    // the limit ever more slowly.
    rowsPerBucket *= 2;
}

void ReportParser::closeTable() {
    // The buckets are emptied before the table is judged, because a short table may have all its
    // rows still in a bucket.
    keepExtremes(designBucket_, design_.rows, designValues);
    keepExtremes(responseBucket_, response_.rows, responseValues);
    const bool table = (reading_ == Reading::DesignRows && !design_.rows.empty()) ||
                       (reading_ == Reading::ResponseRows && !response_.rows.empty());
    // A table beyond the limit is counted in tablesRead but not stored. Storing copies the table,
    // so the heading values remain for a following table that does not repeat them.
    if (table && report_.tables.size() < kMostDrawnTables) {
        if (reading_ == Reading::DesignRows) {
            report_.tables.emplace_back(design_);
        } else {
            report_.tables.emplace_back(response_);
        }
    }
    report_.tablesRead += table ? 1 : 0;
    design_.rows.clear();
    response_.rows.clear();
    // A long table may have lengthened its buckets, so the next one starts again from the length
    // given at construction.
    designBucketRows_ = rowsPerBucket_;
    responseBucketRows_ = rowsPerBucket_;
    reading_ = Reading::Nothing;
}

void ReportParser::line(std::string_view text) {
    // Files with CRLF line ends leave a carriage return here, which would otherwise stick to the
    // last field and spoil the row.
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    if (text.find_first_not_of(" \t") == std::string_view::npos) {
        return;  // blank lines stand between headings and rows
    }
    if (reading_ == Reading::DesignRows) {
        if (const auto values = rowFields(text, kDesignFields)) {
            const std::vector<double>& v = *values;
            designBucket_.push_back({v[0], v[1], v[2], v[3], v[4]});
            if (designBucket_.size() >= designBucketRows_) {
                keepExtremes(designBucket_, design_.rows, designValues);
                bound(design_.rows, designBucketRows_, designValues);
            }
            return;
        }
    }
    if (reading_ == Reading::ResponseRows) {
        if (const auto values = rowFields(text, kResponseFields)) {
            const std::vector<double>& v = *values;
            responseBucket_.push_back(
                {v[0],
                 {beamwidth(v[1]), beamwidth(v[2]), beamwidth(v[3]), beamwidth(v[4])},
                 v[5],
                 v[6]});
            if (responseBucket_.size() >= responseBucketRows_) {
                keepExtremes(responseBucket_, response_.rows, responseValues);
                bound(response_.rows, responseBucketRows_, responseValues);
            }
            return;
        }
    }
    // The order matters: heading() may overwrite the radii and set a new state, so the finished
    // table must be stored before that.
    closeTable();
    heading(text);
}

// The first matching test wins, and a line that matches none is ignored. The frequency and
// beamwidth lines do not by themselves mark the text as a report.
void ReportParser::heading(std::string_view line) {
    const std::vector<std::string_view> parts = words(line);
    if (line.find(kDesignHeading) != std::string_view::npos ||
        (parts.size() == 1 && parts[0] == kReportBanner)) {
        recognised_ = true;
    } else if (line.find("Frequency(GHz) =") != std::string_view::npos) {
        design_.frequencyGHz = numberAfter(line, "=");
    } else if (line.find("Design Beamwidth =") != std::string_view::npos) {
        design_.beamwidthDegrees = numberAfter(line, "=");
        // This line holds two numbers, the beamwidth after the first "=" and the level after "@
        // Level".
        design_.levelDb = numberAfter(line, "@ Level");
    } else if (!parts.empty() && parts[0] == "S" &&
               line.find("Aperture Radius") != std::string_view::npos) {
        recognised_ = true;
        reading_ = Reading::DesignRows;
    } else if (line.find("Aperture Radius:") != std::string_view::npos) {
        recognised_ = true;
        response_.apertureRadius = numberAfter(line, "Aperture Radius:");
        response_.slantRadius = numberAfter(line, "Slant Radius:");
        // 16 is the length of "Aperture Radius:", so after[0] is the number and after[1] the unit.
        // The unit is stored as a literal because report_.unit is a view and would dangle if it
        // pointed into the line.
        const std::vector<std::string_view> after =
            words(line.substr(line.find("Aperture Radius:") + 16));
        if (after.size() > 1 && (after[1] == "cm" || after[1] == "in.")) {
            report_.unit = after[1] == "cm" ? "cm" : "in";
        }
    } else if (!parts.empty() && parts[0] == "Frequency" &&
               line.find("dB") != std::string_view::npos) {
        recognised_ = true;
        std::size_t level = 0;
        // Takes each word that stands before a "dB": "Frequency 3 dB 10 dB" gives the levels 3 and
        // 10. It stops at four, the size of levelsDb.
        for (std::size_t i = 1; i + 1 < parts.size() && level < 4; ++i) {
            if (parts[i + 1] == "dB") {
                response_.levelsDb[level++] = field(parts[i]).value_or(kMissing);
            }
        }
        reading_ = Reading::ResponseRows;
    }
}

Report ReportParser::finish() {
    // No further line comes to end the last table, so it is closed here, before the tables are
    // checked.
    closeTable();
    if (!recognised_) {
        throw ReportError("not a report of flaron (none of its headings)");
    }
    if (report_.tables.empty()) {
        throw ReportError("the report holds no table row");
    }
    // report_ is a member, so returning it without the move would copy all its tables.
    return std::move(report_);
}

Report readReport(std::string_view bytes) {
    if (bytes.empty() || looksBinary(bytes)) {
        throw ReportError("not a report of flaron (empty or binary)");
    }
    ReportParser parser;
    std::size_t start = 0;
    while (start < bytes.size()) {
        // A last line without a line end runs to the end of the bytes; start then passes the size
        // and the loop stops.
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        parser.line(bytes.substr(start, end - start));
        start = end + 1;
    }
    return parser.finish();
}

}  // namespace flaron::cli
