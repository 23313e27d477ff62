#pragma once

// What reading the studies' arguments shares: the method and a horn's radii,
// each checked (the rim and the slots are groups of their own).

#include <optional>
#include <string_view>

#include "study/common/checks.hpp"
#include "study/common/rows.hpp"
#include "study/engine/length_unit.hpp"
#include "study/engine/reader.hpp"

namespace flaron {

// A sweep of frequencies in GHz, each above 0 and within the highest a run
// computes, of no more rows than a run writes.
SweepRead readFrequencies(const ArgumentReader& read, const Parameter& parameter);
// The method a study's --method names.
Method methodOf(const ArgumentReader& read);
// The aperture and slant radius in the unit and in inches, as the dialogue
// converts them, checked: a cone's radii (the slant may be infinite).
HornRadii radiiOf(const ArgumentReader& read, const LengthUnit& unit);

}  // namespace flaron
