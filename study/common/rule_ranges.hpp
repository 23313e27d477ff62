#pragma once

// The corrugation rules' ranges, taken alike by every study that takes a
// rule's value. A value outside the range the rules recommend is computed
// and drawn as asked (an optimiser's horn may lie there, and its profile
// must still be drawn), with a warning that names the rule and the options
// that set it; a value outside what can be built (a slot of no depth, a
// slot or a tooth thinner than one can machine, more slots than the length
// holds) is refused, naming the options that would mend it.

#include <string_view>
#include <vector>

#include "profile/horn_profile.hpp"
#include "study/common/warnings.hpp"

namespace flaron {

// Slot width over pitch: the rules take 0.7 to 0.9.
constexpr double kLeastRuleSlotRatio = 0.7;
constexpr double kMostRuleSlotRatio = 0.9;
// The pitch lambda_c / D: the rules take D from 5 to 10 (nearer 10 for a
// wide band).
constexpr double kLeastRulePitchDivisor = 5.0;
constexpr double kMostRulePitchDivisor = 10.0;
// The first converter slot's depth sigma, in lambda_c: about half a wave.
constexpr double kLeastRuleFirstDepth = 0.4;
constexpr double kMostRuleFirstDepth = 0.5;
// fo / fc: [1, 1.05] for a narrow band, [1.05, 1.15] for a wide one.
constexpr double kLeastNarrowFoFactor = 1.0;
constexpr double kMostNarrowFoFactor = 1.05;
constexpr double kLeastWideFoFactor = 1.05;
constexpr double kMostWideFoFactor = 1.15;
// The thinnest slot or tooth one can machine, in lambda_c.
constexpr double kThinnestCorrugationWavelengths = 0.01;

// A real wall's slot ratio: refused (InputError at slot-ratio) outside
// (0, 1), where a slot or a tooth has no width; `shown` is the value as
// typed.
void checkBuildableSlotRatio(double ratio, std::string_view shown);
// The rules' warning for a wall's slot ratio outside 0.7 to 0.9, if it is.
std::vector<StudyWarning> wallSlotRatioAdvice(float ratio);

// A profile's rule options as far as each goes alone: refused where the
// pitch divisor or the fo factor is not above 0, or the slot ratio is
// outside (0, 1).
void checkBuildableRules(const profile::ProfileInputs& inputs);
// The profile as drawn: refused where a slot is not deeper than 0 (or
// deeper than the largest aperture a profile takes), or a slot or a tooth
// is thinner than 1 % of lambda_c.
void checkBuildableSlots(const profile::HornProfile& profile);
// The rules' warnings for the profile: its pitch divisor, its actual pitch
// where the slots were counted by hand, its slot ratio, fo factor and first
// depth, each outside the rules' range.
std::vector<StudyWarning> profileRuleAdvice(const profile::HornProfile& profile);

}  // namespace flaron
