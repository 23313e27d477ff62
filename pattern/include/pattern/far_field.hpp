#pragma once

// The far field of the model horn in double precision: the aperture field
// J0(2.4048254 x) exp(-j 2 pi S x^2), x = rho / a, radiates
//
//     P(u) = int_0^1 x J0(2.4048254 x) J0(u x) exp(-j 2 pi S x^2) dx,
//     E(theta) = (1 + cos theta) / 2 * P(k a sin theta),  0 <= theta <= pi,
//
// rotationally symmetric and purely co-polar (balanced hybrid mode). The
// quadrature order grows with u and S, so that sidelobes of large horns are
// as exact as the main beam.

#include <array>
#include <complex>
#include <cstddef>
#include <mutex>
#include <vector>

#include "numeric/bessel_zeros.hpp"
#include "numeric/gauss_legendre_rule.hpp"

namespace flaron {

// The balanced mode's aperture field J0(u x) vanishes at the rim: u is the
// first zero of J0.
constexpr double kBalancedApertureU = kJ0FirstZero;

// The aperture radiation integral P(u) at one phase deviation S (cycles).
class ApertureIntegral {
public:
    explicit ApertureIntegral(double phaseDeviation);

    std::complex<double> at(double u) const;
    double phaseDeviation() const { return phaseDeviation_; }

    // Gauss-Legendre order used at u: enough for the oscillation of J0(u x)
    // and of the phase lag over [0, 1], in steps of 8 so that few distinct
    // rules (each with its own weighted taper) serve a whole pattern.
    static int orderFor(double u, double phaseDeviation);

    // The largest phase swept, u + 4 pi S, that the largest rule still
    // resolves; beyond it the integral would be aliased, not merely coarse.
    static double largestResolvedSweep();

private:
    // Rule weight x taper x phase factor at each node of the rule of one
    // order, built on first use.
    struct WeightedTaper {
        std::vector<double> nodes;  // on [0, 1]
        std::vector<std::complex<double>> weights;
    };
    const WeightedTaper& taperFor(int order) const;

    // One slot per rule order (in steps of 8), each filled once, on first
    // use, by whichever thread asks first: const calls may run on many
    // threads at once.
    static constexpr std::size_t kSlots = kMostGaussLegendreOrder / 8 + 1;
    double phaseDeviation_;
    mutable std::array<std::once_flag, kSlots> made_;
    mutable std::array<WeightedTaper, kSlots> tapers_;
};

// Whether the far field of a horn of aperture radius a (wavelengths) and S
// cycles is resolved over the whole sphere: u reaches k a at 90 degrees, so
// k a + 4 pi S must stay within ApertureIntegral::largestResolvedSweep()
// (about 155 wavelengths of radius on a flat phase front).
bool isFarFieldResolved(double apertureRadiusWavelengths, double phaseDeviation);

// The horn's far field, for aperture radius a in wavelengths and S cycles.
class FarFieldPattern {
public:
    FarFieldPattern(double apertureRadiusWavelengths, double phaseDeviation);

    double apertureRadiusWavelengths() const { return apertureRadius_; }
    double phaseDeviation() const { return integral_.phaseDeviation(); }

    // E(theta), theta in radians (0 to pi); exactly 0 at pi.
    std::complex<double> field(double theta) const;
    // E(0) = P(0).
    std::complex<double> axisField() const { return axisField_; }
    // 20 log10 |E(theta) / E(0)| dB; minus infinity where the field is 0.
    double levelDb(double theta) const;

    // int_0^pi |E|^2 sin theta d theta, integrated on first use.
    double radiatedPower() const;
    // D(theta) = 2 |E(theta)|^2 / radiatedPower(), linear.
    double directivity(double theta) const;

private:
    double apertureRadius_;
    ApertureIntegral integral_;
    std::complex<double> axisField_;
    mutable std::once_flag integrated_;  // the sphere integral, once, by any thread
    mutable double radiatedPower_ = 0.0;
};

}  // namespace flaron
