#pragma once

// The columns of the pattern study (see study/engine/columns.hpp).

#include <optional>
#include <vector>

#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"
#include "study/pattern/pattern_rows.hpp"

namespace flaron {

// One row of a pattern study: a frequency's figures and one angle.
struct PatternRow {
    const PatternFrequency& frequency;
    const PatternPoint& point;
};

// The feed figures the shared feed columns read of a pattern row.
inline const std::optional<FeedFigures>& feedOf(const PatternRow& row) {
    return row.frequency.feed;
}

// The columns of a pattern run, in their order: the hybrid mode's levels
// with slots, and the feed figures where an edge angle is given, not core
// (the table gives them once each in its footer).
std::vector<RunColumn<PatternRow>> patternColumns(const LengthUnit& unit, bool withFeed,
                                                  bool withSlots = false);

}  // namespace flaron
