#pragma once

// The HE11 hybrid mode of a corrugated guide whose slots have a fixed
// depth: the wall reactance the slots present, and the mode it supports
// (its transverse wavenumber, its propagation constant and its hybrid
// factor Lambda), which is balanced (Lambda = 1) only where the slots
// resonate.

#include <optional>

#include "numeric/bessel_zeros.hpp"

namespace flaron {

// The smooth-wall limits of the HE11 branch: TE11 where J1'(u) = 0 and TM11
// where J1(u) = 0.
constexpr double kTe11RootU = kJ1PrimeFirstZero;
constexpr double kTm11RootU = kJ1FirstZero;

// The normalised wall reactance X = -Ez / (j Z0 H_phi) of slots of width
// ratio delta (slot over pitch) and depth kd (radians) in a wall of radius
// ka (radians): a radial line of order 1 shorted at k b = ka + kd,
//     X = -delta (J1(ka) Y1(kb) - Y1(ka) J1(kb)) / (J1'(ka) Y1(kb) - Y1'(ka) J1(kb)),
// which tends to delta tan(kd) for a large radius; infinite at resonance.
double wallReactance(double ka, double kd, double slotRatio);

// Whether slots kd deep in a wall of radius ka are past the half-wave depth
// at which the reactance, beyond its first pole, passes through 0 again:
// the mode there has turned into TE11.
bool slotsPastHalfWave(double ka, double kd);

struct HybridMode {
    double u;             // kappa a, the transverse wavenumber times the radius
    double betaOverK;     // the propagation constant over k
    double hybridFactor;  // Lambda = B / A: 1 balanced, above 1 towards TE11, below towards TM11
};

// Why a guide has no HE11 mode.
enum class HybridModeError {
    BelowCutOff,   // the mode does not propagate: beta would be imaginary
    PastHalfWave,  // slots past half a wave deep: the mode has turned into TE11
    SmoothWall,    // X = 0: the wall carries TE11 and TM11, no hybrid mode
};

struct HybridModeSolution {
    std::optional<HybridMode> mode;
    std::optional<HybridModeError> error;
};

// The HE11 mode of a guide of radius ka (radians) with wall reactance X
// (infinite: balanced). Its two boundary conditions,
//     (i)  u J1'(u) / J1(u) = -(beta/k) / Lambda,
//     (ii) Lambda / (1 - Lambda^2) = X (beta/k) ka / u^2,
// are solved together on the HE11 branch between the TE11 and TM11 roots,
// where (i) gives Lambda from u: one root, bracketed, so that no other mode
// can be reached.
HybridModeSolution hybridMode(double ka, double reactance);

// The mode of slots of depth kd and ratio delta in a wall of radius ka.
HybridModeSolution hybridModeOfSlots(double ka, double kd, double slotRatio);

}  // namespace flaron
