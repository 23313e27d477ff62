/*
 * Turns a designed horn profile into what the front ends show: the cells of its slot table, the
 * named figures of its summary, and the cross-polar peak of its single hybrid mode at one
 * frequency of the band. Nothing here keeps state, so each result depends only on the profile, the
 * unit or the index passed in. Lengths arrive in millimetres and are divided into the display unit
 * at the last moment, while the band calculation converts them to inches in single precision for
 * the horn model. The caller walks the band itself, one index at a time.
 */
#include "study/profile/profile_rows.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "numeric/decimal_text.hpp"
#include "numeric/physical_constants.hpp"
#include "study/common/checks.hpp"
#include "study/common/rule_ranges.hpp"

namespace flaron {
namespace {

// A figure that a profile may not have (S of a cone, for a shape): none.
StudyCell optionalCell(std::optional<double> value) {
    // The empty cell matters to the run's summary, which writes it to JSON but leaves it out of
    // the footer.
    return value ? StudyCell{*value} : StudyCell{};
}

// Divides by the size of the unit in millimetres: 50.8 mm in a unit of 25.4 mm gives 2.
StudyCell lengthCell(const LengthUnit& unit, double millimetres) {
    return StudyCell{millimetres / millimetresPerUnit(unit)};
}

using SlotColumn = StudyColumn<ProfileSlot>;
// The order here is the order of the cells in a row. An entry marked as a length must also convert
// its value with lengthCell, since the flag and the conversion are set separately. The array's
// size is written out, so a new column must raise it too.
constexpr std::array<SlotColumn, 7> kProfileColumns{{
    {.quantity = "j",
     .heading = "j",
     .value = [](const ProfileSlot& slot, const LengthUnit&,
                 std::size_t) { return StudyCell{double(slot.j)}; }},
    {.quantity = "kind",
     .heading = "kind",
     .value =
         [](const ProfileSlot& slot, const LengthUnit&, std::size_t) {
             return StudyCell{StudyWord(slot.converter ? "converter" : "horn")};
         }},
    {.quantity = "z",
     .length = true,
     .decimals = 4,
     .heading = "z",
     .value = [](const ProfileSlot& slot, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, slot.zMm); }},
    {.quantity = "radius",
     .length = true,
     .decimals = 4,
     .heading = "radius",
     .value = [](const ProfileSlot& slot, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, slot.radiusMm); }},
    {.quantity = "depth",
     .length = true,
     .decimals = 4,
     .heading = "depth",
     .value = [](const ProfileSlot& slot, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, slot.depthMm); }},
    {.quantity = "slot_width",
     .length = true,
     .decimals = 4,
     .heading = "slot",
     .value = [](const ProfileSlot& slot, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, slot.slotWidthMm); }},
    {.quantity = "tooth_width",
     .length = true,
     .decimals = 4,
     .heading = "tooth",
     .value = [](const ProfileSlot& slot, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, slot.toothWidthMm); }},
}};

}  // namespace

std::vector<RunColumn<ProfileSlot>> profileColumns(const LengthUnit& unit) {
    std::vector<RunColumn<ProfileSlot>> columns;
    // Binds the fixed table to one unit; the result serves both for the column names and for the
    // cells, which keeps the two in step.
    addColumns(columns, kProfileColumns, unit);
    return columns;
}

// The order of the figures is the order in which the footer prints them.
std::vector<ProfileFigure> profileSummary(const HornProfile& profile, const LengthUnit& unit) {
    // For lengths: the name takes the unit's suffix and the value is converted by the same unit,
    // so they cannot disagree.
    const auto length = [&](std::string_view quantity, double millimetres) {
        return ProfileFigure{columnName(quantity, unit), lengthCell(unit, millimetres)};
    };
    // For figures the display unit does not touch; a name such as fc_ghz has to carry its own
    // unit.
    const auto plain = [](std::string_view name, StudyCell value) {
        return ProfileFigure{std::string(name), value};
    };
    const profile::ProfileFrame& frame = profile.frame;
    std::vector<ProfileFigure> figures{
        plain("fc_ghz", frame.fcGHz),
        plain("fo_ghz", frame.foGHz),
        length("wavelength_c", frame.wavelengthCMm),
        length("wavelength_o", frame.wavelengthOMm),
        length("input_radius", frame.inputRadiusMm),
        length("aperture_radius", profile.inputs.apertureRadiusMm),
        length("nominal_pitch", frame.nominalPitchMm),
        length("pitch", profile.pitchMm),
        plain("slots", double(frame.slots)),
        plain("converter_slots", double(profile.inputs.converterSlots)),
        plain("converter", StudyWord(profile::converterName(profile.inputs.converter))),
        plain("shape", StudyWord(profile::shapeName(profile.inputs.shape))),
        length("length", frame.lengthMm),
        length("throat_to_aperture", profile.throatToApertureMm),
        plain("flare_angle_deg", profile.flareAngleDeg),
        length("aperture_slot_depth", profile.apertureSlotDepthMm),
        plain("kappa_throat", profile.throatKappa),
        plain("kappa_aperture", profile.apertureKappa),
        plain("s_at_fc", optionalCell(profile.sAtFc)),
        plain("s_at_fo", optionalCell(profile.sAtFo)),
        plain("s_estimate_at_fc", profile.sEstimateAtFc),
        length("wall", profile.wallMm),
        length("outer_radius", profile.outerRadiusMm),
    };
    // A missing phase centre adds no entry at all, unlike a missing s_at_fc, which stays in the
    // list with an empty cell.
    if (profile.phaseCentreMm) {
        figures.push_back(length("phase_centre_at_fo", *profile.phaseCentreMm));
    }
    return figures;
}

// The index must lie between 0 and kProfileBandFrequencies - 1. The profile is only read, so
// several indices can be worked out at once.
BandPoint profileBandPoint(const HornProfile& profile, std::size_t index) {
    const ProfileInputs& inputs = profile.inputs;
    const float aperture = float(inputs.apertureRadiusMm / kMillimetresPerInch);
    // The cone's own slant radius, however it was given; a shape's S is the
    // rules' estimate, as of a cone of slant radius L.
    const float spread =
        float(profile.coneSlantRadiusMm.value_or(profile.frame.lengthMm) / kMillimetresPerInch);
    // One wall stands for the whole horn at every frequency: the depth stays fixed while the
    // frequency moves, which is what makes the peak vary across the band.
    const SlotWall slots{float(profile.apertureSlotDepthMm / kMillimetresPerInch),
                         float(inputs.slotRatio)};
    // Both ends are included, hence the division by one less than the count. With 201 frequencies
    // from 11 to 13 GHz, index 0 gives 11, index 100 gives 11 + 2 * 100 / 200 = 12 and index 200
    // gives 13.
    const float frequency =
        float(inputs.fMinGHz + (inputs.fMaxGHz - inputs.fMinGHz) * double(index) /
                                   double(kProfileBandFrequencies - 1));
    const Horn horn{frequency, aperture, spread};
    BandPoint point{frequency, std::nullopt};
    // The mode is solved only where checkFarField reports nothing, and the peak is set only where
    // a mode is found. Otherwise the point keeps its frequency with no peak and no edges, so every
    // index still yields a point.
    if (!checkFarField(horn)) {
        const HybridModeSolution solution = hybridModeOf(horn, slots);
        if (solution.mode) {
            const HybridFarField pattern(apertureInWavelengths(horn), phaseDeviationOf(horn),
                                         *solution.mode);
            point.crossPolarPeakDb = crossPolarPeak(pattern).levelDb;
            point.edges.add(ModelEdge::BelowTm11CutOff, isBelowTm11CutOff(horn));
        }
    }
    return point;
}

// With N slots there are N - 1 steps from the first to the last, so by the last note a length of
// 100 mm with 51 slots has a pitch of 2 mm.
MethodNotes profileMethods() {
    return {{"rules",
             "published design rules of conical corrugated horns (Granet and James 2005, "
             "with the published corrections)"},
            {"depth",
             "quarter wave with the curvature factor exp(1 / (2.114 (ka)^1.134)) at "
             "each slot's own radius"},
            {"slots", "a whole number of periods: the actual pitch is L / (N - 1)"}};
}

}  // namespace flaron
