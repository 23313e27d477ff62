/*
 * Turns one computed response row into the cells of a table. Constant tables pair each column's
 * name, decimals and heading with a function that picks its figure from the row, and
 * responseColumns joins the tables a run needs into one list. Whether a column exists is settled
 * once for the run by the flags, while a figure missing from a single row gives an empty cell, so
 * the rows keep the same width.
 */
#include "study/response/response_columns.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "study/common/horn_columns.hpp"

namespace flaron {
namespace {

using ResponseColumn = StudyColumn<ResponseRow>;
// The functions capture nothing, which lets the table be constexpr. The beamwidth is indexed by
// level without a bounds test, so a row must hold one entry for each level the columns were made
// for.
constexpr std::array<ResponseColumn, 8> kResponseColumns{{
    {.quantity = "frequency_ghz",
     .decimals = 4,
     .heading = "frequency",
     .value = [](const ResponseRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.frequencyGHz}; }},
    {.quantity = "beamwidth",
     .decimals = 2,
     .heading = "bw",
     .perLevel = true,
     .value = [](const ResponseRow& row, const LengthUnit&,
                 std::size_t level) { return numberCell(row.beamwidthsDegrees[level]); }},
    {.quantity = "gain_dbi",
     .decimals = 2,
     .heading = "gain",
     .value = [](const ResponseRow& row, const LengthUnit&,
                 std::size_t) { return numberCell(row.gainDbi); }},
    {.quantity = "phase_centre",
     .length = true,
     .decimals = 4,
     .heading = "phase ctr",
     .value = [](const ResponseRow& row, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, row.phaseCentreInches); }},
    {.quantity = "s",
     .decimals = 4,
     .heading = "S",
     .value = [](const ResponseRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.phaseDeviation}; }},
    {.quantity = "waist_radius",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const ResponseRow& row, const LengthUnit& unit, std::size_t) {
             // The three beam figures come from one optional, so they are empty together. The row
             // keeps its lengths in inches, and lengthCell gets the unit to show them in.
             return row.beam ? lengthCell(unit, row.beam->waistRadiusInches) : none();
         }},
    {.quantity = "waist_behind_aperture",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const ResponseRow& row, const LengthUnit& unit, std::size_t) {
             return row.beam ? lengthCell(unit, row.beam->waistBehindApertureInches) : none();
         }},
    {.quantity = "farfield_angle_deg",
     .decimals = 3,
     .core = false,
     .value =
         [](const ResponseRow& row, const LengthUnit&, std::size_t) {
             // An angle does not depend on the length unit, so it goes into the cell directly and
             // not through lengthCell.
             return row.beam ? StudyCell{row.beam->farFieldHalfAngleDegrees} : none();
         }},
}};

// A fixed feed's distance from its phase centre to the focus.
constexpr std::array<ResponseColumn, 1> kFocusColumns{{
    {.quantity = "defocus",
     .length = true,
     .decimals = 4,
     .heading = "defocus",
     .value =
         [](const ResponseRow& row, const LengthUnit& unit, std::size_t) {
             // The column is there for the whole run, but a row may still lack the distance and
             // then shows an empty cell.
             return row.defocusInches ? lengthCell(unit, *row.defocusInches) : none();
         }},
}};

// A figure of a row's hybrid mode; none without one.
template <class Value>
StudyCell hybridCell(const ResponseRow& row, Value&& value) {
    // The function passed in is called only when the row has a hybrid mode, so the columns below
    // can read its figures without testing for it themselves.
    return row.hybrid ? value(*row.hybrid) : none();
}
StudyCell levelWidth(const std::vector<std::optional<double>>& widths, std::size_t level) {
    // The size is tested first, so the index is never used beyond the end: with two widths, level
    // 2 gives an empty cell. A width that is in the list but empty gives one too.
    return level < widths.size() && widths[level] ? StudyCell{*widths[level]} : none();
}

// The hybrid mode of a real wall's slots: its factor and propagation
// constant, the cross-polar peak in the 45 degree plane, the E- and H-plane
// beamwidths and the directivity.
constexpr std::array<ResponseColumn, 7> kHybridColumns{{
    {.quantity = "hybrid_factor",
     .decimals = 4,
     .heading = "Lambda",
     .value =
         [](const ResponseRow& row, const LengthUnit&, std::size_t) {
             return hybridCell(row,
                               [](const HybridFigures& h) { return StudyCell{h.hybridFactor}; });
         }},
    {.quantity = "beta_over_k",
     .decimals = 4,
     .heading = "beta/k",
     .core = false,
     .value =
         [](const ResponseRow& row, const LengthUnit&, std::size_t) {
             return hybridCell(row, [](const HybridFigures& h) { return StudyCell{h.betaOverK}; });
         }},
    {.quantity = "xpol_peak_db",
     .decimals = 2,
     .heading = "xpol",
     .value =
         [](const ResponseRow& row, const LengthUnit&, std::size_t) {
             return hybridCell(
                 row, [](const HybridFigures& h) { return StudyCell{h.crossPolar.levelDb}; });
         }},
    {.quantity = "xpol_peak_theta_deg",
     .decimals = 2,
     .heading = "xpol at",
     .core = false,
     .value =
         [](const ResponseRow& row, const LengthUnit&, std::size_t) {
             return hybridCell(
                 row, [](const HybridFigures& h) { return StudyCell{h.crossPolar.thetaDegrees}; });
         }},
    {.quantity = "beamwidth_e",
     .decimals = 2,
     .heading = "bw E",
     .core = false,
     .perLevel = true,
     .value =
         [](const ResponseRow& row, const LengthUnit&, std::size_t level) {
             // The level is captured by reference, which holds because hybridCell calls the
             // function before it returns.
             return hybridCell(
                 row, [&](const HybridFigures& h) { return levelWidth(h.beamwidthsE, level); });
         }},
    {.quantity = "beamwidth_h",
     .decimals = 2,
     .heading = "bw H",
     .core = false,
     .perLevel = true,
     .value =
         [](const ResponseRow& row, const LengthUnit&, std::size_t level) {
             // Follows the E-plane column with the other list of widths. levelWidth tests each
             // list by its own size, so one plane may have a width at a level where the other has
             // none.
             return hybridCell(
                 row, [&](const HybridFigures& h) { return levelWidth(h.beamwidthsH, level); });
         }},
    {.quantity = "directivity_hybrid_dbi",
     .decimals = 2,
     .heading = "dir. hybrid",
     .core = false,
     .value =
         [](const ResponseRow& row, const LengthUnit&, std::size_t) {
             return hybridCell(row,
                               [](const HybridFigures& h) { return StudyCell{h.directivityDbi}; });
         }},
}};

// A feed figure of the hybrid pattern; none without one.
template <double HybridFeedFigures::*Member>
StudyCell hybridFeedCell(const ResponseRow& row, const LengthUnit& /*unit*/,
                         std::size_t /*level*/) {
    // The member is a template argument, so each figure gets a plain function of its own that the
    // table below can name as a constant. The order of the tests matters: the feed may be looked
    // at only once the hybrid mode is known to be there, and the figure only once the feed is. NaN
    // counts as no figure and leaves the cell empty.
    if (!row.hybrid || !row.hybrid->feed || std::isnan((*row.hybrid->feed).*Member)) {
        return none();
    }
    return (*row.hybrid->feed).*Member;
}

// The feed figures of the hybrid pattern, with an edge angle.
constexpr std::array<ResponseColumn, 7> kHybridFeedColumns{{
    {.quantity = "edge_taper_db_hybrid",
     .decimals = 2,
     .heading = "taper hybrid",
     .core = false,
     .value = hybridFeedCell<&HybridFeedFigures::edgeTaperDb>},
    {.quantity = "edge_illumination_db_hybrid",
     .decimals = 2,
     .heading = "edge ill. hybrid",
     .core = false,
     .value = hybridFeedCell<&HybridFeedFigures::edgeIlluminationDb>},
    {.quantity = "spillover_eff_hybrid",
     .decimals = 4,
     .heading = "spillover hybrid",
     .core = false,
     .value = hybridFeedCell<&HybridFeedFigures::spilloverEfficiency>},
    {.quantity = "polarisation_eff_hybrid",
     .decimals = 4,
     .heading = "polarisation hybrid",
     .core = false,
     .value = hybridFeedCell<&HybridFeedFigures::polarisationEfficiency>},
    {.quantity = "illumination_eff_hybrid",
     .decimals = 4,
     .heading = "illum. hybrid",
     .core = false,
     .value = hybridFeedCell<&HybridFeedFigures::illuminationEfficiency>},
    {.quantity = "phase_eff_hybrid",
     .decimals = 4,
     .heading = "phase hybrid",
     .core = false,
     .value = hybridFeedCell<&HybridFeedFigures::phaseEfficiency>},
    {.quantity = "aperture_eff_hybrid",
     .decimals = 4,
     .heading = "aperture hybrid",
     .core = false,
     .value = hybridFeedCell<&HybridFeedFigures::apertureEfficiency>},
}};

}  // namespace

std::vector<RunColumn<ResponseRow>> responseColumns(const LengthUnit& unit,
                                                    const std::vector<float>& levelsDb,
                                                    bool withFeed, bool withFocus, bool withSlots) {
    std::vector<RunColumn<ResponseRow>> columns;
    // The levels go along with the tables that have columns per level. With two levels the eight
    // entries give nine columns, as the beamwidth appears once for each.
    addColumns(columns, kResponseColumns, unit, levelsDb);
    if (withFeed) {
        // The shared feed columns reach the figures through the feedOf overload for a ResponseRow,
        // which must stay declared for them.
        addFeedColumns(columns, unit);
    }
    if (withFocus) {
        addColumns(columns, kFocusColumns, unit);
    }
    if (withSlots) {
        addColumns(columns, kHybridColumns, unit, levelsDb);
        // These figures need both a hybrid mode and an edge angle. With slots alone each of their
        // cells would be empty, so the columns are left out.
        if (withFeed) {
            addColumns(columns, kHybridFeedColumns, unit);
        }
    }
    return columns;
}

}  // namespace flaron
