#pragma once

// The horn that feeds a prime-focus paraboloid: the rim half-angle of a
// dish of given f/D, the space loss to its rim, and the aperture radius at
// a phase deviation S that gives the feed a chosen taper at the rim, or the
// largest aperture efficiency.

#include <functional>
#include <optional>

namespace flaron {

// The half-angle in degrees that a paraboloid's rim subtends at its focus:
// theta_e = 2 atan(1 / (4 f/D)); 90 degrees at f/D = 0.25.
float edgeAngleOfFOverD(float fOverD);

// The space loss at the rim in dB: the rim lies further from the focus than
// the vertex by 1 / cos^2(theta_e / 2), so its illumination falls by
// -20 log10((1 + cos theta_e) / 2) more than the feed's own taper (2.86 dB
// at f/D 0.4, 1.94 dB at 0.5, 6.02 dB at 0.25).
double spaceLossDb(double edgeAngleDegrees);

// The aperture radius in wavelengths of the horn at phase deviation s whose
// far field is taperDb (0 to 40) below the axis at the rim, inside its main
// lobe. Empty where no horn has it: the obliquity factor alone already
// falls further there, or the main lobe stops short of the level.
std::optional<double> apertureRadiusForTaper(float s, double edgeAngleDegrees, double taperDb);

// Where the largest aperture efficiency is sought: between the radii (in
// wavelengths) of 3 dB and 30 dB of feed taper at the rim.
struct RadiusBracket {
    double smallest;
    double largest;
};
std::optional<RadiusBracket> bestRadiusBracket(float s, double edgeAngleDegrees);

// The aperture efficiency at the rim of the horn of radius
// radiusWavelengths (stored in single precision, as a designed horn's is)
// at phase deviation s, its phase about its own phase centre; empty where
// its far field is not resolved.
std::optional<double> apertureEfficiencyAt(float s, float frequencyGHz, double edgeAngleDegrees,
                                           double radiusWavelengths);

// The largest radius the search for the best explores, in wavelengths: a
// row's work grows with the square of k a (the far field's quadrature and
// its sphere integral), and at this radius the whole search of one row takes
// about a second. A narrower rim's bracket is cut here.
constexpr double kLargestBestSearchWavelengths = 80.0;

// Where the best radius lies at an end of its search: at the cut of the
// bracket by the work bound (a larger horn may do better), or at its small
// end where that is the cut-off of the balanced hybrid mode (the search is
// kept to horns that carry the mode; the model's efficiency may go on
// rising below it, where its field cannot exist).
// A horn of one length has a third: its small end at the profile's
// throat, the narrowest aperture such a horn has.
enum class BracketEnd { None, WorkBound, CutOff, Throat };

struct BestRadius {
    double radiusWavelengths;
    BracketEnd end;
};

// The radii a best is sought between: the bracket at s (in wavelengths at
// the frequency it is taken at), raised to `leastWavelengths` (the mode's
// cut-off) and cut at `mostWavelengths` (the work bound), with which of
// the two moved its ends. Empty where there is no bracket or nothing of it
// is left.
struct RadiusSearch {
    double smallest;
    double largest;
    bool raisedToCutOff;
    bool cutAtWorkBound;
    int scanSteps;                // of the coarse scan before the refinement
    bool raisedToThroat = false;  // a horn of one length: its small end is the throat
};
// The coarse scan of one frequency's bracket: its efficiency can rise
// twice across it (the phase efficiency dips between) with a large phase
// error.
constexpr int kRadiusScanSteps = 24;
std::optional<RadiusSearch> radiusSearch(float s, double edgeAngleDegrees, double leastWavelengths,
                                         double mostWavelengths);

// The radius of the largest efficiency(radius) in the search (a value below
// 0 where a radius has none), found by a scan of its steps and Brent's
// method on its two highest peaks to 1e-4 of the radius. Empty where no radius has
// an efficiency.
std::optional<BestRadius> bestRadiusIn(const RadiusSearch& search,
                                       const std::function<double(double)>& efficiency);

// The radius in wavelengths, inside the bracket (from the HE11 cut-off to
// the work bound), of the largest aperture efficiency: found by a scan and
// golden section to 1e-4 of the radius. Empty where there is no bracket, it
// lies wholly beyond the work bound, or no radius in it has a resolved far
// field.
std::optional<BestRadius> bestApertureRadius(float s, float frequencyGHz, double edgeAngleDegrees);

}  // namespace flaron
