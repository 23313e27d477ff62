#pragma once

// Where a study's run goes on the command line: its output in the chosen
// format (the columns --columns names), warnings on standard error as they
// first arise, progress on a terminal, the columns a figure of the study
// draws (thinned), the files beside the output (the figure, DXF, STEP), all
// put in place together at the end.

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "output.hpp"
#include "plot/figure.hpp"
#include "run_summary.hpp"
#include "study/flaron.hpp"
#include "writers.hpp"

namespace flaron::cli {

// What the command line adds to a study's run: the format, the files and
// the columns, as typed and checked.
struct OutputOptions {
    Format format = Format::Table;
    std::string outputPath;            // empty: standard output
    std::string plotPath;              // a figure of the study; empty: none
    std::vector<std::string> columns;  // --columns: names in their order; empty: the default
    std::map<std::string, std::string> files;  // a study's file option -> path ("--dxf")
    nlohmann::ordered_json given = nlohmann::ordered_json::object();  // options as typed
    bool standardOutputClosed = false;  // the caller closed it: results cannot go there
};

// Who else is told a run's progress (the browser page's worker), rows done
// of rows in all, at most every tenth of a second; none by default.
using ProgressListener = void (*)(std::size_t done, std::size_t total);
void setProgressListener(ProgressListener listener);
// Who else is told where a long search stands (RunSink::progressFigures),
// its figures as a JSON object's text, at most every tenth of a second and
// at each change of stage; none by default.
using ProgressFiguresListener = void (*)(const std::string& figures);
void setProgressFiguresListener(ProgressFiguresListener listener);

// A search's figures as a terminal's line shows them: the stage, then each
// figure by its name in words with its unit ("start 2 of 4, evaluation 37,
// return loss margin 1.25 dB, elapsed 3.2 s"), a count and its total
// ("start", "starts") as one.
std::string progressLine(const nlohmann::ordered_json& figures);

// Formats the runs write beside the chosen one, each with every column onto
// a file of its own (the browser page's worker takes the table, the CSV and
// the JSON of one run); none by default, and only beside a table, CSV or
// JSON.
struct AlsoWritten {
    Format format;
    std::string path;
};
void setAlsoWritten(std::vector<AlsoWritten> outputs);

// A run shared out among workers that share no memory (the browser page's):
// a run of one part of a study's rows, whose bytes go to `listener` and
// nothing else is written, or a run given every part's bytes, which it
// takes in place of making its rows. Neither by default.
using PartListener = void (*)(const std::string& bytes);
struct SharedRun {
    std::optional<RunPart> part{};
    PartListener listener = nullptr;
    std::vector<std::string> madeParts{};
};
void setSharedRun(SharedRun shared);
const SharedRun& sharedRun();

// Progress on a terminal's standard error for a run that has taken more than
// a second; nothing when standard error is not a terminal.
class Progress {
public:
    Progress();
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void tick(std::size_t done, std::size_t total);
    // A search's figures: on the terminal in place of the row count.
    void figures(const nlohmann::ordered_json& figures);
    // The line cleared, for a warning to take its place (the next tick
    // writes it again).
    void clear() const;

private:
    using Clock = std::chrono::steady_clock;
    bool shown_;
    bool printed_ = false;
    Clock::time_point started_ = Clock::now();
    Clock::time_point lastShown_{};
    Clock::time_point lastTold_{};
    Clock::time_point lastFiguresTold_{};
    std::string lastStage_;
    bool figuresSeen_ = false;
};

// The columns a figure draws, kept as doubles (a missing value as NaN) for
// each group of rows (a pattern's frequencies; one group otherwise) that it
// draws. A run of millions of rows is thinned as it goes (thinning.hpp), so
// that the memory is bounded.
class PlotRecorder {
public:
    // Records these columns (places among the run's), of about
    // `rowsPerGroup` rows a group, for the groups `drawn` (all when empty).
    void keep(std::vector<std::size_t> columns, std::size_t rowsPerGroup,
              std::vector<std::size_t> drawn = {});
    // The next group begins, with its summary entry.
    void beginGroup(const nlohmann::ordered_json& entry);
    void row(std::span<const Cell> cells);
    void finish();

    std::size_t groups() const { return groups_.size(); }
    // The values of a recorded column (by its place) in a group drawn.
    std::vector<double> column(std::size_t place, std::size_t group = 0) const;
    const nlohmann::ordered_json& entry(std::size_t group) const { return groups_[group].entry; }

private:
    // NOLINTNEXTLINE(bugprone-exception-escape): nlohmann's move only asserts
    struct Group {
        nlohmann::ordered_json entry;
        std::vector<std::vector<double>> bucket;
        std::vector<std::vector<double>> rows;
    };
    void flush(Group& group) const;

    std::vector<std::size_t> kept_;
    std::size_t bucketRows_ = 1;
    std::vector<std::size_t> drawn_;
    std::size_t groupsSeen_ = 0;
    bool recording_ = true;  // the current group is drawn
    std::vector<Group> groups_;
};

// A small table of the run besides its rows (a profile's outline and slots).
struct KeptTable {
    std::vector<Column> columns;
    std::vector<std::vector<Cell>> rows;
    // The values of a column by quantity.
    std::vector<double> column(std::string_view quantity) const;
};

class StudyOutput : public RunSink {
public:
    StudyOutput(const StudyDescription& study, OutputOptions options);
    ~StudyOutput() override;
    StudyOutput(const StudyOutput&) = delete;
    StudyOutput& operator=(const StudyOutput&) = delete;

    void begin(const RunHeader& header) override;
    void row(std::span<const StudyCell> cells) override;
    void warning(std::string_view text) override;
    void progress(std::size_t done, std::size_t total) override;
    void progressFigures(const nlohmann::ordered_json& figures) override;
    void groupSummary(const nlohmann::ordered_json& entry, std::string_view footerLine) override;
    void tableBegin(std::string_view name, const std::vector<Column>& columns) override;
    void tableRow(std::string_view name, std::span<const StudyCell> cells) override;
    void cutBegin(const CutHeader& header) override;
    void cutValues(std::span<const CutValue> values) override;
    void sphericalWaves(const SphericalWaveBlock& block) override;
    void finish(const StudySummary& summary) override;

private:
    void openFiles();
    void beginAlsoWritten(const RunDescription& description);
    std::vector<std::size_t> chosenColumns() const;
    // The document of a file option written at the end: a drawing, a solid
    // or a Touchstone file.
    std::string fileDocument(const std::string& option) const;

    const StudyDescription& study_;
    OutputOptions options_;
    RunHeader header_;
    std::unique_ptr<Output> output_;
    std::unique_ptr<Output> plotOutput_;
    std::map<std::string, std::unique_ptr<Output>> files_;
    std::unique_ptr<RowWriter> writer_;
    std::vector<std::unique_ptr<Output>> alsoOutputs_;
    std::vector<std::unique_ptr<RowWriter>> alsoWriters_;
    std::unique_ptr<CutWriter> cutWriter_;
    std::unique_ptr<SphWriter> sphWriter_;
    std::vector<std::size_t> chosen_;
    std::vector<Cell> selected_;
    PlotRecorder recorder_;
    std::map<std::string, KeptTable, std::less<>> tables_;
    std::size_t rows_ = 0;
    RunSummary summary_;
    std::vector<std::string> warnings_;
    Progress progress_;
};

}  // namespace flaron::cli
