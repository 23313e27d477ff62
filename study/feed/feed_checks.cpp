/*
 * Holds a feed study's inputs against the study's limits and throws InputError, with the
 * parameter's key and the figures behind it, at the first that fails. A sweep is counted, then its
 * S values and the horn sizes they lead to are bounded, then the work of the search. The costlier
 * checks look at three S values of a sweep through one estimate of the aperture radius, which the
 * dish's check shares. Many comparisons negate what is allowed, so that a NaN is refused too.
 */
#include "study/feed/feed_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "model/feed_design.hpp"
#include "model/horn.hpp"
#include "numeric/decimal_text.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "profile/corrugation_rules.hpp"
#include "profile/horn_profile.hpp"
#include "study/common/checks.hpp"
#include "study/common/rule_ranges.hpp"
#include "study/engine/values.hpp"
#include "study/feed/feed_profile.hpp"

namespace flaron {

// The space loss already dims the rim, so the feed supplies only the rest: 11 dB at the rim with 3
// dB of space loss asks a taper of 8 dB. Other targets return unchecked.
void checkFeedTarget(const FeedInputs& inputs, std::string_view shown) {
    if (inputs.target != FeedTarget::EdgeIllumination) {
        return;
    }
    const double spaceLoss = spaceLossDb(inputs.edgeAngleDegrees);
    const float taper = single(feedTaperDb(inputs));
    const std::string figures = shownText(shown) + " dB at the rim less the space loss of " +
                                shownHundredths(spaceLoss) + " dB leaves the feed a taper of " +
                                shownHundredths(taper) + " dB";
    // An illumination equal to the space loss leaves a taper of 0 and is refused; exactly 40 dB
    // passes the test below.
    if (!(taper > 0.0f)) {
        throw InputError("edge-illumination", figures + ": it must be above the space loss");
    }
    if (!(taper <= 40.0f)) {
        throw InputError("edge-illumination", figures + ", above 40 dB");
    }
}

namespace {
// The aperture radius a feed row asks for at S, roughly: the bracket's
// smallest for the best (its search is cut at its own bound), else the
// target's.
std::optional<double> feedRadiusProbe(const FeedInputs& inputs, float s) {
    // The best radius is not known before its search, so the lower end of the bracket stands in.
    // The result is empty without a bracket, or where no radius gives the taper, and callers must
    // test it.
    if (inputs.target == FeedTarget::Best) {
        const std::optional<RadiusBracket> bracket = bestRadiusBracket(s, inputs.edgeAngleDegrees);
        return bracket ? std::optional<double>(bracket->smallest) : std::nullopt;
    }
    return apertureRadiusForTaper(s, inputs.edgeAngleDegrees, feedTaperDb(inputs));
}

// S within [0, 100] at each of `values`, and the horn within a run's bounded
// work at each of `probes`.
void checkFeedS(const FeedInputs& inputs, std::span<const float> values,
                std::span<const float> probes, std::string_view geometry,
                std::string_view shownGeometry) {
    // For a list `values` is the whole list, for a range its three probes, whose first and last
    // enclose the rest.
    for (const float value : values) {
        if (!(value >= 0.0f && value <= kLargestPhaseDeviation)) {
            throw InputError("s", "an S outside [0, 100] cycles: " + shownDecimal(value));
        }
    }
    const bool best = inputs.target == FeedTarget::Best;
    const double largest = best ? kLargestBestSearchWavelengths : kLargestApertureWavelengths;
    for (const float probe : probes) {
        const std::optional<double> radius = feedRadiusProbe(inputs, probe);
        if (radius && !(*radius < largest)) {
            throw InputError(geometry, shownText(shownGeometry) +
                                           " needs an aperture radius of more than " +
                                           shownDecimal(float(largest)) +
                                           " wavelengths at S = " + shownDecimal(probe) +
                                           (best ? ", beyond what the search for the best explores"
                                                 : ", beyond what a run computes"));
        }
    }
    for (const float probe : probes) {
        const std::optional<double> radius = feedRadiusProbe(inputs, probe);
        if (radius && !(*radius <= kLargestApertureWavelengths)) {
            throw InputError(geometry, shownText(shownGeometry) +
                                           " needs an aperture radius of more than 1000 "
                                           "wavelengths at S = " +
                                           shownDecimal(probe) + ", beyond what a run computes");
        }
    }
}

// The most points of the band within a row's bounded work at S, from the
// work at 2 points and at those given (it grows with the points).
std::size_t mostPointsWithinWork(const FeedInputs& inputs, float s,
                                 std::optional<double> taperRadius) {
    // The work is taken as a straight line through its values at 2 points and at the given number.
    // With made-up figures, work 2 at 2 points and 10 at 10 points is 1 a point, so a bound of 5
    // allows 2 + 3 = 5 points. The given number must be above 2, or the slope divides by 0; the
    // caller tests that first.
    BandFeedInputs fewest = bandInputsOf(inputs);
    fewest.points = 2;
    const BandFeedInputs given = bandInputsOf(inputs);
    const double atFewest = feedSearchWork(fewest, s, taperRadius);
    const double perPoint =
        (feedSearchWork(given, s, taperRadius) - atFewest) / double(given.points - 2);
    // 0 tells the caller that fewer points are no way out: even 2 take too much, or the work does
    // not grow with them.
    if (!(atFewest <= kMostFeedSearchWork) || !(perPoint > 0.0)) {
        return 0;
    }
    return 2 + std::size_t((kMostFeedSearchWork - atFewest) / perPoint);
}

// A row with the band or the slots' hybrid pattern within a second's work
// at each S probed: the band's points, else the rim, bound it.
void checkFeedSearchWork(const FeedInputs& inputs, std::span<const float> probes,
                         std::string_view geometry, std::string_view shownGeometry) {
    if (!inputs.band && !inputs.slots) {
        return;
    }
    const bool best = inputs.target == FeedTarget::Best;
    for (const float probe : probes) {
        // An empty radius has two meanings. For the best no radius is fixed beforehand and it is
        // passed on empty; for another target no radius gives the taper, and the probe is skipped.
        const std::optional<double> taperRadius =
            best ? std::nullopt
                 : apertureRadiusForTaper(probe, inputs.edgeAngleDegrees, feedTaperDb(inputs));
        if (!best && !taperRadius) {
            continue;
        }
        if (feedSearchWork(bandInputsOf(inputs), probe, taperRadius) <= kMostFeedSearchWork) {
            continue;
        }
        const std::string what = inputs.band ? "a band's feed" : "a feed of the slots' pattern";
        // Fewer points can only help a band with more than 2, so `points` is blamed there if a
        // smaller number fits. Otherwise the rim's geometry is named as what to change.
        if (inputs.band && inputs.band->points > 2) {
            const std::size_t most = mostPointsWithinWork(inputs, probe, taperRadius);
            if (most >= 2) {
                throw InputError("points",
                                 std::to_string(inputs.band->points) + " frequencies take " + what +
                                     " more than a second a row at S = " + shownDecimal(probe) +
                                     "; at most " + std::to_string(most) + " here");
            }
        }
        throw InputError(geometry, shownText(shownGeometry) + " asks " + what +
                                       " for horns too large to search within a second a row "
                                       "at S = " +
                                       shownDecimal(probe) + "; a wider rim");
    }
}

void checkFeedRows(std::size_t rows) {
    if (rows > kMostFeedRows) {
        throw InputError("s", std::to_string(rows) + " values of S, more than the " +
                                  std::to_string(kMostFeedRows) + " a feed study takes");
    }
}
}  // namespace

// The count is tested before the values are asked for, so the loop runs at most kMostFeedRows
// times.
void checkFeedLengths(const SweepRead& lengths) {
    if (lengths.count() > kMostFeedRows) {
        throw InputError("length", std::to_string(lengths.count()) + " lengths, more than the " +
                                       std::to_string(kMostFeedRows) + " a feed study takes");
    }
    for (const float value : lengths.values()) {
        if (!(value > 0.0f && std::isfinite(value))) {
            throw InputError("length", "a length that is not above 0: " + shownDecimal(value));
        }
    }
}

void checkFeedSweep(const FeedInputs& inputs, const SweepRead& s, std::string_view geometry,
                    std::string_view shownGeometry) {
    checkFeedRows(s.count());
    if (s.range) {
        const Sweep& range = *s.range;
        // The last probe is the last row, which need not be STOP. Seven rows are probed at 0, 3
        // and 6; a single row fills all three.
        const std::array<float, 3> probes{range.start, range.at(range.count() / 2),
                                          range.at(range.count() - 1)};
        checkFeedS(inputs, probes, probes, geometry, shownGeometry);
        checkFeedSearchWork(inputs, probes, geometry, shownGeometry);
        return;
    }
    const auto [least, most] = std::minmax_element(s.list.begin(), s.list.end());
    // The list must not be empty, since its ends are dereferenced. The middle probe is the middle
    // by position, not by size: 0.4, 0.1, 0.3 gives 0.1, 0.1 and 0.4.
    const std::array<float, 3> probes{*least, s.list[s.list.size() / 2], *most};
    checkFeedS(inputs, s.list, probes, geometry, shownGeometry);
    checkFeedSearchWork(inputs, probes, geometry, shownGeometry);
}

FeedBand checkFeedBand(const ArgumentReader& read) {
    const auto [low, high] = read.band(kFeedBandParameter);
    checkFrequency(float(low), "band", shortestDecimal(float(low)));
    checkFrequency(float(high), "band", shortestDecimal(float(high)));
    if (!(low <= high)) {
        throw InputError("band", "FMIN " + shortestDecimal(low) + " GHz is above FMAX " +
                                     shortestDecimal(high) + " GHz");
    }
    FeedBand band{low, high, std::size_t(read.wholeNumber(kPointsParameter)),
                  *read.choice(kCriterionParameter, kCriterionChoices), FocusPlacement::Free};
    // The choice is kept whole beside the two figures taken from it, the placement and the length
    // in inches, so a change to one needs the others updated.
    band.choice = readFocus(read, kFeedFocusParameter);
    band.focus = band.choice.placement;
    band.fixedFocusInches = double(read.unit().toInches(band.choice.length));
    return band;
}

void checkRulesBand(const FeedBand& band) {
    // Compared as fmax against the ratio times fmin, not as a quotient, so a band right at the
    // limit, such as 10:20.5, does not hang on how a division rounds.
    if (!atMostProductOfDecimals(band.fMaxGHz, profile::kVariableWidthLargestRatio, band.fMinGHz)) {
        throw InputError("slot-depth", "auto: the profile rules draw bands up to fmax/fmin = " +
                                           shortestDecimal(profile::kVariableWidthLargestRatio) +
                                           "; give the slots' depth");
    }
}

namespace {

// No body of the rules is narrower than an aperture (inches) with its slot
// and wall: the outer diameter (inches) of that.
double leastOuterDiameterInches(const FeedInputs& inputs, float aperture) {
    const BandFeedInputs band = bandInputsOf(inputs);
    // The speed of light in mm GHz over the centre frequency is the wavelength in mm, about 10 mm
    // at 30 GHz.
    const double wall =
        profile::defaultWallMm(profile::kLightMmGHz /
                               profile::centreFrequencyGHz(band.fMinGHz, band.fMaxGHz)) /
        kMillimetresPerInch;
    // All three count on both sides of the axis: 1 + 0.25 + 0.05 inches make a body 2.6 inches
    // across.
    return 2.0 *
           (double(aperture) +
            double(rulesApertureSlotDepthInches(band.fMinGHz, band.fMaxGHz, aperture)) + wall);
}

void refuseDishWithin(const FeedInputs& inputs, double outerInches, std::string_view shown,
                      const std::string& where) {
    // The diameter must be set, as it is dereferenced. A dish just as wide as the horn is refused;
    // 2.6 inches of horn against 2 of dish is told as about 1.3.
    if (!(*inputs.diameterInches > outerInches)) {
        throw InputError("diameter",
                         shownText(shown) + " is no larger than the horn: its outer diameter " +
                             where + " is about " +
                             shownHundredths(outerInches / *inputs.diameterInches) + " of it");
    }
}

}  // namespace

void checkDishDiameterOfLengths(const FeedInputs& inputs, std::string_view shown) {
    // A horn of one length is no narrower than the rules' throat.
    profile::ProfileInputs cone;
    // Needs inputs.band. The frame is built for its throat alone: of all it holds, just the input
    // radius is read back, in mm.
    cone.fMinGHz = inputs.band->fMinGHz;
    cone.fMaxGHz = inputs.band->fMaxGHz;
    cone.lengthMm = 1.0;
    const float throat = single(profile::profileFrame(cone).inputRadiusMm / kMillimetresPerInch);
    refuseDishWithin(inputs, leastOuterDiameterInches(inputs, throat), shown, "at its throat");
}

void checkDishDiameter(const FeedInputs& inputs, const SweepRead& s, std::string_view shown) {
    const float design = inputs.frequencyGHz;
    const LengthUnit millimetres = lengthUnitNamed("mm").value();
    for (const float value : {s.at(0), s.at(s.count() / 2), s.at(s.count() - 1)}) {
        const std::optional<double> radius = feedRadiusProbe(inputs, value);
        if (!radius) {
            continue;
        }
        const DesignedHorn horn = hornOfRadius(value, design, single(*radius));
        // fmax returns its other argument for a NaN, so a NaN or negative radius counts as 0 and
        // leaves a body of slot and wall.
        const float aperture = std::fmax(horn.apertureRadius, 0.0f);
        // The body the profile draws for a band's horn; where it draws none,
        // the least body of that aperture.
        double outer = leastOuterDiameterInches(inputs, aperture);
        if (inputs.band) {
            const FeedDrawing drawing = drawFeedHorn(
                {.fMinGHz = inputs.band->fMinGHz,
                 .fMaxGHz = inputs.band->fMaxGHz,
                 .aperture = millimetres.fromInches(double(aperture)),
                 .slant = std::isinf(horn.slantRadius)
                              ? std::nullopt
                              : std::optional<float>(millimetres.fromInches(horn.slantRadius)),
                 .length = std::nullopt,
                 .slotRatio = std::nullopt},
                millimetres);
            // The fallback is turned into millimetres to match the drawing's diameter, and the
            // result back: 2.6 inches go through as 66.04 mm.
            outer =
                drawing.outerDiameterMm.value_or(outer * kMillimetresPerInch) / kMillimetresPerInch;
        }
        refuseDishWithin(inputs, outer, shown, "at S = " + shownDecimal(value));
    }
}

}  // namespace flaron
