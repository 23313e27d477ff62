#pragma once

// One feed for a whole band: the horn (its aperture radius at a phase
// deviation S, taken at the band's centre fc = sqrt(fmin fmax)) and its
// place on the axis (the focus, a distance behind the aperture) that give a
// prime-focus paraboloid the largest aperture efficiency over the band, by
// one of two criteria: the lowest over the band's frequencies, or their
// mean. Every frequency's phase is taken about that one focus, so that the
// defocus across the band is in the figure. The pattern is the balanced
// hybrid mode's, or that of a real wall's single hybrid mode with slots of
// a fixed depth, or of the depth the profile rules give the aperture of
// each radius tried.

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "classic/table_method.hpp"
#include "model/feed_design.hpp"
#include "model/hybrid_feed.hpp"
#include "model/hybrid_wall.hpp"

namespace flaron {

enum class BandCriterion { Worst, Mean };
// Where the feed sits: at the place the search chooses, at the horn's own
// phase centre at a frequency (fc where none is named), or at a fixed
// distance behind the aperture.
enum class FocusPlacement { Free, PhaseCentre, Fixed };

// The slots of a real wall: a fixed depth, or the rules' depth at the
// aperture of each radius.
struct BandSlots {
    std::optional<float> depthInches;  // none: the rules' aperture depth
    float slotRatio;                   // slot width over pitch
};

struct BandFeedInputs {
    double fMinGHz = 0.0;
    double fMaxGHz = 0.0;
    std::size_t points = 21;  // frequencies sampled, the ends included
    float edgeAngleDegrees = 0.0f;
    BandCriterion criterion = BandCriterion::Worst;
    FocusPlacement focus = FocusPlacement::Free;
    std::optional<double> phaseCentreGHz{};  // PhaseCentre: its frequency; none: fc
    double fixedFocusInches = 0.0;           // Fixed: behind the aperture
    std::optional<BandSlots> slots{};
};

// The band's centre in single precision, sqrt(fmin fmax), and its sampled
// frequencies fmin + (fmax - fmin) i / (points - 1), stored in single
// precision as a frequency the command line reads; one frequency where
// fmin = fmax.
float bandCentreGHz(const BandFeedInputs& inputs);
std::vector<float> bandFrequencies(const BandFeedInputs& inputs);

// The slot depth (inches) the rules give the aperture of a horn of radius
// apertureInches for the band: a quarter wave at fo, with the curvature
// factor at the aperture (fo = 1.02 fc for a band up to 1.4:1, 1.10 fc
// beyond).
float rulesApertureSlotDepthInches(double fMinGHz, double fMaxGHz, float apertureInches);

// A feed's figures at one frequency of the band.
struct BandFeedPoint {
    float frequencyGHz;
    HybridFeedFigures feed;  // polarisation 1 for the balanced mode
};

struct BandFeed {
    DesignedHorn horn;         // at fc: aperture, slant and phase centre, inches
    double radiusWavelengths;  // at fc
    float focusInches;         // behind the aperture
    std::optional<float> slotDepthInches;
    std::vector<BandFeedPoint> points;  // at the band's frequencies
    BandFeedPoint centre;               // at fc, a sample or not
    double centreDirectivity;           // on the axis at fc, linear
    double worstEfficiency;
    float worstFrequencyGHz;
    double meanEfficiency;
    BracketEnd end;
};

// The focus of the largest value(focus), a length behind the aperture
// (any unit, the wavelength's): sought about the phase centres spanning
// [leastGuide, mostGuide], widened by their spread and a tenth of a
// wavelength each way, moved on where the scan peaks at an end, refined by
// Brent's method to a ten-thousandth of a wavelength. The value is taken
// to have one peak along the axis, as the lowest of several frequencies'
// aperture efficiencies has.
struct SoughtFocus {
    double focus;
    double value;
};
SoughtFocus seekFocus(const std::function<double(double)>& value, double leastGuide,
                      double mostGuide, double wavelength);

// The feed at phase deviation s that maximises the criterion, the radius
// searched as the single frequency's best is (a scan of the bracket at fc
// between 3 and 30 dB of feed taper at the rim, refined by golden section),
// kept to horns that carry the mode at fmin and within the work bound at
// fmax, and for each radius the focus that maximises it (a scan about the
// phase centres of the band's ends and centre, refined by golden section).
// Empty where there is no bracket or no radius in it has the figures at
// every frequency of the band.
std::optional<BandFeed> bestBandFeed(const BandFeedInputs& inputs, float s);

// S at fc of the cone the profile rules draw of axial length lengthMm (as
// the profile measures it, from its throat of the rules' radius) through an
// aperture of radiusWavelengths at fc; not a number where the aperture is
// not wider than the throat.
float coneS(const BandFeedInputs& inputs, double lengthMm, double radiusWavelengths);

// The feed of a horn of one axial length: the radius (and focus) of the
// largest criterion, each radius's horn the cone of that length through
// it, its S the cone's. The search runs from the 3 dB radius of the flat
// phase front (above the mode's cut-off at fmin and the throat) to the
// 30 dB radius at the S of the cone there, or to the radius of S = 1 where
// that is nearer (a shorter cone's efficiency only falls beyond). Empty where nothing of the
// search is left or no radius has the figures at every frequency.
std::optional<BandFeed> bestBandFeedOfLength(const BandFeedInputs& inputs, double lengthMm);

// The feed of the horn of radius radiusWavelengths (at fc) at s, its
// figures at each frequency of the band about focusInches behind the
// aperture (none: about its phase centre at fc). Empty where it has no
// figures at some frequency.
std::optional<BandFeed> bandFeedOfRadius(const BandFeedInputs& inputs, float s,
                                         double radiusWavelengths,
                                         std::optional<float> focusInches);

// The radius (wavelengths at fc) of the horn at s whose co-polar pattern
// at fc falls taperDb below the axis at the rim, inside its main lobe, the
// phase about its phase centre: the taper of the balanced pattern solved
// again on the slots' hybrid pattern, near the balanced radius
// `balancedWavelengths`. Empty where no horn near it has that taper.
std::optional<double> hybridRadiusForTaper(const BandFeedInputs& inputs, float s, double taperDb,
                                           double balancedWavelengths);

// The work of a feed row with the band or the slots' hybrid pattern, in
// far-field quadrature nodes: each radius its search tries (the best's
// scan and two refinements, or the taper's bisection about
// `taperRadiusWavelengths`) samples the pattern at every frequency of the
// band, whose sphere integral costs about (k a)^2 nodes and whose
// hybrid mode a fixed amount; a node of the hybrid field costs two Bessel
// functions, of the balanced one. What a row's check bounds.
double feedSearchWork(const BandFeedInputs& inputs, float s,
                      std::optional<double> taperRadiusWavelengths);
// The most work a row may take: 7 to 20 ns a node on one core of the
// machine the program is tuned on (the fewer the nodes of a pattern, the
// more its fixed cost weighs), so that such a row takes 0.3 to 0.9 s.
constexpr double kMostFeedSearchWork = 4.5e7;

// The criterion of the horn of radius radiusWavelengths (at fc) with its
// feed at focusInches behind the aperture: what the search maximises; below
// 0 where the horn has no figures at some frequency of the band.
double bandCriterionAt(const BandFeedInputs& inputs, float s, double radiusWavelengths,
                       double focusInches);

}  // namespace flaron
