#pragma once

// What the studies of the command line share: warnings once per kind,
// progress on a terminal, and the columns and cells of the lengths, the
// Gaussian beam and the reflector feed.

#include <chrono>
#include <cstddef>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "cli/commands.hpp"
#include "cli/output.hpp"
#include "cli/values.hpp"
#include "cli/writers.hpp"
#include "horn/horn.hpp"
#include "horn/reflector_feed.hpp"

namespace flaron::cli {

// S beyond the universal tables, which are extrapolated there.
constexpr double kLargestTabulatedS = 1.0;

// Warnings, each kind once in a run: a line on standard error when it first
// arises, and the list for the JSON.
class Warnings {
public:
    void raise(const std::string& kind, const std::string& text);
    const std::vector<std::string>& list() const { return list_; }

private:
    std::set<std::string> kinds_;
    std::vector<std::string> list_;
};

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

// A quantity's column name with its length unit: aperture_radius_mm.
std::string suffixed(const std::string& quantity, const LengthUnit& unit);
// A length in the unit, stored in single precision.
Cell length(const LengthUnit& unit, double inches);
// The level index (1..4) of a table level, or 0 when the level is none.
int tableLevelIndex(float levelDb);
const char* methodName(Method method);

void addFeedColumns(std::vector<Column>& columns);
nlohmann::json feedJson(const FeedFigures& feed);
// The Gaussian-beam cells of a row, then its feed cells when an edge angle
// is given; empty cells where the horn is no cone.
void addBeamAndFeedCells(std::vector<Cell>& cells, const CommonOptions& common, const Horn& horn);
nlohmann::json baseUnits(const LengthUnit& unit);
// A warning when the horn of a row is no cone.
void noConeWarning(Warnings& warnings, const Horn& horn);
nlohmann::json edgeAngleJson(const CommonOptions& common);

// Passes rows on to a format's writer (if any) and keeps them, as doubles
// (a missing value as NaN), for the plot of the study.
class PlotRecorder : public RowWriter {
public:
    explicit PlotRecorder(RowWriter* next) : next_(next) {}
    void begin(const std::vector<Column>& columns) override;
    void row(const std::vector<Cell>& cells) override;
    void finish(const std::vector<std::string>& warnings, const nlohmann::json& summary,
                const std::vector<std::string>& footer) override;
    // The values of a column, by name.
    std::vector<double> column(const std::string& name) const;

private:
    RowWriter* next_;
    std::vector<Column> columns_;
    std::vector<std::vector<double>> rows_;
};

// Where a study's rows go: its output, the format's writer (none for a .cut
// file), a recorder for its plot, and its warnings; finished once.
class StudyOutput {
public:
    StudyOutput(const CommonOptions& common, const RunDescription& description,
                const std::vector<Column>& columns);
    RowWriter& rows() { return *writer_; }
    Output& output() { return output_; }
    Warnings& warnings() { return warnings_; }
    const PlotRecorder& recorded() const { return recorder_; }
    // A warning when S passes the universal tables.
    void checkPhaseDeviation(double s);
    // Finishes the writer and commits the output.
    void finish(const nlohmann::json& summary, const std::vector<std::string>& footer);

private:
    Output output_;
    std::unique_ptr<RowWriter> formatWriter_;
    PlotRecorder recorder_;
    RowWriter* writer_;
    Warnings warnings_;
};

// The methods every study names: gain, phase centre and feed figures.
nlohmann::json commonMethods();

// Writes an SVG document through a temporary file and a rename.
void writeSvg(const std::string& path, const std::string& document);

}  // namespace flaron::cli
