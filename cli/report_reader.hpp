#pragma once

// Reads back a report file written by the dialogue: its design tables and
// frequency-response tables, for plotting. Fields that do not read as a
// number (asterisks of a value too wide for its column, NaN) and the
// no-beamwidth value -180.0 are missing values (NaN); Infinity is infinite.

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "plot/figure.hpp"

namespace flaron::cli {

class ReportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DesignTable {
    double frequencyGHz;  // of the design heading; NaN when there was none
    double beamwidthDegrees;
    double levelDb;
    struct Row {
        double s, apertureRadius, slantRadius, gain, phaseCentre;
    };
    std::vector<Row> rows;
};

struct ResponseTable {
    double apertureRadius;  // as the heading prints it, in the report's unit
    double slantRadius;
    std::array<double, 4> levelsDb;
    struct Row {
        double frequencyGHz;
        std::array<double, 4> beamwidths;
        double gain, phaseCentre;
    };
    std::vector<Row> rows;
};

// Tables a report's figure draws at most, the first ones: a report of
// thousands of tables would give a document no one reads, and no bound on
// its size.
constexpr std::size_t kMostDrawnTables = 8;
// Rows a table keeps at most: beyond, its rows are thinned again, each
// bucket twice as long, so that a report of any length read from a stream
// (whose length is not known beforehand) takes bounded memory.
constexpr std::size_t kMostKeptRows = 8192;

struct Report {
    // "cm" or "in", when a frequency-response heading names it; empty
    // otherwise (design tables carry no unit).
    std::string_view unit;                                         // a literal: "cm", "in" or ""
    std::vector<std::variant<DesignTable, ResponseTable>> tables;  // in report order, none empty
    std::size_t tablesRead = 0;  // of which the first kMostDrawnTables are kept
};

// Reads a report line by line, as a file is read in blocks, so that a
// report of any size is held only as its thinned tables: of every
// `rowsPerBucket` consecutive rows of a table only those that keep the
// curves' extremes stay (cli/thinning.hpp); 1 keeps every row.
class ReportParser {
public:
    explicit ReportParser(std::size_t rowsPerBucket = 1);
    // One line, without its line end.
    void line(std::string_view text);
    // The tables read. Throws ReportError when the lines were no report
    // (none of its headings) or held no table row.
    Report finish();

private:
    enum class Reading { Nothing, DesignRows, ResponseRows };
    void closeTable();
    void heading(std::string_view line);

    // Thins a table's kept rows again when they pass kMostKeptRows, and
    // doubles its buckets from then on.
    template <class Row, class ValuesOf>
    void bound(std::vector<Row>& rows, std::size_t& rowsPerBucket, ValuesOf&& valuesOf);

    std::size_t rowsPerBucket_;
    std::size_t designBucketRows_ = 1;
    std::size_t responseBucketRows_ = 1;
    Report report_;
    bool recognised_ = false;
    Reading reading_ = Reading::Nothing;
    DesignTable design_;
    ResponseTable response_;
    std::vector<DesignTable::Row> designBucket_;
    std::vector<ResponseTable::Row> responseBucket_;
};

// Whether bytes (a report's first block) are no text: a NUL byte, or more
// than one in twenty a control character.
bool looksBinary(std::string_view bytes);

// The tables of a report's bytes. Throws ReportError when the bytes are no
// report (empty, binary, none of its headings) or hold no table row.
Report readReport(std::string_view bytes);

// A figure for each table of a report: a design against S, a frequency
// response against frequency, in the report's unit ("report unit" where no
// heading names it).
std::vector<plot::Figure> reportFigures(const Report& report);

}  // namespace flaron::cli
