#pragma once

// One run of a study: its inputs read and checked, its rows computed and
// handed to a front end's sink as cells, with the warnings at the model's
// edges, its summary and what it gives besides its rows. The front ends
// map what the sink receives to their own forms and compute nothing.

#include <array>
#include <complex>
#include <cstddef>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "study/arguments.hpp"
#include "study/cell.hpp"
#include "study/description.hpp"
#include "study/sweep.hpp"

namespace flaron {

// A column of a run: its name in CSV and JSON (with the unit's suffix), the
// quantity it is named from, its table layout, and for a per-level column
// its level.
struct Column {
    std::string name{};                  // snake_case with its unit suffix
    std::string_view quantity{};         // the name without unit or level: "beamwidth"
    int decimals = 0;                    // in the table format
    std::string heading{};               // the table's heading; empty: the name less its unit
    bool core = true;                    // in the default table
    std::optional<std::size_t> level{};  // which level of a per-level column
    std::string levelText{};             // that level as given: "10"
};

// The place of a column of a quantity (and level) among the columns; none
// where the run has no such column.
std::optional<std::size_t> columnPlace(std::span<const Column> columns, std::string_view quantity,
                                       std::optional<std::size_t> level = std::nullopt);

// What a run's figure draws of the panels its study declares, and what it
// is titled and marked with that the run alone knows.
struct RunFigure {
    std::vector<std::string_view> omittedPanels{};  // by name: the run has no such curves
    // Words of a title ("criterion": "worst", "focus": "fixed") and places
    // of markers ("edge_angle_deg") by name.
    std::map<std::string, std::string, std::less<>> words{};
    std::map<std::string, double, std::less<>> numbers{};
};

// What a run is, before its first row.
// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann's move only asserts
struct RunHeader {
    std::string_view study{};
    std::vector<Column> columns{};
    nlohmann::ordered_json used{};     // the inputs as the study used them
    nlohmann::ordered_json units{};    // quantity -> unit
    nlohmann::ordered_json methods{};  // figure -> how it was found
    // Ranges in `used` by key, each as its start, stop and step: the JSON
    // lists their values one by one as it writes them.
    std::vector<std::pair<std::string, Sweep>> streamedRanges{};
    std::size_t expectedRows = 0;  // about how many rows (progress, thinning)
    // Rows in groups of equal size, one per frequency (a pattern's grid of
    // frequencies x angles); 0: rows are not grouped.
    std::size_t groups = 0;
    std::string title{};  // what a figure of the run is titled
    std::string unit{};   // the length unit
    RunFigure figure{};
};

// A cut of a far-field pattern for a reflector code: a title line, the
// angles, the plane, then per angle the Ludwig-3 co- and cross-polar
// fields, |co|^2 + |cross|^2 the directivity.
struct CutHeader {
    std::string title{};
    double thetaStart = 0.0;
    double thetaStep = 0.0;
    std::size_t count = 0;
    double phiDegrees = 0.0;
};
struct CutValue {
    std::complex<double> co{};
    std::complex<double> cross{};
};

// A frequency's far field as spherical-wave coefficients for a .sph file:
// the text line naming the horn and the frequency, and Q'_1 and Q'_2 of
// m = -1 and m = +1 for n = 1 ... nMax (those of every other m are zero),
// the origin at the aperture centre, |F|^2 the directivity (4 pi W
// radiated), so that the power of the |m| = 1 block is 1/2 where the field
// lies within nMax.
struct SphericalWaveBlock {
    std::string title{};
    double frequencyGHz = 0.0;
    std::size_t nMax = 0;
    std::vector<std::array<std::complex<double>, 2>> minusOne{};
    std::vector<std::array<std::complex<double>, 2>> plusOne{};
    double power = 0.0;  // (1/2) sum |Q'|^2
};

// What a run gives after its rows: the JSON's summary object (empty for
// none) and the table's footer lines.
struct StudySummary {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    std::vector<std::string> footer{};
};

// Where a run's results go. A run calls begin once, then row, warning,
// groupSummary, table and cut in the order they arise, then finish.
class RunSink {
public:
    virtual ~RunSink() = default;
    virtual void begin(const RunHeader& header) = 0;
    virtual void row(std::span<const StudyCell> cells) = 0;
    // A warning at the model's edges, once per kind in a run.
    virtual void warning(std::string_view text) = 0;
    // Rows (a pattern's frequencies) done of those the run computes.
    virtual void progress(std::size_t done, std::size_t total) {
        static_cast<void>(done);
        static_cast<void>(total);
    }
    // Where a long search stands, as named figures in a small JSON object:
    // a "stage" in words ("search", "re-search", "verification") and
    // numbers named as columns are, their unit a suffix ("evaluation",
    // "least_figure", "return_loss_margin_db", "elapsed_s"). Called on the
    // thread that runs the study, after each step of the search; a front
    // end shows them as they come (a terminal's line, a page's, Python's
    // progress callable).
    virtual void progressFigures(const nlohmann::ordered_json& figures) {
        static_cast<void>(figures);
    }
    // A group's (a pattern frequency's) summary entry and footer line.
    virtual void groupSummary(const nlohmann::ordered_json& entry, std::string_view footerLine) {
        static_cast<void>(entry);
        static_cast<void>(footerLine);
    }
    // A table besides the rows ("outline", "slots", a pattern's
    // "frequencies"): its columns once, then its rows.
    virtual void tableBegin(std::string_view name, const std::vector<Column>& columns) {
        static_cast<void>(name);
        static_cast<void>(columns);
    }
    virtual void tableRow(std::string_view name, std::span<const StudyCell> cells) {
        static_cast<void>(name);
        static_cast<void>(cells);
    }
    // A .cut view's cuts: each header, then its values in blocks.
    virtual void cutBegin(const CutHeader& header) { static_cast<void>(header); }
    virtual void cutValues(std::span<const CutValue> values) { static_cast<void>(values); }
    // A .sph file's block of one frequency, in the order of the frequencies.
    virtual void sphericalWaves(const SphericalWaveBlock& block) { static_cast<void>(block); }
    virtual void finish(const StudySummary& summary) = 0;
};

struct RunOptions {
    // Threads for studies whose rows are independent; 0: the machine's.
    unsigned threads = 0;
    // Called every tenth of a second or so while rows are made, on the
    // thread that runs the study; may throw to end the run (Python's
    // KeyboardInterrupt).
    std::function<void()> checkInterrupt{};
    // The parts of this run, made before by runStudyPart (each part once,
    // in any order): the run takes their rows in place of making them and
    // gives all else from them (its rows, warnings, tables, files and
    // summary), the same bytes as a run that made them. Empty: the run
    // makes its rows.
    std::span<const std::string> madeParts{};
};

// Reads and checks the arguments, then runs the study into the sink.
// Throws InputError for an input the study refuses, before begin.
void runStudy(const StudyDescription& study, const Arguments& arguments, RunSink& sink,
              const RunOptions& options = {});

// Part `index` of `parts` of a run whose rows are independent (an
// analysis's frequencies, a tolerance run's samples): every parts-th row
// from the index on, so that each part holds an equal share from across
// the sweep and workers that share no memory (the browser page's) make a
// run together in about equal times.
struct RunPart {
    std::size_t index = 0;
    std::size_t parts = 1;
};

// Makes one part of a run's rows: reads and checks the arguments (throws
// InputError as runStudy does), then makes the part's rows alone, the
// sink told begin and their progress only. Returns them as bytes that a
// run of the same study and arguments takes (RunOptions::madeParts). None
// where the run has no rows to share out (a study whose rows depend on
// each other): it has then run whole into the sink. A part's progress is
// its rows done of the whole run's rows, so that the parts' add up.
std::optional<std::string> runStudyPart(const StudyDescription& study, const Arguments& arguments,
                                        RunPart part, RunSink& sink,
                                        const RunOptions& options = {});

// An input a study refuses: the parameter (by key; empty: the run as a
// whole) and what is wrong. A detail may name other parameters as
// {key}, which each front end writes in its own spelling.
class InputError : public std::invalid_argument {
public:
    InputError(std::string_view key, const std::string& detail, std::string_view qualifier = {})
        : std::invalid_argument(detail), key_(key), qualifier_(qualifier), detail_(detail) {}
    std::string_view key() const { return key_; }
    // What is wrong, whole (what() ends at a NUL byte a value may hold).
    const std::string& detail() const { return detail_; }
    // Said after the parameter's name: "tables" in "--method tables: ...".
    std::string_view qualifier() const { return qualifier_; }
    // The study that refused it (set by runStudy), whose parameters it names.
    const StudyDescription* study() const { return study_; }
    void setStudy(const StudyDescription& study) { study_ = &study; }

private:
    std::string key_;
    std::string qualifier_;
    std::string detail_;
    const StudyDescription* study_ = nullptr;
};

// Text as a message shows it: every byte that is not printable UTF-8 (a
// control character, a C1 control such as U+009B, a byte of no UTF-8)
// escaped as \n, \t or \xNN, so that a message is one plain line.
std::string printableText(std::string_view text);

// A text (a parameter's help, an error's detail) with each {key} of a
// parameter of the study written in a front end's spelling: its option on
// the command line, its keyword in Python.
std::string spelledText(std::string_view text, const StudyDescription& study, Spelling spelling);

// The error as one message in a front end's spelling: "--level: 45 dB is
// outside (0, 40]" on the command line, "level_db: ..." in Python.
std::string inputErrorMessage(const InputError& error, Spelling spelling);

}  // namespace flaron
