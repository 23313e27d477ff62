/*
 * Finds the Gaussian beam that matches a horn's aperture, and the cone that has its two radii.
 * Each function runs its check from horn.hpp first and hands back that error in place of a result.
 * An infinite slant radius means a flat wavefront.
 */
#include "model/gaussian_beam.hpp"

#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {
constexpr double kPi = std::numbers::pi;
}  // namespace

HornResult<GaussianBeam> gaussianBeam(const Horn& horn) {
    if (const std::optional<HornError> error = checkAperture(horn)) {
        return *error;
    }
    const double wavelength = wavelengthOf(horn);
    const double apertureBeamRadius = kGaussianBeamRadiusPerAperture * horn.apertureRadiusInches;
    GaussianBeam beam{apertureBeamRadius, 0.0, 0.0, 0.0, kGaussianBeamCoupling};
    // An infinite slant skips this block, so the beam keeps the waist it was given above.
    if (std::isfinite(horn.slantRadiusInches)) {
        const double slant = horn.slantRadiusInches;
        // pi w^2 / (lambda R): the aperture wavefront's curvature against the
        // beam's own spreading.
        const double curvature =
            kPi * apertureBeamRadius * apertureBeamRadius / (wavelength * slant);
        // With a curvature of 1 the waist is the aperture's beam radius over sqrt(2), and lies
        // half the slant radius behind the aperture.
        beam.waistRadiusInches = apertureBeamRadius / std::sqrt(1.0 + curvature * curvature);
        beam.waistBehindApertureInches = slant / (1.0 + 1.0 / (curvature * curvature));
    }
    beam.farFieldHalfAngleDegrees =
        wavelength / (kPi * beam.waistRadiusInches) * kDegreesPerRadianDouble;
    beam.confocalDistanceInches =
        kPi * beam.waistRadiusInches * beam.waistRadiusInches / wavelength;
    return beam;
}

HornResult<ConeGeometry> coneGeometry(const Horn& horn) {
    if (const std::optional<HornError> error = checkCone(horn)) {
        return *error;
    }
    if (std::isinf(horn.slantRadiusInches)) {
        return ConeGeometry{0.0, std::numeric_limits<double>::infinity()};
    }
    const double a = horn.apertureRadiusInches;
    const double slant = horn.slantRadiusInches;
    // checkCone has made the slant the larger, so the arcsine and the root are real: radii 3 and 5
    // give 36.87 degrees and a length of 4.
    return ConeGeometry{std::asin(a / slant) * kDegreesPerRadianDouble,
                        std::sqrt(slant * slant - a * a)};
}

}  // namespace flaron
