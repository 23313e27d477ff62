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

#include <complex>
#include <mutex>
#include <span>
#include <vector>

#include "modes/circular_modes.hpp"
#include "pattern/two_plane_pattern.hpp"

namespace flaron::modes {

// One propagating mode at the aperture and its wave b toward it.
struct ApertureWave {
    CircularMode mode;
    std::complex<double> amplitude;
};

class ApertureModesPattern : public TwoPlanePattern {
public:
    // The aperture of radius `radiusWavelengths` (a / lambda) and its
    // propagating waves.
    ApertureModesPattern(double radiusWavelengths, const std::vector<ApertureWave>& waves);

    HybridField field(double theta) const override;
    HybridField axisField() const override { return axis_; }
    // On first use.
    double radiatedPower() const override;
    double apertureRadiusWavelengths() const override { return radius_; }

private:
    struct Term {
        CircularMode mode;
        std::complex<double> voltage;           // V = b sqrt(z)
        std::complex<double> inverseImpedance;  // 1 / z
    };
    double radius_;
    std::vector<Term> terms_;
    HybridField axis_;
    mutable std::once_flag integrated_;
    mutable double radiatedPower_ = 0.0;
};

}  // namespace flaron::modes
