#pragma once

// The far-field pattern of a horn at a list of angles: level, directivity
// and the phase about the aperture centre and about the phase centre.

#include <optional>
#include <span>
#include <vector>

#include "model/horn.hpp"
#include "pattern/hybrid_figures.hpp"

namespace flaron {

struct PatternPoint {
    double thetaDegrees;
    double levelDb;         // 20 log10 |E / E(0)|; minus infinity where the field is zero
    double directivityDbi;  // minus infinity likewise
    // arg E about the aperture centre, wrapped to (-180, 180]; none where the
    // field is zero (straight back).
    std::optional<double> phaseDegrees;
    // The phase about the phase centre d behind the aperture:
    // arg E(theta) - arg E(0) - 360 (d / lambda)(1 - cos theta), wrapped.
    std::optional<double> phaseAboutCentreDegrees;
    // A real wall's slots: the hybrid mode's levels and fields there.
    std::optional<HybridPoint> hybrid{};
};

struct RadiationPattern {
    double axisDirectivityDbi;
    float phaseCentreInches;  // as the dialogue prints it (CHPCT)
    std::vector<PatternPoint> points;
};

// The pattern at each angle in degrees (0 to 180) of a horn whose aperture
// model holds (checkAperture) and whose far field is resolved
// (checkFarField); the first error otherwise.
HornResult<RadiationPattern> radiationPattern(const Horn& horn,
                                              std::span<const double> thetaDegrees);

// The points alone, for a horn whose pattern has figures, given its axis
// directivity and phase centre (as radiationPattern finds them): the
// blocks of a long pattern share one fit.
std::vector<PatternPoint> patternPointsOf(const Horn& horn, double axisDirectivityDbi,
                                          float phaseCentreInches,
                                          std::span<const double> thetaDegrees);

// An angle in degrees brought into (-180, 180].
double wrapDegrees(double angle);

}  // namespace flaron
