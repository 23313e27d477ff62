#include "study/common/checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "classic/table_method.hpp"
#include "model/feed_design.hpp"
#include "model/horn.hpp"
#include "model/pattern_method.hpp"
#include "numeric/decimal_text.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "profile/corrugation_rules.hpp"
#include "profile/horn_profile.hpp"
#include "study/cell.hpp"
#include "study/common/rule_ranges.hpp"
#include "study/engine/values.hpp"
#include "study/feed/feed_profile.hpp"

namespace flaron {
namespace {

std::string text(std::string_view shown) {
    return std::string(shown);
}

std::string decimal(float value) {
    return shortestDecimal(StudyCell{value});
}

// A figure the model derived, to two decimals.
std::string hundredths(double value) {
    std::array<char, 64> shown{};
    std::snprintf(shown.data(), shown.size(), "%.2f", value);
    return shown.data();
}

}  // namespace

void checkRows(double rows, std::string_view key) {
    if (rows > double(kMostRows)) {
        throw InputError(key,
                         "the run would write more than " + std::to_string(kMostRows) + " rows");
    }
}

float checkPositive(float value, std::string_view key, std::string_view shown) {
    if (!(value > 0.0f)) {
        throw InputError(key, text(shown) + " is not above 0");
    }
    return value;
}

float checkLevel(float levelDb, std::string_view key, std::string_view shown) {
    if (!(levelDb > 0.0f && levelDb <= 40.0f)) {
        throw InputError(key, text(shown) + " dB is outside (0, 40]");
    }
    return levelDb;
}

void checkLevels(const std::vector<float>& levelsDb, Method method,
                 std::span<const std::string> shown) {
    for (std::size_t i = 0; i < levelsDb.size(); ++i) {
        checkLevel(levelsDb[i], "levels", shown[i]);
        if (std::find(levelsDb.begin(), levelsDb.begin() + static_cast<std::ptrdiff_t>(i),
                      levelsDb[i]) != levelsDb.begin() + static_cast<std::ptrdiff_t>(i)) {
            throw InputError("levels", shown[i] + " dB is given twice");
        }
    }
    if (method != Method::Tables) {
        return;
    }
    for (const float value : levelsDb) {
        if (value != 3.0f && value != 6.0f && value != 10.0f && value != 20.0f) {
            throw InputError(
                "method", "the tables know 3, 6, 10 and 20 dB only, not " + decimal(value) + " dB",
                "tables");
        }
    }
}

void checkBeamwidth(float beamwidthDegrees, std::string_view shown) {
    if (!(beamwidthDegrees > 0.0f && beamwidthDegrees < 180.0f)) {
        throw InputError("beamwidth", text(shown) + " is outside (0, 180)");
    }
}

void checkEdgeAngle(float edgeAngleDegrees, std::string_view shown) {
    if (!(edgeAngleDegrees > 0.0f && edgeAngleDegrees <= 90.0f)) {
        throw InputError("edge-angle", text(shown) + " is outside (0, 90]");
    }
}

namespace {
// S not below 0, not above 100, and the aperture the beamwidth asks for at
// each probed S within a run's bounded work.
void checkDesignS(const DesignInputs& inputs, std::span<const float> probes,
                  std::string_view shownBeamwidth) {
    for (const float probe : probes) {
        if (probe < 0.0f) {
            throw InputError("s", "an S below 0 gives a negative slant radius");
        }
    }
    for (const float probe : probes) {
        if (!(probe <= kLargestPhaseDeviation)) {
            throw InputError("s", "an S above 100 cycles is beyond what a run computes");
        }
    }
    for (const float probe : probes) {
        const std::optional<double> radius = designedApertureWavelengths(
            probe, inputs.beamwidthDegrees, inputs.levelDb, inputs.method == Method::Tables);
        if (radius && !(*radius <= kLargestApertureWavelengths)) {
            const double least = inputs.beamwidthDegrees * *radius / kLargestApertureWavelengths;
            throw InputError("beamwidth",
                             text(shownBeamwidth) + " deg needs an aperture radius " +
                                 "of more than 1000 wavelengths at S = " + decimal(probe) +
                                 ", beyond what a run computes; at least about " +
                                 decimal(static_cast<float>(least)) + " deg");
        }
    }
}
}  // namespace

void checkDesignSweep(const DesignInputs& inputs, const SweepRead& s,
                      std::string_view shownBeamwidth) {
    if (!s.range) {
        checkRows(double(s.list.size()), "s");
        checkDesignS(inputs, s.list, shownBeamwidth);
        return;
    }
    const Sweep& range = *s.range;
    if (range.start < 0.0f || range.stop < 0.0f) {
        throw InputError("s", "an S below 0 gives a negative slant radius");
    }
    checkRows(double(range.count()), "s");
    const std::array<float, 3> probes{range.start, range.at(range.count() / 2),
                                      range.at(range.count() - 1)};
    checkDesignS(inputs, probes, shownBeamwidth);
}

void checkRadii(const HornRadii& radii, std::string_view shownAperture,
                std::string_view shownSlant) {
    checkPositive(radii.givenAperture, "aperture", shownAperture);
    if (!(radii.givenSlant > radii.givenAperture)) {
        throw InputError(
            "slant", text(shownSlant) + " is not larger than the aperture radius: no cone has it");
    }
    if (!(radii.apertureInches > 0.0f)) {
        throw InputError("aperture",
                         text(shownAperture) + " is 0 in single precision once in inches");
    }
}

float checkFrequency(float frequencyGHz, std::string_view key, std::string_view shown) {
    checkPositive(frequencyGHz, key, shown);
    if (!(frequencyGHz <= kHighestFrequencyGHz)) {
        throw InputError(key, text(shown) + " is above " + decimal(kHighestFrequencyGHz) +
                                  " GHz: frequencies are in GHz");
    }
    return frequencyGHz;
}

void checkFrequencies(const SweepRead& frequenciesGHz) {
    if (frequenciesGHz.range) {
        for (const float frequency : {frequenciesGHz.range->start, frequenciesGHz.range->stop}) {
            if (!(frequency > 0.0f)) {
                throw InputError("frequency", "a frequency is not above 0");
            }
            checkFrequency(frequency, "frequency", decimal(frequency));
        }
        return;
    }
    for (const float frequency : frequenciesGHz.list) {
        checkFrequency(frequency, "frequency", decimal(frequency));
    }
}

void checkAngles(const SweepRead& thetaDegrees) {
    const std::vector<float> ends =
        thetaDegrees.range ? std::vector<float>{thetaDegrees.range->start,
                                                thetaDegrees.at(thetaDegrees.count() - 1)}
                           : thetaDegrees.list;
    for (const float angle : ends) {
        if (!(angle >= 0.0f && angle <= 180.0f)) {
            throw InputError("theta", "an angle is outside [0, 180]");
        }
    }
}

std::vector<Read<float>> levelsOf(const SweepRead& sweep) {
    if (sweep.count() > kMostListed) {
        throw InputError(sweep.key, "'" + sweep.shown + "' gives more than " +
                                        std::to_string(kMostListed) + " values");
    }
    std::vector<Read<float>> values;
    const std::vector<std::string_view> typed = splitList(sweep.shown);
    for (std::size_t i = 0; i < sweep.count(); ++i) {
        const float value = sweep.at(i);
        values.push_back({value, sweep.list.empty() || typed.size() != sweep.list.size()
                                     ? decimal(value)
                                     : std::string(typed[i])});
    }
    return values;
}

float highestOf(const SweepRead& sweep) {
    if (sweep.range) {
        return std::fmax(sweep.range->start, sweep.at(sweep.count() - 1));
    }
    return *std::max_element(sweep.list.begin(), sweep.list.end());
}

void checkFocus(const FeedFocus& focus, bool withEdgeAngle, std::string_view shown) {
    const std::string_view key = focus.frequencyGHz ? "focus-frequency" : "focus-offset";
    if (focus.frequencyGHz && focus.offsetInches) {
        throw InputError("focus-offset",
                         "the focus frequency and the focus offset exclude each other; give one");
    }
    if (!withEdgeAngle) {
        throw InputError(key, "places a fixed feed, so it needs the edge angle of the rim");
    }
    if (focus.frequencyGHz) {
        checkFrequency(*focus.frequencyGHz, "focus-frequency", shown);
    } else if (!focus.offsetInches || !std::isfinite(*focus.offsetInches)) {
        throw InputError("focus-offset", text(shown) + " is not a finite length");
    }
}

void checkHornBounded(const HornRadii& radii, float highestFrequencyGHz, bool everyRowIsAFarField,
                      std::string_view key) {
    const Horn horn{highestFrequencyGHz, radii.apertureInches, radii.slantInches};
    std::optional<HornError> error = checkBounded(horn);
    if (!error && everyRowIsAFarField) {
        error = checkFarField(horn);
    }
    if (error) {
        throw InputError(key, "at " + decimal(highestFrequencyGHz) + " GHz " +
                                  std::string(describe(*error)) + ", beyond what a run computes");
    }
}

float checkFOverD(float fOverD, std::string_view shown) {
    checkPositive(fOverD, "f-over-d", shown);
    if (!(fOverD <= kLargestFOverD)) {
        throw InputError("f-over-d", text(shown) + " is above " + decimal(kLargestFOverD) +
                                         ": f/D is a ratio, e.g. 0.38");
    }
    const float edge = edgeAngleOfFOverD(fOverD);
    if (!(edge > 0.0f && edge <= 90.0f)) {
        throw InputError("f-over-d",
                         text(shown) + " puts the rim " + hundredths(edge) +
                             " deg off the axis, outside (0, 90]: f/D is at least 0.25");
    }
    return edge;
}

void checkFeedTarget(const FeedInputs& inputs, std::string_view shown) {
    if (inputs.target == FeedTarget::EdgeTaper) {
        checkLevel(inputs.targetDb, "edge-taper", shown);
        return;
    }
    if (inputs.target != FeedTarget::EdgeIllumination) {
        return;
    }
    const double spaceLoss = spaceLossDb(inputs.edgeAngleDegrees);
    const float taper = single(feedTaperDb(inputs));
    const std::string figures = text(shown) + " dB at the rim less the space loss of " +
                                hundredths(spaceLoss) + " dB leaves the feed a taper of " +
                                hundredths(taper) + " dB";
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
    for (const float value : values) {
        if (!(value >= 0.0f && value <= kLargestPhaseDeviation)) {
            throw InputError("s", "an S outside [0, 100] cycles: " + decimal(value));
        }
    }
    const bool best = inputs.target == FeedTarget::Best;
    const double largest = best ? kLargestBestSearchWavelengths : kLargestApertureWavelengths;
    for (const float probe : probes) {
        const std::optional<double> radius = feedRadiusProbe(inputs, probe);
        if (radius && !(*radius < largest)) {
            throw InputError(geometry,
                             text(shownGeometry) + " needs an aperture radius of more than " +
                                 decimal(float(largest)) + " wavelengths at S = " + decimal(probe) +
                                 (best ? ", beyond what the search for the best explores"
                                       : ", beyond what a run computes"));
        }
    }
    for (const float probe : probes) {
        const std::optional<double> radius = feedRadiusProbe(inputs, probe);
        if (radius && !(*radius <= kLargestApertureWavelengths)) {
            throw InputError(geometry, text(shownGeometry) +
                                           " needs an aperture radius of more than 1000 "
                                           "wavelengths at S = " +
                                           decimal(probe) + ", beyond what a run computes");
        }
    }
}

// The most points of the band within a row's bounded work at S, from the
// work at 2 points and at those given (it grows with the points).
std::size_t mostPointsWithinWork(const FeedInputs& inputs, float s,
                                 std::optional<double> taperRadius) {
    BandFeedInputs fewest = bandInputsOf(inputs);
    fewest.points = 2;
    const BandFeedInputs given = bandInputsOf(inputs);
    const double atFewest = feedSearchWork(fewest, s, taperRadius);
    const double perPoint =
        (feedSearchWork(given, s, taperRadius) - atFewest) / double(given.points - 2);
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
        if (inputs.band && inputs.band->points > 2) {
            const std::size_t most = mostPointsWithinWork(inputs, probe, taperRadius);
            if (most >= 2) {
                throw InputError("points",
                                 std::to_string(inputs.band->points) + " frequencies take " + what +
                                     " more than a second a row at S = " + decimal(probe) +
                                     "; at most " + std::to_string(most) + " here");
            }
        }
        throw InputError(geometry, text(shownGeometry) + " asks " + what +
                                       " for horns too large to search within a second a row "
                                       "at S = " +
                                       decimal(probe) + "; a wider rim");
    }
}

void checkFeedRows(std::size_t rows) {
    if (rows > kMostFeedRows) {
        throw InputError("s", std::to_string(rows) + " values of S, more than the " +
                                  std::to_string(kMostFeedRows) + " a feed study takes");
    }
}
}  // namespace

void checkFeedLengths(const SweepRead& lengths) {
    if (lengths.count() > kMostFeedRows) {
        throw InputError("length", std::to_string(lengths.count()) + " lengths, more than the " +
                                       std::to_string(kMostFeedRows) + " a feed study takes");
    }
    for (const float value : lengths.values()) {
        if (!(value > 0.0f && std::isfinite(value))) {
            throw InputError("length", "a length that is not above 0: " + decimal(value));
        }
    }
}

void checkFeedSweep(const FeedInputs& inputs, const SweepRead& s, std::string_view geometry,
                    std::string_view shownGeometry) {
    checkFeedRows(s.count());
    if (s.range) {
        const Sweep& range = *s.range;
        const std::array<float, 3> probes{range.start, range.at(range.count() / 2),
                                          range.at(range.count() - 1)};
        checkFeedS(inputs, probes, probes, geometry, shownGeometry);
        checkFeedSearchWork(inputs, probes, geometry, shownGeometry);
        return;
    }
    const auto [least, most] = std::minmax_element(s.list.begin(), s.list.end());
    const std::array<float, 3> probes{*least, s.list[s.list.size() / 2], *most};
    checkFeedS(inputs, s.list, probes, geometry, shownGeometry);
    checkFeedSearchWork(inputs, probes, geometry, shownGeometry);
}

void checkHybridBounded(const HornRadii& radii, float highestFrequencyGHz, double most) {
    const Horn horn{highestFrequencyGHz, radii.apertureInches, radii.slantInches};
    const double wavelengths = apertureInWavelengths(horn);
    if (!(wavelengths <= most)) {
        throw InputError("slot-depth",
                         "a real wall's hybrid mode is computed for apertures up to " +
                             decimal(float(most)) + " wavelengths; at " +
                             decimal(highestFrequencyGHz) + " GHz this one is " +
                             hundredths(wavelengths));
    }
}

void checkSlotWall(std::optional<float> depthInches, std::optional<float> slotRatio,
                   std::string_view shownDepth, std::string_view shownRatio) {
    if (!depthInches) {
        if (slotRatio) {
            throw InputError("slot-ratio", "a slot ratio needs the slot depth");
        }
        return;
    }
    if (!(*depthInches > 0.0f && std::isfinite(*depthInches))) {
        throw InputError("slot-depth", text(shownDepth) + " is not a depth above 0");
    }
    if (slotRatio) {
        checkBuildableSlotRatio(double(*slotRatio), text(shownRatio));
    }
}

FeedBand checkFeedBand(const ArgumentReader& read) {
    const auto [low, high] = read.band("band");
    checkFrequency(float(low), "band", shortestDecimal(float(low)));
    checkFrequency(float(high), "band", shortestDecimal(float(high)));
    if (!(low <= high)) {
        throw InputError("band", "FMIN " + shortestDecimal(low) + " GHz is above FMAX " +
                                     shortestDecimal(high) + " GHz");
    }
    const Read<float> points = read.requiredNumber("points");
    const double count = double(points.value);
    if (!(count == std::floor(count) && count >= 2.0 && count <= double(kMostBandPoints))) {
        throw InputError("points", text(points.shown) + " is not a whole number in [2, " +
                                       std::to_string(kMostBandPoints) + "]");
    }
    FeedBand band{
        low, high, std::size_t(count),
        read.word("criterion")->value == "mean" ? BandCriterion::Mean : BandCriterion::Worst,
        FocusPlacement::Free};
    band.choice = readFocus(read, "focus");
    band.focus = band.choice.placement;
    band.fixedFocusInches = double(read.unit().toInches(band.choice.length));
    return band;
}

void checkRulesBand(const FeedBand& band) {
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
    const double wall =
        profile::defaultWallMm(profile::kLightMmGHz /
                               profile::centreFrequencyGHz(band.fMinGHz, band.fMaxGHz)) /
        kMillimetresPerInch;
    return 2.0 *
           (double(aperture) +
            double(rulesApertureSlotDepthInches(band.fMinGHz, band.fMaxGHz, aperture)) + wall);
}

void refuseDishWithin(const FeedInputs& inputs, double outerInches, std::string_view shown,
                      const std::string& where) {
    if (!(*inputs.diameterInches > outerInches)) {
        throw InputError("diameter",
                         text(shown) + " is no larger than the horn: its outer diameter " + where +
                             " is about " + hundredths(outerInches / *inputs.diameterInches) +
                             " of it");
    }
}

}  // namespace

void checkDishDiameterOfLengths(const FeedInputs& inputs, std::string_view shown) {
    // A horn of one length is no narrower than the rules' throat.
    profile::ProfileInputs cone;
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
            outer =
                drawing.outerDiameterMm.value_or(outer * kMillimetresPerInch) / kMillimetresPerInch;
        }
        refuseDishWithin(inputs, outer, shown, "at S = " + decimal(value));
    }
}

}  // namespace flaron
