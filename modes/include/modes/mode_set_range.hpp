#pragma once

// How far each section's radius may move, the others held, before the
// staircase the analysis builds changes: a section's mode count changes in
// steps as its cut-offs cross the common limit K (and every other count
// with the widest radius, through K; a section that grows past the widest
// takes over its N modes), or a radius meets a neighbour's, where the two
// merge (a slot of depth 0) or the step turns round. Within its range the
// derivatives of the mode matching hold the analysis's own mode sets; a
// search that steps beyond it meets a jump.

#include <vector>

#include "modes/staircase.hpp"

namespace flaron::modes {

// The radii (mm) between which a section's radius keeps the staircase as
// it is; `below` may be 0.
struct RadiusRange {
    double below;
    double above;
};

// One range per section of the staircase, each with the other radii held.
std::vector<RadiusRange> radiusRangesKeepingModeSets(const Staircase& horn);

}  // namespace flaron::modes
