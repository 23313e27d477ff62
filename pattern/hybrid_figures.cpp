#include "pattern/hybrid_figures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/first_crossing.hpp"
#include "numeric/minimiser.hpp"
#include "numeric/physical_constants.hpp"
#include "pattern/beamwidth_at_level.hpp"

namespace flaron {
namespace {

constexpr double kPi = std::numbers::pi;
// A lobe spans about pi / (k a) in theta: samples a sixth of a radian of
// k a sin(theta) apart, never coarser than a quarter degree, see every
// cross-polar lobe; golden section then finds its peak to 0.01 degree.
constexpr double kScanStepInKa = 1.0 / 6.0;
constexpr double kCoarsestScan = 0.25 * kRadiansPerDegreeDouble;
constexpr double kPeakTolerance = 0.01 * kRadiansPerDegreeDouble;

double crossPolarMagnitude(const TwoPlanePattern& pattern, double theta) {
    // At 45 degrees sin 2 phi = 1, so this is |A - B| / 2, the largest over phi.
    return std::abs(TwoPlanePattern::crossPolar(pattern.field(theta), kPi / 4.0));
}

}  // namespace

CrossPolarPeak crossPolarPeak(const TwoPlanePattern& pattern) {
    const double last = kCrossPolarSearchDegrees * kRadiansPerDegreeDouble;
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
        return {-std::numeric_limits<double>::infinity(), 0.0, false};
    }
    // Golden section on the lobe around the best sample.
    const SearchPoint refined = goldenSectionMaximum(
        [&](double theta) { return crossPolarMagnitude(pattern, theta); },
        Bracket{std::max(bestTheta - step, 0.0), std::min(bestTheta + step, last)},
        [](double low, double high) { return high - low <= kPeakTolerance / 10.0; });
    const double peak = std::max(refined.value, best);
    const double thetaAtPeak = refined.value >= best ? refined.x : bestTheta;
    return {20.0 * std::log10(peak / std::abs(pattern.axisField().a)),
            thetaAtPeak / kRadiansPerDegreeDouble, thetaAtPeak >= last - kPeakTolerance};
}

HybridPoint hybridPointAt(const TwoPlanePattern& pattern, double theta,
                          double phaseCentreWavelengths) {
    const HybridField at = pattern.field(theta);
    const double axis = std::abs(pattern.axisField().a);
    const auto level = [axis](std::complex<double> value) {
        return 20.0 * std::log10(std::abs(value) / axis);
    };
    // Squared, this is 4 / radiatedPower(), so |A(0) * scale|^2 equals axisDirectivity().
    const double scale = 2.0 / std::sqrt(pattern.radiatedPower());
    // A pure rotation: magnitudes stay, and A on the axis becomes real and positive. With d = 1 at
    // 60 degrees, 1 - cos theta = 0.5 and the phase is turned back by pi.
    const std::complex<double> turn =
        std::polar(1.0, -std::arg(pattern.axisField().a) -
                            2.0 * kPi * phaseCentreWavelengths * (1.0 - std::cos(theta)));
    return {level(at.a),
            level(at.b),
            level(TwoPlanePattern::coPolar(at, kPi / 4.0)),
            level(TwoPlanePattern::crossPolar(at, kPi / 4.0)),
            at.a * scale,
            at.b * scale,
            at.a * scale * turn,
            at.b * scale * turn};
}

std::optional<double> planeBeamwidth(const TwoPlanePattern& pattern, PatternPlane plane,
                                     double levelDb) {
    const double axis = std::abs(pattern.axisField().a);
    const auto levelAt = [&](double theta) {
        const HybridField at = pattern.field(theta);
        return 20.0 * std::log10(std::abs(plane == PatternPlane::E ? at.a : at.b) / axis);
    };
    const double ka = 2.0 * kPi * pattern.apertureRadiusWavelengths();
    const double step = std::min(0.5 / ka, 2.0 * kRadiansPerDegreeDouble);
    const std::optional<double> half =
        firstCrossing(levelAt, -levelDb, {0.0, kPi, step, kBeamwidthLevelToleranceDb});
    if (!half) {
        return std::nullopt;
    }
    return 2.0 * *half / kRadiansPerDegreeDouble;
}

namespace {

// The least-squares d of one plane: its phase sampled evenly from the axis
// to its edge angle, unwrapped sample to sample; with the resolution of d,
// the sum of |dd/dy_i| times each phase's rounding.
constexpr int kPhaseSamples = 64;
// The rounding of a sampled phase in units of double epsilon per radian of
// its size (and one radian more for arg itself): a field is a sum of a few
// hundred quadrature terms, whose rounding grows as their square root; 64
// covers it with margin.
constexpr double kPhaseRoundingUlps = 64.0;
PhaseCentreFit planePhaseCentre(const TwoPlanePattern& pattern, PatternPlane plane, double edge) {
    std::array<double, kPhaseSamples + 1> xs{};
    std::array<double, kPhaseSamples + 1> ys{};
    double unwrapped = 0.0;
    double previous = 0.0;
    for (int i = 0; i <= kPhaseSamples; ++i) {
        const double theta = edge * i / kPhaseSamples;
        const HybridField at = pattern.field(theta);
        const double phase = std::arg(plane == PatternPlane::E ? at.a : at.b);
        if (i == 0) {
            unwrapped = phase;
        } else {
            unwrapped += std::remainder(phase - previous, 2.0 * kPi);
        }
        previous = phase;
        xs[std::size_t(i)] = 2.0 * kPi * (1.0 - std::cos(theta));
        ys[std::size_t(i)] = unwrapped;
    }
    double sumX = 0.0;
    double sumY = 0.0;
    double sumXX = 0.0;
    double sumXY = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sumX += xs[i];
        sumY += ys[i];
        sumXX += xs[i] * xs[i];
        sumXY += xs[i] * ys[i];
    }
    const double count = kPhaseSamples + 1;
    const double spread = count * sumXX - sumX * sumX;
    const double centre = (count * sumXY - sumX * sumY) / spread;
    // d = sum (count x_i - sum x) y_i / spread: each y_i's rounding weighs
    // |count x_i - sum x| / spread.
    double resolution = 0.0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double rounding =
            kPhaseRoundingUlps * std::numeric_limits<double>::epsilon() * (1.0 + std::fabs(ys[i]));
        resolution += std::fabs(count * xs[i] - sumX) / std::fabs(spread) * rounding;
    }
    return {centre, resolution};
}

}  // namespace

double PhaseCentreFit::resolved() const {
    return std::fabs(wavelengths) <= resolutionWavelengths ? 0.0 : wavelengths;
}

std::optional<PhaseCentreFit> planesPhaseCentre(const TwoPlanePattern& pattern, double levelDb) {
    const std::optional<double> eWidth = planeBeamwidth(pattern, PatternPlane::E, levelDb);
    const std::optional<double> hWidth = planeBeamwidth(pattern, PatternPlane::H, levelDb);
    if (!eWidth || !hWidth) {
        return std::nullopt;
    }
    const PhaseCentreFit e =
        planePhaseCentre(pattern, PatternPlane::E, *eWidth / 2.0 * kRadiansPerDegreeDouble);
    const PhaseCentreFit h =
        planePhaseCentre(pattern, PatternPlane::H, *hWidth / 2.0 * kRadiansPerDegreeDouble);
    const double mean = (e.wavelengths + h.wavelengths) / 2.0;
    const double meanRounding = std::numeric_limits<double>::epsilon() *
                                (std::fabs(e.wavelengths) + std::fabs(h.wavelengths));
    return PhaseCentreFit{mean,
                          (e.resolutionWavelengths + h.resolutionWavelengths) / 2.0 + meanRounding};
}

}  // namespace flaron
