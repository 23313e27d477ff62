#pragma once

// The fundamental Gaussian beam that couples best to the horn's aperture
// field, and the geometry of the cone.

#include "model/horn.hpp"

namespace flaron {

// The J0 aperture field couples best (power coupling 0.98) to a Gaussian
// beam of radius 0.6435 a at the aperture, whose wavefront there has the
// horn's slant radius R as radius of curvature.
constexpr double kGaussianBeamRadiusPerAperture = 0.6435;
constexpr double kGaussianBeamCoupling = 0.98;

struct GaussianBeam {
    double waistRadiusInches;          // w0
    double waistBehindApertureInches;  // z0, towards the apex; 0 when R is infinite
    double farFieldHalfAngleDegrees;   // theta0 = lambda / (pi w0): the 1/e field half-angle
    double confocalDistanceInches;     // pi w0^2 / lambda
    double coupling;                   // power coupling of the aperture field to the beam
};

// The beam of any horn whose aperture model holds (checkAperture): a cone
// or not, since it follows from the aperture field alone.
HornResult<GaussianBeam> gaussianBeam(const Horn& horn);

struct ConeGeometry {
    double semiFlareDegrees;      // asin(a / R); 0 when R is infinite
    double apexToApertureInches;  // sqrt(R^2 - a^2); infinite when R is
};

// The geometry of a horn that is a real cone (checkCone).
HornResult<ConeGeometry> coneGeometry(const Horn& horn);

}  // namespace flaron
