/*
 * Carries a study's rows to its output files and builds the JSON pieces and footer lines that
 * describe the run. Rows enter at StudyOutput's writer: with a plot path they pass through
 * PlotRecorder, which keeps a thinned copy of the plotted columns, then through ColumnSelection to
 * the format's writer. StudyOutput::finish() closes that chain, draws the plot from the recorder
 * and commits the outputs together, so it comes after the last row. Warnings and progress go
 * straight to standard error.
 */
#include "study_parts.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>

#include "plot/raster.hpp"
#include "thinning.hpp"

namespace flaron::cli {

void Warnings::raise(const std::vector<StudyWarning>& warnings) {
    for (const StudyWarning& warning : warnings) {
        raise(warning.kind, warning.text);
    }
}

// The set decides by kind alone: a second text of a known kind is dropped even when its words
// differ. The list keeps the bare text, without the prefix that standard error gets.
void Warnings::raise(const std::string& kind, const std::string& text) {
    if (kinds_.insert(kind).second) {
        const std::string line = "flaron: warning: " + text + "\n";
        // The result is discarded, so a write that returns an error does not stop the run.
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
        list_.push_back(text);
    }
}

namespace {
void writeError(const char* text) {
    [[maybe_unused]] const ssize_t ignored =
        ::write(STDERR_FILENO, text, std::char_traits<char>::length(text));
}
}  // namespace

Progress::Progress(std::size_t total) : total_(total), shown_(::isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
    if (printed_) {
        writeError("\r\033[K");  // the line is cleared for what follows
    }
}

// Two limits hold a line back: the run must have lasted a second, and 200 ms must have passed
// since the last line. Ticks every millisecond thus print about five lines a second.
void Progress::tick(std::size_t done) {
    if (!shown_) {
        return;
    }
    const auto now = Clock::now();
    if (now - started_ < std::chrono::seconds(1) ||
        now - lastShown_ < std::chrono::milliseconds(200)) {
        return;
    }
    lastShown_ = now;
    std::array<char, 96> line{};
    // The carriage return without a newline makes each line overwrite the one before. That works
    // while `done` does not shrink, as a shorter number would leave old digits at the end.
    std::snprintf(line.data(), line.size(), "\rflaron: row %zu of %zu", done, total_);
    writeError(line.data());
    printed_ = true;
}

nlohmann::ordered_json feedJson(const FeedFigures& feed) {
    return {{"edge_taper_db", feed.edgeTaperDb},
            {"edge_illumination_db", feed.edgeIlluminationDb},
            {"spillover_eff", feed.spilloverEfficiency},
            {"illumination_eff", feed.illuminationEfficiency},
            {"phase_eff", feed.phaseEfficiency},
            {"aperture_eff", feed.apertureEfficiency}};
}

nlohmann::ordered_json valuesJson(const std::vector<float>& values) {
    // Begun as an explicit array so that an empty list gives [] and not null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const float value : values) {
        list.push_back(jsonValue(value));
    }
    return list;
}

nlohmann::ordered_json slantJson(const HornRadii& radii) {
    return std::isinf(radii.givenSlant) ? nlohmann::ordered_json("inf")
                                        : jsonValue(radii.givenSlant);
}

// A range does two things: it returns start, stop and step, and it adds itself to the description
// under `key`. A single value adds nothing there and comes back as a list of one.
nlohmann::ordered_json rangeJson(const std::string& key, const Range& range,
                                 RunDescription& description) {
    if (range.oneValue) {
        return valuesJson({range.start});
    }
    description.streamedRanges.emplace_back(key, range);
    return {{"start", jsonValue(range.start)},
            {"stop", jsonValue(range.stop)},
            {"step", jsonValue(range.step)}};
}

// Only the exact values 3 and 6 under the tables are replaced: 3 becomes 3.0103 and 6 becomes
// 6.0206. A float holds both exactly, so the equality test works; 3.5, or 3 with another method,
// comes back as given.
double levelHeld(float levelDb, Method method) {
    if (method == Method::Tables && levelDb == 3.0f) {
        return 10.0 * std::log10(2.0);  // half power
    }
    if (method == Method::Tables && levelDb == 6.0f) {
        return 20.0 * std::log10(2.0);  // half field
    }
    return levelDb;
}

std::string fixedDecimals(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

nlohmann::ordered_json baseUnits(const LengthUnit& unit) {
    return {{"length", unit.name}, {"frequency", "GHz"}, {"angle", "deg"},          {"gain", "dBi"},
            {"level", "dB"},       {"s", "cycles"},      {"efficiency", "fraction"}};
}

nlohmann::ordered_json edgeAngleJson(const CommonOptions& common) {
    return common.edgeAngleDegrees ? nlohmann::ordered_json(*common.edgeAngleDegrees)
                                   : nlohmann::ordered_json(nullptr);
}

// Has to come before begin(), which builds the recorded places from kept_; called later it would
// change only the bucket size.
void PlotRecorder::keep(std::vector<std::size_t> columns, std::size_t expectedRows) {
    kept_ = std::move(columns);
    bucketRows_ = bucketRowsFor(expectedRows);
}

// Places past the run's last column are dropped here, so record() can index a row without a check.
// The places are appended to indices_, so a recorder takes one begin().
void PlotRecorder::begin(const std::vector<Column>& columns) {
    for (const std::size_t index : kept_) {
        if (index < columns.size()) {
            indices_.push_back(index);
        }
    }
    if (next_ != nullptr) {
        next_->begin(columns);
    }
}

// The next writer gets each row whole; thinning touches only the recorder's own copy.
void PlotRecorder::row(const std::vector<Cell>& cells) {
    if (!indices_.empty()) {
        record(cells);
    }
    if (next_ != nullptr) {
        next_->row(cells);
    }
}

void PlotRecorder::record(const std::vector<Cell>& cells) {
    std::vector<double> values;
    values.reserve(indices_.size());
    for (const std::size_t index : indices_) {
        const Cell& cell = cells[index];
        if (const auto* single = std::get_if<float>(&cell)) {
            values.push_back(*single);
        } else if (const auto* wide = std::get_if<double>(&cell)) {
            values.push_back(*wide);
        } else if (const auto* flag = std::get_if<bool>(&cell)) {
            values.push_back(*flag ? 1.0 : 0.0);
        } else {
            // Any other kind of cell still takes a slot, so that position k in a recorded row
            // stays the column indices_[k].
            values.push_back(std::numeric_limits<double>::quiet_NaN());
        }
    }
    bucket_.push_back(std::move(values));
    if (bucket_.size() >= bucketRows_) {
        flushBucket();
    }
}

void PlotRecorder::flushBucket() {
    keepExtremes(bucket_, rows_,
                 [](const std::vector<double>& row) -> const std::vector<double>& { return row; });
}

void PlotRecorder::finish(const std::vector<std::string>& warnings, const RunSummary& summary) {
    // The last bucket may be part full. Until this flush its rows are not in rows_, and column()
    // would miss the end of the run.
    flushBucket();
    if (next_ != nullptr) {
        next_->finish(warnings, summary);
    }
}

// `index` is a place in the run's columns and is turned into a place in the recorded row: with
// columns 2 and 5 recorded, column(5) reads position 1. An unrecorded column gives an empty list.
// Recorded columns have equal lengths, so x and y pair up point by point.
std::vector<double> PlotRecorder::column(std::size_t index) const {
    std::vector<double> values;
    const auto found = std::find(indices_.begin(), indices_.end(), index);
    if (found == indices_.end()) {
        return values;
    }
    const auto column = static_cast<std::size_t>(found - indices_.begin());
    values.reserve(rows_.size());
    for (const std::vector<double>& row : rows_) {
        values.push_back(row[column]);
    }
    return values;
}

// The figures are drawn as SVG first and then turned into the format asked for; a file name with
// no known format gives SVG.
std::string plotBytes(const std::string& path, const PlotDocument& document) {
    const std::optional<plot::DocumentFormat> format = plot::documentFormatOf(path);
    return plot::renderDocument(plot::renderSvg(document.figures, document.title),
                                format.value_or(plot::DocumentFormat::Svg));
}

namespace {
// A .cut file is written by the pattern study itself; rows go nowhere.
class NoRows : public RowWriter {
public:
    void begin(const std::vector<Column>& /*columns*/) override {}
    void row(const std::vector<Cell>& /*cells*/) override {}
    void finish(const std::vector<std::string>& /*warnings*/,
                const RunSummary& /*summary*/) override {}
};
}  // namespace

namespace {

// Passes on the chosen columns, in the chosen order.
class ColumnSelection : public RowWriter {
public:
    // Holds `next` by reference, so the format's writer has to outlive it; StudyOutput declares
    // that writer first and so destroys it later.
    ColumnSelection(RowWriter& next, std::vector<std::size_t> chosen)
        : next_(next), chosen_(std::move(chosen)) {}
    void begin(const std::vector<Column>& columns) override {
        std::vector<Column> selected;
        for (const std::size_t i : chosen_) {
            selected.push_back(columns[i]);
        }
        next_.begin(selected);
    }
    void row(const std::vector<Cell>& cells) override {
        selected_.clear();
        for (const std::size_t i : chosen_) {
            selected_.push_back(cells[i]);
        }
        next_.row(selected_);
    }
    void finish(const std::vector<std::string>& warnings, const RunSummary& summary) override {
        next_.finish(warnings, summary);
    }

private:
    RowWriter& next_;
    std::vector<std::size_t> chosen_;
    std::vector<Cell> selected_;
};

// The columns a format shows: those --columns names, resolved here, before
// any row; else every column, and the table its core columns only.
std::vector<std::size_t> chosenColumns(const CommonOptions& common,
                                       const std::vector<Column>& columns) {
    std::vector<std::size_t> chosen;
    if (common.columns.empty()) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].core || common.format != Format::Table) {
                chosen.push_back(i);
            }
        }
        return chosen;
    }
    for (const std::string& name : common.columns) {
        const auto found = std::find_if(columns.begin(), columns.end(),
                                        [&](const Column& column) { return column.name == name; });
        if (found == columns.end()) {
            std::string names;
            for (const Column& column : columns) {
                names += names.empty() ? "" : ", ";
                names += column.name;
            }
            std::string message = "--columns: '" + name + "' is no column of this run; ";
            message += "its columns are " + names;
            throw UsageError(message);
        }
        chosen.push_back(static_cast<std::size_t>(found - columns.begin()));
    }
    return chosen;
}

}  // namespace

// Members are built in the order the header declares them, and later ones use earlier ones: the
// format's writer takes output_, the selection takes that writer, the recorder takes the
// selection. Reordering the declarations would hand on objects not yet made. The recorder stands
// before the selection, so a plot can use columns that --columns leaves out. Without a plot path
// the rows skip the recorder.
StudyOutput::StudyOutput(const CommonOptions& common, const RunDescription& description,
                         const std::vector<Column>& columns, PlottedColumns plotted)
    : output_(common.outputPath),
      plotOutput_(common.plotPath.empty() ? nullptr : std::make_unique<Output>(common.plotPath)),
      formatWriter_(common.format == Format::Cut
                        ? std::make_unique<NoRows>()
                        : makeRowWriter(common.format, output_, description)),
      selection_(std::make_unique<ColumnSelection>(*formatWriter_, chosenColumns(common, columns))),
      recorder_(selection_.get()),
      writer_(common.plotPath.empty() ? selection_.get() : &recorder_) {
    recorder_.keep(std::move(plotted.columns), plotted.expectedRows);
    writer_->begin(columns);
}

// The order matters: the writers finish first, which also flushes the recorder, then the plot is
// drawn from it, and the commit comes last. An exception while drawing thus leaves before any file
// is committed.
void StudyOutput::finish(const RunSummary& summary, const PlotMaker& makePlot,
                         const std::vector<Output*>& otherFiles) {
    writer_->finish(warnings_.list(), summary);
    std::vector<Output*> outputs{&output_};
    outputs.insert(outputs.end(), otherFiles.begin(), otherFiles.end());
    if (plotOutput_ && makePlot) {
        plotOutput_->write(plotBytes(plotOutput_->path(), makePlot(recorder_)));
        outputs.push_back(plotOutput_.get());
    }
    Output::commitAll(outputs);
}

// limits[i] belongs to runs[i], so `limits` needs at least as many entries. At a limit of -30, a
// run from 10 to 12 GHz that is open below gives "cross-polar peak at or below -30 dB: (open) 10
// to 12 GHz"; a limit without runs ends in "none".
nlohmann::ordered_json bandJson(const std::vector<std::vector<BandRun>>& runs,
                                const std::vector<double>& limits, RunSummary& footer) {
    nlohmann::ordered_json band = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        std::string line = "cross-polar peak at or below " + shortestDecimal(limits[i]) + " dB:";
        for (const BandRun& run : runs[i]) {
            entries.push_back({{"from_ghz", jsonValue(run.fromGHz)},
                               {"to_ghz", jsonValue(run.toGHz)},
                               {"open_below", run.openBelow},
                               {"open_above", run.openAbove}});
            // The entry is already pushed, so a size above 1 means that an earlier run stands on
            // the line and a comma is due.
            line += std::string(entries.size() > 1 ? "," : "") + " " +
                    (run.openBelow ? "(open) " : "") + shortestDecimal(run.fromGHz) + " to " +
                    shortestDecimal(run.toGHz) + " GHz" + (run.openAbove ? " (open)" : "");
        }
        footer.addFooterLine(runs[i].empty() ? line + " none" : line);
        band.push_back({{"limit_db", limits[i]}, {"runs", entries}});
    }
    footer.addFooterLine(std::string(kHybridModeMethod));
    return band;
}

nlohmann::ordered_json methodsJson(const MethodNotes& notes) {
    nlohmann::ordered_json methods = nlohmann::ordered_json::object();
    for (const auto& [figure, method] : notes) {
        methods[figure] = method;
    }
    return methods;
}

}  // namespace flaron::cli
