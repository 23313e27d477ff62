#include "pattern/hybrid_figures.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/first_crossing.hpp"
#include "numeric/golden_section.hpp"
#include "pattern/beamwidth_at_level.hpp"

namespace flaron {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
// A lobe spans about pi / (k a) in theta: samples a sixth of a radian of
// k a sin(theta) apart, never coarser than a quarter degree, see every
// cross-polar lobe; golden section then finds its peak to 0.01 degree.
constexpr double kScanStepInKa = 1.0 / 6.0;
constexpr double kCoarsestScan = 0.25 * kDegree;
constexpr double kPeakTolerance = 0.01 * kDegree;

double crossPolarMagnitude(const HybridFarField& pattern, double theta) {
    return std::abs(HybridFarField::crossPolar(pattern.field(theta), kPi / 4.0));
}

}  // namespace

CrossPolarPeak crossPolarPeak(const HybridFarField& pattern) {
    const double last = kCrossPolarSearchDegrees * kDegree;
    const double ka = 2.0 * kPi * pattern.apertureRadiusWavelengths();
    const double step = std::min(kScanStepInKa / ka, kCoarsestScan);
    const int samples = static_cast<int>(std::ceil(last / step));
    double bestTheta = 0.0;
    double best = 0.0;
    for (int i = 1; i <= samples; ++i) {
        const double theta = std::min(i * step, last);
        const double value = crossPolarMagnitude(pattern, theta);
        if (value > best) {
            best = value;
            bestTheta = theta;
        }
    }
    if (!(best > 0.0)) {
        return {-std::numeric_limits<double>::infinity(), 0.0};
    }
    // Golden section on the lobe around the best sample.
    const GoldenMaximum refined = goldenSectionMaximum(
        [&](double theta) { return crossPolarMagnitude(pattern, theta); },
        std::max(bestTheta - step, 0.0), std::min(bestTheta + step, last),
        [](double low, double high) { return high - low <= kPeakTolerance / 10.0; });
    const double peak = std::max(refined.value, best);
    const double thetaAtPeak = refined.value >= best ? refined.x : bestTheta;
    return {20.0 * std::log10(peak / std::abs(pattern.axisField().a)), thetaAtPeak / kDegree};
}

HybridPoint hybridPointAt(const HybridFarField& pattern, double theta,
                          double phaseCentreWavelengths) {
    const HybridField at = pattern.field(theta);
    const double axis = std::abs(pattern.axisField().a);
    const auto level = [axis](std::complex<double> value) {
        return 20.0 * std::log10(std::abs(value) / axis);
    };
    const double scale = 2.0 / std::sqrt(pattern.radiatedPower());
    const std::complex<double> turn =
        std::polar(1.0, -std::arg(pattern.axisField().a) -
                            2.0 * kPi * phaseCentreWavelengths * (1.0 - std::cos(theta)));
    return {level(at.a),
            level(at.b),
            level(HybridFarField::coPolar(at, kPi / 4.0)),
            level(HybridFarField::crossPolar(at, kPi / 4.0)),
            at.a * scale,
            at.b * scale,
            at.a * scale * turn,
            at.b * scale * turn};
}

std::optional<double> planeBeamwidth(const HybridFarField& pattern, PatternPlane plane,
                                     double levelDb) {
    const double axis = std::abs(pattern.axisField().a);
    const auto levelAt = [&](double theta) {
        const HybridField at = pattern.field(theta);
        return 20.0 * std::log10(std::abs(plane == PatternPlane::E ? at.a : at.b) / axis);
    };
    const double ka = 2.0 * kPi * pattern.apertureRadiusWavelengths();
    const double step = std::min(0.5 / ka, 2.0 * kDegree);
    const std::optional<double> half =
        firstCrossing(levelAt, -levelDb, {0.0, kPi, step, kBeamwidthLevelToleranceDb});
    if (!half) {
        return std::nullopt;
    }
    return 2.0 * *half / kDegree;
}

}  // namespace flaron
