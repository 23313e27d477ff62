#include "cli/study_parts.hpp"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <limits>
#include <string>

#include "design/universal_tables.hpp"
#include "horn/gaussian_beam.hpp"

namespace flaron::cli {

void Warnings::raise(const std::string& kind, const std::string& text) {
    if (kinds_.insert(kind).second) {
        const std::string line = "flaron: warning: " + text + "\n";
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
    std::snprintf(line.data(), line.size(), "\rflaron: row %zu of %zu", done, total_);
    writeError(line.data());
    printed_ = true;
}

std::string suffixed(const std::string& quantity, const LengthUnit& unit) {
    return quantity + "_" + std::string(unit.name);
}

Cell length(const LengthUnit& unit, double inches) {
    return unit.fromInches(inches);
}

// The column index of a table level, or 0 when the level is none of them.
int tableLevelIndex(float levelDb) {
    for (int index = 1; index <= kLevelCount; ++index) {
        if (kTableLevels[levelSlot(index)] == levelDb) {
            return index;
        }
    }
    return 0;
}

const char* methodName(Method method) {
    return method == Method::Pattern ? "pattern" : "tables";
}

// The reflector feed columns, added to design and response rows when an
// edge angle is given.
void addFeedColumns(std::vector<Column>& columns) {
    for (const char* name : {"edge_taper_db", "edge_illumination_db"}) {
        columns.push_back({name, 2});
    }
    for (const char* name : {"spillover_eff", "illumination_eff", "phase_eff", "aperture_eff"}) {
        columns.push_back({name, 4});
    }
}

namespace {
void addFeedCells(std::vector<Cell>& cells, const HornResult<FeedFigures>& feed) {
    if (!feed) {
        cells.insert(cells.end(), 6, std::monostate{});
        return;
    }
    for (const double value :
         {feed->edgeTaperDb, feed->edgeIlluminationDb, feed->spilloverEfficiency,
          feed->illuminationEfficiency, feed->phaseEfficiency, feed->apertureEfficiency}) {
        cells.emplace_back(value);
    }
}
}  // namespace

nlohmann::json feedJson(const FeedFigures& feed) {
    return {{"edge_taper_db", feed.edgeTaperDb},
            {"edge_illumination_db", feed.edgeIlluminationDb},
            {"spillover_eff", feed.spilloverEfficiency},
            {"illumination_eff", feed.illuminationEfficiency},
            {"phase_eff", feed.phaseEfficiency},
            {"aperture_eff", feed.apertureEfficiency}};
}

void addBeamAndFeedCells(std::vector<Cell>& cells, const CommonOptions& common, const Horn& horn) {
    const HornResult<GaussianBeam> beam = gaussianBeam(horn);
    if (beam) {
        cells.push_back(length(common.unit, beam->waistRadiusInches));
        cells.push_back(length(common.unit, beam->waistBehindApertureInches));
        cells.emplace_back(beam->farFieldHalfAngleDegrees);
    } else {
        cells.insert(cells.end(), 3, std::monostate{});
    }
    if (common.edgeAngleDegrees) {
        addFeedCells(cells, reflectorFeed(horn, *common.edgeAngleDegrees));
    }
}

nlohmann::json baseUnits(const LengthUnit& unit) {
    return {{"length", unit.name}, {"frequency", "GHz"}, {"angle", "deg"},          {"gain", "dBi"},
            {"level", "dB"},       {"s", "cycles"},      {"efficiency", "fraction"}};
}

void noConeWarning(Warnings& warnings, const Horn& horn) {
    if (const std::optional<HornError> error = checkCone(horn)) {
        warnings.raise("not a cone",
                       "some rows are no cone (" + std::string(describe(*error)) +
                           "): their geometry, Gaussian-beam and feed columns are empty");
    }
}

nlohmann::json edgeAngleJson(const CommonOptions& common) {
    return common.edgeAngleDegrees ? nlohmann::json(*common.edgeAngleDegrees)
                                   : nlohmann::json(nullptr);
}

void PlotRecorder::begin(const std::vector<Column>& columns) {
    columns_ = columns;
    if (next_ != nullptr) {
        next_->begin(columns);
    }
}

void PlotRecorder::row(const std::vector<Cell>& cells) {
    std::vector<double> values;
    values.reserve(cells.size());
    for (const Cell& cell : cells) {
        if (const auto* single = std::get_if<float>(&cell)) {
            values.push_back(*single);
        } else if (const auto* wide = std::get_if<double>(&cell)) {
            values.push_back(*wide);
        } else {
            values.push_back(std::numeric_limits<double>::quiet_NaN());
        }
    }
    rows_.push_back(std::move(values));
    if (next_ != nullptr) {
        next_->row(cells);
    }
}

void PlotRecorder::finish(const std::vector<std::string>& warnings, const nlohmann::json& summary,
                          const std::vector<std::string>& footer) {
    if (next_ != nullptr) {
        next_->finish(warnings, summary, footer);
    }
}

std::vector<double> PlotRecorder::column(const std::string& name) const {
    std::vector<double> values;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
        if (columns_[i].name == name) {
            for (const std::vector<double>& row : rows_) {
                values.push_back(row[i]);
            }
        }
    }
    return values;
}

void writeSvg(const std::string& path, const std::string& document) {
    Output output(path);
    output.write(document);
    output.commit();
}

namespace {
// A .cut file is written by the pattern study itself; rows go nowhere.
class NoRows : public RowWriter {
public:
    void begin(const std::vector<Column>& /*columns*/) override {}
    void row(const std::vector<Cell>& /*cells*/) override {}
    void finish(const std::vector<std::string>& /*warnings*/, const nlohmann::json& /*summary*/,
                const std::vector<std::string>& /*footer*/) override {}
};
}  // namespace

StudyOutput::StudyOutput(const CommonOptions& common, const RunDescription& description,
                         const std::vector<Column>& columns)
    : output_(common.outputPath),
      formatWriter_(common.format == Format::Cut
                        ? std::make_unique<NoRows>()
                        : makeRowWriter(common.format, output_, description)),
      recorder_(formatWriter_.get()),
      writer_(common.plotPath.empty() ? formatWriter_.get() : &recorder_) {
    writer_->begin(columns);
}

void StudyOutput::checkPhaseDeviation(double s) {
    if (s > kLargestTabulatedS) {
        warnings_.raise("s above 1",
                        "S above 1: the gain and phase-centre tables are extrapolated");
    }
}

void StudyOutput::finish(const nlohmann::json& summary, const std::vector<std::string>& footer) {
    writer_->finish(warnings_.list(), summary, footer);
    output_.commit();
}

nlohmann::json commonMethods() {
    return {{"gain", "tables"},
            {"phase_centre", "CHPCT over the 10 dB table beamwidth"},
            {"gaussian_beam", "J0 aperture field, w = 0.6435 a"},
            {"feed", "integration over the pattern"}};
}

}  // namespace flaron::cli
