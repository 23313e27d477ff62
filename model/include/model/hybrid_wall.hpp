#pragma once

// A real horn's slots: the single hybrid mode of a wall with slots of fixed
// depth, and what it gives a response row (the mode, the cross-polar peak,
// the E- and H-plane beamwidths, the directivity and the feed figures).

#include <optional>
#include <string_view>
#include <vector>

#include "model/horn.hpp"
#include "model/hybrid_feed.hpp"
#include "pattern/hybrid_far_field.hpp"
#include "pattern/hybrid_figures.hpp"

namespace flaron {

// Slots of one depth along the horn's aperture, width ratio slot/pitch.
struct SlotWall {
    float depthInches;
    float slotRatio;
};

struct HybridFigures {
    double hybridFactor;
    double betaOverK;
    CrossPolarPeak crossPolar;
    std::vector<std::optional<double>> beamwidthsE;  // degrees, one per level
    std::vector<std::optional<double>> beamwidthsH;
    double directivityDbi;
    std::optional<HybridFeedFigures> feed;  // with an edge angle
};

// The largest aperture, in wavelengths, whose hybrid mode a row computes:
// the cross-polar peak, beamwidths and directivity cost about the square of
// k a, and at this size a row takes about half a second.
constexpr double kLargestHybridApertureWavelengths = 100.0;

// The mode of the horn's aperture with the slots at its frequency; its
// error where there is none (below cut-off, slots past half a wave).
HybridModeSolution hybridModeOf(const Horn& horn, const SlotWall& slots);

// The figures of a horn whose far field is resolved, at the levels, with the
// feed figures of a rim (phase about phaseCentreInches) where an edge angle
// is given. Empty with the mode's error where there is no mode.
struct HybridRowFigures {
    std::optional<HybridFigures> figures;
    std::optional<HybridModeError> error;
};
HybridRowFigures hybridFigures(const Horn& horn, const SlotWall& slots,
                               const std::vector<float>& levelsDb,
                               std::optional<float> edgeAngleDegrees, float phaseCentreInches);

// What the hybrid-mode figures are, in the words every front end gives.
constexpr std::string_view kHybridModeMethod =
    "single hybrid mode at the aperture; an optimistic estimate of the cross-polar level; the "
    "shape of the band, not a full-wave result";

}  // namespace flaron
