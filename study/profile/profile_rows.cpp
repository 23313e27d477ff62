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

using profile::kVariableDepthLargestRatio;

// A figure the rules derived, to two decimals.
std::string hundredths(double value) {
    std::array<char, 64> shown{};
    std::snprintf(shown.data(), shown.size(), "%.2f", value);
    return shown.data();
}

std::string decimal(double value) {
    return shortestDecimal(StudyCell{value});
}

// A rule option within [least, most].
void checkWithin(double value, double least, double most, std::string_view key) {
    if (!(value >= least && value <= most)) {
        throw InputError(
            key, decimal(value) + " is outside [" + decimal(least) + ", " + decimal(most) + "]");
    }
}

void checkBand(const ProfileInputs& inputs) {
    if (!(inputs.fMinGHz > 0.0 && inputs.fMaxGHz > inputs.fMinGHz)) {
        throw InputError("band", "FMIN must be above 0 and below FMAX");
    }
    if (!(inputs.fMaxGHz <= kHighestFrequencyGHz)) {
        throw InputError("band", "FMAX " + decimal(inputs.fMaxGHz) + " is above " +
                                     decimal(kHighestFrequencyGHz) +
                                     " GHz: frequencies are in GHz");
    }
    // The ratios are bounded on the band as typed: 11:22.55 is 2.05 wide.
    const double ratio = inputs.fMaxGHz / inputs.fMinGHz;
    if (!atMostProductOfDecimals(inputs.fMaxGHz, kWidestProfileBand, inputs.fMinGHz)) {
        throw InputError("band", "a band of fmax/fmin " + decimal(ratio) +
                                     ", wider than the 2.05 the converters serve");
    }
    if (inputs.converter == ConverterKind::VariableDepth &&
        !atMostProductOfDecimals(inputs.fMaxGHz, kVariableDepthLargestRatio, inputs.fMinGHz)) {
        throw InputError("converter",
                         "the variable-depth converter serves fmax/fmin up to 1.8, not " +
                             decimal(ratio) + ": the variable-width converter serves up to 2.05");
    }
}

// The rules' options that the profile cannot be drawn without; those the
// rules only recommend a range of are warned of once the profile is drawn
// (rule_ranges).
void checkRules(const ProfileInputs& inputs) {
    checkBuildableRules(inputs);
    checkWithin(inputs.converterSlots, 5.0, 12.0, "converter-slots");
    // The first slot ratio of a rising-width converter, up to the slot
    // ratio it rises to; the variable-depth converter's slots all have the
    // slot ratio, whatever it is.
    const bool rising = inputs.converter == ConverterKind::VariableWidth;
    checkWithin(inputs.minSlotRatio, 0.125, rising ? inputs.slotRatio : 1.0, "min-slot-ratio");
    checkWithin(inputs.shapeParameters.a, 0.0, 1.0, "shape-a");
    checkWithin(inputs.shapeParameters.rho, 0.1, 10.0, "rho");
    checkWithin(inputs.shapeParameters.gamma, 0.1, 10.0, "gamma");
}

void checkGeometry(const ProfileInputs& inputs) {
    if (!(inputs.apertureRadiusMm > 0.0 && std::isfinite(inputs.apertureRadiusMm))) {
        throw InputError("aperture", "the aperture radius must be above 0");
    }
    const double wavelengths = inputs.apertureRadiusMm * inputs.fMaxGHz / profile::kLightMmGHz;
    if (!(wavelengths <= kLargestProfileApertureWavelengths)) {
        throw InputError("aperture", "a profile's aperture is at most " +
                                         decimal(kLargestProfileApertureWavelengths) +
                                         " wavelengths at FMAX (its band is computed at 201 "
                                         "frequencies); this one is " +
                                         hundredths(wavelengths));
    }
    if (inputs.slantRadiusMm) {
        if (std::isinf(*inputs.slantRadiusMm)) {
            throw InputError("slant",
                             "inf is a horn without flare (S = 0): a linear profile needs one; "
                             "give {length} and a {shape} instead");
        }
        if (!(*inputs.slantRadiusMm > inputs.apertureRadiusMm)) {
            throw InputError("slant", "the slant radius is not above the aperture radius");
        }
    } else if (!(inputs.lengthMm && *inputs.lengthMm > 0.0 && std::isfinite(*inputs.lengthMm))) {
        throw InputError("length", "the length must be above 0");
    }
    const double wavelengthC =
        profile::kLightMmGHz / profile::centreFrequencyGHz(inputs.fMinGHz, inputs.fMaxGHz);
    // A wall thinner than this draws a body whose outside all but touches
    // its deepest slot: no part one can machine, nor a solid a modeller
    // holds apart.
    const double thinnestWall = std::fmax(kThinnestWallMm, kThinnestWallWavelengths * wavelengthC);
    if (inputs.wallMm && !(*inputs.wallMm >= thinnestWall && std::isfinite(*inputs.wallMm))) {
        throw InputError("wall", "the wall must be at least " + hundredths(thinnestWall) +
                                     " mm thick (1 % of lambda_c, at least 0.01 mm)");
    }
    const double input = inputs.inputRadiusMm.value_or(profile::defaultInputRadiusMm(wavelengthC));
    const double cutOff = profile::te11CutOffRadiusMm(inputs.fMinGHz);
    const std::string shown =
        decimal(input) + " mm" + (inputs.inputRadiusMm ? "" : " (3 lambda_c / 2 pi)");
    if (!(input >= cutOff)) {
        throw InputError("input-radius", shown + " is below " + decimal(cutOff) +
                                             " mm, the TE11 cut-off radius at fmin");
    }
    if (!(input < inputs.apertureRadiusMm)) {
        throw InputError("input-radius", shown + " is not below the aperture radius");
    }
}

void checkSlots(const ProfileInputs& inputs) {
    const profile::ProfileFrame frame = profile::profileFrame(inputs);
    const int least = inputs.converterSlots + 2;
    if (inputs.slots && !(*inputs.slots >= least && *inputs.slots <= kMostProfileSlots)) {
        throw InputError("slots", std::to_string(*inputs.slots) + " is outside [" +
                                      std::to_string(least) + ", " +
                                      std::to_string(kMostProfileSlots) + "]");
    }
    if (!(frame.lengthMm / frame.nominalPitchMm < kMostProfileSlots)) {
        throw InputError("length", "the horn would have more than " +
                                       std::to_string(kMostProfileSlots) + " slots");
    }
    if (frame.slots < least) {
        throw InputError(inputs.slantRadiusMm ? "slant" : "length",
                         "the horn has room for " + std::to_string(frame.slots) +
                             " slots, fewer than the converter's " +
                             std::to_string(inputs.converterSlots) +
                             " and two more: give a longer horn or {slots}");
    }
}

// A figure that a profile may not have (S of a cone, for a shape): none.
StudyCell optionalCell(std::optional<double> value) {
    return value ? StudyCell{*value} : StudyCell{};
}

StudyCell lengthCell(const LengthUnit& unit, double millimetres) {
    return StudyCell{millimetres / millimetresPerUnit(unit)};
}

using SlotColumn = StudyColumn<ProfileSlot>;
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

using OutlineColumn = StudyColumn<OutlinePoint>;
constexpr std::array<OutlineColumn, 2> kOutlineColumns{{
    {.quantity = "z",
     .length = true,
     .decimals = 4,
     .heading = "z",
     .value = [](const OutlinePoint& point, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, point.zMm); }},
    {.quantity = "r",
     .length = true,
     .decimals = 4,
     .heading = "r",
     .value = [](const OutlinePoint& point, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, point.rMm); }},
}};

using SectionColumn = StudyColumn<profile::ProfileSection>;
constexpr std::array<SectionColumn, 2> kSectionColumns{{
    {.quantity = "radius",
     .length = true,
     .decimals = 4,
     .heading = "radius",
     .value = [](const profile::ProfileSection& section, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, section.radiusMm); }},
    {.quantity = "length",
     .length = true,
     .decimals = 4,
     .heading = "length",
     .value = [](const profile::ProfileSection& section, const LengthUnit& unit,
                 std::size_t) { return lengthCell(unit, section.lengthMm); }},
}};

}  // namespace

void checkProfile(const ProfileInputs& inputs) {
    checkBand(inputs);
    checkRules(inputs);
    checkGeometry(inputs);
    checkSlots(inputs);
    checkBuildableSlots(designProfile(inputs));
}

std::vector<RunColumn<ProfileSlot>> profileColumns(const LengthUnit& unit) {
    std::vector<RunColumn<ProfileSlot>> columns;
    addColumns(columns, kProfileColumns, unit);
    return columns;
}

std::vector<RunColumn<OutlinePoint>> outlineColumns(const LengthUnit& unit) {
    std::vector<RunColumn<OutlinePoint>> columns;
    addColumns(columns, kOutlineColumns, unit);
    return columns;
}

std::vector<RunColumn<profile::ProfileSection>> sectionColumns(const LengthUnit& unit) {
    std::vector<RunColumn<profile::ProfileSection>> columns;
    addColumns(columns, kSectionColumns, unit);
    return columns;
}

std::vector<ProfileFigure> profileSummary(const HornProfile& profile, const LengthUnit& unit) {
    const auto length = [&](std::string_view quantity, double millimetres) {
        return ProfileFigure{columnName(quantity, unit), lengthCell(unit, millimetres)};
    };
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
    if (profile.phaseCentreMm) {
        figures.push_back(length("phase_centre_at_fo", *profile.phaseCentreMm));
    }
    return figures;
}

BandPoint profileBandPoint(const HornProfile& profile, std::size_t index) {
    const ProfileInputs& inputs = profile.inputs;
    const float aperture = float(inputs.apertureRadiusMm / kMillimetresPerInch);
    // The cone's own slant radius, however it was given; a shape's S is the
    // rules' estimate, as of a cone of slant radius L.
    const float spread =
        float(profile.coneSlantRadiusMm.value_or(profile.frame.lengthMm) / kMillimetresPerInch);
    const SlotWall slots{float(profile.apertureSlotDepthMm / kMillimetresPerInch),
                         float(inputs.slotRatio)};
    const float frequency =
        float(inputs.fMinGHz + (inputs.fMaxGHz - inputs.fMinGHz) * double(index) /
                                   double(kProfileBandFrequencies - 1));
    const Horn horn{frequency, aperture, spread};
    BandPoint point{frequency, std::nullopt};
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
