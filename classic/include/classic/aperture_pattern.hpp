#pragma once

// Far field of the corrugated conical horn as the radiation integral of its
// aperture field J0(2.4048254 x) exp(-j 2 pi S x^2), x = rho / a.

#include <array>
#include <type_traits>
#include <utility>

#include "classic/quadrature.hpp"

namespace flaron {

// Integrand parameter block of one CCH11 call. GLINT writes each abscissa
// into the first field and hands FX2 a reference to it; FX2 reaches the
// other three fields through that reference, so the order is fixed.
struct IntegrandBlock {
    float abscissa;          // x, written by GLINT before every evaluation
    float phaseCoefficient;  // 2 pi S, the phase lag at the rim in radians
    float partSelector;      // 0.0 real part, 1.0 imaginary part
    float transverseFactor;  // u = k a |sin theta|
};
static_assert(std::is_standard_layout_v<IntegrandBlock>,
              "FX2 reaches the block through its first field");

// FX2: the integrand x J0(2.4048254 x) J0(u x) exp(-j c x^2), real part for
// selector 0.0 and imaginary part for selector 1.0, at the block's abscissa.
// The argument must be the abscissa field of an IntegrandBlock.
float FX2(const float& abscissa);

// CCH11(F, a, R, theta, amplitude, phase): amplitude (dB) and phase (degrees,
// -180..180) of the aperture integral at theta radians from the axis, for
// frequency F (GHz), aperture radius a and slant radius R (inches). A
// magnitude below 1e-6 gives the floor -120 dB and phase 0. Both outputs are
// always written.
void CCH11(const float& F, const float& a, const float& R, const float& theta, float& amplitude,
           float& phase);

// The amplitude (dB) and phase (degrees) of the aperture integral at one
// angle, as CCH11 writes them.
struct ApertureSample {
    float amplitudeDb;
    float phaseDegrees;
};

// The aperture integral of one horn at one frequency, sampled at any number
// of angles with the work that does not depend on the angle done once: the
// taper x J0(2.4048254 x) at the 16 nodes once per program, the cosines and
// sines of the phase lag once per horn, and only the 16 kernels J0(u x) per
// angle, each shared by the real and the imaginary part. Every sample is the
// same float, bit for bit, as CCH11 gives for the same arguments: the same
// single-precision operations run in the same order.
class AperturePatternSampler {
public:
    // Frequency F (GHz), aperture radius a and slant radius R (inches).
    AperturePatternSampler(float F, float a, float R);

    // The sample at theta radians from the axis.
    ApertureSample at(float theta) const;
    // Its phase alone (what a phase-centre fit reads), the same float.
    float phaseAt(float theta) const;

    static constexpr int kNodes = 16;

private:
    // The real and imaginary parts of the integral at theta.
    std::pair<float, float> parts(float theta) const;

    float wavelength_;
    float apertureRadius_;
    const GaussLegendreSchedule* abscissas_;   // the rule's nodes on [0, 1]
    const std::array<float, kNodes>* tapers_;  // x J0(2.4048254 x) at them
    std::array<double, kNodes> cosines_{};     // cos(2 pi S x^2) at the nodes
    std::array<double, kNodes> sines_{};       // sin(2 pi S x^2) at the nodes
};

}  // namespace flaron
