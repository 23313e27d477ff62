#include "modes/aperture_radiation.hpp"

#include <cmath>
#include <numbers>

#include "modes/mode_matching.hpp"
#include "numeric/gauss_legendre_rule.hpp"

namespace flaron::modes {
namespace {

constexpr double kPi = std::numbers::pi;
// Within this (relative) of u = kc the transforms take their limits.
constexpr double kNearCutOff = 1e-7;

// The aperture transforms of one mode in units of the radius (a = 1):
// x = k a sin(theta), J1(x) and J1'(x) shared by every mode.
struct Transform {
    double difference;  // A - B
    double sum;         // A + B
};

Transform transformOf(const CircularMode& mode, double x, double j1, double j1Prime) {
    const double chi = mode.chi;
    const bool atCutOff = std::fabs(x - chi) <= kNearCutOff * chi;
    if (mode.kind == ModeKind::TE) {
        // (2 pi / u) J1(x) = 2 pi a J1(x) / x, which is pi a on the axis.
        const double overX = x == 0.0 ? 0.5 : j1 / x;
        const double difference = mode.norm * 2.0 * kPi * mode.besselAtChi * overX;
        // At x = chi': N_h pi a chi' (1 - 1/chi'^2) J1(chi')^2.
        const double sum = atCutOff ? mode.norm * kPi * chi * (1.0 - 1.0 / (chi * chi)) *
                                          mode.besselAtChi * mode.besselAtChi
                                    : mode.norm * 2.0 * kPi * chi * chi * mode.besselAtChi *
                                          j1Prime / (chi * chi - x * x);
        return {difference, sum};
    }
    // At x = chi: N_e pi a chi J1'(chi)^2.
    const double difference =
        atCutOff ? mode.norm * kPi * chi * mode.besselAtChi * mode.besselAtChi
                 : mode.norm * 2.0 * kPi * chi * x * mode.besselAtChi * j1 / (x * x - chi * chi);
    return {difference, 0.0};
}

// A mode's weights in the Kirchhoff form and in the aperture E-field form,
// by its beta at wavenumber k (see the header).
struct FormWeights {
    double kirchhoff;
    double apertureField;
    bool blended;  // within kCutOffBlendLimit of the cut-off
};

FormWeights formWeights(std::complex<double> beta, double k) {
    const bool propagating = beta.imag() == 0.0;
    const double limit = k * kCutOffBlendLimit;
    const double x = std::norm(beta) / (limit * limit);
    if (!(x < 1.0)) {
        return {propagating ? 1.0 : 0.0, 0.0, false};
    }
    const double step = x * x * x * (10.0 + x * (-15.0 + 6.0 * x));
    return {propagating ? step : 0.0, 1.0 - step, true};
}

}  // namespace

ApertureModesPattern::ApertureModesPattern(double radius, double wavenumber,
                                           const std::vector<ApertureWave>& waves)
    : radius_(radius / (2.0 * kPi / wavenumber)) {
    for (const ApertureWave& wave : waves) {
        const std::complex<double> beta = propagationConstant(wavenumber, wave.mode.chi / radius);
        const FormWeights weights = formWeights(beta, wavenumber);
        blends_ = blends_ || weights.blended;
        if (weights.kirchhoff == 0.0 && weights.apertureField == 0.0) {
            continue;  // evanescent, beyond the blend or at its very end
        }
        const std::complex<double> impedance = waveImpedance(wave.mode.kind, wavenumber, beta);
        // A TM mode at its very cut-off has z = 0: its Kirchhoff weight is
        // 0 there, and 1 / z is not formed.
        const std::complex<double> kirchhoffInverse =
            weights.kirchhoff == 0.0 ? 0.0 : weights.kirchhoff / impedance;
        terms_.push_back({wave.mode, wave.amplitude * std::sqrt(impedance),
                          weights.kirchhoff + weights.apertureField,
                          kirchhoffInverse + weights.apertureField});
    }
    axis_ = field(0.0);
}

HybridField ApertureModesPattern::field(double theta) const {
    const double x = 2.0 * kPi * radius_ * std::sin(theta);
    const double j1 = ::j1(x);
    const double j1Prime = besselJ1Prime(x);
    const double c = std::cos(theta);
    HybridField total{0.0, 0.0};
    for (const Term& term : terms_) {
        const Transform transform = transformOf(term.mode, x, j1, j1Prime);
        total.a += term.voltage * transform.difference * (term.weight + c * term.inverse);
        total.b += term.voltage * transform.sum * (c * term.weight + term.inverse);
    }
    return total;
}

double ApertureModesPattern::radiatedPower() const {
    std::call_once(integrated_, [this] {
        const double ka = 2.0 * kPi * radius_;
        const int panels = 4 + static_cast<int>(std::ceil(ka / 3.0));
        radiatedPower_ = integrateGaussLegendre(
            [this](double theta) {
                const HybridField at = field(theta);
                return (std::norm(at.a) + std::norm(at.b)) * std::sin(theta);
            },
            0.0, kPi, 16, panels);
    });
    return radiatedPower_;
}

}  // namespace flaron::modes
