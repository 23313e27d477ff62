#include "pattern/far_field.hpp"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "numeric/gauss_legendre_rule.hpp"

namespace flaron {
namespace {

constexpr int kOrderStep = 8;
constexpr int kLeastOrder = 24;
constexpr double kOrderPerRadian = 0.3;  // points per radian of phase swept over [0, 1]

// J0 in double precision: the C library's POSIX j0, tens of nanoseconds a call.
double besselJ0(double x) {
    return ::j0(x);
}

}  // namespace

ApertureIntegral::ApertureIntegral(double phaseDeviation) : phaseDeviation_(phaseDeviation) {}

int ApertureIntegral::orderFor(double u, double phaseDeviation) {
    // J0(u x) turns through u radians over [0, 1] and the phase lag through
    // up to 4 pi S radians per unit x. An n-point rule integrates
    // polynomials of degree 2n - 1 exactly, and such a polynomial follows
    // exp(j w t) on [-1, 1] once 2n passes w (half the phase swept over
    // [0, 1]) by a margin that grows like its cube root: n = 0.3 per radian
    // swept, plus 24, holds every pattern to 1e-12 of its axis value.
    const double swept = std::fabs(u) + 4.0 * std::numbers::pi * std::fabs(phaseDeviation);
    // Formed in double and bounded before it becomes an int: a huge or
    // non-finite u or S takes the largest rule rather than overflowing.
    const double wanted = kLeastOrder + std::ceil(kOrderPerRadian * swept);
    if (!(wanted < kMostGaussLegendreOrder)) {
        return kMostGaussLegendreOrder;
    }
    const int order = static_cast<int>(wanted);
    const int rounded = (order + kOrderStep - 1) / kOrderStep * kOrderStep;
    return rounded > kMostGaussLegendreOrder ? kMostGaussLegendreOrder : rounded;
}

double ApertureIntegral::largestResolvedSweep() {
    return (kMostGaussLegendreOrder - kLeastOrder) / kOrderPerRadian;
}

bool isFarFieldResolved(double apertureRadiusWavelengths, double phaseDeviation) {
    const double swept = 2.0 * std::numbers::pi * std::fabs(apertureRadiusWavelengths) +
                         4.0 * std::numbers::pi * std::fabs(phaseDeviation);
    return swept <= ApertureIntegral::largestResolvedSweep();
}

const ApertureIntegral::WeightedTaper& ApertureIntegral::taperFor(int order) const {
    const auto slot = static_cast<std::size_t>(order / kOrderStep);
    WeightedTaper& taper = tapers_[slot];
    std::call_once(made_[slot], [&] {
        const GaussLegendreRule rule = gaussLegendreRule(order);
        taper.nodes.resize(rule.nodes.size());
        taper.weights.resize(rule.nodes.size());
        const double phaseCoefficient = 2.0 * std::numbers::pi * phaseDeviation_;
        for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
            const double x = 0.5 + 0.5 * rule.nodes[i];
            taper.nodes[i] = x;
            taper.weights[i] = 0.5 * rule.weights[i] * x * besselJ0(kBalancedApertureU * x) *
                               std::polar(1.0, -phaseCoefficient * x * x);
        }
    });
    return taper;
}

std::complex<double> ApertureIntegral::at(double u) const {
    const WeightedTaper& taper = taperFor(orderFor(u, phaseDeviation_));
    std::complex<double> sum = 0.0;
    if (u == 0.0) {
        for (const std::complex<double>& weight : taper.weights) {
            sum += weight;
        }
        return sum;
    }
    for (std::size_t i = 0; i < taper.nodes.size(); ++i) {
        sum += taper.weights[i] * besselJ0(u * taper.nodes[i]);
    }
    return sum;
}

FarFieldPattern::FarFieldPattern(double apertureRadiusWavelengths, double phaseDeviation)
    : apertureRadius_(apertureRadiusWavelengths),
      integral_(phaseDeviation),
      axisField_(integral_.at(0.0)) {}

std::complex<double> FarFieldPattern::field(double theta) const {
    const double obliquity = (1.0 + std::cos(theta)) / 2.0;
    if (obliquity <= 0.0) {
        return 0.0;  // straight back: the Huygens factor vanishes
    }
    const double u = 2.0 * std::numbers::pi * apertureRadius_ * std::sin(theta);
    return obliquity * integral_.at(u);
}

double FarFieldPattern::levelDb(double theta) const {
    return 20.0 * std::log10(std::abs(field(theta)) / std::abs(axisField_));
}

double FarFieldPattern::radiatedPower() const {
    std::call_once(integrated_, [this] {
        // Panels about a sidelobe wide near the axis, where the pattern
        // changes fastest (a lobe spans about pi / (k a) in theta).
        const double ka = 2.0 * std::numbers::pi * apertureRadius_;
        const int panels = 4 + static_cast<int>(std::ceil(ka / 3.0));
        radiatedPower_ = integrateGaussLegendre(
            [this](double theta) { return std::norm(field(theta)) * std::sin(theta); }, 0.0,
            std::numbers::pi, 16, panels);
    });
    return radiatedPower_;
}

double FarFieldPattern::directivity(double theta) const {
    return 2.0 * std::norm(field(theta)) / radiatedPower();
}

}  // namespace flaron
