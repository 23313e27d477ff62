#include "modes/circular_modes.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flaron::modes {
namespace {

constexpr double kPi = std::numbers::pi;

double besselJ1(double x) {
    return ::j1(x);
}

// J1''(x) from Bessel's equation: -J1'(x)/x - (1 - 1/x^2) J1(x).
double besselJ1Second(double x) {
    return -besselJ1Prime(x) / x - (1.0 - 1.0 / (x * x)) * besselJ1(x);
}

// Newton's method from McMahon's asymptotic estimate: the s-th zero of J1
// (beta = (s + 1/4) pi) or of J1' (beta = (s - 1/4) pi), mu = 4 nu^2 = 4.
// The estimates are within a few 1e-3 even for s = 1, well inside the
// basin of each root.
double zeroOfJ1(int s) {
    const double beta = (s + 0.25) * kPi;
    const double mu = 4.0;
    double x = beta - (mu - 1.0) / (8.0 * beta) -
               4.0 * (mu - 1.0) * (7.0 * mu - 31.0) / (3.0 * std::pow(8.0 * beta, 3));
    for (int step = 0; step < 8; ++step) {
        x -= besselJ1(x) / besselJ1Prime(x);
    }
    return x;
}

double zeroOfJ1Prime(int s) {
    const double beta = (s - 0.25) * kPi;
    const double mu = 4.0;
    double x = beta - (mu + 3.0) / (8.0 * beta) -
               4.0 * (7.0 * mu * mu + 82.0 * mu - 9.0) / (3.0 * std::pow(8.0 * beta, 3));
    if (s == 1) {
        x = 1.8411837813406593;  // the estimate is poorest for the first root
    }
    for (int step = 0; step < 8; ++step) {
        x -= besselJ1Prime(x) / besselJ1Second(x);
    }
    return x;
}

CircularMode teMode(int n) {
    const double chi = zeroOfJ1Prime(n);
    const double j1 = besselJ1(chi);
    return {ModeKind::TE, n, chi, 1.0 / (j1 * std::sqrt(kPi * (chi * chi - 1.0) / 2.0)), j1};
}

CircularMode tmMode(int n) {
    const double chi = zeroOfJ1(n);
    const double slope = besselJ1Prime(chi);
    return {ModeKind::TM, n, chi, 1.0 / (chi * slope * std::sqrt(kPi / 2.0)), slope};
}

}  // namespace

double besselJ1Prime(double x) {
    if (x == 0.0) {
        return 0.5;
    }
    return ::j0(x) - besselJ1(x) / x;
}

std::vector<CircularMode> circularModesBelow(double limit) {
    std::vector<CircularMode> modes;
    for (int n = 1;; ++n) {
        const CircularMode te = teMode(n);
        if (te.chi >= limit) {
            break;  // chi'_1n < chi_1n < chi'_1(n+1): no TM mode below either
        }
        modes.push_back(te);
        const CircularMode tm = tmMode(n);
        if (tm.chi >= limit) {
            break;
        }
        modes.push_back(tm);
    }
    return modes;
}

std::vector<CircularMode> firstCircularModes(std::size_t count) {
    std::vector<CircularMode> modes;
    for (int n = 1; modes.size() < count; ++n) {
        modes.push_back(teMode(n));
        if (modes.size() < count) {
            modes.push_back(tmMode(n));
        }
    }
    return modes;
}

std::string modeLabel(const CircularMode& mode) {
    return (mode.kind == ModeKind::TE ? "TE1" : "TM1") + std::to_string(mode.index);
}

}  // namespace flaron::modes
