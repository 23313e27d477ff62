#include "pattern/hybrid_mode.hpp"

#include <cmath>
#include <limits>
#include <numbers>

namespace flaron {
namespace {

double j1Prime(double x) {
    return ::j0(x) - ::j1(x) / x;
}

double y1Prime(double x) {
    return ::y0(x) - ::y1(x) / x;
}

// Lambda on the HE11 branch from condition (i): positive between the TE11
// root (where it grows without bound) and the TM11 root (where it is 0).
double hybridFactorAt(double u, double betaOverK) {
    return -betaOverK * ::j1(u) / (u * j1Prime(u));
}

double betaOverKAt(double u, double ka) {
    const double ratio = u / ka;
    return std::sqrt(1.0 - ratio * ratio);
}

// Condition (ii) as Lambda u^2 - X (beta/k) ka (1 - Lambda^2) = 0, scaled by
// 1 + |X| so that it stays finite for any reactance (an infinite one leaves
// 1 - Lambda^2 = 0: the balanced mode).
double mismatch(double u, double ka, double reactance) {
    const double betaOverK = betaOverKAt(u, ka);
    const double lambda = hybridFactorAt(u, betaOverK);
    const double scale = std::isinf(reactance) ? 0.0 : 1.0 / (1.0 + std::fabs(reactance));
    const double share = std::isinf(reactance) ? std::copysign(1.0, reactance)
                                               : reactance / (1.0 + std::fabs(reactance));
    return lambda * u * u * scale - share * betaOverK * ka * (1.0 - lambda * lambda);
}

// The branch's ends kept this far inside, where Lambda is finite.
constexpr double kBranchMargin = 1e-9;
// Samples of the branch that find the sign change before it is refined.
constexpr int kBranchSamples = 64;

}  // namespace

double wallReactance(double ka, double kd, double slotRatio) {
    const double kb = ka + kd;
    const double numerator = ::j1(ka) * ::y1(kb) - ::y1(ka) * ::j1(kb);
    const double denominator = j1Prime(ka) * ::y1(kb) - y1Prime(ka) * ::j1(kb);
    if (denominator == 0.0) {
        return std::numeric_limits<double>::infinity();
    }
    return -slotRatio * numerator / denominator;
}

bool slotsPastHalfWave(double ka, double kd) {
    // The numerator of the reactance vanishes at kb = ka and next near
    // ka + pi, past the pole near ka + pi/2: a sign change of it over
    // (ka, ka + kd] marks slots past that second zero.
    const auto numerator = [ka](double kb) { return ::j1(ka) * ::y1(kb) - ::y1(ka) * ::j1(kb); };
    constexpr double kStep = 0.02;
    const double first = ka + 1e-3;
    double previous = numerator(first);
    for (double kb = first + kStep;; kb += kStep) {
        const double at = std::fmin(kb, ka + kd);
        const double value = numerator(at);
        if ((value > 0.0) != (previous > 0.0)) {
            return true;
        }
        previous = value;
        if (at >= ka + kd) {
            return false;
        }
    }
}

HybridModeSolution hybridMode(double ka, double reactance) {
    if (reactance == 0.0) {
        return {std::nullopt, HybridModeError::SmoothWall};
    }
    const double low = kTe11RootU * (1.0 + kBranchMargin);
    const double high = std::fmin(kTm11RootU, ka) * (1.0 - kBranchMargin);
    if (!(high > low)) {
        return {std::nullopt, HybridModeError::BelowCutOff};
    }
    // The first sign change along the branch, from the TE11 end.
    const auto g = [&](double u) { return mismatch(u, ka, reactance); };
    double left = low;
    double leftValue = g(left);
    double right = left;
    bool bracketed = false;
    for (int i = 1; i <= kBranchSamples && !bracketed; ++i) {
        right = low + (high - low) * i / kBranchSamples;
        const double rightValue = g(right);
        if ((leftValue > 0.0) != (rightValue > 0.0)) {
            bracketed = true;
        } else {
            left = right;
            leftValue = rightValue;
        }
    }
    if (!bracketed) {
        return {std::nullopt, HybridModeError::BelowCutOff};
    }
    // Bisection to the last bit: the root never leaves its bracket.
    for (int i = 0; i < 200 && right - left > 4e-16 * right; ++i) {
        const double middle = 0.5 * (left + right);
        const double value = g(middle);
        if ((value > 0.0) == (leftValue > 0.0)) {
            left = middle;
            leftValue = value;
        } else {
            right = middle;
        }
    }
    const double u = 0.5 * (left + right);
    const double betaOverK = betaOverKAt(u, ka);
    return {HybridMode{u, betaOverK, hybridFactorAt(u, betaOverK)}, std::nullopt};
}

HybridModeSolution hybridModeOfSlots(double ka, double kd, double slotRatio) {
    if (slotsPastHalfWave(ka, kd)) {
        return {std::nullopt, HybridModeError::PastHalfWave};
    }
    return hybridMode(ka, wallReactance(ka, kd, slotRatio));
}

}  // namespace flaron
