#pragma once

// The columns of each study as data: name, length or not (a length takes the
// front end's unit as its suffix and is converted to it), decimals in a
// fixed-column table, the table heading, whether the default table shows it,
// and how its value comes from a row. The command line's formats and the
// Python module's arrays both read rows through these tables, so that a
// column is named and computed in one place.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "study/feed_study.hpp"
#include "study/length_unit.hpp"
#include "study/studies.hpp"
#include "study/study_cell.hpp"

namespace flaron {

// One row of a pattern study: a frequency's figures and one angle.
struct PatternRow {
    const PatternFrequency& frequency;
    const PatternPoint& point;
};

template <class Row>
struct StudyColumn {
    std::string_view quantity;  // the name without its unit suffix
    bool length;                // in the front end's unit, named with it
    int decimals;               // in the table format
    std::string_view heading;   // over the unit line; empty: the quantity
    bool core;                  // in the default table
    bool perLevel;              // one column for each beamwidth level
    // The value of a row; `level` counts the levels of a per-level column.
    StudyCell (*value)(const Row& row, const LengthUnit& unit, std::size_t level);
};

// A column of one study run: its table entry with the unit and the level
// applied.
template <class Row>
struct RunColumn {
    std::string name;  // snake_case with its unit suffix, as in CSV and JSON
    int decimals;
    std::string heading;  // empty: the name without its unit suffix
    bool core;
    const StudyColumn<Row>* entry;
    std::size_t level;
    StudyCell valueOf(const Row& row, const LengthUnit& unit) const {
        return entry->value(row, unit, level);
    }
};

// Where the columns a plot draws stand in a run's columns (the tables'
// order, checked against their names where the tables are defined).
struct DesignColumnAt {
    static constexpr std::size_t kS = 0;
    static constexpr std::size_t kApertureRadius = 1;
    static constexpr std::size_t kSlantRadius = 2;
    static constexpr std::size_t kCone = 3;
    static constexpr std::size_t kGain = 4;
    static constexpr std::size_t kPhaseCentre = 5;
};
struct ResponseColumnAt {
    static constexpr std::size_t kFrequency = 0;
    static constexpr std::size_t kFirstBeamwidth = 1;  // one per level
    static constexpr std::size_t gain(std::size_t levels) { return kFirstBeamwidth + levels; }
    static constexpr std::size_t phaseCentre(std::size_t levels) { return gain(levels) + 1; }
    // The feed columns, with an edge angle: taper, illumination at the
    // edge, then the spillover, illumination, phase and aperture efficiency.
    static constexpr std::size_t firstFeed(std::size_t levels) { return phaseCentre(levels) + 5; }
    // The hybrid mode's columns, after the feed figures and the defocus.
    static constexpr std::size_t firstHybrid(std::size_t levels, bool withFeed, bool withFocus) {
        return firstFeed(levels) + (withFeed ? 6 : 0) + (withFocus ? 1 : 0);
    }
    static constexpr std::size_t kXpolFromHybrid = 2;
    static constexpr std::size_t kFirstEPlaneFromHybrid = 4;  // then the H plane's, per level
};
// Where the efficiencies stand among the feed columns, from the first.
struct FeedColumnAt {
    static constexpr std::size_t kSpillover = 2;
    static constexpr std::size_t kIllumination = 3;
    static constexpr std::size_t kPhase = 4;
    static constexpr std::size_t kAperture = 5;
};

// Where the columns a feed study's plot draws stand in its run's columns.
struct FeedStudyColumnAt {
    static constexpr std::size_t kS = 0;
    static constexpr std::size_t kApertureRadius = 1;
    static constexpr std::size_t kSlantRadius = 2;
    static constexpr std::size_t kCone = 3;
    static constexpr std::size_t kEdgeTaper = 6;
    static constexpr std::size_t kEdgeIllumination = 7;
    static constexpr std::size_t kSpaceLoss = 8;
    static constexpr std::size_t kFirstEfficiency = 9;  // spillover, illumination, phase, aperture
    static constexpr std::size_t kBest = 19;
};

// The shortest decimal of a level for a column name: 12.5 gives "12p5".
std::string levelName(float levelDb);

// The columns of a run of each study, in their order: the feed figures
// follow where an edge angle is given, a fixed feed's defocus after them,
// and a real wall's hybrid-mode figures (with their feed figures) last; the
// pattern's feed figures are not core (the table gives them once each in
// its footer).
std::vector<RunColumn<DesignRow>> designColumns(const LengthUnit& unit, bool withFeed);
std::vector<RunColumn<ResponseRow>> responseColumns(const LengthUnit& unit,
                                                    const std::vector<float>& levelsDb,
                                                    bool withFeed, bool withFocus = false,
                                                    bool withSlots = false);
std::vector<RunColumn<PatternRow>> patternColumns(const LengthUnit& unit, bool withFeed,
                                                  bool withSlots = false);
// A feed study's: the design's core columns, the feed figures with the
// space loss among them, the geometry and Gaussian beam, and `best`.
std::vector<RunColumn<FeedRow>> feedColumns(const LengthUnit& unit);

// The name of a quantity's column in a unit: aperture_radius_mm.
std::string columnName(std::string_view quantity, const LengthUnit& unit);

// A table entry as a column of one run in a unit (not per level).
template <class Row>
RunColumn<Row> runColumn(const StudyColumn<Row>& entry, const LengthUnit& unit) {
    return {entry.length ? columnName(entry.quantity, unit) : std::string(entry.quantity),
            entry.decimals,
            std::string(entry.heading),
            entry.core,
            &entry,
            0};
}

// Every entry of a table (none per level) as the columns of one run.
template <class Row, std::size_t N>
std::vector<RunColumn<Row>> tableColumns(const std::array<StudyColumn<Row>, N>& table,
                                         const LengthUnit& unit) {
    std::vector<RunColumn<Row>> columns;
    columns.reserve(N);
    for (const StudyColumn<Row>& entry : table) {
        columns.push_back(runColumn(entry, unit));
    }
    return columns;
}

// The row values of a run's columns.
template <class Row>
std::vector<StudyCell> rowCells(const std::vector<RunColumn<Row>>& columns, const Row& row,
                                const LengthUnit& unit) {
    std::vector<StudyCell> cells;
    cells.reserve(columns.size());
    for (const RunColumn<Row>& column : columns) {
        cells.push_back(column.valueOf(row, unit));
    }
    return cells;
}

}  // namespace flaron
