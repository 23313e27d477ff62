#pragma once

// The far field of the waves at a horn's aperture: each propagating mode
// radiates as an open-ended waveguide mode, its E and H together (the
// Kirchhoff form). With u = k sin(theta) and x = u a, each mode's aperture
// transform is (A - B) cos(phi) radially and -(A + B) sin(phi)
// azimuthally:
//     TE: A - B = N_h (2 pi / u) J1(chi') J1(x)
//         A + B = N_h 2 pi a kc^2 J1(chi') J1'(x) / (kc^2 - u^2)
//     TM: A - B = N_e 2 pi a kc u J1'(chi) J1(x) / (u^2 - kc^2),  A + B = 0
// (their limits at u = 0 and u = kc taken), and with V = b sqrt(z) the far
// field is E = P cos(phi) theta_hat - Q sin(phi) phi_hat,
//     P = sum V (A - B) (1 + cos(theta) / z),  Q = sum V (A + B) (cos(theta) + 1 / z),
// P the E-plane and Q the H-plane field, up to a common factor.
//
// Near its cut-off that form fails: a TM mode's z tends to 0 just above it,
// so that its H-field term V / z grows without bound, while just below it
// an evanescent mode would be dropped. A mode with |beta| / k below
// kCutOffBlendLimit, propagating or evanescent, therefore radiates a blend
// of the Kirchhoff form and the aperture E-field form (1 / z taken as 1,
// the factor (1 + cos(theta)) in both planes), whose coefficient V is
// continuous through the cut-off. With x = (|beta| / (k kCutOffBlendLimit))^2
// and the quintic step s = x^3 (10 - 15 x + 6 x^2), a propagating mode
// takes s of the Kirchhoff form and 1 - s of the E-field form, an
// evanescent one 1 - s of the E-field form alone. The far field is then
// bounded and continuous through every cut-off, its weights twice
// differentiable in beta^2 (so that the figures are as smooth as the waves
// V themselves), and a mode outside the limit radiates as before, bit for
// bit.

#include <complex>
#include <mutex>
#include <span>
#include <vector>

#include "modes/circular_modes.hpp"
#include "pattern/two_plane_pattern.hpp"

namespace flaron::modes {

// One mode at the aperture, propagating or evanescent, and its wave b
// toward it.
struct ApertureWave {
    CircularMode mode;
    std::complex<double> amplitude;
};

// The modes within this |beta| / k of their cut-off radiate the blend
// above.
constexpr double kCutOffBlendLimit = 0.05;

class ApertureModesPattern : public TwoPlanePattern {
public:
    // The aperture of radius `radius` at wavenumber `wavenumber` (a length
    // and its inverse, in the unit the cascade took them, so that each
    // mode's beta is the cascade's to the last bit) and its waves; an
    // evanescent mode beyond kCutOffBlendLimit radiates nothing.
    ApertureModesPattern(double radius, double wavenumber, const std::vector<ApertureWave>& waves);

    HybridField field(double theta) const override;
    HybridField axisField() const override { return axis_; }
    // On first use.
    double radiatedPower() const override;
    double apertureRadiusWavelengths() const override { return radius_; }
    // Whether a mode lies within kCutOffBlendLimit of its cut-off and so
    // radiates the blend.
    bool blendsNearCutOff() const { return blends_; }

private:
    // A mode's share of the two forms: P gains V (A - B) (weight +
    // cos(theta) inverse) and Q gains V (A + B) (weight cos(theta) +
    // inverse); outside the blend, weight 1 and inverse 1 / z.
    struct Term {
        CircularMode mode;
        std::complex<double> voltage;  // V = b sqrt(z)
        double weight;                 // of both forms together
        std::complex<double> inverse;  // the Kirchhoff form's 1 / z and the E-field form's 1
    };
    double radius_;  // in wavelengths
    bool blends_ = false;
    std::vector<Term> terms_;
    HybridField axis_;
    mutable std::once_flag integrated_;
    mutable double radiatedPower_ = 0.0;
};

}  // namespace flaron::modes
