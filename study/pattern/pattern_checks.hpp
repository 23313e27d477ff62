#pragma once

// The inputs a pattern study refuses (see study/common/checks.hpp).

#include "study/engine/reader.hpp"

namespace flaron {

// Angles within [0, 180]: the ends of a range, each value of a list.
void checkAngles(const SweepRead& thetaDegrees);

}  // namespace flaron
