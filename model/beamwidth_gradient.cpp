#include "model/beamwidth_gradient.hpp"

#include <cmath>
#include <numbers>

#include "numeric/physical_constants.hpp"
#include "pattern/hybrid_figures.hpp"

namespace flaron {
namespace {

using Complex = std::complex<double>;
const double kDbPerLn = 10.0 / std::log(10.0);
// The level's slope in theta is a central difference this wide (radians).
constexpr double kAngleStep = 1e-6;
// Newton's steps from the crossing the beamwidth search found (to about
// 0.01 dB) to one good to rounding.
constexpr int kNewtonSteps = 8;
// The aperture radius's own part: a central difference this far (relative).
constexpr double kRadiusStep = 1e-5;

Complex planeField(const HybridField& field, PatternPlane plane) {
    return plane == PatternPlane::E ? field.a : field.b;
}

double levelAt(const TwoPlanePattern& pattern, PatternPlane plane, double theta) {
    return 20.0 * std::log10(std::abs(planeField(pattern.field(theta), plane)) /
                             std::abs(pattern.axisField().a));
}

double levelSlope(const TwoPlanePattern& pattern, PatternPlane plane, double theta) {
    return (levelAt(pattern, plane, theta + kAngleStep) -
            levelAt(pattern, plane, theta - kAngleStep)) /
           (2.0 * kAngleStep);
}

// The half-width (radians) where the plane falls to -level, refined by
// Newton's method from the search's crossing; none without a crossing.
std::optional<double> halfWidth(const TwoPlanePattern& pattern, PatternPlane plane,
                                double levelDb) {
    const std::optional<double> full = planeBeamwidth(pattern, plane, levelDb);
    if (!full) {
        return std::nullopt;
    }
    double theta = *full / 2.0 * kRadiansPerDegreeDouble;
    for (int i = 0; i < kNewtonSteps; ++i) {
        const double slope = levelSlope(pattern, plane, theta);
        if (!(slope < 0.0)) {
            break;  // a flat crossing: the search's angle stands
        }
        const double step = (levelAt(pattern, plane, theta) + levelDb) / slope;
        theta -= step;
        if (std::fabs(step) < 1e-14) {
            break;
        }
    }
    return theta;
}

// The weights of one plane's half-width, per radian: -(dg / db) / (dg /
// d theta) at its crossing.
Eigen::VectorXcd halfWidthWeights(
    const TwoPlanePattern& pattern,
    const std::vector<std::unique_ptr<modes::ApertureModesPattern>>& alone, PatternPlane plane,
    double theta) {
    const Complex at = planeField(pattern.field(theta), plane);
    const Complex axis = pattern.axisField().a;
    const double slope = levelSlope(pattern, plane, theta);
    Eigen::VectorXcd weights(Eigen::Index(alone.size()));
    for (std::size_t n = 0; n < alone.size(); ++n) {
        const Complex own = planeField(alone[n]->field(theta), plane);
        const Complex ownAxis = alone[n]->axisField().a;
        const Complex dLevel =
            2.0 * kDbPerLn *
            (std::conj(at) * own / std::norm(at) - std::conj(axis) * ownAxis / std::norm(axis));
        weights(Eigen::Index(n)) = -dLevel / slope;
    }
    return weights;
}

std::optional<double> meanHalfWidths(const TwoPlanePattern& pattern, double levelDb) {
    const std::optional<double> e = halfWidth(pattern, PatternPlane::E, levelDb);
    const std::optional<double> h = halfWidth(pattern, PatternPlane::H, levelDb);
    if (!e || !h) {
        return std::nullopt;
    }
    return *e + *h;
}

}  // namespace

std::optional<BeamwidthWeights> meanBeamwidthWeights(
    double radius, double k, const std::vector<modes::ApertureWave>& waves,
    const std::vector<std::unique_ptr<modes::ApertureModesPattern>>& alone, double levelDb) {
    const modes::ApertureModesPattern pattern(radius, k, waves);
    const std::optional<double> e = halfWidth(pattern, PatternPlane::E, levelDb);
    const std::optional<double> h = halfWidth(pattern, PatternPlane::H, levelDb);
    if (!e || !h) {
        return std::nullopt;
    }
    const double step = kRadiusStep * radius;
    const modes::ApertureModesPattern wider(radius + step, k, waves);
    const modes::ApertureModesPattern narrower(radius - step, k, waves);
    const std::optional<double> above = meanHalfWidths(wider, levelDb);
    const std::optional<double> below = meanHalfWidths(narrower, levelDb);
    // The mean full width in degrees is (theta_E + theta_H) in degrees.
    const double perRadian = 1.0 / kRadiansPerDegreeDouble;
    const Eigen::VectorXcd weights = (halfWidthWeights(pattern, alone, PatternPlane::E, *e) +
                                      halfWidthWeights(pattern, alone, PatternPlane::H, *h)) *
                                     perRadian;
    const double radiusPart = above && below ? (*above - *below) / (2.0 * step) * perRadian : 0.0;
    return BeamwidthWeights{(*e + *h) * perRadian, weights, radiusPart};
}

}  // namespace flaron
