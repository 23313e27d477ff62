/*
 * Turns one frequency and angle of a pattern into table cells. The list starts with the columns of
 * the balanced model, then takes the hybrid mode's with slots and the feed's with an edge angle.
 * Each column has a function that reads its value from a PatternRow, so the list is built once and
 * serves all rows of a run. Its order is the order of the cells.
 */
#include "study/pattern/pattern_columns.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "study/common/horn_columns.hpp"

namespace flaron {
namespace {

using PatternColumn = StudyColumn<PatternRow>;
// The functions capture nothing, which lets the whole table be a constant. What they need comes in
// through the row and the unit.
constexpr std::array<PatternColumn, 6> kPatternColumns{{
    {.quantity = "frequency_ghz",
     .decimals = 4,
     .heading = "frequency",
     .value = [](const PatternRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.frequency.frequencyGHz}; }},
    {.quantity = "theta_deg",
     .decimals = 2,
     .heading = "theta",
     .value = [](const PatternRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{static_cast<float>(row.point.thetaDegrees)}; }},
    {.quantity = "level_db",
     .decimals = 3,
     .heading = "level",
     .value = [](const PatternRow& row, const LengthUnit&,
                 std::size_t) { return levelCell(row.point.levelDb); }},
    {.quantity = "directivity_dbi",
     .decimals = 3,
     .heading = "directivity",
     .value = [](const PatternRow& row, const LengthUnit&,
                 std::size_t) { return levelCell(row.point.directivityDbi); }},
    {.quantity = "phase_deg",
     .decimals = 2,
     .heading = "phase",
     .value = [](const PatternRow& row, const LengthUnit&,
                 std::size_t) { return optionalCell(row.point.phaseDegrees); }},
    {.quantity = "phase_pc_deg",
     .decimals = 2,
     .heading = "phase pc",
     .value = [](const PatternRow& row, const LengthUnit&,
                 std::size_t) { return optionalCell(row.point.phaseAboutCentreDegrees); }},
}};

// A real wall's hybrid pattern at each angle: Ludwig-3 levels relative to
// the on-axis co-polar field.
template <double HybridPoint::*Member>
StudyCell hybridLevel(const PatternRow& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    // With slots given, the mode may still not exist at some frequency. The column then stays and
    // its cell has no value, so rows keep the same width.
    return row.point.hybrid ? levelCell((*row.point.hybrid).*Member) : none();
}
constexpr std::array<PatternColumn, 4> kHybridPatternColumns{{
    {.quantity = "co_e_db",
     .decimals = 3,
     .heading = "co E",
     .value = hybridLevel<&HybridPoint::coEDb>},
    {.quantity = "co_h_db",
     .decimals = 3,
     .heading = "co H",
     .value = hybridLevel<&HybridPoint::coHDb>},
    {.quantity = "co_45_db",
     .decimals = 3,
     .heading = "co 45",
     .value = hybridLevel<&HybridPoint::co45Db>},
    {.quantity = "xpol_45_db",
     .decimals = 3,
     .heading = "xpol 45",
     .value = hybridLevel<&HybridPoint::xpol45Db>},
}};

}  // namespace

// The flags depend on the run's inputs and not on a row, so the columns cannot change between
// frequencies.
std::vector<RunColumn<PatternRow>> patternColumns(const LengthUnit& unit, bool withFeed,
                                                  bool withSlots) {
    std::vector<RunColumn<PatternRow>> columns;
    addColumns(columns, kPatternColumns, unit);
    if (withSlots) {
        addColumns(columns, kHybridPatternColumns, unit);
    }
    if (withFeed) {
        // The feed figures of each frequency stand on every row of it; the
        // table gives them once each in its footer.
        const std::size_t first = columns.size();
        addFeedColumns(columns, unit);
        // Starts at the count taken before the feed columns went in, so the pattern and hybrid
        // columns keep their core mark.
        for (std::size_t i = first; i < columns.size(); ++i) {
            columns[i].column.core = false;
        }
    }
    return columns;
}

}  // namespace flaron
