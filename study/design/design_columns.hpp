#pragma once

// The columns of the design study (see study/engine/columns.hpp): the
// designed horn's, and the feed figures where an edge angle is given.

#include <vector>

#include "study/design/design_rows.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"

namespace flaron {

// The columns of a design run, in their order.
std::vector<RunColumn<DesignRow>> designColumns(const LengthUnit& unit, bool withFeed);

}  // namespace flaron
