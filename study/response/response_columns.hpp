#pragma once

// The columns of the response study (see study/engine/columns.hpp).

#include <optional>
#include <vector>

#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"
#include "study/response/response_rows.hpp"

namespace flaron {

// The feed figures the shared feed columns read of a response row.
inline const std::optional<FeedFigures>& feedOf(const ResponseRow& row) {
    return row.feed;
}

// The columns of a response run, in their order: the feed figures follow
// where an edge angle is given, a fixed feed's defocus after them, and a
// real wall's hybrid-mode figures (with their feed figures) last.
std::vector<RunColumn<ResponseRow>> responseColumns(const LengthUnit& unit,
                                                    const std::vector<float>& levelsDb,
                                                    bool withFeed, bool withFocus = false,
                                                    bool withSlots = false);

}  // namespace flaron
