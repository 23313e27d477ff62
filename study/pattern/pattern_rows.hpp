#pragma once

// The rows of the pattern study: the far field of one horn at one or more
// frequencies, with a real wall's hybrid mode. Every call is const and may
// run on many threads at once.

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "model/hybrid_wall.hpp"
#include "model/radiation_pattern.hpp"
#include "pattern/spherical_waves.hpp"
#include "study/common/methods.hpp"
#include "study/common/rows.hpp"

namespace flaron {

struct PatternInputs {
    float apertureRadiusInches;
    float slantRadiusInches;  // may be infinite
    std::optional<float> edgeAngleDegrees;
    std::optional<SlotWall> slots{};  // a real wall: the hybrid mode's levels too
};

// What one frequency of a pattern study gives besides its angles.
struct PatternFrequency {
    float frequencyGHz;
    double axisDirectivityDbi;
    float phaseCentreInches;
    float phaseDeviation;
    std::optional<FeedFigures> feed;
    EdgeSet edges;
    // With slots, where the mode exists: its far field, shared by the
    // frequency's angles, its cross-polar peak and its directivity.
    std::shared_ptr<const HybridFarField> hybrid{};
    std::optional<CrossPolarPeak> crossPolar{};
    std::optional<double> hybridDirectivityDbi{};
    // Where asked for: the field a .cut file holds (the hybrid mode's where
    // it exists, else the model's), about the aperture centre, as
    // spherical-wave coefficients.
    std::optional<SphericalWaves> sphericalWaves{};
};

// The figures of one frequency, or the error of a horn whose far field
// does not exist or is not resolved.
HornResult<PatternFrequency> patternFrequency(const PatternInputs& inputs, float frequencyGHz);
// The spherical-wave coefficients of a frequency's far field (see
// PatternFrequency::sphericalWaves).
SphericalWaves patternSphericalWaves(const PatternInputs& inputs, const PatternFrequency& figures);
// The pattern of one frequency at angles in degrees (0 to 180), from its
// figures (the phase centre they fitted, their axis directivity).
std::vector<PatternPoint> patternPoints(const PatternInputs& inputs,
                                        const PatternFrequency& figures,
                                        std::span<const double> thetaDegrees);

// How each figure of a run was found.
MethodNotes patternMethods(bool withSlots = false);

}  // namespace flaron
