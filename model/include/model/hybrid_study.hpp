#pragma once

// A real horn's slots: the single hybrid mode of a wall with slots of fixed
// depth, and what it gives a response row (the mode, the cross-polar peak,
// the E- and H-plane beamwidths, the directivity and the feed figures); and
// the band over which the cross-polar level holds below a limit.

#include <optional>
#include <string_view>
#include <vector>

#include "model/horn.hpp"
#include "model/hybrid_feed.hpp"
#include "pattern/hybrid_figures.hpp"

namespace flaron {

// Slots of one depth along the horn's aperture, width ratio slot/pitch.
struct SlotWall {
    float depthInches;
    float slotRatio = 0.8f;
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

// The runs of consecutive rows of a band whose cross-polar peak is at or
// below each limit, as the rows come: each run's first and last frequency,
// open where it touches an end of the sweep.
struct BandRun {
    float fromGHz;
    float toGHz;
    bool openBelow;  // starts at the sweep's first row
    bool openAbove;  // ends at its last row
};
class CrossPolarBand {
public:
    explicit CrossPolarBand(std::vector<double> limitsDb) : limits_(std::move(limitsDb)) {
        runs_.resize(limits_.size());
        open_.assign(limits_.size(), false);
    }
    // The next row: its frequency and cross-polar peak (none: no mode).
    void add(float frequencyGHz, std::optional<double> crossPolarPeakDb);
    // The runs of each limit, once the rows are done.
    const std::vector<std::vector<BandRun>>& finish();
    const std::vector<double>& limits() const { return limits_; }

private:
    std::vector<double> limits_;
    std::vector<std::vector<BandRun>> runs_;
    std::vector<bool> open_;  // a run in progress
    bool first_ = true;
};

// What the hybrid-mode figures are, in the words every front end gives.
constexpr std::string_view kHybridModeMethod =
    "single hybrid mode at the aperture; an optimistic estimate of the cross-polar level; the "
    "shape of the band, not a full-wave result";

// The limits of the band a response gives: -30 and -35 dB.
std::vector<double> crossPolarBandLimits();

}  // namespace flaron
