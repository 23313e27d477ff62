#pragma once

// The inputs a design study refuses (see study/common/checks.hpp).

#include <string_view>

#include "study/design/design_rows.hpp"
#include "study/engine/reader.hpp"

namespace flaron {

// A design's S values: not below 0, and S and the designed aperture within
// a run's bounded work (probed at the first, middle and last S of a range,
// at every value of a list).
void checkDesignSweep(const DesignInputs& inputs, const SweepRead& s,
                      std::string_view shownBeamwidth);

}  // namespace flaron
