#include "pattern/hybrid_far_field.hpp"

#include <cmath>
#include <numbers>

#include "numeric/gauss_legendre_rule.hpp"
#include "pattern/far_field.hpp"

namespace flaron {
namespace {

// J2 from J0 and J1 (both the C library's, tens of nanoseconds a call).
double besselJ2(double x) {
    // At x = 0 the quotient would be 0/0; the limit of J2 there is 0. The axis field needs this at
    // every node, since w = 0.
    return x == 0.0 ? 0.0 : 2.0 * ::j1(x) / x - ::j0(x);
}

}  // namespace

HybridFarField::HybridFarField(double apertureRadiusWavelengths, double phaseDeviation,
                               HybridMode mode)
    : apertureRadius_(apertureRadiusWavelengths), phaseDeviation_(phaseDeviation), mode_(mode) {
    // Set in the body, since field() reads the members above and fills the taper cache.
    axis_ = field(0.0);
}

const HybridFarField::Taper& HybridFarField::taperFor(int order) const {
    // Held through the build, so threads asking for one order make one table. Callers read the
    // reference after the lock is released, so a stored table must neither change nor move.
    const std::lock_guard<std::mutex> lock(tapersMade_);
    for (const auto& [made, taper] : tapers_) {
        if (made == order) {
            return taper;
        }
    }
    Taper taper;
    const GaussLegendreRule rule = gaussLegendreRule(order);
    const double phaseCoefficient = 2.0 * std::numbers::pi * phaseDeviation_;
    for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
        // Maps the rule from [-1, 1] to [0, 1], hence the 0.5 in the weight: node 0.6 becomes x =
        // 0.8.
        const double x = 0.5 + 0.5 * rule.nodes[i];
        const std::complex<double> weight =
            0.5 * rule.weights[i] * x * std::polar(1.0, -phaseCoefficient * x * x);
        taper.nodes.push_back(x);
        taper.zeroOrder.push_back(weight * ::j0(mode_.u * x));
        taper.secondOrder.push_back(weight * besselJ2(mode_.u * x));
    }
    // A reference into a vector that grows is kept valid by reserving the
    // few orders a pattern uses up front.
    if (tapers_.capacity() == 0) {
        tapers_.reserve(kMostGaussLegendreOrder / 8 + 1);
    }
    tapers_.emplace_back(order, std::move(taper));
    return tapers_.back().second;
}

HybridField HybridFarField::field(double theta) const {
    const double w = 2.0 * std::numbers::pi * apertureRadius_ * std::sin(theta);
    // J0(u x) and J2(u x) turn through u radians more than the model's
    // J0(2.405 x): the order is the model's for w + u.
    const Taper& taper =
        taperFor(ApertureIntegral::orderFor(std::fabs(w) + mode_.u, phaseDeviation_));
    std::complex<double> zero = 0.0;
    std::complex<double> second = 0.0;
    // J2 from the same J0: each node costs one J0 and one J1, the far
    // field's whole cost over a wide aperture.
    for (std::size_t i = 0; i < taper.nodes.size(); ++i) {
        const double at = w * taper.nodes[i];
        const double j0 = ::j0(at);
        const double j2 = at == 0.0 ? 0.0 : 2.0 * ::j1(at) / at - j0;
        zero += taper.zeroOrder[i] * j0;
        second += taper.secondOrder[i] * j2;
    }
    const double beta = mode_.betaOverK;
    const double lambda = mode_.hybridFactor;
    const std::complex<double> p0 = (beta + lambda) * zero;
    const std::complex<double> p2 = (lambda - beta) * second;
    const std::complex<double> q0 = (1.0 + lambda * beta) * zero;
    const std::complex<double> q2 = (lambda * beta - 1.0) * second;
    const double c = std::cos(theta);
    return {((p0 - p2) + c * (q0 - q2)) / 4.0, (c * (p0 + p2) + (q0 + q2)) / 4.0};
}

double HybridFarField::radiatedPower() const {
    std::call_once(integrated_, [this] {
        const double ka = 2.0 * std::numbers::pi * apertureRadius_;
        // Lobes narrow as k a grows, so panels follow it: radius 1 gives k a = 6.28 and 4 + 3 = 7
        // panels.
        const int panels = 4 + static_cast<int>(std::ceil(ka / 3.0));
        radiatedPower_ = integrateGaussLegendre(
            [this](double theta) {
                const HybridField at = field(theta);
                return (std::norm(at.a) + std::norm(at.b)) * std::sin(theta);
            },
            0.0, std::numbers::pi, 16, panels);
    });
    return radiatedPower_;
}

}  // namespace flaron
