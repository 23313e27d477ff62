/*
 * Computes a horn's far-field pattern at given angles: level relative to the axis, directivity,
 * and phase both as it stands and about the phase centre. radiationPattern checks the horn first
 * and returns the error if a check fails, then finds the axis directivity and phase centre and
 * hands them to patternPointsOf, which makes one point per angle in the order given.
 */
#include "model/radiation_pattern.hpp"

#include <cmath>
#include <complex>
#include <limits>

#include "model/pattern_method.hpp"
#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {
constexpr double kInfinity = std::numeric_limits<double>::infinity();
}  // namespace

double wrapDegrees(double angle) {
    double wrapped = std::remainder(angle, 360.0);  // in [-180, 180]
    // Moves the one excluded end, so results lie in (-180, 180]: 540 leaves a remainder of -180
    // and becomes 180.
    if (wrapped <= -180.0) {
        wrapped += 360.0;
    }
    return wrapped;
}

HornResult<RadiationPattern> radiationPattern(const Horn& horn,
                                              std::span<const double> thetaDegrees) {
    if (const std::optional<HornError> error = checkAperture(horn)) {
        return *error;
    }
    if (const std::optional<HornError> error = checkFarField(horn)) {
        return *error;
    }
    RadiationPattern result{};
    result.phaseCentreInches = phaseCentreInches(horn);
    result.axisDirectivityDbi = axisDirectivityDbi(horn);
    result.points =
        patternPointsOf(horn, result.axisDirectivityDbi, result.phaseCentreInches, thetaDegrees);
    return result;
}

std::vector<PatternPoint> patternPointsOf(const Horn& horn, double axisDirectivityDbi,
                                          float phaseCentreInches,
                                          std::span<const double> thetaDegrees) {
    // The shared pointer must stay in scope, as it keeps the pattern behind the reference alive.
    const std::shared_ptr<const FarFieldPattern> shared = farFieldOf(horn);
    const FarFieldPattern& pattern = *shared;
    const double centreWavelengths = phaseCentreInches / wavelengthOf(horn);
    const double axisPhase = std::arg(pattern.axisField()) * kDegreesPerRadianDouble;
    const double axisPower = std::norm(pattern.axisField());
    std::vector<PatternPoint> points;
    points.reserve(thetaDegrees.size());
    for (const double degrees : thetaDegrees) {
        const double theta = degrees / kDegreesPerRadianDouble;
        const std::complex<double> field = pattern.field(theta);
        PatternPoint point{degrees, -kInfinity, -kInfinity, std::nullopt, std::nullopt};
        const double power = std::norm(field);
        // A zero field has no phase, so the point keeps its infinite negative levels and empty
        // phases.
        if (power > 0.0) {
            point.levelDb = 10.0 * std::log10(power / axisPower);
            point.directivityDbi = axisDirectivityDbi + point.levelDb;
            const double phase = std::arg(field) * kDegreesPerRadianDouble;
            point.phaseDegrees = wrapDegrees(phase);
            // Takes off the axis phase and the path difference from the aperture to the centre.
            // With the centre at 0.5 wavelengths and theta at 60 degrees, the path term is 360 *
            // 0.5 * (1 - 0.5) = 90 degrees; on the axis the result is 0.
            point.phaseAboutCentreDegrees = wrapDegrees(
                phase - axisPhase - 360.0 * centreWavelengths * (1.0 - std::cos(theta)));
        }
        points.push_back(point);
    }
    return points;
}

}  // namespace flaron
