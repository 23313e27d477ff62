#pragma once

// Far field of the corrugated conical horn as the radiation integral of its
// aperture field J0(2.4048254 x) exp(-j 2 pi S x^2), x = rho / a.

#include <type_traits>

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

}  // namespace flaron
