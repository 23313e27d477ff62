#pragma once

// The whole horn as an optimiser sees it: a point is a profile's continuous
// options (its aperture, length or slant radius, fo-factor, first depth,
// slot ratios), its slot count and converter held, then the free-form
// corrections' control points or a sections start's radii
// (model/search_geometry.hpp); its figures are those of
// the analysis at each frequency of a grid (return loss, cross-polar peak,
// a dish's aperture efficiency, the mean beamwidth) with their gradients, chained from the
// analysis's slopes per section (the adjoint of the cascade) through the
// sections' slopes per option (central differences of the profile's
// geometry, which costs no analysis). The constraints hold the return loss
// at least and the cross-polar peak at most their limits at every
// frequency (and the geometry's, beyond the profile); the objective is the
// worst (or mean) aperture efficiency of a dish, the largest deviation of
// the mean beamwidth from its goal, or, without either, the least margin of
// the constraints in tens of dB.

#include <atomic>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/search_geometry.hpp"
#include "modes/staircase.hpp"
#include "profile/horn_profile.hpp"
#include "search/minimax.hpp"

namespace flaron {

enum class ProfileVariable {
    Aperture,
    Length,
    Slant,
    FoFactor,
    FirstDepth,
    MinSlotRatio,
    SlotRatio,
    ShapeA,  // the share of a shape's shaped term
    Rho,     // its power
    Gamma    // the asymmetry of asym-sine2
};

// A varied option and its bounds, in the profile's units (mm, ratios).
struct VariableRange {
    ProfileVariable variable;
    double lower;
    double upper;
};

std::string_view variableName(ProfileVariable variable);
// The shape's parameters a shape uses (none for linear, exponential and
// hyperbolic).
std::vector<ProfileVariable> shapeVariables(profile::Shape shape);  // its option: "aperture", ...
double valueOf(const profile::ProfileInputs& inputs, ProfileVariable variable);
void setValue(profile::ProfileInputs& inputs, ProfileVariable variable, double value);

// The options a search varies by default about a start and their bounds:
// the aperture within 20 %, the length (or slant radius) within 30 %,
// fo-factor 0.95 to 1.2, the first depth 0.3 to 0.6 lambda_c, the slot ratio
// 0.5 to 0.95, for a variable-width converter its first slot ratio 0.1 to
// the slot ratio, and the shape's parameters it uses (A 0 to 1, rho 0.5 to
// 5, gamma 0.2 to 5); each range holds the start.
std::vector<VariableRange> defaultVariables(const profile::ProfileInputs& start);

struct HornGoals {
    double returnLossDb = 20.0;   // at least, at every frequency
    double crossPolarDb = -30.0;  // at most
    // A dish: its rim's half-angle and the feed's focus (mm behind the
    // aperture, held during the search), and whether the mean efficiency
    // over the frequencies is sought rather than the worst.
    std::optional<double> edgeAngleDegrees{};
    double focusMm = 0.0;
    bool meanEfficiency = false;
    // Or a beamwidth held: the mean of the E- and H-plane full beamwidths
    // at levelDb held at degrees, the largest deviation over the band
    // minimised (two terms a frequency, +deviation and -deviation, in tens
    // of degrees).
    struct Beamwidth {
        double degrees;
        double levelDb;
        double toleranceDegrees;  // a verified row holds it this near
    };
    std::optional<Beamwidth> beamwidth{};
};

// What a machinist and a mount allow, held as constraints at every point:
// the body's length (back face to aperture face) and outer diameter at
// most, every tooth at least minToothMm wide and every slot at least
// minDepthMm deep (a slot of no depth merges its sections).
struct GeometryLimits {
    std::optional<double> maxLengthMm{};
    std::optional<double> maxDiameterMm{};
    double minToothMm = 0.0;
    double minDepthMm = 0.0;
};

// The figures of a drawn horn those limits bound.
struct BodyFigures {
    double lengthMm;
    double diameterMm;
    double thinnestToothMm;
    double shallowestSlotMm;
};
BodyFigures bodyFiguresOf(const profile::HornProfile& horn);

// The limits a body breaks, by the option that sets each ("max-length",
// "max-diameter", "min-tooth"); the shallowest slot is the rules' and is
// not named here.
std::vector<std::string_view> brokenLimits(const BodyFigures& body, const GeometryLimits& limits);

struct HornSearch {
    profile::ProfileInputs start;  // its slot count fixed
    std::vector<VariableRange> variables;
    std::vector<double> frequenciesGHz;
    std::size_t modes = 0;
    // A second grid (the first's midpoints) solved at a second mode count:
    // a resonance a few MHz wide that slips between the first grid's points,
    // or one that moves with the mode count, shows on one grid or the other.
    // None where empty.
    std::vector<double> checkFrequenciesGHz{};
    std::size_t checkModes = 0;
    HornGoals goals;
    GeometryLimits limits{};
    unsigned threads = 1;
    // Free-form corrections or a sections start: their variables follow
    // the profile's in a point.
    SearchGeometry geometry{};
};

// A profile's inner wall as the staircase of sections mode matching takes
// (mm, the input guide first, not yet merged).
std::vector<modes::Section> sectionsOfProfile(const profile::HornProfile& horn);

// The profile of a point (the options in the order of the variables).
profile::ProfileInputs inputsAt(const HornSearch& search, std::span<const double> x);
// The frequencies one evaluation solves: both grids.
std::size_t analysesPerPoint(const HornSearch& search);
// The sections a point draws (mm, the input guide first, not merged): the
// profile's, its free-form corrections applied, or a sections start's with
// the point's radii; none where the rules draw no profile.
std::optional<std::vector<modes::Section>> sectionsAt(const HornSearch& search,
                                                      std::span<const double> x);
// The start's point.
std::vector<double> startPoint(const HornSearch& search);
// The box of the variables.
search::Box boxOf(const HornSearch& search);

// The figures of a point with their gradients; `analyses` counts the
// frequencies solved. A profile the rules cannot draw, or a frequency
// without figures, counts as missing every limit by 10 dB. The constraints
// are each grid frequency's return loss and cross-polar peak (the first
// grid's, then the second's), then the body's limits in tenths of lambda_c.
search::Evaluation evaluateHorn(const HornSearch& search, std::span<const double> x,
                                std::atomic<std::size_t>& analyses);

}  // namespace flaron
