#pragma once

// The far field of an unbalanced hybrid mode at the aperture: E- and
// H-plane patterns that part, and a cross-polar field.
//
// The aperture carries, with x = rho / a and up to the quadratic phase
// exp(-j 2 pi S x^2),
//     E_t     ~ (beta/k + Lambda) J0(u x) x_hat + (Lambda - beta/k) J2(u x) e2,
//     Z0 H_t  = z_hat cross G,  G ~ (1 + Lambda beta/k) J0(u x) x_hat + (Lambda beta/k - 1) J2(u x)
//     e2,
// e2 = (cos 2 phi, sin 2 phi). Both radiate (the Kirchhoff form: E alone
// would put the zero of the cross-polar field at Lambda = beta/k, not at 1):
//     E = A(theta) cos(phi) theta_hat - B(theta) sin(phi) phi_hat,
//     A = (P0 - P2) + cos(theta) (Q0 - Q2),  B = cos(theta) (P0 + P2) + (Q0 + Q2),
// where P and Q are the Hankel transforms of orders 0 and 2 of E_t's and
// G's terms at w = k a sin(theta). Scaled by 1/4, the balanced mode
// (Lambda = beta/k = 1, u = 2.4048) gives A = B = the model's far field.
// In Ludwig's third definition the co-polar field is
// (A + B)/2 + ((A - B)/2) cos 2 phi and the cross-polar ((A - B)/2) sin 2 phi.

#include <complex>
#include <mutex>
#include <vector>

#include "pattern/far_field.hpp"
#include "pattern/hybrid_mode.hpp"
#include "pattern/two_plane_pattern.hpp"

namespace flaron {

class HybridFarField : public TwoPlanePattern {
public:
    HybridFarField(double apertureRadiusWavelengths, double phaseDeviation, HybridMode mode);

    HybridField field(double theta) const override;
    HybridField axisField() const override { return axis_; }
    // On first use.
    double radiatedPower() const override;
    double apertureRadiusWavelengths() const override { return apertureRadius_; }
    const HybridMode& mode() const { return mode_; }

private:
    // The quadrature of one order: nodes on [0, 1] and the weights times
    // x J0(u x) and x J2(u x) and the phase lag.
    struct Taper {
        std::vector<double> nodes;
        std::vector<std::complex<double>> zeroOrder;
        std::vector<std::complex<double>> secondOrder;
    };
    const Taper& taperFor(int order) const;

    double apertureRadius_;
    double phaseDeviation_;
    HybridMode mode_;
    mutable std::mutex tapersMade_;
    mutable std::vector<std::pair<int, Taper>> tapers_;
    HybridField axis_;
    mutable std::once_flag integrated_;
    mutable double radiatedPower_ = 0.0;
};

}  // namespace flaron
