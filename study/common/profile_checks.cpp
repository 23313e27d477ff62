/*
 * Refuses a horn profile that cannot be drawn, by throwing an InputError at the first rule broken.
 * checkProfile goes from the band to the rule options, the geometry and the slot count, and each
 * stage leans on those before it: wavelengths are found from a band already known to be positive,
 * and the slot count from a geometry already known to be usable. Only then is the profile
 * designed, so that its actual slots can be checked. Nothing is changed or kept; a profile that
 * passes returns silently.
 */
#include "study/common/profile_checks.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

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
    // NaN fails both comparisons, so negating the wanted range refuses it too, where testing for
    // below or above would let it through. The floating-point tests further down are negated for
    // the same reason.
    if (!(value >= least && value <= most)) {
        throw InputError(
            key, decimal(value) + " is outside [" + decimal(least) + ", " + decimal(most) + "]");
    }
}

void checkBand(const ProfileInputs& inputs) {
    if (!(inputs.fMinGHz > 0.0 && inputs.fMaxGHz > inputs.fMinGHz)) {
        throw InputError("band", "FMIN must be above 0 and below FMAX");
    }
    // FMIN is already known to be below FMAX, so this one test bounds both ends of the band.
    if (!(inputs.fMaxGHz <= kHighestFrequencyGHz)) {
        throw InputError("band", "FMAX " + decimal(inputs.fMaxGHz) + " is above " +
                                     decimal(kHighestFrequencyGHz) +
                                     " GHz: frequencies are in GHz");
    }
    // The ratios are bounded on the band as typed: 11:22.55 is 2.05 wide.
    const double ratio = inputs.fMaxGHz / inputs.fMinGHz;
    // Compares FMAX with the limit times FMIN as decimals, because the rounding of a binary
    // quotient could push a band exactly at the limit over it. `ratio` itself only goes into the
    // messages.
    if (!atMostProductOfDecimals(inputs.fMaxGHz, kWidestProfileBand, inputs.fMinGHz)) {
        throw InputError("band", "a band of fmax/fmin " + decimal(ratio) +
                                     ", wider than the 2.05 the converters serve");
    }
    // Comes after the general limit, so that its advice holds: a band of 10:19 is 1.9 wide, which
    // passes 2.05 but not 1.8, and the variable-width converter can still serve it.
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
    // With a slot ratio of 0.75, a minimum of 0.8 is refused for the variable-width converter but
    // accepted for the variable-depth one, whose upper end here is 1.
    checkWithin(inputs.minSlotRatio, 0.125, rising ? inputs.slotRatio : 1.0, "min-slot-ratio");
    checkWithin(inputs.shapeParameters.a, 0.0, 1.0, "shape-a");
    checkWithin(inputs.shapeParameters.rho, 0.1, 10.0, "rho");
    checkWithin(inputs.shapeParameters.gamma, 0.1, 10.0, "gamma");
}

void checkGeometry(const ProfileInputs& inputs) {
    if (!(inputs.apertureRadiusMm > 0.0 && std::isfinite(inputs.apertureRadiusMm))) {
        throw InputError("aperture", "the aperture radius must be above 0");
    }
    // Radius over the wavelength at FMAX, the shortest of the band: 300 mm at 10 GHz is about 10
    // wavelengths.
    const double wavelengths = inputs.apertureRadiusMm * inputs.fMaxGHz / profile::kLightMmGHz;
    if (!(wavelengths <= kLargestProfileApertureWavelengths)) {
        throw InputError("aperture", "a profile's aperture is at most " +
                                         decimal(kLargestProfileApertureWavelengths) +
                                         " wavelengths at FMAX (its band is computed at 201 "
                                         "frequencies); this one is " +
                                         hundredths(wavelengths));
    }
    // A given slant radius decides the geometry and the length is then not looked at. Without one,
    // the length must be present, positive and finite.
    if (inputs.slantRadiusMm) {
        // Has to come before the comparison below, which an infinite radius would pass.
        if (std::isinf(*inputs.slantRadiusMm)) {
            throw InputError("slant",
                             "inf is a horn without flare (S = 0): a linear profile needs one; "
                             "give {length} and a {shape} instead");
        }
        // A cone whose slant radius equals its aperture radius would have no axial length.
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
    // The default radius goes through the same tests as a typed one, since a wide band or a small
    // aperture can rule it out as well; the message then shows the formula it came from.
    const double input = inputs.inputRadiusMm.value_or(profile::defaultInputRadiusMm(wavelengthC));
    const double cutOff = profile::te11CutOffRadiusMm(inputs.fMinGHz);
    const std::string shown =
        decimal(input) + " mm" + (inputs.inputRadiusMm ? "" : " (3 lambda_c / 2 pi)");
    // FMIN is the strictest frequency for this test: the cut-off radius shrinks as frequency
    // rises, so a guide that carries TE11 there carries it over the whole band.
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
    // Five converter slots need at least 7 in all, twelve need 14.
    const int least = inputs.converterSlots + 2;
    if (inputs.slots && !(*inputs.slots >= least && *inputs.slots <= kMostProfileSlots)) {
        throw InputError("slots", std::to_string(*inputs.slots) + " is outside [" +
                                      std::to_string(least) + ", " +
                                      std::to_string(kMostProfileSlots) + "]");
    }
    // Tested on the quotient of length and nominal pitch, even when a slot count is given. At a
    // pitch of 3.75 mm the length must stay below 1500 x 3.75 = 5625 mm.
    if (!(frame.lengthMm / frame.nominalPitchMm < kMostProfileSlots)) {
        throw InputError("length", "the horn would have more than " +
                                       std::to_string(kMostProfileSlots) + " slots");
    }
    if (frame.slots < least) {
        // Names whichever argument set the geometry, so the message points at something the user
        // typed.
        throw InputError(inputs.slantRadiusMm ? "slant" : "length",
                         "the horn has room for " + std::to_string(frame.slots) +
                             " slots, fewer than the converter's " +
                             std::to_string(inputs.converterSlots) +
                             " and two more: give a longer horn or {slots}");
    }
}

}  // namespace

void checkProfile(const ProfileInputs& inputs) {
    checkBand(inputs);
    checkRules(inputs);
    checkGeometry(inputs);
    checkSlots(inputs);
    // Last, because designing the profile relies on inputs that passed everything above.
    checkBuildableSlots(designProfile(inputs));
}

}  // namespace flaron
