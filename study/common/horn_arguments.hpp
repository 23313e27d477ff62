#pragma once

// What reading the studies' arguments shares: the method, the rim, a horn's
// radii and a real wall's slots, each checked.

#include <optional>
#include <string_view>

#include "study/common/checks.hpp"
#include "study/common/rows.hpp"
#include "study/engine/length_unit.hpp"
#include "study/engine/reader.hpp"

namespace flaron {

// The method a study's --method names.
Method methodOf(const ArgumentReader& read);
// The rim's half-angle in degrees where it is given, checked within (0, 90].
std::optional<float> edgeAngleOf(const ArgumentReader& read);
// The same from one of the half-angle and a paraboloid's f/D (checked),
// none where neither is given; both given are refused.
std::optional<float> rimOf(const ArgumentReader& read);
// The f/D where the rim was given by it.
std::optional<float> fOverDOf(const ArgumentReader& read);
// The aperture and slant radius in the unit and in inches, as the dialogue
// converts them, checked: a cone's radii (the slant may be infinite).
HornRadii radiiOf(const ArgumentReader& read, const LengthUnit& unit);
// A real wall's slots from their depth and ratio, checked; none without a
// depth. `typedDepth` is the depth in the unit, as given.
std::optional<SlotWall> slotWallOf(const ArgumentReader& read, const LengthUnit& unit,
                                   float& typedDepth);

}  // namespace flaron
