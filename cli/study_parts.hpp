#pragma once

// What the studies of the command line share: warnings once per kind,
// progress on a terminal, and the columns and cells of the lengths, the
// Gaussian beam and the reflector feed.

#include <array>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "commands.hpp"
#include "output.hpp"
#include "plot/figure.hpp"
#include "study/flaron.hpp"
#include "values.hpp"
#include "writers.hpp"

namespace flaron::cli {

// Warnings, each kind once in a run: a line on standard error when it first
// arises, and the list for the JSON.
class Warnings {
public:
    void raise(const std::string& kind, const std::string& text);
    void raise(const std::vector<StudyWarning>& warnings);
    const std::vector<std::string>& list() const { return list_; }

private:
    std::set<std::string> kinds_;
    std::vector<std::string> list_;
};

// A range option as JSON: {"start", "stop", "step"} for a range (its
// "values" are listed by the JSON writer as it writes them: the range is
// added to the description's streamed ranges under `key`), the list of
// values for a single value.
nlohmann::ordered_json rangeJson(const std::string& key, const Range& range,
                                 RunDescription& description);
nlohmann::ordered_json valuesJson(const std::vector<float>& values);
// The slant radius as typed: a number, or "inf" (JSON holds no infinity).
nlohmann::ordered_json slantJson(const HornRadii& radii);
// The levels a beamwidth column holds: with the tables, the "3 dB" and
// "6 dB" columns are the crossings at 10 log10 2 and 20 log10 2 dB.
double levelHeld(float levelDb, Method method);

// Progress on a terminal's standard error for a run that has taken more than
// a second; nothing when standard error is not a terminal.
class Progress {
public:
    explicit Progress(std::size_t total);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;
    void tick(std::size_t done);

private:
    using Clock = std::chrono::steady_clock;
    std::size_t total_;
    bool shown_;
    bool printed_ = false;
    Clock::time_point started_ = Clock::now();
    Clock::time_point lastShown_{};
};

// A value with this many decimals, as a footer line gives it.
std::string fixedDecimals(double value, int decimals);

// The reflector feed figures as a JSON object.
nlohmann::ordered_json feedJson(const FeedFigures& feed);
nlohmann::ordered_json baseUnits(const LengthUnit& unit);
nlohmann::ordered_json edgeAngleJson(const CommonOptions& common);

// The columns of a study run as the writers take them.
template <class Row>
std::vector<Column> columnsOf(const std::vector<RunColumn<Row>>& columns) {
    std::vector<Column> described;
    described.reserve(columns.size());
    for (const RunColumn<Row>& column : columns) {
        described.push_back({column.name, column.decimals, column.heading, column.core});
    }
    return described;
}

// Passes rows on to a format's writer (if any) and keeps them, as doubles
// (a missing value as NaN), for the plot of the study.
//
// A run of millions of rows is thinned as it goes (cli/thinning.hpp), so
// that the recorder's memory is bounded.
class PlotRecorder : public RowWriter {
public:
    explicit PlotRecorder(RowWriter* next) : next_(next) {}
    // Records only these columns (by their place in the run's columns;
    // none when there are none, as for a study that draws its plot from its
    // own curves), of about `expectedRows` rows.
    void keep(std::vector<std::size_t> columns, std::size_t expectedRows);
    void begin(const std::vector<Column>& columns) override;
    void row(const std::vector<Cell>& cells) override;
    void finish(const std::vector<std::string>& warnings, const RunSummary& summary) override;
    // The values of a recorded column, by its place in the run's columns.
    std::vector<double> column(std::size_t index) const;

private:
    void record(const std::vector<Cell>& cells);
    void flushBucket();

    RowWriter* next_;
    std::vector<std::size_t> kept_;  // the columns to record
    std::size_t bucketRows_ = 1;
    std::vector<std::size_t> indices_;  // the recorded columns' places in a row
    std::vector<std::vector<double>> bucket_;
    std::vector<std::vector<double>> rows_;
};

// The columns a study's plot draws, and about how many rows the run has.
struct PlottedColumns {
    std::vector<std::size_t> columns;  // places in the run's columns
    std::size_t expectedRows = 0;
};

// A plot's figures and the document's title, drawn when the rows are done.
struct PlotDocument {
    std::vector<plot::Figure> figures;
    std::string title;
};
using PlotMaker = std::function<PlotDocument(const PlotRecorder& recorded)>;

// The plot document's bytes in the format its file name asks for.
std::string plotBytes(const std::string& path, const PlotDocument& document);

// Where a study's rows go: its output, the format's writer (none for a .cut
// file), a recorder for its plot, and its warnings; finished once. The
// output file and the plot file are both opened when it is made, before any
// row is computed, and put in place together by finish().
class StudyOutput {
public:
    // The format's writer gets the columns that --columns names, in its
    // order; without it, every column (the table: the core columns only).
    // Throws UsageError for a name that is no column of the study.
    // `plotted`: the columns a plot of the study draws (only those are
    // recorded, thinned), and about how many rows the run has.
    StudyOutput(const CommonOptions& common, const RunDescription& description,
                const std::vector<Column>& columns, PlottedColumns plotted = {});
    RowWriter& rows() { return *writer_; }
    Output& output() { return output_; }
    Warnings& warnings() { return warnings_; }
    const PlotRecorder& recorded() const { return recorder_; }
    // Warnings of the study's rows, each kind once.
    void warn(const std::vector<StudyWarning>& warnings) { warnings_.raise(warnings); }
    // Finishes the writer, draws the plot (when one is asked for) and puts
    // every output file in place, all or none, with the study's other
    // files (drawings, already written).
    void finish(const RunSummary& summary, const PlotMaker& makePlot = {},
                const std::vector<Output*>& otherFiles = {});

private:
    Output output_;
    std::unique_ptr<Output> plotOutput_;
    std::unique_ptr<RowWriter> formatWriter_;
    std::unique_ptr<RowWriter> selection_;
    PlotRecorder recorder_;
    RowWriter* writer_;
    Warnings warnings_;
};

// The rows of a table study to its output: row i = 0 .. count - 1
// (makeRow(i)) as the columns' cells, its warnings as they arise (named by
// sweepValue(row)), the progress on a terminal, and the warnings of the
// whole run at the end.
template <class Row, class MakeRow, class SweepValue>
void writeStudyRows(StudyOutput& out, const std::vector<RunColumn<Row>>& columns,
                    const LengthUnit& unit, std::size_t count, StudyWarnings warnings,
                    MakeRow&& makeRow, SweepValue&& sweepValue) {
    Progress progress(count);
    for (std::size_t index = 0; index < count; ++index) {
        const Row row = makeRow(index);
        out.warn(warnings.add(sweepValue(row), row.flags));
        out.rows().row(rowCells(columns, row, unit));
        progress.tick(index + 1);
    }
    out.warn(warnings.atEnd());
}

// The runs of a band at each limit (-30, -35 dB) as the JSON's
// summary.band and the table's footer lines.
nlohmann::ordered_json bandJson(const std::vector<std::vector<BandRun>>& runs,
                                const std::vector<double>& limits, RunSummary& footer);

// How each figure of a study was found, as the JSON's "methods".
nlohmann::ordered_json methodsJson(const MethodNotes& notes);

}  // namespace flaron::cli
