#pragma once

// The feed study: for a prime-focus paraboloid of given rim half-angle, the
// horn at each phase deviation S that gives the dish a chosen edge
// illumination, the feed a chosen edge taper, or the dish the largest
// aperture efficiency; with its figures, its efficiencies at the rim, and
// the row of the largest aperture efficiency marked.

#include <optional>
#include <span>

#include "methods.hpp"
#include "model/feed_design.hpp"
#include "rows.hpp"

namespace flaron {

// What a feed is designed to.
enum class FeedTarget {
    EdgeIllumination,  // the dish's illumination at the rim: feed taper plus space loss
    EdgeTaper,         // the feed's own taper at the rim
    Best,              // the largest aperture efficiency
};

struct FeedInputs {
    float frequencyGHz;
    float edgeAngleDegrees;  // the rim half-angle seen from the focus, (0, 90]
    FeedTarget target;
    float targetDb = 0.0f;  // dB below the axis; none for Best
};

// The feed's own taper at the rim that a taper or illumination target asks
// for: the illumination less the space loss.
double feedTaperDb(const FeedInputs& inputs);

// A designed horn's row, with the space loss of the rim and whether it is
// the study's best.
struct FeedRow : DesignRow {
    double spaceLossDb = 0.0;
    bool best = false;                         // the cone of the largest aperture efficiency
    BracketEnd bracketEnd = BracketEnd::None;  // of the best's search
};

// The horn of the target at phase deviation s, its gain the directivity
// integrated over the sphere and its feed figures about its phase centre.
// Empty (flagged noFeedHorn) where no horn has the taper.
FeedRow feedRow(const FeedInputs& inputs, float s);

// Marks the cone row of the largest aperture efficiency as the best, and
// returns its place; none where no row is a cone with feed figures.
std::optional<std::size_t> markBestFeed(std::span<FeedRow> rows);

// How each figure of the feed study was found, in words.
MethodNotes feedMethods(FeedTarget target);

}  // namespace flaron
