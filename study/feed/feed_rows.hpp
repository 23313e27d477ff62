#pragma once

// The feed study: for a prime-focus paraboloid of given rim half-angle, the
// horn at each phase deviation S that gives the dish a chosen edge
// illumination, the feed a chosen edge taper, or the dish the largest
// aperture efficiency; with its figures, its efficiencies at the rim, and
// the row of the largest aperture efficiency marked.

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/band_feed.hpp"
#include "model/feed_design.hpp"
#include "study/common/dish.hpp"
#include "study/common/focus_choice.hpp"
#include "study/common/methods.hpp"
#include "study/common/rows.hpp"
#include "study/engine/length_unit.hpp"
#include "study/feed/feed_profile.hpp"

namespace flaron {

// What a feed is designed to.
enum class FeedTarget {
    EdgeIllumination,  // the dish's illumination at the rim: feed taper plus space loss
    EdgeTaper,         // the feed's own taper at the rim
    Best,              // the largest aperture efficiency
};

// One feed for a band: its frequencies, the criterion and where the feed
// sits.
struct FeedBand {
    double fMinGHz;
    double fMaxGHz;
    std::size_t points;
    BandCriterion criterion;
    FocusPlacement focus;
    FocusChoice choice{};           // as given
    double fixedFocusInches = 0.0;  // a fixed focus, behind the aperture
};

struct FeedInputs {
    float frequencyGHz;      // the design frequency; with a band, its centre
    float edgeAngleDegrees;  // the rim half-angle seen from the focus, (0, 90]
    FeedTarget target;
    float targetDb = 0.0f;  // dB below the axis; none for Best
    std::optional<FeedBand> band{};
    std::optional<BandSlots> slots{};        // a real wall: the hybrid pattern
    std::optional<float> shownSlotDepth{};   // a fixed depth in the run's unit, as given
    std::optional<double> diameterInches{};  // the dish
};

// The band feed's inputs of a feed study: its band, or the one frequency
// with the feed at the horn's phase centre.
BandFeedInputs bandInputsOf(const FeedInputs& inputs);

// What the dish makes of a row's feed: its directivity at each frequency
// reported (the design frequency; or fmin, fc and fmax), and the feed's
// blockage.
struct DishFigures {
    std::vector<double> directivityDbi;  // 10 log10(eta_a (pi D / lambda)^2)
    // The outer diameter of the body the profile draws over D, and
    // (1 - ratio^2)^2, a uniformly lit aperture; none where the profile
    // draws no body for the row.
    std::optional<double> blockageRatio;
    std::optional<double> blockageEfficiency;
};

// The feed's own taper at the rim that a taper or illumination target asks
// for: the illumination less the space loss.
double feedTaperDb(const FeedInputs& inputs);

// A designed horn's row, with the space loss of the rim and whether it is
// the study's best.
struct FeedRow : DesignRow {
    double spaceLossDb = 0.0;
    bool best = false;                         // the cone of the largest aperture efficiency
    BracketEnd bracketEnd = BracketEnd::None;  // of the best's search
    // With slots or a band: the feed's figures at each frequency of its
    // band (the one frequency without one), about its focus.
    std::optional<BandFeed> feed{};
    std::optional<float> shownSlotDepth{};  // a fixed depth in the run's unit, as given
    std::optional<DishFigures> dish{};
    // A row of one axial length: that length in the run's unit, as given.
    std::optional<float> length{};
    // With a band: how the profile draws the row's horn, or why it does not.
    std::optional<FeedDrawing> drawing{};
    // With a band: its criterion, what the best is chosen by (else the
    // aperture efficiency).
    std::optional<double> bandScore{};
    // What the best is chosen by; none for a row without it.
    std::optional<double> score() const;
};

// The words of the model each figure comes from.
constexpr std::string_view kBalancedFeedModel =
    "the balanced hybrid mode's pattern (slots a quarter wave deep at every frequency)";
constexpr std::string_view kHybridFeedModel =
    "the single hybrid mode of slots of the depth given (or the rules' aperture depth for each "
    "radius): every feed figure, the gain and the polarisation efficiency from its pattern, the "
    "phase centre the balanced model's";
constexpr std::string_view kBandFeedMethod =
    "one horn and one focus for the band: at each S the radius and focus that maximise the "
    "criterion over the band's frequencies (scans refined by Brent's method), every "
    "frequency's phase about that focus";

constexpr std::string_view kLengthSlantMethod =
    "the cone of the row's axial length through the aperture, from the profile rules' throat "
    "(as flaron profile draws it); S from the aperture and that slant radius at fc";
constexpr std::string_view kFeedProfileMethod =
    "each row's horn read and checked by flaron profile itself (the rules at their defaults): "
    "its options where it draws it, its reason where it does not";
constexpr std::string_view kBlockageMethod =
    "the outer diameter of the body flaron profile draws for the row's horn (with a band), over "
    "D; efficiency (1 - (d/D)^2)^2, the estimate for a uniformly illuminated aperture";
// What a feed of one frequency says of its blockage: the profile draws a
// band's horn only.
constexpr std::string_view kNoBandBlockage =
    "the blockage is that of the body flaron profile draws, and it draws the horn of a band "
    "only: a feed of one frequency has no body, and its blockage columns are empty";

// The horn of the target at phase deviation s, its gain the directivity
// integrated over the sphere and its feed figures about its phase centre.
// Empty (flagged noFeedHorn) where no horn has the taper.
FeedRow feedRow(const FeedInputs& inputs, float s);
// The best horn of a band's feed of one axial length (lengthMm, as the
// profile measures it; `shown` in the run's unit): the cone of that length
// through the aperture of the best criterion, its S the cone's at fc.
FeedRow feedRowOfLength(const FeedInputs& inputs, float shown, double lengthMm);
// What a row needs of the run's unit: with a band, how the profile draws
// its horn (or why not); with a dish, its directivity and the blockage of
// that body.
void addDrawingAndDish(const FeedInputs& inputs, const LengthUnit& unit, FeedRow& row);

// Marks the cone row of the largest aperture efficiency (with a band, of
// the largest criterion) as the best, and returns its place; none where no
// row is a cone with feed figures.
std::optional<std::size_t> markBestFeed(std::span<FeedRow> rows);

// How each figure of the feed study was found, in words: which model each
// comes from.
// With lengths: rows of one axial length each.
MethodNotes feedMethods(const FeedInputs& inputs, bool lengths = false);

}  // namespace flaron
