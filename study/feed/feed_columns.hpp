#pragma once

// The columns of the feed study (see study/engine/columns.hpp).

#include <vector>

#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"
#include "study/feed/feed_rows.hpp"

namespace flaron {

// A feed study's: the design's core columns, the feed figures with the
// space loss among them (with a band: the focus, the band's worst and mean
// aperture efficiency and its efficiency at fmin, fc and fmax), with slots
// their depth and the polarisation efficiency, with a dish its directivity
// and the feed's blockage, the geometry and Gaussian beam, `best`, for
// the best radius where its search ended, and with a band how the profile
// draws the horn.
struct FeedColumnSet {
    bool best = false;
    bool band = false;
    bool slots = false;
    bool dish = false;
    bool lengths = false;  // rows of one axial length each: the length is core
};
std::vector<RunColumn<FeedRow>> feedColumns(const LengthUnit& unit, const FeedColumnSet& set);

}  // namespace flaron
