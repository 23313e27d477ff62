/*
 * Carries a run's results to their destinations: the chosen row format, formats written beside it,
 * files asked for by option, a plot, and progress and warnings on standard error.
 * StudyOutput::begin opens the outputs and sets up the writers; rows, tables, groups and cuts are
 * then passed on or stored as they come. Its finish writes the summary, the documents made from
 * kept tables and the plot, and commits the outputs together at the end. PlotRecorder holds a
 * thinned copy of the columns the figure needs, by group. Listeners, extra formats and the shared
 * run are process-wide state behind setter functions.
 */
#include "study_output.hpp"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>

#include "cad/half_section.hpp"
#include "plot/raster.hpp"
#include "study_figures.hpp"
#include "thinning.hpp"

namespace flaron::cli {
namespace {

// Goes straight to the descriptor without a buffer, so a line without a newline shows at once. A
// failed write is ignored, since progress must not stop a run.
void writeError(const char* text) {
    [[maybe_unused]] const ssize_t ignored =
        ::write(STDERR_FILENO, text, std::char_traits<char>::length(text));
}

// Gives a cell as a number to plot: a flag becomes 1 or 0, and a cell of any other kind becomes
// NaN, so that its row keeps its place.
double valueOf(const Cell& cell) {
    if (const auto* single = std::get_if<float>(&cell)) {
        return *single;
    }
    if (const auto* wide = std::get_if<double>(&cell)) {
        return *wide;
    }
    if (const auto* flag = std::get_if<bool>(&cell)) {
        return *flag ? 1.0 : 0.0;
    }
    return std::numeric_limits<double>::quiet_NaN();
}

// The closed half-section of a profile's outline table, in its unit.
cad::HalfSection halfSectionOf(const KeptTable& outline, std::string_view unit) {
    // The points follow the order of the table's rows, which is therefore the order in which the
    // outline is traced.
    cad::HalfSection section{{}, unit};
    const std::vector<double> z = outline.column("z");
    const std::vector<double> r = outline.column("r");
    for (std::size_t i = 0; i < z.size(); ++i) {
        section.points.push_back({z[i], r[i]});
    }
    return section;
}

// A horn's inner wall as the sections file analyse reads: the header of
// the table's columns (radius and length with their unit), then a row per
// section, each value its shortest decimal.
std::string sectionsDocument(const KeptTable& sections) {
    std::string document;
    for (const Column& column : sections.columns) {
        // The comma goes before each name but the first, which is known by the document still
        // being empty.
        document += (document.empty() ? "" : ",") + column.name;
    }
    document += "\n";
    for (const std::vector<Cell>& row : sections.rows) {
        std::string line;
        for (const Cell& cell : row) {
            line += (line.empty() ? "" : ",") + shortestDecimal(cell);
        }
        document += line + "\n";
    }
    return document;
}

// A figure's name in words and its unit, from its snake_case name and unit
// suffix: "return_loss_margin_db" is "return loss margin" in dB.
std::pair<std::string, std::string> wordsAndUnit(const std::string& key) {
    // The first suffix that matches is taken off and the search stops, so a name loses one unit at
    // most.
    constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kUnits{
        {{"_db", "dB"}, {"_s", "s"}, {"_ghz", "GHz"}, {"_mm", "mm"}}};
    std::string name = key;
    std::string unit;
    for (const auto& [suffix, shown] : kUnits) {
        if (name.ends_with(suffix)) {
            name.resize(name.size() - suffix.size());
            unit = shown;
            break;
        }
    }
    std::replace(name.begin(), name.end(), '_', ' ');
    return {name, unit};
}

std::string figureText(const nlohmann::ordered_json& value) {
    // Whole numbers are written in full, as the four digits used below would turn a count of
    // 123456 into 1.235e+05.
    if (value.is_number_integer() || value.is_number_unsigned()) {
        return value.dump();
    }
    if (value.is_number()) {
        std::array<char, 32> text{};
        // Four significant digits keep the progress line short: 0.123456 shows as 0.1235. The
        // buffer of 32 characters is ample for this format.
        std::snprintf(text.data(), text.size(), "%.4g", value.get<double>());
        return text.data();
    }
    // A string is taken without the quotes that dump would put around it.
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// The kind of a study's file option.
FileKind kindOf(const StudyDescription& study, const std::string& option) {
    for (const FileOption& file : study.files) {
        if (file.option == option) {
            return file.kind;
        }
    }
    // A logic_error, as an option that the study does not declare is a mistake in the program and
    // not in what the user typed.
    throw std::logic_error("no file option " + option);
}

// Whether the command line keeps a table of the study's run: its files
// and figures are made from it.
bool keeps(const StudyDescription& study, std::string_view table) {
    return std::any_of(study.tables.begin(), study.tables.end(),
                       [&](const SideTable& side) { return side.kept && side.name == table; });
}

}  // namespace

namespace {
// Both listeners belong to the process, not to a run, and a null pointer means that nobody
// listens.
ProgressListener progressListener = nullptr;
ProgressFiguresListener progressFiguresListener = nullptr;
// The list lives inside a function, so it is built at its first use and does not depend on the
// order in which static objects are set up.
std::vector<AlsoWritten>& alsoWritten() {
    static std::vector<AlsoWritten> outputs;
    return outputs;
}
}  // namespace

void setProgressListener(ProgressListener listener) {
    progressListener = listener;
}

void setProgressFiguresListener(ProgressFiguresListener listener) {
    progressFiguresListener = listener;
}

// Joins the figures with commas in the order they were given. A stage "search", step 3, steps 10
// and margin_db 1.234 read "search, step 3 of 10, margin 1.234 dB".
std::string progressLine(const nlohmann::ordered_json& figures) {
    std::string line;
    const auto add = [&line](const std::string& part) {
        line += (line.empty() ? "" : ", ") + part;
    };
    for (auto entry = figures.begin(); entry != figures.end(); ++entry) {
        // The stage stands for itself, without its key in front.
        if (entry.key() == "stage") {
            add(figureText(entry.value()));
            continue;
        }
        // A figure that is not known yet is left out of the line.
        if (entry.value().is_null()) {
            continue;
        }
        const auto next = std::next(entry);
        // A key followed directly by its own name with an s is read as a count and its total. The
        // two must be neighbours, which holds because ordered_json keeps the order of insertion.
        if (next != figures.end() && next.key() == entry.key() + "s") {
            add(entry.key() + " " + figureText(entry.value()) + " of " + figureText(next.value()));
            // Moves on to the total, so that the loop's own step passes it and it is not written a
            // second time.
            entry = next;
            continue;
        }
        const auto [name, unit] = wordsAndUnit(entry.key());
        add(name + " " + figureText(entry.value()) + (unit.empty() ? "" : " " + unit));
    }
    return line;
}

// Replaces the whole list. StudyOutput reads it twice, when it opens the files and when it makes
// their writers, so it must not change between those two.
void setAlsoWritten(std::vector<AlsoWritten> outputs) {
    alsoWritten() = std::move(outputs);
}

namespace {
SharedRun& sharedState() {
    static SharedRun run;
    return run;
}
}  // namespace

void setSharedRun(SharedRun shared) {
    sharedState() = std::move(shared);
}

const SharedRun& sharedRun() {
    return sharedState();
}

// The line is shown only when standard error is a terminal; in a file or pipe the control
// characters would be noise. The listeners are told either way.
Progress::Progress() : shown_(::isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
    if (printed_) {
        writeError("\r\033[K");  // the line is cleared for what follows
    }
}

// Serves two audiences with separate clocks: the listener at most every 100 ms, and the terminal
// at most every 200 ms.
void Progress::tick(std::size_t done, std::size_t total) {
    if (progressListener != nullptr) {
        const auto now = Clock::now();
        // The last row is told regardless of the interval, so that a listener sees the run reach
        // its total.
        if (done == total || now - lastTold_ >= std::chrono::milliseconds(100)) {
            lastTold_ = now;
            progressListener(done, total);
        }
    }
    // Once a study reports figures, the row count is no longer shown, since both would rewrite the
    // same terminal line.
    if (!shown_ || figuresSeen_) {
        return;
    }
    const auto now = Clock::now();
    // Nothing is shown in the first second, so a short run leaves the terminal untouched.
    if (now - started_ < std::chrono::seconds(1) ||
        now - lastShown_ < std::chrono::milliseconds(200)) {
        return;
    }
    lastShown_ = now;
    std::array<char, 96> line{};
    std::snprintf(line.data(), line.size(), "\rflaron: row %zu of %zu", done, total);
    writeError(line.data());
    printed_ = true;
}

// Wipes the line but leaves printed_ set, so the destructor wipes again whatever progress is drawn
// after this.
void Progress::clear() const {
    if (printed_) {
        writeError("\r\033[K");
    }
}

void Progress::figures(const nlohmann::ordered_json& figures) {
    // Set before the intervals are checked, so that the row count gives way even when this call
    // itself shows nothing.
    figuresSeen_ = true;
    const auto now = Clock::now();
    const std::string stage = figures.value("stage", std::string());
    // A change of stage passes both intervals, as a short stage could otherwise go by unseen.
    const bool newStage = stage != lastStage_;
    lastStage_ = stage;
    if (!newStage && now - lastFiguresTold_ < std::chrono::milliseconds(100)) {
        return;
    }
    lastFiguresTold_ = now;
    if (progressFiguresListener != nullptr) {
        progressFiguresListener(figures.dump());
    }
    // The terminal has a longer interval than the listener, so figures may be told without being
    // drawn.
    if (!shown_ || (!newStage && now - lastShown_ < std::chrono::milliseconds(200))) {
        return;
    }
    lastShown_ = now;
    // One line of the terminal's width, rewritten in place.
    winsize size{};
    // Falls back to 80 columns when the width cannot be read or is 8 or less.
    const std::size_t columns =
        ::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 8 ? size.ws_col : 80;
    std::string line = "flaron: " + progressLine(figures);
    // Cut to one less than the width, 79 bytes on 80 columns, because a full line could wrap and
    // the carriage return would then no longer reach its start.
    if (line.size() >= columns) {
        line.resize(columns - 1);
    }
    // The closing sequence erases what is left of a longer line drawn before.
    line = "\r" + line + "\033[K";
    writeError(line.c_str());
    printed_ = true;
}

// Must come before the first row, because rows are dropped while no columns are kept. The places
// in `drawn` are ordinals of groups in the order they begin.
void PlotRecorder::keep(std::vector<std::size_t> columns, std::size_t rowsPerGroup,
                        std::vector<std::size_t> drawn) {
    kept_ = std::move(columns);
    bucketRows_ = bucketRowsFor(rowsPerGroup);
    drawn_ = std::move(drawn);
    groups_.emplace_back();  // rows before any group (an ungrouped run's)
}

void PlotRecorder::beginGroup(const nlohmann::ordered_json& entry) {
    // Only the first group clears the list, which then holds just the unnamed group made by keep.
    // Later groups find groupsSeen_ above zero and leave the earlier ones alone.
    if (!groups_.empty() && groupsSeen_ == 0) {
        groups_.clear();  // a grouped run: its rows come in groups only
    }
    // The ordinal is compared before it is raised, so the first group is number 0. With 0, 3, 6
    // and 10 drawn, the rows of groups 1 and 2 are skipped.
    recording_ = std::find(drawn_.begin(), drawn_.end(), groupsSeen_) != drawn_.end();
    ++groupsSeen_;
    if (recording_) {
        if (!groups_.empty()) {
            // The group before may have a partly filled bucket; it is flushed now because row
            // fills only the last group.
            flush(groups_.back());
        }
        groups_.push_back({entry, {}, {}});
    }
}

void PlotRecorder::row(std::span<const Cell> cells) {
    // Without a plot no columns are kept, and the recorder costs each row no more than this test.
    if (kept_.empty() || groups_.empty() || !recording_) {
        return;
    }
    std::vector<double> values;
    values.reserve(kept_.size());
    for (const std::size_t place : kept_) {
        // A row too short for a kept place gives NaN there, so that each stored row has one value
        // per kept column and column can index it directly.
        values.push_back(place < cells.size() ? valueOf(cells[place])
                                              : std::numeric_limits<double>::quiet_NaN());
    }
    Group& group = groups_.back();
    group.bucket.push_back(std::move(values));
    // Thinning bucket by bucket keeps a long run from being held whole in memory.
    if (group.bucket.size() >= bucketRows_) {
        flush(group);
    }
}

void PlotRecorder::flush(Group& group) const {
    keepExtremes(group.bucket, group.rows,
                 [](const std::vector<double>& row) -> const std::vector<double>& { return row; });
}

// Flushes the last bucket, which is seldom full. It must run before column is read for the figure,
// or the end of the curve would be missing.
void PlotRecorder::finish() {
    if (!groups_.empty()) {
        flush(groups_.back());
    }
}

std::vector<double> PlotRecorder::column(std::size_t place, std::size_t group) const {
    std::vector<double> values;
    // Stored rows hold the kept columns only, so the run's place must be turned into a position
    // among them: with places 0, 4 and 7 kept, place 4 is read at index 1. A place that was not
    // kept gives an empty list.
    const auto found = std::find(kept_.begin(), kept_.end(), place);
    if (found == kept_.end() || group >= groups_.size()) {
        return values;
    }
    const auto index = static_cast<std::size_t>(found - kept_.begin());
    values.reserve(groups_[group].rows.size());
    for (const std::vector<double>& row : groups_[group].rows) {
        values.push_back(row[index]);
    }
    return values;
}

std::vector<double> KeptTable::column(std::string_view quantity) const {
    std::vector<double> values;
    // An unknown quantity gives an empty list, not one of NaN, so that callers can tell a missing
    // column by its size.
    const std::optional<std::size_t> place = columnPlace(columns, quantity);
    if (!place) {
        return values;
    }
    values.reserve(rows.size());
    for (const std::vector<Cell>& row : rows) {
        values.push_back(decimalValue(row[*place]));
    }
    return values;
}

StudyOutput::StudyOutput(const StudyDescription& study, OutputOptions options)
    : study_(study), options_(std::move(options)) {}

StudyOutput::~StudyOutput() = default;

// The module an output needs, loaded before anything is computed; a
// failure names the option, the file and every place the module was
// looked for.
namespace {
void loadModuleFor(const std::string& option, const std::string& path, void (*load)()) {
    // A missing module shows up here, before a long run, and not when the document is written at
    // its end.
    try {
        load();
    } catch (const std::runtime_error& failure) {
        throw OutputError(option + ": cannot write '" + path + "': " + failure.what());
    }
}
}  // namespace

// Every output file is opened before anything is computed, so that a file
// that cannot be written is told at once.
void StudyOutput::openFiles() {
    // An empty path and "-" both mean standard output, which is refused here when the caller has
    // closed it.
    if ((options_.outputPath.empty() || options_.outputPath == "-") &&
        options_.standardOutputClosed) {
        throw OutputError("--output: cannot write to standard output: it is closed");
    }
    output_ = std::make_unique<Output>(options_.outputPath);
    if (!options_.plotPath.empty()) {
        plotOutput_ = std::make_unique<Output>(options_.plotPath, "--plot");
        // SVG is the form the plot is made in, so only the other formats need the renderer.
        if (plot::documentFormatOf(options_.plotPath) != plot::DocumentFormat::Svg) {
            loadModuleFor("--plot", options_.plotPath, plot::loadRenderer);
        }
    }
    // The extra formats are opened only when the chosen format is itself one of rows; otherwise
    // the copied list is empty and none are written.
    const bool rows = options_.format == Format::Table || options_.format == Format::Csv ||
                      options_.format == Format::Json;
    for (const AlsoWritten& also : rows ? alsoWritten() : std::vector<AlsoWritten>{}) {
        alsoOutputs_.push_back(std::make_unique<Output>(also.path, "--format"));
    }
    for (const auto& [option, path] : options_.files) {
        files_[option] = std::make_unique<Output>(path, option);
        const FileKind kind = kindOf(study_, option);
        if (kind == FileKind::Dxf || kind == FileKind::Step) {
            loadModuleFor(option, path,
                          kind == FileKind::Dxf ? cad::loadDxfWriter : cad::loadStepWriter);
        }
    }
}

// The columns a format shows: those --columns names, resolved here, before
// any row; else every column, and the table its core columns only.
std::vector<std::size_t> StudyOutput::chosenColumns() const {
    const std::vector<Column>& columns = header_.columns;
    std::vector<std::size_t> chosen;
    // Without named columns they come in the run's order, and a table is narrowed to the core ones
    // to stay readable.
    if (options_.columns.empty()) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].core || options_.format != Format::Table) {
                chosen.push_back(i);
            }
        }
        return chosen;
    }
    // Named columns come in the order they were typed, and a name typed twice gives its column
    // twice.
    for (const std::string& name : options_.columns) {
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

// The order matters: the header is stored first because chosenColumns reads it, and the files are
// open before the writers that refer to them are made.
void StudyOutput::begin(const RunHeader& header) {
    header_ = header;
    openFiles();
    chosen_ = chosenColumns();
    for (const auto& [option, file] : files_) {
        if (kindOf(study_, option) == FileKind::Cut) {
            cutWriter_ = std::make_unique<CutWriter>(*file);
        }
        if (kindOf(study_, option) == FileKind::Sph) {
            sphWriter_ = std::make_unique<SphWriter>(*file);
        }
    }
    // With the cut format, standard output or the output file takes the cuts themselves; writer_
    // stays null and row passes over it.
    if (options_.format == Format::Cut) {
        cutWriter_ = std::make_unique<CutWriter>(*output_);
    } else {
        const RunDescription description{std::string(header.study),
                                         {{"given", options_.given}, {"used", header.used}},
                                         header.units,
                                         header.methods,
                                         header.streamedRanges};
        writer_ = makeRowWriter(options_.format, *output_, description);
        std::vector<Column> selected;
        for (const std::size_t i : chosen_) {
            selected.push_back(header.columns[i]);
        }
        writer_->begin(selected);
        beginAlsoWritten(description);
    }
    // The recorder is set up only for a plot of a study that has a drawing, so other runs store no
    // rows.
    if (plotOutput_ && drawingOf(study_.figure) != nullptr) {
        const std::size_t groups = header.groups;
        // The thinning is sized by the rows of one group: 12000 expected rows in 12 groups count
        // as 1000. An ungrouped run has zero groups and uses the full count, which also avoids a
        // division by zero.
        recorder_.keep(recordedColumns(header, study_.figure),
                       groups == 0 ? header.expectedRows : header.expectedRows / groups,
                       groups == 0 ? std::vector<std::size_t>{}
                                   : drawnGroups(groups, study_.figure.mostGroups));
    }
}

// Each format beside the chosen one takes every column.
void StudyOutput::beginAlsoWritten(const RunDescription& description) {
    // Output i belongs to entry i of the process-wide list, as openFiles made them in the same
    // order.
    for (std::size_t i = 0; i < alsoOutputs_.size(); ++i) {
        alsoWriters_.push_back(
            makeRowWriter(alsoWritten()[i].format, *alsoOutputs_[i], description));
        alsoWriters_.back()->begin(header_.columns);
    }
}

// The recorder and the extra formats get the full row, because their columns are places in the
// run. Only the main writer gets the chosen cells.
void StudyOutput::row(std::span<const StudyCell> cells) {
    ++rows_;
    recorder_.row(cells);
    for (const std::unique_ptr<RowWriter>& also : alsoWriters_) {
        also->row(cells);
    }
    if (!writer_) {
        return;
    }
    // The buffer is a member that is emptied for each row, so its memory is used again.
    selected_.clear();
    for (const std::size_t i : chosen_) {
        selected_.push_back(cells[i]);
    }
    writer_->row(selected_);
}

void StudyOutput::warning(std::string_view text) {
    // The progress line is wiped first, or the warning would be written onto its end.
    progress_.clear();
    const std::string line = "flaron: warning: " + std::string(text) + "\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, line.data(), line.size());
    // Kept as well as shown, since finish hands the warnings to the writers.
    warnings_.emplace_back(text);
}

void StudyOutput::progress(std::size_t done, std::size_t total) {
    progress_.tick(done, total);
}

void StudyOutput::progressFigures(const nlohmann::ordered_json& figures) {
    progress_.figures(figures);
}

// Must be called before the rows of its group, because the recorder assigns rows to the group
// begun last.
void StudyOutput::groupSummary(const nlohmann::ordered_json& entry, std::string_view footerLine) {
    summary_.addEntry(entry, footerLine);
    recorder_.beginGroup(entry);
}

void StudyOutput::tableBegin(std::string_view name, const std::vector<Column>& columns) {
    // The entry made here is what lets tableRow accept rows. A table that is not kept gets none,
    // and its rows are dropped.
    if (keeps(study_, name)) {
        tables_[std::string(name)].columns = columns;
    }
}

void StudyOutput::tableRow(std::string_view name, std::span<const StudyCell> cells) {
    const auto found = tables_.find(name);
    if (found != tables_.end()) {
        // The cells are copied, since the span covers them only for the length of the call.
        found->second.rows.emplace_back(cells.begin(), cells.end());
    }
}

void StudyOutput::cutBegin(const CutHeader& header) {
    // The study sends its cuts regardless; they go nowhere unless a cut file or the cut format was
    // asked for.
    if (cutWriter_) {
        cutWriter_->begin(header);
    }
}

void StudyOutput::cutValues(std::span<const CutValue> values) {
    if (cutWriter_) {
        cutWriter_->values(values);
    }
}

// The study leaves out a block it could not compute, with its warning.
void StudyOutput::sphericalWaves(const SphericalWaveBlock& block) {
    if (sphWriter_) {
        sphWriter_->block(block);
    }
}

std::string StudyOutput::fileDocument(const std::string& option) const {
    const FileKind kind = kindOf(study_, option);
    if (kind == FileKind::Touchstone) {
        const KeptTable& touchstone = tables_.at("touchstone");
        // The second argument is the number of rows that have no entry in the table: 201 rows with
        // 198 entries give 3.
        return touchstoneDocument(touchstone.rows, rows_ - touchstone.rows.size());
    }
    if (kind == FileKind::Sections) {
        return sectionsDocument(tables_.at("sections"));
    }
    // Only the two drawing kinds are left here, as finish does not call this for cut and spherical
    // wave files.
    const cad::HalfSection section = halfSectionOf(tables_.at("outline"), header_.unit);
    return kind == FileKind::Dxf ? cad::dxfDocument(section) : cad::stepDocument(section);
}

// Completes the summary first, because the main writer and the extra ones are all handed it.
// Nothing is committed until the documents and the plot have been written too.
void StudyOutput::finish(const StudySummary& summary) {
    if (!summary.object.empty()) {
        summary_.setObject(summary.object);
    }
    for (const std::string& line : summary.footer) {
        summary_.addFooterLine(line);
    }
    if (writer_) {
        writer_->finish(warnings_, summary_);
    }
    std::vector<Output*> outputs{output_.get()};
    for (std::size_t i = 0; i < alsoWriters_.size(); ++i) {
        alsoWriters_[i]->finish(warnings_, summary_);
        outputs.push_back(alsoOutputs_[i].get());
    }
    for (const auto& [option, file] : files_) {
        const FileKind kind = kindOf(study_, option);
        if (kind != FileKind::Cut && kind != FileKind::Sph) {  // those are written as they come
            file->write(fileDocument(option));
        }
        outputs.push_back(file.get());
    }
    const FigureDrawing* drawing = drawingOf(study_.figure);
    if (plotOutput_ && drawing != nullptr) {
        // Flushes the recorder before the drawing reads its columns.
        recorder_.finish();
        const plot::Figure drawn =
            (*drawing)({header_, summary, recorder_, tables_, study_.figure});
        // The format follows from the extension of the plot's path, and a path that names none is
        // written as SVG.
        const std::optional<plot::DocumentFormat> format =
            plot::documentFormatOf(plotOutput_->path());
        std::vector<double> pageBreaks;
        // Rendering the SVG also fills in the page breaks, so it must come before renderDocument
        // takes them.
        const std::string svg = plot::renderSvg({drawn}, header_.title, &pageBreaks);
        plotOutput_->write(
            plot::renderDocument(svg, format.value_or(plot::DocumentFormat::Svg), pageBreaks));
        outputs.push_back(plotOutput_.get());
    }
    // Stands last, so that an exception thrown while a document or the plot is being made leaves
    // the outputs uncommitted.
    Output::commitAll(outputs);
}

}  // namespace flaron::cli
