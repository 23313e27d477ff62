#include "modes/coupling_slope.hpp"

#include <cmath>
#include <numbers>

namespace flaron::modes {
namespace {

constexpr double kPi = std::numbers::pi;
// Within this (relative) of x = chi_m the slope is taken from I itself, at
// points kSideStep away on either side, where the closed forms hold to
// rounding: Richardson's fourth-order difference leaves an error of about
// kSideStep^4.
constexpr double kNearEqualCutOff = 1e-4;
constexpr double kSideStep = 5e-3;

// I(x) of the narrow mode with a wide mode of the given kind, away from
// x = chi_m.
double integralAt(const CircularMode& narrowMode, ModeKind wideKind, double x) {
    const double chi = narrowMode.chi;
    if (narrowMode.kind == ModeKind::TE && wideKind == ModeKind::TE) {
        return narrowMode.besselAtChi * chi * chi * x * besselJ1Prime(x) / (chi * chi - x * x);
    }
    if (narrowMode.kind == ModeKind::TM && wideKind == ModeKind::TM) {
        return chi * narrowMode.besselAtChi * x * x * ::j1(x) / (x * x - chi * chi);
    }
    if (narrowMode.kind == ModeKind::TE) {
        return narrowMode.besselAtChi * ::j1(x);
    }
    return 0.0;
}

// dI/dx in closed form, away from x = chi_m, given J1(x) and J1'(x); with
// J1' + x J1'' = (1/x - x) J1 from Bessel's equation.
double slopeAt(const CircularMode& narrowMode, ModeKind wideKind, double x, double j1,
               double j1Prime) {
    const double chi = narrowMode.chi;
    if (narrowMode.kind == ModeKind::TE && wideKind == ModeKind::TE) {
        const double gap = chi * chi - x * x;
        return narrowMode.besselAtChi * chi * chi *
               ((1.0 / x - x) * j1 / gap + 2.0 * x * x * j1Prime / (gap * gap));
    }
    if (narrowMode.kind == ModeKind::TM && wideKind == ModeKind::TM) {
        const double gap = x * x - chi * chi;
        return chi * narrowMode.besselAtChi *
               ((2.0 * x * j1 + x * x * j1Prime) / gap - 2.0 * x * x * x * j1 / (gap * gap));
    }
    if (narrowMode.kind == ModeKind::TE) {
        return narrowMode.besselAtChi * j1Prime;
    }
    return 0.0;
}

double slopeOf(const CircularMode& narrowMode, ModeKind wideKind, double x, double j1,
               double j1Prime) {
    const bool sameKind = narrowMode.kind == wideKind;
    if (!sameKind || std::fabs(x - narrowMode.chi) > kNearEqualCutOff * narrowMode.chi) {
        return slopeAt(narrowMode, wideKind, x, j1, j1Prime);
    }
    const double step = kSideStep * narrowMode.chi;
    const auto at = [&](double offset) { return integralAt(narrowMode, wideKind, x + offset); };
    return (8.0 * (at(step) - at(-step)) - (at(2.0 * step) - at(-2.0 * step))) / (12.0 * step);
}

}  // namespace

Eigen::MatrixXd stepCouplingSlope(std::span<const CircularMode> modes, double narrow,
                                  std::size_t narrowCount, double wide, std::size_t wideCount) {
    Eigen::MatrixXd slope(narrowCount, wideCount);
    for (std::size_t n = 0; n < wideCount; ++n) {
        const double x = modes[n].chi * narrow / wide;
        const double chain = modes[n].chi / wide;  // dx / d(narrow radius)
        const double j1 = ::j1(x);
        const double j1Prime = besselJ1Prime(x);
        for (std::size_t m = 0; m < narrowCount; ++m) {
            slope(Eigen::Index(m), Eigen::Index(n)) =
                kPi * modes[m].norm * modes[n].norm *
                slopeOf(modes[m], modes[n].kind, x, j1, j1Prime) * chain;
        }
    }
    return slope;
}

}  // namespace flaron::modes
