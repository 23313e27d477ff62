#pragma once

// The far field of an aperture source of azimuthal order 1 (what a TE11
// feed excites, by symmetry): E = A(theta) cos(phi) theta_hat -
// B(theta) sin(phi) phi_hat, with A the E-plane (phi = 0) and B the H-plane
// (phi = 90 degrees) field. A single hybrid mode and a mix of waveguide
// modes at a horn's aperture both radiate so; the cross-polar peak, the
// plane beamwidths, the phase centre and the feed figures read any of them.

#include <complex>

namespace flaron {

struct HybridField {
    std::complex<double> a;  // the E-plane (phi = 0) field
    std::complex<double> b;  // the H-plane (phi = 90 degrees) field
};

class TwoPlanePattern {
public:
    TwoPlanePattern() = default;
    TwoPlanePattern(const TwoPlanePattern&) = delete;
    TwoPlanePattern& operator=(const TwoPlanePattern&) = delete;
    virtual ~TwoPlanePattern() = default;

    // A and B at theta (radians, 0 to pi), up to a common factor.
    virtual HybridField field(double theta) const = 0;
    virtual HybridField axisField() const = 0;
    // int_0^pi (|A|^2 + |B|^2) sin theta d theta.
    virtual double radiatedPower() const = 0;
    // The aperture's radius in wavelengths: how finely a search in theta
    // must look (a lobe spans about pi / (k a)).
    virtual double apertureRadiusWavelengths() const = 0;

    // The axis directivity 4 |A(0)|^2 / radiatedPower(), linear.
    double axisDirectivity() const;
    // Ludwig-3 co- and cross-polar fields in the plane phi (radians):
    // (A + B)/2 + ((A - B)/2) cos 2 phi and ((A - B)/2) sin 2 phi.
    static std::complex<double> coPolar(const HybridField& field, double phi);
    static std::complex<double> crossPolar(const HybridField& field, double phi);
};

}  // namespace flaron
