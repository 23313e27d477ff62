/*
 * Holds a profile's corrugation rules against two kinds of limit: a value outside the recommended
 * range yields a warning, one that can't be built throws an InputError. checkBuildableRules needs
 * only the options, while checkBuildableSlots and profileRuleAdvice read the slots, pitch and
 * frequencies of a finished profile. Each message names the option to change, so much of the code
 * decides which option is at fault. The warnings gather in one list, whereas a refusal stops at
 * the first fault found.
 */
#include "study/common/rule_ranges.hpp"

#include <array>
#include <cmath>
#include <cstdio>
#include <string>

#include "study/cell.hpp"
#include "study/common/profile_checks.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

using profile::ConverterKind;
using profile::HornProfile;
using profile::ProfileInputs;
using profile::ProfileSlot;

// A value as typed: the shortest decimal that reads back to it.
std::string decimal(double value) {
    return shortestDecimal(StudyCell{value});
}

// A derived figure to four significant digits.
std::string figure(double value) {
    // Rounds for reading only, so 12.3456 shows as 12.35; the comparisons use the unrounded value.
    // The longest text %.4g can give fits well within the 32 characters.
    std::array<char, 32> shown{};
    std::snprintf(shown.data(), shown.size(), "%.4g", value);
    return shown.data();
}

std::string range(double least, double most) {
    return decimal(least) + " to " + decimal(most);
}

// Both ends belong to the range. A NaN fails both comparisons and so counts as outside.
bool within(double value, double least, double most) {
    return value >= least && value <= most;
}

// What a warning of the rules says after naming the value and the rule.
constexpr std::string_view kDrawnAsAsked = ": the horn is drawn as asked";

// The caller supplies the ending because a profile is drawn, while a wall given by its ratio alone
// is computed.
std::vector<StudyWarning> slotRatioAdvice(double ratio, std::string_view drawn) {
    if (within(ratio, kLeastRuleSlotRatio, kMostRuleSlotRatio)) {
        return {};
    }
    return {{"rule slot-ratio", "{slot-ratio} " + decimal(ratio) +
                                    " lies outside the slot rule's slot width over pitch of " +
                                    range(kLeastRuleSlotRatio, kMostRuleSlotRatio) +
                                    std::string(drawn)}};
}

std::vector<StudyWarning> pitchAdvice(const HornProfile& profile) {
    const ProfileInputs& inputs = profile.inputs;
    // The larger divisor comes first because it gives the smaller pitch: at lambda_c = 30 mm the
    // range runs from 30 / 10 = 3 mm to 30 / 5 = 6 mm.
    const std::string rule = "the pitch rule's lambda_c / " + decimal(kMostRulePitchDivisor) +
                             " to lambda_c / " + decimal(kLeastRulePitchDivisor);
    std::vector<StudyWarning> advice;
    if (!within(inputs.pitchDivisor, kLeastRulePitchDivisor, kMostRulePitchDivisor)) {
        advice.push_back(
            {"rule pitch-divisor", "{pitch-divisor} " + decimal(inputs.pitchDivisor) +
                                       " (a pitch of lambda_c / " + decimal(inputs.pitchDivisor) +
                                       ") lies outside " + rule + " ({pitch-divisor} " +
                                       range(kLeastRulePitchDivisor, kMostRulePitchDivisor) + ")" +
                                       std::string(kDrawnAsAsked)});
    }
    // A count given by hand sets the pitch L / (N - 1) whatever the
    // divisor; the count the rules give keeps it near lambda_c / D.
    const double actualDivisor = profile.frame.wavelengthCMm / profile.pitchMm;
    // Looks at the pitch as drawn, and only for a count given by hand. With lambda_c = 10 mm and L
    // = 100 mm, 126 slots give a pitch of 100 / 125 = 0.8 mm and a divisor of 12.5, which is
    // warned of even where {pitch-divisor} itself is in range. Both warnings may appear together.
    if (inputs.slots && !within(actualDivisor, kLeastRulePitchDivisor, kMostRulePitchDivisor)) {
        advice.push_back({"rule slots", "{slots} " + std::to_string(*inputs.slots) +
                                            " give a pitch L / (N - 1) of lambda_c / " +
                                            figure(actualDivisor) + ", outside " + rule +
                                            std::string(kDrawnAsAsked) +
                                            " (without {slots} the count keeps the pitch near "
                                            "the lambda_c / D of {pitch-divisor})"});
    }
    return advice;
}

std::vector<StudyWarning> foFactorAdvice(const HornProfile& profile) {
    const ProfileInputs& inputs = profile.inputs;
    if (!inputs.foFactor) {
        return {};
    }
    // The band's width picks the range: 1.1 passes for a wide band but is warned of for a narrow
    // one, and 1.02 the other way round. 1.05 belongs to both ranges.
    const bool narrow = profile::isNarrowBand(inputs.fMinGHz, inputs.fMaxGHz);
    const double least = narrow ? kLeastNarrowFoFactor : kLeastWideFoFactor;
    const double most = narrow ? kMostNarrowFoFactor : kMostWideFoFactor;
    if (within(*inputs.foFactor, least, most)) {
        return {};
    }
    const std::string other =
        narrow ? "a wide band takes " + range(kLeastWideFoFactor, kMostWideFoFactor)
               : "a narrow band takes " + range(kLeastNarrowFoFactor, kMostNarrowFoFactor);
    return {{"rule fo-factor", "{fo-factor} " + decimal(*inputs.foFactor) +
                                   " lies outside the rule's fo / fc of " + range(least, most) +
                                   " for a " + (narrow ? "narrow" : "wide") + " band (fmax " +
                                   (narrow ? "up to" : "above") + " 1.4 fmin; " + other +
                                   "): the aperture slots are drawn a quarter wave at fo = " +
                                   figure(profile.frame.foGHz) + " GHz as asked"}};
}

std::vector<StudyWarning> firstDepthAdvice(const ProfileInputs& inputs) {
    if (within(inputs.firstDepth, kLeastRuleFirstDepth, kMostRuleFirstDepth)) {
        return {};
    }
    return {{"rule first-depth",
             "{first-depth} " + decimal(inputs.firstDepth) +
                 " lies outside the converter rule's first slot depth of " +
                 range(kLeastRuleFirstDepth, kMostRuleFirstDepth) +
                 " lambda_c (about half a wave, where HE11 starts as the TE11 of a smooth "
                 "wall): the converter is drawn as asked"}};
}

// A slot or a tooth thinner than one can machine. Where even the rules'
// widest pitch, lambda_c / 5, leaves it so, its ratio is at fault (the
// slot ratio, or a rising-width converter's first one) and is named
// alone; else the pitch (the slot count given, or the pitch divisor), with
// the ratio as the other mend.
void checkThickness(const ProfileInputs& inputs, const ProfileSlot& slot, double wavelengthCMm) {
    const double thinnestMm = kThinnestCorrugationWavelengths * wavelengthCMm;
    // The comparison is negated so that a NaN width counts as too thin and not as fit. The tooth
    // is tested first, so it is the one named where both are too thin.
    const bool tooth = !(slot.toothWidthMm >= thinnestMm);
    if (!tooth && slot.slotWidthMm >= thinnestMm) {
        return;
    }
    const double width = tooth ? slot.toothWidthMm : slot.slotWidthMm;
    // The thin part's share of its own slot and tooth together, which can then be applied to
    // another pitch.
    const double share = width / (slot.slotWidthMm + slot.toothWidthMm);
    // Only a thin slot in a variable-width converter is laid to {min-slot-ratio}; a thin tooth
    // there still points to {slot-ratio}.
    const bool widening = slot.converter && inputs.converter == ConverterKind::VariableWidth;
    const std::string ratioKey = widening && !tooth ? "min-slot-ratio" : "slot-ratio";
    // Tries the same share at the widest pitch of the rules. With lambda_c = 10 mm the limit is
    // 0.1 mm and that pitch 2 mm: a tooth with a share of 0.04 would be 0.08 mm, so no pitch
    // within the rules helps and the ratio is named. A share of 0.1 would give 0.2 mm, so the
    // pitch is named instead.
    const bool byRatio = share * wavelengthCMm / kLeastRulePitchDivisor < thinnestMm;
    const std::string pitchKey = inputs.slots ? "slots" : "pitch-divisor";
    // A larger ratio widens the slot at the tooth's cost, so a thin tooth needs a smaller ratio
    // and a thin slot a larger one.
    const std::string ratio =
        std::string("a ") + (tooth ? "smaller" : "larger") + " {" + ratioKey + "}";
    const std::string mend =
        byRatio        ? ratio
        : inputs.slots ? "fewer {slots}, a longer horn, or " + ratio
                       : "a smaller {pitch-divisor} (the rules take " +
                             range(kLeastRulePitchDivisor, kMostRulePitchDivisor) + ") or " + ratio;
    throw InputError(byRatio ? ratioKey : pitchKey,
                     "slot " + std::to_string(slot.j) + "'s " + (tooth ? "tooth" : "slot") +
                         " would be " + figure(width) + " mm wide, thinner than 1 % of lambda_c (" +
                         figure(thinnestMm) + " mm), which cannot be machined: give " + mend);
}

// A slot of no depth, or one deeper than the largest aperture a profile
// takes (the body its band, drawings and solid are sized for): the first
// converter slot's depth or fo is at fault.
void checkDepth(const HornProfile& profile, const ProfileSlot& slot) {
    // Light's speed in mm GHz over a frequency in GHz is a wavelength in mm, about 30 mm at 10
    // GHz. The highest frequency has the shortest wave, hence the tightest bound in the band.
    const double deepestMm =
        kLargestProfileApertureWavelengths * profile::kLightMmGHz / profile.inputs.fMaxGHz;
    if (slot.depthMm > 0.0 && slot.depthMm <= deepestMm) {
        return;
    }
    const std::string mend = slot.converter ? "{first-depth} nearer the rules' " +
                                                  range(kLeastRuleFirstDepth, kMostRuleFirstDepth)
                                            : std::string("an {fo-factor} nearer the rules' range");
    const std::string depth =
        slot.depthMm <= 0.0
            ? " would be " + figure(slot.depthMm / profile.frame.wavelengthCMm) +
                  " lambda_c deep: a slot needs a depth above 0"
            : " would be deeper than " + decimal(kLargestProfileApertureWavelengths) +
                  " wavelengths at FMAX (" + figure(deepestMm) +
                  " mm), the largest a profile's body takes";
    throw InputError(slot.converter ? "first-depth" : "fo-factor",
                     "slot " + std::to_string(slot.j) + depth + ": give " + mend);
}

}  // namespace

void checkBuildableSlotRatio(double ratio, std::string_view shown) {
    // Both ends are refused, and so is a NaN, which fails the comparisons. A ratio of 0.95 passes
    // here and meets only the rules' warning.
    if (!(ratio > 0.0 && ratio < 1.0)) {
        throw InputError("slot-ratio", std::string(shown) +
                                           " is outside (0, 1): a ratio of 0 leaves no slot and "
                                           "one of 1 no tooth, neither of which can be built "
                                           "(the rules take " +
                                           range(kLeastRuleSlotRatio, kMostRuleSlotRatio) + ")");
    }
}

// Widened directly to double, a single 0.7 is 0.699999988, which would fall below the least ratio
// and raise a warning for a value that lies on the limit.
std::vector<StudyWarning> wallSlotRatioAdvice(float ratio) {
    // The ratio as typed (0.95, not the single's 0.949999988).
    return slotRatioAdvice(decimalValue(StudyCell{ratio}), ": the wall is computed as asked");
}

// Tests each option alone, before a pitch or a frequency is derived from it. An fo factor that
// wasn't given passes, as there is nothing to test.
void checkBuildableRules(const ProfileInputs& inputs) {
    if (!(inputs.pitchDivisor > 0.0)) {
        throw InputError("pitch-divisor", decimal(inputs.pitchDivisor) +
                                              " is not above 0: the pitch is lambda_c / D (the "
                                              "rules take " +
                                              range(kLeastRulePitchDivisor, kMostRulePitchDivisor) +
                                              ")");
    }
    checkBuildableSlotRatio(inputs.slotRatio, decimal(inputs.slotRatio));
    if (inputs.foFactor && !(*inputs.foFactor > 0.0)) {
        throw InputError("fo-factor", decimal(*inputs.foFactor) +
                                          " is not above 0: fo would be no frequency (the rules "
                                          "take " +
                                          range(kLeastNarrowFoFactor, kMostNarrowFoFactor) +
                                          " for a narrow band, " +
                                          range(kLeastWideFoFactor, kMostWideFoFactor) +
                                          " for a wide one)");
    }
}

void checkBuildableSlots(const HornProfile& profile) {
    const ProfileInputs& inputs = profile.inputs;
    for (const ProfileSlot& slot : profile.slots) {
        // Depth goes before thickness, so a slot with both faults is refused for its depth. The
        // slots are taken in the profile's order, and the first bad one ends the check.
        checkDepth(profile, slot);
        checkThickness(inputs, slot, profile.frame.wavelengthCMm);
    }
}

std::vector<StudyWarning> profileRuleAdvice(const HornProfile& profile) {
    // The order here is the order of the warnings: pitch, slot ratio, fo factor, first depth.
    // Several may apply to one profile, and all of them are returned.
    std::vector<StudyWarning> advice = pitchAdvice(profile);
    for (const std::vector<StudyWarning>& more :
         {slotRatioAdvice(profile.inputs.slotRatio, kDrawnAsAsked), foFactorAdvice(profile),
          firstDepthAdvice(profile.inputs)}) {
        advice.insert(advice.end(), more.begin(), more.end());
    }
    return advice;
}

}  // namespace flaron
