#pragma once

// The unbalanced hybrid mode's far field as the feed of a prime-focus
// paraboloid: with P = |A|^2 + |B|^2 and the co-polar part CO = (A + B) / 2
// that lights the dish evenly in phi,
//     spillover     int_0^te P sin / int_0^pi P sin
//     polarisation  int_0^te |A + B|^2 sin / (2 int_0^te P sin)
//     illumination  2 cot^2(te/2) (int_0^te |CO| tan(t/2))^2 / int_0^te |CO|^2 sin
//     phase         |int_0^te CO e^(j Phi) tan(t/2)|^2 / (int_0^te |CO| tan(t/2))^2
//     aperture      the product, 4 cot^2(te/2) |int_0^te CO e^(j Phi) tan(t/2)|^2 / int_0^pi P sin;
// with A = B they are the balanced feed's, and the polarisation efficiency is 1.

#include "model/reflector_feed.hpp"
#include "pattern/two_plane_pattern.hpp"

namespace flaron {

struct HybridFeedFigures {
    double edgeTaperDb;  // of the co-polar field (A + B) / 2
    double edgeIlluminationDb;
    double spilloverEfficiency;  // the power within the rim, both polarisations
    double polarisationEfficiency;
    double illuminationEfficiency;
    double phaseEfficiency;  // the co-polar phase about the phase centre
    double apertureEfficiency;
};
// The pattern sampled for a rim at edgeAngle radians (0 to pi): its
// co-polar part as a feed of its own, and the power of both polarisations
// within the rim, so that the figures about any point on the axis follow
// without a new field evaluation.
struct HybridFeedSamples {
    FeedSamples coPolar;  // 4 |CO|^2 / P and the co-polar phase
    double spillover;     // both polarisations
};
HybridFeedSamples hybridFeedSamples(const TwoPlanePattern& pattern, double edgeAngle);
// The figures of the samples, the phase about a point phaseCentreWavelengths
// behind the aperture.
HybridFeedFigures hybridFiguresAbout(const HybridFeedSamples& samples,
                                     double phaseCentreWavelengths);
// The same from the pattern.
HybridFeedFigures hybridFeedFigures(const TwoPlanePattern& pattern, double edgeAngle,
                                    double phaseCentreWavelengths);

}  // namespace flaron
