/*
 * Turns the rows of the design, response, pattern and feed studies into columns. Constant tables
 * pair a quantity's name, decimals and heading with a function that reads one cell from a row; the
 * four builders at the end pick tables by the run's options and append them, so the order of calls
 * and of array entries is the order of the output. Much of a row is optional, and small helpers
 * such as designed, hybridCell, ofFeed and ofDish give an empty cell for a missing part, so that
 * columns stay the same for a whole run whatever its rows hold.
 */
#include "columns.hpp"

#include <cmath>
#include <limits>
#include <utility>

#include "cells.hpp"
#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {

// The feed figures of each kind of row.
const std::optional<FeedFigures>& feedOf(const DesignRow& row) {
    // Static, because the function returns a reference: a local optional would be gone by the time
    // the caller reads it. Both arms of the conditional are const lvalues of one type, so no
    // temporary is made either.
    static const std::optional<FeedFigures> kNone;
    return row.horn ? row.horn->feed : kNone;
}
const std::optional<FeedFigures>& feedOf(const ResponseRow& row) {
    return row.feed;
}
// The figures belong to the frequency, so they repeat at each angle of it.
const std::optional<FeedFigures>& feedOf(const PatternRow& row) {
    return row.frequency.feed;
}

// A feed figure of any row; none where the row has no feed figures or the
// figure is not a number.
template <class Row, double FeedFigures::*Member>
StudyCell feedCell(const Row& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    // A FeedRow has no overload of its own and takes the DesignRow one, so its cells here come
    // from the horn's FeedFigures and not from the BandFeed in its own feed member.
    const std::optional<FeedFigures>& feed = feedOf(row);
    // A NaN counts as no figure: it leaves the cell empty instead of showing up as a number in the
    // output.
    if (!feed || std::isnan((*feed).*Member)) {
        return none();
    }
    // The optional is dereferenced first because std::optional has -> but no ->* for a pointer to
    // member.
    return (*feed).*Member;
}

// The reflector feed columns, after the others when an edge angle is given:
// the taper and illumination at the rim, then the efficiencies.
template <class Row>
constexpr std::array<StudyColumn<Row>, 2> kRimColumns{{
    {.quantity = "edge_taper_db",
     .decimals = 2,
     .heading = "taper",
     .value = feedCell<Row, &FeedFigures::edgeTaperDb>},
    {.quantity = "edge_illumination_db",
     .decimals = 2,
     .heading = "edge ill.",
     .value = feedCell<Row, &FeedFigures::edgeIlluminationDb>},
}};
// Kept apart from the rim columns so that feedColumns can put the space loss between the two; the
// other studies take both in a row through addFeedColumns.
template <class Row>
constexpr std::array<StudyColumn<Row>, 4> kEfficiencyColumns{{
    {.quantity = "spillover_eff",
     .decimals = 4,
     .heading = "spillover",
     .value = feedCell<Row, &FeedFigures::spilloverEfficiency>},
    {.quantity = "illumination_eff",
     .decimals = 4,
     .heading = "illum.",
     .value = feedCell<Row, &FeedFigures::illuminationEfficiency>},
    {.quantity = "phase_eff",
     .decimals = 4,
     .heading = "phase",
     .value = feedCell<Row, &FeedFigures::phaseEfficiency>},
    {.quantity = "aperture_eff",
     .decimals = 4,
     .heading = "aperture",
     .value = feedCell<Row, &FeedFigures::apertureEfficiency>},
}};

template <class Row>
void addFeedColumns(std::vector<RunColumn<Row>>& columns, const LengthUnit& unit) {
    addColumns(columns, kRimColumns<Row>, unit);
    addColumns(columns, kEfficiencyColumns<Row>, unit);
}

// A figure of the designed horn; none for a row with no horn. A feed
// study's row is a designed horn's row: the design's columns read either.
template <class Value>
StudyCell designed(const DesignRow& row, Value&& value) {
    // The callback runs only with a horn, so the lambdas below read its plain members without a
    // test. The horn's geometry and beam are optional in their turn, and a lambda that reads them
    // has to test them itself.
    return row.horn ? value(*row.horn) : none();
}

// One table serves DesignRow and FeedRow alike. Only s is read from the row itself, so it stays
// filled where no horn was found and the rest are empty. The core flags matter beyond display:
// feedColumns uses them to split the table in two and puts other columns between the halves.
template <class Row>
constexpr std::array<StudyColumn<Row>, 12> kDesignColumns{{
    {.quantity = "s",
     .decimals = 3,
     .heading = "S",
     .value = [](const Row& row, const LengthUnit&, std::size_t) { return StudyCell{row.s}; }},
    {.quantity = "aperture_radius",
     .length = true,
     .decimals = 4,
     .heading = "aperture",
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             // The horn's lengths are kept in inches and converted when the cell is made, so 1.5
             // inches reads 38.1 in a millimetre run. Capturing by reference is sound as
             // designed() calls the lambda before it returns.
             return designed(row, [&](const DesignedFigures& horn) {
                 return lengthCell(unit, horn.apertureRadiusInches);
             });
         }},
    {.quantity = "slant_radius",
     .length = true,
     .decimals = 4,
     .heading = "slant",
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return lengthCell(unit, horn.slantRadiusInches);
             });
         }},
    {.quantity = "cone",
     .value =
         [](const Row& row, const LengthUnit&, std::size_t) {
             return designed(row, [](const DesignedFigures& horn) { return StudyCell{horn.cone}; });
         }},
    {.quantity = "gain_dbi",
     .decimals = 2,
     .heading = "gain",
     .value =
         [](const Row& row, const LengthUnit&, std::size_t) {
             // The gain is a variant of number types; numberCell passes on the type it holds, so
             // the cell keeps the precision the model worked in.
             return designed(row,
                             [](const DesignedFigures& horn) { return numberCell(horn.gainDbi); });
         }},
    {.quantity = "phase_centre",
     .length = true,
     .decimals = 4,
     .heading = "phase ctr",
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return lengthCell(unit, horn.phaseCentreInches);
             });
         }},
    {.quantity = "aperture_diameter",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 // The diameter is derived from the radius and not stored, so the two cannot
                 // disagree: a radius of 1.25 inches gives 2.5 inches.
                 return lengthCell(unit, 2.0 * double(horn.apertureRadiusInches));
             });
         }},
    {.quantity = "semi_flare_deg",
     .decimals = 3,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit&, std::size_t) {
             return designed(row, [](const DesignedFigures& horn) {
                 // A horn can come without its geometry; this cell and apex_to_aperture are then
                 // empty while the horn's aperture and slant still show.
                 return horn.geometry ? StudyCell{horn.geometry->semiFlareDegrees} : none();
             });
         }},
    {.quantity = "apex_to_aperture",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return horn.geometry ? lengthCell(unit, horn.geometry->apexToApertureInches)
                                      : none();
             });
         }},
    {.quantity = "waist_radius",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 // The three beam columns, from here to the far-field angle, are empty together
                 // when the horn has no beam.
                 return horn.beam ? lengthCell(unit, horn.beam->waistRadiusInches) : none();
             });
         }},
    {.quantity = "waist_behind_aperture",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return horn.beam ? lengthCell(unit, horn.beam->waistBehindApertureInches) : none();
             });
         }},
    {.quantity = "farfield_angle_deg",
     .decimals = 3,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit&, std::size_t) {
             return designed(row, [](const DesignedFigures& horn) {
                 return horn.beam ? StudyCell{horn.beam->farFieldHalfAngleDegrees} : none();
             });
         }},
}};

using ResponseColumn = StudyColumn<ResponseRow>;
// The beamwidth entry is perLevel and indexes beamwidthsDegrees without a check, so a row must
// hold an entry for each level given to responseColumns. The column named s shows the row's
// phaseDeviation here, with four decimals, where the design's table shows its own s with three.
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
             // The test is for a value being set, not for its size: a defocus of zero is still
             // shown as a number.
             return row.defocusInches ? lengthCell(unit, *row.defocusInches) : none();
         }},
}};

// A figure of a row's hybrid mode; none without one.
template <class Value>
StudyCell hybridCell(const ResponseRow& row, Value&& value) {
    // A run can ask for the hybrid columns and still have rows without a hybrid mode; those rows
    // keep their place with empty cells.
    return row.hybrid ? value(*row.hybrid) : none();
}
// The bound is tested before the element is read, so a list shorter than the run's levels is
// allowed. With two widths and three levels, level index 2 gives an empty cell, the same as a
// width that is there but has no value.
StudyCell levelWidth(const std::vector<std::optional<double>>& widths, std::size_t level) {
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
    // The order of the tests matters: each one makes the dereference in the next valid. A NaN
    // figure is treated as missing, as in feedCell.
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

using PatternColumn = StudyColumn<PatternRow>;
// One row is one angle at one frequency. The level and the directivity go through levelCell, so
// values below -200 dB print as -inf: -230 does, while exactly -200 is kept. The two phases are
// optional and leave their cells empty when unset. Theta is narrowed to float for its cell.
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
    // The levels have the same -200 dB floor as level_db, so a null looks alike in both sets of
    // columns.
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

using FeedColumn = StudyColumn<FeedRow>;
// A table of its own so that feedColumns can place it after the band's figures or between the rim
// and the efficiency columns.
constexpr std::array<FeedColumn, 1> kSpaceLossColumns{{
    {.quantity = "space_loss_db",
     .decimals = 2,
     .heading = "space loss",
     .core = false,
     .value = [](const FeedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.spaceLossDb}; }},
}};
// This column is added to each feed run, whereas bracket_end below needs set.best.
constexpr std::array<FeedColumn, 1> kBestColumns{{
    {.quantity = "best",
     .value = [](const FeedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.best}; }},
}};
// Where the search for the best radius ended: at the work bound, at the
// cut-off, or inside its bracket (empty).
constexpr std::array<FeedColumn, 1> kBracketEndColumns{{
    {.quantity = "bracket_end",
     .heading = "bracket end",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             // There is no default label, so a compiler that warns about unhandled enumerators can
             // point here when BracketEnd gains one. None leaves the switch and falls to the empty
             // cell below.
             switch (row.bracketEnd) {
                 case BracketEnd::WorkBound:
                     return StudyCell{StudyWord("work-bound")};
                 case BracketEnd::CutOff:
                     return StudyCell{StudyWord("cut-off")};
                 case BracketEnd::Throat:
                     return StudyCell{StudyWord("throat")};
                 case BracketEnd::None:
                     break;
             }
             return none();
         }},
}};

// How the profile draws a band feed's horn: its axial length (as given,
// for a row of one length), its options, or why it does not draw it.
constexpr std::array<FeedColumn, 3> kDrawingColumns{{
    {.quantity = "length",
     .length = true,
     .decimals = 4,
     .heading = "length",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit& unit, std::size_t) {
             // A length given for the row wins over the drawn one. It goes out without conversion,
             // so it must already be in the run's unit.
             if (row.length) {
                 return StudyCell{*row.length};
             }
             // The drawing keeps millimetres while lengthCell starts from inches, hence the
             // division: 127 mm becomes 5 inches, which a millimetre run then turns back into 127.
             if (row.drawing && row.drawing->lengthMm) {
                 return lengthCell(unit, *row.drawing->lengthMm / kMillimetresPerInch);
             }
             return none();
         }},
    {.quantity = "profile_options",
     .heading = "profile",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             // This column and the next exclude each other: a drawn horn shows its options and a
             // refused one shows the reason. Without a drawing both are empty.
             return row.drawing && row.drawing->drawn() ? StudyCell{StudyWord(row.drawing->options)}
                                                        : none();
         }},
    {.quantity = "profile_refused",
     .heading = "not drawn",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return row.drawing && !row.drawing->drawn()
                        ? StudyCell{StudyWord(row.drawing->refusal)}
                        : none();
         }},
}};

// A figure of a row's band feed, or of its dish; none without them.
template <class Value>
StudyCell ofFeed(const FeedRow& row, Value&& value) {
    // The feed here is the row's BandFeed, a different thing from the horn's FeedFigures that
    // feedCell reads; one can be there without the other.
    return row.feed ? value(*row.feed) : none();
}
template <class Value>
StudyCell ofDish(const FeedRow& row, Value&& value) {
    return row.dish ? value(*row.dish) : none();
}

// One feed for the band: where it sits, the band's criterion and the
// efficiency at its ends and centre.
constexpr std::array<FeedColumn, 7> kBandFeedColumns{{
    {.quantity = "focus_offset",
     .length = true,
     .decimals = 4,
     .heading = "focus",
     .value =
         [](const FeedRow& row, const LengthUnit& unit, std::size_t) {
             return ofFeed(row, [&](const BandFeed& feed) {
                 return lengthCell(unit, double(feed.focusInches));
             });
         }},
    {.quantity = "band_worst_aperture_eff",
     .decimals = 4,
     .heading = "worst",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             // This efficiency and the frequency in the next column describe the same point of the
             // band and are meant to be read as a pair.
             return ofFeed(row,
                           [](const BandFeed& feed) { return StudyCell{feed.worstEfficiency}; });
         }},
    {.quantity = "band_worst_frequency_ghz",
     .decimals = 4,
     .heading = "worst at",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row,
                           [](const BandFeed& feed) { return StudyCell{feed.worstFrequencyGHz}; });
         }},
    {.quantity = "band_mean_aperture_eff",
     .decimals = 4,
     .heading = "mean",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row,
                           [](const BandFeed& feed) { return StudyCell{feed.meanEfficiency}; });
         }},
    {.quantity = "aperture_eff_fmin",
     .decimals = 4,
     .heading = "at fmin",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row, [](const BandFeed& feed) {
                 // The points must not be empty and are taken to run upwards in frequency: the
                 // front serves as the band's lower end and the back as its upper. With a single
                 // point both columns show the same efficiency.
                 return StudyCell{feed.points.front().feed.apertureEfficiency};
             });
         }},
    {.quantity = "aperture_eff_fc",
     .decimals = 4,
     .heading = "at fc",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row, [](const BandFeed& feed) {
                 // The centre has a member of its own, so this cell does not depend on the points
                 // including the centre frequency.
                 return StudyCell{feed.centre.feed.apertureEfficiency};
             });
         }},
    {.quantity = "aperture_eff_fmax",
     .decimals = 4,
     .heading = "at fmax",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row, [](const BandFeed& feed) {
                 return StudyCell{feed.points.back().feed.apertureEfficiency};
             });
         }},
}};

// A real wall's slots: their depth, and (at one frequency) the hybrid
// pattern's polarisation efficiency beside its other feed figures.
constexpr std::array<FeedColumn, 1> kSlotDepthColumns{{
    {.quantity = "slot_depth",
     .length = true,
     .decimals = 4,
     .heading = "slots",
     .value =
         [](const FeedRow& row, const LengthUnit& unit, std::size_t) {
             // A depth fixed for the run goes out unconverted and hides the feed's own, so it has
             // to be in the run's unit.
             if (row.shownSlotDepth) {
                 return StudyCell{*row.shownSlotDepth};  // a fixed depth, as given
             }
             return ofFeed(row, [&](const BandFeed& feed) {
                 // The feed's own depth is in inches and is converted; a feed without slots leaves
                 // the cell empty.
                 return feed.slotDepthInches ? lengthCell(unit, double(*feed.slotDepthInches))
                                             : none();
             });
         }},
}};
constexpr std::array<FeedColumn, 1> kPolarisationColumns{{
    {.quantity = "polarisation_eff",
     .decimals = 4,
     .heading = "polar.",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             // This comes from the band feed's centre point, while the efficiencies it stands
             // beside come from the horn's FeedFigures, which feedCell reads. An empty cell next
             // to filled ones means the row has no band feed.
             return ofFeed(row, [](const BandFeed& feed) {
                 return StudyCell{feed.centre.feed.polarisationEfficiency};
             });
         }},
}};

// The dish: its directivity at the design frequency, or at the band's ends
// and centre, and the feed's blockage.
template <std::size_t Place>
StudyCell dishDirectivity(const FeedRow& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    // Place is an index into the list of directivities, fixed at compile time, so the lambda can
    // use it without a capture. The test against the size lets a shorter list leave cells empty:
    // with one entry, places 1 and 2 show nothing.
    return ofDish(row, [](const DishFigures& dish) {
        return Place < dish.directivityDbi.size() ? StudyCell{dish.directivityDbi[Place]} : none();
    });
}
// Place 0 has two meanings: the design frequency here, and the lower end of the band in the table
// below. The choice between the tables must therefore follow the way the list was filled, which
// feedColumns does by set.band.
constexpr std::array<FeedColumn, 1> kDishColumns{{
    {.quantity = "dish_directivity_dbi",
     .decimals = 2,
     .heading = "dish",
     .value = dishDirectivity<0>},
}};
// The list has to be in the order lower end, centre, upper end for these headings to be right.
constexpr std::array<FeedColumn, 3> kBandDishColumns{{
    {.quantity = "dish_directivity_fmin_dbi",
     .decimals = 2,
     .heading = "dish fmin",
     .value = dishDirectivity<0>},
    {.quantity = "dish_directivity_fc_dbi",
     .decimals = 2,
     .heading = "dish fc",
     .value = dishDirectivity<1>},
    {.quantity = "dish_directivity_fmax_dbi",
     .decimals = 2,
     .heading = "dish fmax",
     .value = dishDirectivity<2>},
}};
constexpr std::array<FeedColumn, 2> kBlockageColumns{{
    {.quantity = "blockage_ratio",
     .decimals = 4,
     .heading = "blockage",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             // The blockage figures are optional within the dish, so these cells can be empty in a
             // row that does show a directivity.
             return ofDish(row, [](const DishFigures& dish) {
                 return dish.blockageRatio ? StudyCell{*dish.blockageRatio} : none();
             });
         }},
    {.quantity = "blockage_eff",
     .decimals = 4,
     .heading = "blockage eff",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofDish(row, [](const DishFigures& dish) {
                 return dish.blockageEfficiency ? StudyCell{*dish.blockageEfficiency} : none();
             });
         }},
}};

// The design's columns that are core (or not), in their order.
template <class Row>
void addDesignColumns(std::vector<RunColumn<Row>>& columns, const LengthUnit& unit, bool core) {
    for (const StudyColumn<Row>& entry : kDesignColumns<Row>) {
        // Two calls, one with true and one with false, add each design column exactly once. A
        // column whose core flag is changed in the table moves to the other half of a feed run.
        if (entry.core == core) {
            // No levels are passed, which works because the design table has no perLevel entry.
            columns.push_back(runColumn(entry, unit));
        }
    }
}

}  // namespace

std::string levelName(float levelDb) {
    std::string name = shortestDecimal(StudyCell{levelDb});
    for (char& c : name) {
        // The decimal point is replaced so that the level can be part of a column name: 3.5
        // becomes 3p5, while 10 has no point and stays 10. Other characters, a minus sign among
        // them, are left alone.
        if (c == '.') {
            c = 'p';
        }
    }
    return name;
}

std::string columnName(std::string_view quantity, const LengthUnit& unit) {
    // With a unit named mm, aperture_radius becomes aperture_radius_mm. Both parts are made into
    // strings first, as a string view cannot be joined with +.
    return std::string(quantity) + "_" + std::string(unit.name);
}

std::vector<RunColumn<DesignRow>> designColumns(const LengthUnit& unit, bool withFeed) {
    std::vector<RunColumn<DesignRow>> columns;
    addColumns(columns, kDesignColumns<DesignRow>, unit);
    if (withFeed) {
        addFeedColumns(columns, unit);
    }
    return columns;
}

std::vector<RunColumn<ResponseRow>> responseColumns(const LengthUnit& unit,
                                                    const std::vector<float>& levelsDb,
                                                    bool withFeed, bool withFocus, bool withSlots) {
    std::vector<RunColumn<ResponseRow>> columns;
    // The levels are needed here and for the hybrid table, the two that hold perLevel entries; the
    // same list goes to both so that their level indices mean the same.
    addColumns(columns, kResponseColumns, unit, levelsDb);
    if (withFeed) {
        addFeedColumns(columns, unit);
    }
    if (withFocus) {
        addColumns(columns, kFocusColumns, unit);
    }
    if (withSlots) {
        addColumns(columns, kHybridColumns, unit, levelsDb);
        // The hybrid feed figures need both the slots, for the hybrid pattern, and the edge angle,
        // for a rim to feed.
        if (withFeed) {
            addColumns(columns, kHybridFeedColumns, unit);
        }
    }
    return columns;
}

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
        // The flag is cleared on the columns just appended, from the count taken before the call.
        // These are the run's own copies, so the constant tables keep their core flags for the
        // other studies.
        for (std::size_t i = first; i < columns.size(); ++i) {
            columns[i].column.core = false;
        }
    }
    return columns;
}

std::vector<RunColumn<FeedRow>> feedColumns(const LengthUnit& unit, const FeedColumnSet& set) {
    std::vector<RunColumn<FeedRow>> columns;
    // The core figures of the horn lead; the rest follow near the end, after what the feed and the
    // dish give.
    addDesignColumns(columns, unit, true);
    // A band run leaves out the single-frequency rim and efficiency tables and shows the band's
    // worst, mean and end values in their place.
    if (set.band) {
        // Where the feed sits and what it gives the band.
        addColumns(columns, kBandFeedColumns, unit);
        addColumns(columns, kSpaceLossColumns, unit);
    } else {
        // The taper and illumination at the rim, the space loss, the
        // efficiencies.
        addColumns(columns, kRimColumns<FeedRow>, unit);
        addColumns(columns, kSpaceLossColumns, unit);
        addColumns(columns, kEfficiencyColumns<FeedRow>, unit);
        // Polarisation comes straight after the efficiencies, and only with slots. In a band run
        // it has no column.
        if (set.slots) {
            addColumns(columns, kPolarisationColumns, unit);
        }
    }
    if (set.slots) {
        addColumns(columns, kSlotDepthColumns, unit);
    }
    if (set.dish) {
        // The directivity table depends on the band because the list behind it does; the blockage
        // columns are the same for both.
        if (set.band) {
            addColumns(columns, kBandDishColumns, unit);
        } else {
            addColumns(columns, kDishColumns, unit);
        }
        addColumns(columns, kBlockageColumns, unit);
    }
    // The design's other figures.
    addDesignColumns(columns, unit, false);
    addColumns(columns, kBestColumns, unit);
    // Where the search ended means something only when a best radius was searched for.
    if (set.best) {
        addColumns(columns, kBracketEndColumns, unit);
    }
    if (set.band) {
        // The index of the first drawing column is kept so that its flag can be set after the
        // append. That column must stay the length, the first entry of kDrawingColumns: moving
        // another entry to the front would make set.lengths switch the wrong one. The table marks
        // it as not core, and a run with set.lengths turns it on.
        const std::size_t first = columns.size();
        addColumns(columns, kDrawingColumns, unit);
        columns[first].column.core = set.lengths;
    }
    return columns;
}

}  // namespace flaron
