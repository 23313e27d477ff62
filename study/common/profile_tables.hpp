#pragma once

// A profile's body as the studies that draw one give it: the closed
// half-section (the outline a DXF or STEP file is made from) and the inner
// wall as the staircase of sections that mode matching reads.

#include <vector>

#include "profile/horn_profile.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"

namespace flaron {

// The half-section's columns: z and r in the unit.
std::vector<RunColumn<profile::OutlinePoint>> outlineColumns(const LengthUnit& unit);

// The inner wall's sections: radius and length in the unit.
std::vector<RunColumn<profile::ProfileSection>> sectionColumns(const LengthUnit& unit);

}  // namespace flaron
