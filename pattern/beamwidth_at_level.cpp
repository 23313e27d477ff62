#include "pattern/beamwidth_at_level.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/first_crossing.hpp"
#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {

constexpr double kPi = std::numbers::pi;

// The aperture pattern's main lobe spans u of about 5.5 to its first null;
// steps of a tenth of that keep every crossing bracketed.
constexpr double kStepInU = 0.5;
// Far enough in u for any level down to 40 dB at S up to a few cycles.
constexpr double kLongestSearchInU = 200.0;

double degrees(double radians) {
    return degreesFromRadians(radians);
}

}  // namespace

std::optional<double> beamwidthAtLevel(const FarFieldPattern& pattern, double levelDb) {
    if (!(levelDb > 0.0 && levelDb <= kDeepestBeamwidthLevelDb)) {
        return std::nullopt;
    }
    const double ka = 2.0 * kPi * pattern.apertureRadiusWavelengths();
    // A step of kStepInU in u near the axis, and never coarser than 2 degrees
    // for a small horn whose lobe spans the hemisphere.
    const double step = std::min(kStepInU / ka, 2.0 * kRadiansPerDegreeDouble);
    const std::optional<double> halfAngle =
        firstCrossing([&](double theta) { return pattern.levelDb(theta); }, -levelDb,
                      {0.0, kPi, step, kBeamwidthLevelToleranceDb});
    if (!halfAngle) {
        return std::nullopt;
    }
    return 2.0 * degrees(*halfAngle);
}

std::optional<double> apertureCrossing(double phaseDeviation, double levelDb) {
    const ApertureIntegral integral(phaseDeviation);
    const double axis = std::abs(integral.at(0.0));
    return firstCrossing(
        [&](double u) { return 20.0 * std::log10(std::abs(integral.at(u)) / axis); }, -levelDb,
        {0.0, kLongestSearchInU, kStepInU, kBeamwidthLevelToleranceDb});
}

std::optional<double> apertureRadiusForBeamwidth(double phaseDeviation, double beamwidthDegrees,
                                                 double levelDb) {
    if (!(levelDb > 0.0 && levelDb <= kDeepestBeamwidthLevelDb) ||
        !(beamwidthDegrees > 0.0 && beamwidthDegrees <= 180.0)) {
        return std::nullopt;
    }
    // At the half-angle the obliquity factor takes its share of the level;
    // the aperture pattern must supply the rest. Inside the main lobe both
    // fall with the angle, so the aperture crossing at the remaining level
    // is the pattern's first crossing at the whole level.
    const double halfAngle = radiansFromDegrees(beamwidthDegrees) / 2.0;
    const double obliquityLossDb = -20.0 * std::log10((1.0 + std::cos(halfAngle)) / 2.0);
    const double apertureLevelDb = levelDb - obliquityLossDb;
    if (apertureLevelDb <= 0.0) {
        return std::nullopt;
    }
    const std::optional<double> u = apertureCrossing(phaseDeviation, apertureLevelDb);
    if (!u) {
        return std::nullopt;
    }
    return *u / (2.0 * kPi * std::sin(halfAngle));
}

}  // namespace flaron
