#pragma once

// What a designer reads from an unbalanced hybrid mode's far field: the
// cross-polar peak in the 45 degree plane and the E- and H-plane
// beamwidths.

#include <optional>

#include "pattern/two_plane_pattern.hpp"

namespace flaron {

// Where the cross-polar peak is sought: the 45 degree plane from the axis
// to 90 degrees, since Ludwig's third definition is singular toward 180
// degrees, where a small horn's back lobe would give a false peak.
constexpr double kCrossPolarSearchDegrees = 90.0;

struct CrossPolarPeak {
    double levelDb;  // 20 log10 of the largest |(A - B) / 2| over |A(0)|
    double thetaDegrees;
    // The peak lies on the search's far bound: the level still rises there,
    // so the lobe's own peak may lie beyond 90 degrees.
    bool atSearchBound = false;
};
// The largest Ludwig-3 cross-polar level in the 45 degree plane, from 0 to
// kCrossPolarSearchDegrees, found to 0.01 degree; minus infinity (at 0 degrees)
// where there is none (the balanced mode).
CrossPolarPeak crossPolarPeak(const TwoPlanePattern& pattern);

// The hybrid pattern at one angle: the Ludwig-3 levels relative to the
// on-axis co-polar field, and A and B scaled so that |co|^2 + |cross|^2 is
// the directivity in any plane (4 |A(0)|^2 / int (|A|^2 + |B|^2) sin on the
// axis), their phase about the aperture centre.
struct HybridPoint {
    double coEDb;     // 20 log10 |A / A(0)|, the E plane
    double coHDb;     // |B / A(0)|, the H plane
    double co45Db;    // |(A + B) / 2 / A(0)|
    double xpol45Db;  // |(A - B) / 2 / A(0)|; minus infinity where it vanishes
    std::complex<double> a;
    std::complex<double> b;
    // The same about a phase centre: times exp(-j (arg A(0) + 2 pi (d / lambda)
    // (1 - cos theta))).
    std::complex<double> aAboutCentre;
    std::complex<double> bAboutCentre;
};
// At theta (radians), with the phase centre d / lambda behind the aperture.
HybridPoint hybridPointAt(const TwoPlanePattern& pattern, double theta,
                          double phaseCentreWavelengths);

enum class PatternPlane { E, H };
// The full beamwidth in degrees at levelDb (0 to 40) below the axis in the E
// plane (|A|) or the H plane (|B|); empty where the main lobe ends above it.
std::optional<double> planeBeamwidth(const TwoPlanePattern& pattern, PatternPlane plane,
                                     double levelDb);

// The point on the axis, in wavelengths behind the aperture, about which
// the co-polar phase of the E and H planes is flattest: in each plane an
// unweighted least-squares fit of the unwrapped phase of A (E plane) or B
// (H plane) to c + 2 pi d (1 - cos theta) over theta from 0 to the angle
// where that plane falls levelDb below the axis, the two planes' d
// averaged. Empty where a plane's main lobe does not fall that far.
//
// With it, the smallest distance the fit resolves: the rounding of each
// sampled phase (a field summed from many quadrature terms, then unwrapped)
// carried through the least-squares weights. A flat phase front, an open
// guide's aperture, fits to rounding noise of about 1e-14 wavelengths; a
// distance below the resolution is no distance at all.
struct PhaseCentreFit {
    double wavelengths;            // behind the aperture
    double resolutionWavelengths;  // the fit cannot tell apart distances closer than this
    // The distance, 0 where it is below the resolution.
    double resolved() const;
};
std::optional<PhaseCentreFit> planesPhaseCentre(const TwoPlanePattern& pattern, double levelDb);

}  // namespace flaron
