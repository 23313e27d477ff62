#pragma once

// The inputs a response study refuses (see study/common/checks.hpp).

#include <string_view>

#include "study/response/response_rows.hpp"

namespace flaron {

// A fixed feed's focus: one of a frequency above 0 or a finite offset,
// and only with the edge angle whose feed figures it moves.
void checkFocus(const FeedFocus& focus, bool withEdgeAngle, std::string_view shown);

}  // namespace flaron
