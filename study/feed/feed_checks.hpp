#pragma once

// The inputs a feed study refuses (see study/common/checks.hpp).

#include <cstddef>
#include <string_view>

#include "study/engine/reader.hpp"
#include "study/feed/feed_parameters.hpp"
#include "study/feed/feed_rows.hpp"

namespace flaron {

// Most S values of a feed study, which marks its best row once all are done.
constexpr std::size_t kMostFeedRows = 100'000;

// A feed's target: an edge taper within (0, 40] dB, or an edge illumination
// that leaves the feed a taper within (0, 40] once the space loss is taken.
void checkFeedTarget(const FeedInputs& inputs, std::string_view shown);
// A feed study's S values: S within [0, 100], at most kMostFeedRows of
// them, and (probed at the first, middle and last, or the least, middle and
// largest of a list) a horn within a run's bounded work; `geometry` (the
// edge angle or f/D) is named if not.
// Refuses lengths of a feed's rows that are not above 0, or more of them
// than a feed study takes.
void checkFeedLengths(const SweepRead& lengths);
void checkFeedSweep(const FeedInputs& inputs, const SweepRead& s, std::string_view geometry,
                    std::string_view shownGeometry);

// A feed's band: FMIN:FMAX each a frequency, FMIN not above FMAX, its
// points a whole number in [2, kMostBandPoints], its criterion and focus.
FeedBand checkFeedBand(const ArgumentReader& read);
// A band the profile rules draw (for the rules' slot depth): fmax/fmin at
// most 2.05.
void checkRulesBand(const FeedBand& band);
// A dish larger than its feed: the diameter above the outer diameter of the
// horn of the smallest radius a row's search tries (probed at the first,
// middle and last S).
void checkDishDiameter(const FeedInputs& inputs, const SweepRead& s, std::string_view shown);
// The same for a band's feed of one length per row: the diameter above the
// least body of a horn as narrow as the rules' throat.
void checkDishDiameterOfLengths(const FeedInputs& inputs, std::string_view shown);

}  // namespace flaron
