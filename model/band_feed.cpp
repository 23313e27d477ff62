#include "model/band_feed.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "classic/table_method.hpp"
#include "model/horn.hpp"
#include "model/reflector_feed.hpp"
#include "numeric/minimiser.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "pattern/far_field.hpp"
#include "profile/corrugation_rules.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

// The focus is sought about the phase centres of the band's ends and
// centre, widened by their spread and a tenth of a wavelength at fc on each
// side, by a scan of this many steps (moved on where it peaks at an end, at
// most so many times), then Brent's method about its highest point to a
// ten-thousandth of a wavelength.
constexpr int kFocusScanSteps = 8;
constexpr double kFocusWideningWavelengths = 0.1;
constexpr int kMostFocusWindowMoves = 8;
constexpr double kFocusToleranceWavelengths = 1e-4;
// The radius scan of a band.
constexpr int kBandRadiusScanSteps = 12;
// The largest S a horn of one length is sought at: that of the gain and
// phase-centre tables' end.
constexpr float kLargestLengthSearchS = 1.0f;

// A candidate horn sampled at every frequency of the band: what its
// efficiency about any focus is taken from.
struct SampledBand {
    DesignedHorn horn;
    std::optional<float> slotDepthInches;
    std::vector<float> frequencies;
    std::vector<HybridFeedSamples> samples;  // one per frequency
    std::vector<double> wavelengthsInches;
};

// The co-polar samples of a horn at one frequency: of the balanced pattern,
// or of the slots' single hybrid mode. None where the model has no pattern.
std::optional<HybridFeedSamples> samplesAt(const Horn& horn, const BandFeedInputs& inputs,
                                           std::optional<float> slotDepthInches) {
    if (!inputs.slots) {
        const HornResult<FeedSamples> balanced = feedSamplesOf(horn, inputs.edgeAngleDegrees);
        if (!balanced) {
            return std::nullopt;
        }
        return HybridFeedSamples{balanced.value(), balanced.value().spillover};
    }
    if (checkAperture(horn) || checkFarField(horn)) {
        return std::nullopt;
    }
    const HybridModeSolution solution =
        hybridModeOf(horn, SlotWall{*slotDepthInches, inputs.slots->slotRatio});
    if (!solution.mode) {
        return std::nullopt;
    }
    const HybridFarField pattern(apertureInWavelengths(horn), phaseDeviationOf(horn),
                                 *solution.mode);
    return hybridFeedSamples(pattern, double(inputs.edgeAngleDegrees) * kRadiansPerDegreeDouble);
}

std::optional<SampledBand> sampleBand(const BandFeedInputs& inputs, float s,
                                      double radiusWavelengths,
                                      const std::vector<float>& frequencies) {
    if (!(s >= 0.0f)) {
        return std::nullopt;  // no cone through an aperture as narrow as the throat
    }
    SampledBand band{hornOfRadius(s, bandCentreGHz(inputs), single(radiusWavelengths)),
                     std::nullopt,
                     frequencies,
                     {},
                     {}};
    if (inputs.slots) {
        band.slotDepthInches = inputs.slots->depthInches.value_or(
            rulesApertureSlotDepthInches(inputs.fMinGHz, inputs.fMaxGHz, band.horn.apertureRadius));
    }
    for (const float frequency : frequencies) {
        const Horn horn{frequency, band.horn.apertureRadius, band.horn.slantRadius};
        std::optional<HybridFeedSamples> samples = samplesAt(horn, inputs, band.slotDepthInches);
        if (!samples) {
            return std::nullopt;
        }
        band.samples.push_back(std::move(*samples));
        band.wavelengthsInches.push_back(wavelengthOf(horn));
    }
    return band;
}

// The criterion of a sampled band about a focus.
double criterionAbout(const SampledBand& band, BandCriterion criterion, double focusInches) {
    double worst = std::numeric_limits<double>::infinity();
    double sum = 0.0;
    for (std::size_t i = 0; i < band.samples.size(); ++i) {
        const double efficiency = apertureEfficiencyAbout(band.samples[i].coPolar,
                                                          focusInches / band.wavelengthsInches[i]);
        worst = std::min(worst, efficiency);
        sum += efficiency;
    }
    return criterion == BandCriterion::Worst ? worst : sum / double(band.samples.size());
}

// The phase centres (inches) of the horn at the band's ends and centre.
std::array<float, 3> phaseCentresOf(const BandFeedInputs& inputs, const DesignedHorn& horn) {
    const auto centre = [&](double frequency) {
        return phaseCentreInches(Horn{single(frequency), horn.apertureRadius, horn.slantRadius});
    };
    return {centre(inputs.fMinGHz), horn.phaseCentre, centre(inputs.fMaxGHz)};
}

struct Focus {
    double inches;
    double criterion;
};

// The focus of the largest criterion for a sampled band: at its phase
// centre at fc or at a frequency named, at a fixed place, or sought.
Focus bestFocus(const BandFeedInputs& inputs, const SampledBand& band) {
    const auto value = [&](double focus) { return criterionAbout(band, inputs.criterion, focus); };
    if (inputs.focus == FocusPlacement::Fixed) {
        return {inputs.fixedFocusInches, value(inputs.fixedFocusInches)};
    }
    if (inputs.focus == FocusPlacement::PhaseCentre) {
        const double focus =
            inputs.phaseCentreGHz
                ? double(phaseCentreInches(Horn{single(*inputs.phaseCentreGHz),
                                                band.horn.apertureRadius, band.horn.slantRadius}))
                : double(band.horn.phaseCentre);
        return {focus, value(focus)};
    }
    const std::array<float, 3> centres = phaseCentresOf(inputs, band.horn);
    const SoughtFocus sought = seekFocus(value, *std::min_element(centres.begin(), centres.end()),
                                         *std::max_element(centres.begin(), centres.end()),
                                         double(wavelengthInches(bandCentreGHz(inputs))));
    return {sought.focus, sought.value};
}

// The figures of a sampled band about a focus, with those at fc.
BandFeed bandFeedOf(const BandFeedInputs& inputs, const SampledBand& band, double radius,
                    float focusInches, const HybridFeedSamples& centre, BracketEnd end) {
    BandFeed feed{band.horn,
                  radius,
                  focusInches,
                  band.slotDepthInches,
                  {},
                  {},
                  centre.coPolar.axisDirectivity,
                  std::numeric_limits<double>::infinity(),
                  0.0f,
                  0.0,
                  end};
    double sum = 0.0;
    for (std::size_t i = 0; i < band.samples.size(); ++i) {
        const HybridFeedFigures figures =
            hybridFiguresAbout(band.samples[i], double(focusInches) / band.wavelengthsInches[i]);
        feed.points.push_back({band.frequencies[i], figures});
        sum += figures.apertureEfficiency;
        if (figures.apertureEfficiency < feed.worstEfficiency) {
            feed.worstEfficiency = figures.apertureEfficiency;
            feed.worstFrequencyGHz = band.frequencies[i];
        }
    }
    feed.meanEfficiency = sum / double(band.samples.size());
    const float fc = bandCentreGHz(inputs);
    feed.centre = {
        fc, hybridFiguresAbout(centre,
                               double(focusInches) / wavelengthOf(Horn{fc, band.horn.apertureRadius,
                                                                       band.horn.slantRadius}))};
    return feed;
}

// The nodes of one pattern of a horn of radius `radius` wavelengths at S:
// its sphere integral (panels of 16 points a third of a radian of k a
// apart, at the rule order of the mean k a sin(theta)), its samples within
// the rim, and the fixed cost of its mode and rules.
double patternNodes(const BandFeedInputs& inputs, double radius, double s) {
    constexpr double kPanelPoints = 16.0;
    constexpr double kRadiansPerPanel = 3.0;
    constexpr double kMeanSine = 2.0 / std::numbers::pi;
    constexpr double kFixedNodes = 6000.0;
    const double ka = 2.0 * std::numbers::pi * radius;
    const double edge = double(inputs.edgeAngleDegrees) * kRadiansPerDegreeDouble;
    const double sphere = kPanelPoints * (4.0 + std::ceil(ka / kRadiansPerPanel)) *
                          ApertureIntegral::orderFor(kMeanSine * ka + kBalancedApertureU, s);
    const double rim = 2.0 * kPanelPoints * (2.0 + std::ceil(ka * edge / kRadiansPerPanel)) *
                       ApertureIntegral::orderFor(ka * std::sin(edge) + kBalancedApertureU, s);
    const double bessels = inputs.slots ? 2.0 : 1.0;
    return bessels * (sphere + rim) + kFixedNodes;
}

// The nodes of the patterns of one radius (wavelengths at fc) at every
// frequency of the band and at fc: the radius and S scale with frequency.
double bandNodes(const BandFeedInputs& inputs, double radius, float s,
                 const std::vector<float>& frequencies) {
    const double fc = double(bandCentreGHz(inputs));
    double nodes = patternNodes(inputs, radius, double(s));
    for (const float frequency : frequencies) {
        const double scale = double(frequency) / fc;
        nodes += patternNodes(inputs, radius * scale, double(s) * scale);
    }
    return nodes;
}

}  // namespace

double feedSearchWork(const BandFeedInputs& inputs, float s,
                      std::optional<double> taperRadiusWavelengths) {
    const std::vector<float> frequencies = bandFrequencies(inputs);
    if (taperRadiusWavelengths) {
        // The bisection's samples at fc, from a bracket a fifth either
        // side, to 1e-7 of the radius; then the band at the radius found.
        constexpr double kBisections = 26.0;
        const double radius = 1.25 * *taperRadiusWavelengths;
        return kBisections * bandNodes(inputs, radius, s, {}) +
               bandNodes(inputs, radius, s, frequencies);
    }
    const float fc = bandCentreGHz(inputs);
    const std::optional<RadiusSearch> search = radiusSearch(
        s, inputs.edgeAngleDegrees, kCutOffRadiusWavelengths * double(fc) / inputs.fMinGHz,
        kLargestBestSearchWavelengths * double(fc) / inputs.fMaxGHz);
    if (!search) {
        return 0.0;
    }
    const int steps = frequencies.size() > 1 ? kBandRadiusScanSteps : search->scanSteps;
    double work = 0.0;
    for (int i = 0; i <= steps; ++i) {
        const double radius =
            search->smallest + (search->largest - search->smallest) * double(i) / steps;
        work += bandNodes(inputs, radius, s, frequencies);
    }
    // Two refinements of a dozen radii each, at the largest where the best
    // lies at the work bound.
    constexpr double kRefinedRadii = 24.0;
    return work + kRefinedRadii * bandNodes(inputs, search->largest, s, frequencies);
}

float bandCentreGHz(const BandFeedInputs& inputs) {
    return single(std::sqrt(inputs.fMinGHz * inputs.fMaxGHz));
}

std::vector<float> bandFrequencies(const BandFeedInputs& inputs) {
    if (inputs.fMinGHz == inputs.fMaxGHz || inputs.points < 2) {
        return {single(inputs.fMinGHz)};
    }
    std::vector<float> frequencies;
    for (std::size_t i = 0; i < inputs.points; ++i) {
        frequencies.push_back(single(inputs.fMinGHz + (inputs.fMaxGHz - inputs.fMinGHz) *
                                                          double(i) / double(inputs.points - 1)));
    }
    return frequencies;
}

SoughtFocus seekFocus(const std::function<double(double)>& value, double leastGuide,
                      double mostGuide, double wavelength) {
    const double widening = (mostGuide - leastGuide) + kFocusWideningWavelengths * wavelength;
    double low = leastGuide - widening;
    const double step = (mostGuide - leastGuide + 2.0 * widening) / kFocusScanSteps;
    // The phase centres of the 10 dB beam only guide the search: the focus
    // that suits a wide rim can lie beyond them, so where the scan peaks at
    // an end the window moves on that way, keeping that end.
    std::array<double, kFocusScanSteps + 1> scanned{};
    int peak = 0;
    for (int moves = 0;; ++moves) {
        for (int i = 0; i <= kFocusScanSteps; ++i) {
            scanned[std::size_t(i)] = value(low + i * step);
        }
        peak = int(std::max_element(scanned.begin(), scanned.end()) - scanned.begin());
        const bool atEnd = peak == 0 || peak == kFocusScanSteps;
        if (!atEnd || moves == kMostFocusWindowMoves) {
            break;
        }
        low += peak == 0 ? -(kFocusScanSteps - 1) * step : (kFocusScanSteps - 1) * step;
    }
    // Every frequency's efficiency has one peak along the axis, and so has
    // their lowest: the highest point of the scan is refined alone.
    const double tolerance = 0.5 * kFocusToleranceWavelengths * wavelength;
    const SearchPoint refined =
        brentMaximum(value,
                     Bracket{low + std::max(peak - 1, 0) * step,
                             low + std::min(peak + 1, kFocusScanSteps) * step},
                     [tolerance](double /*focus*/) { return tolerance; });
    return {refined.x, refined.value};
}

float rulesApertureSlotDepthInches(double fMinGHz, double fMaxGHz, float apertureInches) {
    const double fo =
        profile::defaultFoFactor(fMinGHz, fMaxGHz) * profile::centreFrequencyGHz(fMinGHz, fMaxGHz);
    const double wavelengthMm = profile::kLightMmGHz / fo;
    const double apertureMm = double(apertureInches) * kMillimetresPerInch;
    return single(profile::apertureSlotDepthMm(wavelengthMm, apertureMm) / kMillimetresPerInch);
}

namespace {

// The S of a candidate radius (wavelengths at fc): one S for every radius
// of a row, or that of the cone of one length through each aperture.
using SOfRadius = std::function<float(double)>;

// The feed of the largest criterion over the radii of the search, each
// radius's horn at the S sOf gives it, and its focus.
std::optional<BandFeed> bestBandFeedIn(const BandFeedInputs& inputs, RadiusSearch search,
                                       const SOfRadius& sOf) {
    const float fc = bandCentreGHz(inputs);
    // A band's criterion averages out the ripple of one frequency's
    // efficiency along the radius: a scan half as fine finds its peaks.
    const std::vector<float> frequencies = bandFrequencies(inputs);
    if (frequencies.size() > 1) {
        search.scanSteps = kBandRadiusScanSteps;
    }
    const auto criterion = [&](double radius) {
        const std::optional<SampledBand> band =
            sampleBand(inputs, sOf(radius), radius, frequencies);
        return band ? bestFocus(inputs, *band).criterion : -1.0;
    };
    const std::optional<BestRadius> best = bestRadiusIn(search, criterion);
    if (!best) {
        return std::nullopt;
    }
    const float s = sOf(best->radiusWavelengths);
    const std::optional<SampledBand> band =
        sampleBand(inputs, s, best->radiusWavelengths, frequencies);
    const std::optional<SampledBand> centre = sampleBand(inputs, s, best->radiusWavelengths, {fc});
    if (!band || !centre) {
        return std::nullopt;
    }
    // The focus to a hundred-thousandth of a wavelength, a tenth of what
    // its search resolves: a search that ends at the aperture plane says
    // 0, not the rounding of its last step.
    const double quantum = 1e-5 * double(wavelengthInches(fc));
    const double sought = bestFocus(inputs, *band).inches;
    const float focus = inputs.focus == FocusPlacement::Free
                            ? single(std::round(sought / quantum) * quantum + 0.0)
                            : single(sought);
    return bandFeedOf(inputs, *band, best->radiusWavelengths, focus, centre->samples.front(),
                      best->end);
}

// The radii a horn of one length is sought between. Its S grows with the
// radius, and a larger S asks a larger radius for the same taper, so the
// 30 dB end is the radius whose own S gives it that taper: the bracket's
// far end followed until it settles. The near end is the 3 dB radius of
// the flat phase front (the smallest of any S), kept above the throat.
std::optional<RadiusSearch> lengthSearch(const BandFeedInputs& inputs, double lengthMm,
                                         double cutOffWavelengths, double throatWavelengths,
                                         double mostWavelengths) {
    const double leastWavelengths = std::fmax(cutOffWavelengths, throatWavelengths);
    const std::optional<RadiusBracket> flat = bestRadiusBracket(0.0f, inputs.edgeAngleDegrees);
    if (!flat) {
        return std::nullopt;
    }
    double largest = flat->largest;
    constexpr int kMostSettlingSteps = 16;
    for (int step = 0; step < kMostSettlingSteps && largest < mostWavelengths; ++step) {
        const float s = coneS(inputs, lengthMm, largest);
        const std::optional<RadiusBracket> bracket =
            std::isfinite(s) ? bestRadiusBracket(s, inputs.edgeAngleDegrees) : std::nullopt;
        if (!bracket || !(bracket->largest > largest * (1.0 + 1e-3))) {
            break;
        }
        largest = bracket->largest;
    }
    // A cone short for its aperture has a large S, and its efficiency only
    // falls on from there: the search stops where S reaches the largest
    // of its tables, which also bounds the work of a row.
    if (coneS(inputs, lengthMm, largest) > kLargestLengthSearchS) {
        double below = leastWavelengths;
        double above = largest;
        constexpr double kRadiusTolerance = 1e-6;
        while (above - below > kRadiusTolerance * above) {
            const double middle = 0.5 * (below + above);
            (coneS(inputs, lengthMm, middle) > kLargestLengthSearchS ? above : below) = middle;
        }
        largest = below;
    }
    RadiusSearch search{
        std::fmax(flat->smallest, leastWavelengths),
        std::fmin(largest, mostWavelengths),
        flat->smallest < cutOffWavelengths && cutOffWavelengths >= throatWavelengths,
        largest > mostWavelengths,
        kRadiusScanSteps,
        flat->smallest < throatWavelengths && throatWavelengths > cutOffWavelengths};
    if (!(search.smallest < search.largest)) {
        return std::nullopt;
    }
    return search;
}

}  // namespace

float coneS(const BandFeedInputs& inputs, double lengthMm, double radiusWavelengths) {
    const double wavelengthMm =
        double(wavelengthInches(bandCentreGHz(inputs))) * kMillimetresPerInch;
    profile::ProfileInputs cone;
    cone.fMinGHz = inputs.fMinGHz;
    cone.fMaxGHz = inputs.fMaxGHz;
    cone.apertureRadiusMm = radiusWavelengths * wavelengthMm;
    cone.lengthMm = lengthMm;
    const double slant =
        profile::coneSlantRadiusMm(profile::profileFrame(cone), cone.apertureRadiusMm);
    return single(cone.apertureRadiusMm * cone.apertureRadiusMm / (2.0 * wavelengthMm * slant));
}

std::optional<BandFeed> bestBandFeed(const BandFeedInputs& inputs, float s) {
    const float fc = bandCentreGHz(inputs);
    // The horn carries the mode at fmin and stays within the work bound at
    // fmax: both bounds in wavelengths at fc.
    const std::optional<RadiusSearch> search = radiusSearch(
        s, inputs.edgeAngleDegrees, kCutOffRadiusWavelengths * double(fc) / inputs.fMinGHz,
        kLargestBestSearchWavelengths * double(fc) / inputs.fMaxGHz);
    if (!search) {
        return std::nullopt;
    }
    return bestBandFeedIn(inputs, *search, [s](double /*radius*/) { return s; });
}

std::optional<BandFeed> bestBandFeedOfLength(const BandFeedInputs& inputs, double lengthMm) {
    const float fc = bandCentreGHz(inputs);
    // Above the mode's cut-off at fmin and the profile's throat, within
    // the work bound at fmax.
    const double wavelengthMm = double(wavelengthInches(fc)) * kMillimetresPerInch;
    profile::ProfileInputs cone;
    cone.fMinGHz = inputs.fMinGHz;
    cone.fMaxGHz = inputs.fMaxGHz;
    cone.lengthMm = lengthMm;
    cone.apertureRadiusMm = 2.0 * wavelengthMm;
    const double throat = profile::profileFrame(cone).inputRadiusMm / wavelengthMm;
    constexpr double kAboveThroat = 1.0 + 1e-3;
    const std::optional<RadiusSearch> search = lengthSearch(
        inputs, lengthMm, kCutOffRadiusWavelengths * double(fc) / inputs.fMinGHz,
        kAboveThroat * throat, kLargestBestSearchWavelengths * double(fc) / inputs.fMaxGHz);
    if (!search) {
        return std::nullopt;
    }
    return bestBandFeedIn(inputs, *search,
                          [&](double radius) { return coneS(inputs, lengthMm, radius); });
}

std::optional<BandFeed> bandFeedOfRadius(const BandFeedInputs& inputs, float s,
                                         double radiusWavelengths,
                                         std::optional<float> focusInches) {
    const std::optional<SampledBand> band =
        sampleBand(inputs, s, radiusWavelengths, bandFrequencies(inputs));
    const std::optional<SampledBand> centre =
        sampleBand(inputs, s, radiusWavelengths, {bandCentreGHz(inputs)});
    if (!band || !centre) {
        return std::nullopt;
    }
    return bandFeedOf(inputs, *band, radiusWavelengths,
                      focusInches.value_or(band->horn.phaseCentre), centre->samples.front(),
                      BracketEnd::None);
}

std::optional<double> hybridRadiusForTaper(const BandFeedInputs& inputs, float s, double taperDb,
                                           double balancedWavelengths) {
    const std::vector<float> centre{bandCentreGHz(inputs)};
    // The taper at the rim grows with the radius inside the main lobe: a
    // bracket about the balanced radius, then bisection.
    const auto taperAt = [&](double radius) -> std::optional<double> {
        const std::optional<SampledBand> band = sampleBand(inputs, s, radius, centre);
        if (!band) {
            return std::nullopt;
        }
        return band->samples.front().coPolar.edgeTaperDb;
    };
    double low = 0.8 * balancedWavelengths;
    double high = 1.25 * balancedWavelengths;
    std::optional<double> atLow = taperAt(low);
    std::optional<double> atHigh = taperAt(high);
    constexpr int kWidenings = 6;
    for (int widening = 1;; ++widening) {
        if (atLow && atHigh && *atLow <= taperDb && *atHigh >= taperDb) {
            constexpr double kTolerance = 1e-7;
            while (high - low > kTolerance * high) {
                const double middle = 0.5 * (low + high);
                const std::optional<double> atMiddle = taperAt(middle);
                if (!atMiddle) {
                    return std::nullopt;
                }
                (*atMiddle < taperDb ? low : high) = middle;
            }
            return 0.5 * (low + high);
        }
        if (widening == kWidenings) {
            return std::nullopt;
        }
        if (!atLow || *atLow > taperDb) {
            low *= 0.8;
            atLow = taperAt(low);
        }
        if (!atHigh || *atHigh < taperDb) {
            high *= 1.25;
            atHigh = taperAt(high);
        }
    }
    return std::nullopt;
}

double bandCriterionAt(const BandFeedInputs& inputs, float s, double radiusWavelengths,
                       double focusInches) {
    const std::optional<SampledBand> band =
        sampleBand(inputs, s, radiusWavelengths, bandFrequencies(inputs));
    return band ? criterionAbout(*band, inputs.criterion, focusInches) : -1.0;
}

}  // namespace flaron
