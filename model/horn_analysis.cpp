/*
 * Analyses a stepped horn by mode matching, one frequency at a time. HornAnalysis holds the
 * staircase and, where asked and possible, a coarser one; at() solves the first, radiates its
 * aperture waves, fills the figures and compares S11 with the coarser solution. The free functions
 * around it choose mode counts by bisection and estimate the work beforehand. Lengths are in mm
 * and frequencies in GHz throughout.
 */
#include "model/horn_analysis.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "modes/aperture_radiation.hpp"
#include "modes/mode_matching.hpp"
#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kLightMmGHz = 299.792458;
// The phase centre is fitted over the main lobe down to this level.
constexpr double kPhaseCentreLevelDb = 10.0;

// |S11| = 0.1 gives 20 dB, and an S11 of zero gives plus infinity, which convergedBetween has to
// cope with.
double returnLossDb(std::complex<double> s11) {
    return -20.0 * std::log10(std::abs(s11));
}

// The far field sampled for a cut file and the figures' patterns, scaled so
// that |A|^2 + ... on the axis is the directivity.
std::vector<HybridField> sampledFarField(const TwoPlanePattern& pattern) {
    const double scale = 2.0 / std::sqrt(pattern.radiatedPower());
    std::vector<HybridField> samples;
    samples.reserve(kFarFieldSamples);
    for (std::size_t i = 0; i < kFarFieldSamples; ++i) {
        // The angle is made from the index rather than by adding steps, so rounding does not build
        // up along the cut.
        const HybridField at =
            pattern.field(double(i) * kFarFieldStepDegrees * kRadiansPerDegreeDouble);
        samples.push_back({at.a * scale, at.b * scale});
    }
    return samples;
}

bool finiteSolution(const modes::HornSolution& solution) {
    const auto finite = [](std::complex<double> value) {
        return std::isfinite(value.real()) && std::isfinite(value.imag());
    };
    return std::all_of(solution.reflected.begin(), solution.reflected.end(), finite) &&
           std::all_of(solution.aperture.begin(), solution.aperture.end(), finite);
}

}  // namespace

bool convergedBetween(std::complex<double> s11, std::complex<double> coarseS11) {
    const double magnitude = std::abs(s11);
    const double coarse = std::abs(coarseS11);
    if (!(std::fabs(magnitude - coarse) <= kConvergenceS11Tolerance)) {
        return false;  // NaN too
    }
    const double returnLoss = returnLossDb(s11);
    const double coarseReturnLoss = returnLossDb(coarseS11);
    // Deep matches swing in dB on tiny changes: |S11| of 0.001 and 0.002 are 60 and 54 dB. Once
    // both are this deep, the absolute test above is enough. Two infinite return losses also end
    // here, before their difference could give NaN.
    if (std::min(returnLoss, coarseReturnLoss) >= kConvergenceReturnLossDb) {
        return true;
    }
    return std::fabs(returnLoss - coarseReturnLoss) <= kConvergenceToleranceDb;
}

double inputCutOffGHz(double radiusMm) {
    // The frequency where k a equals the mode's chi. For TE11, chi is about 1.841, so a 10 mm
    // radius gives about 8.785 GHz.
    return modes::firstCircularModes(1).front().chi * kLightMmGHz / (2.0 * kPi * radiusMm);
}

double wavelengthMm(double frequencyGHz) {
    return kLightMmGHz / frequencyGHz;
}

HybridFeedFigures feedFiguresAbout(const HybridFeedSamples& samples, double frequencyGHz,
                                   double focusMm) {
    return hybridFiguresAbout(samples, focusMm / wavelengthMm(frequencyGHz));
}

bool everySectionHasTe11(std::span<const modes::Section> sections, std::size_t modesInWidest) {
    double widest = 0.0;
    double narrowest = std::numeric_limits<double>::infinity();
    for (const modes::Section& section : sections) {
        widest = std::max(widest, section.radius);
        narrowest = std::min(narrowest, section.radius);
    }
    const double limit = modes::cutOffLimitFor(widest, modesInWidest);
    // A section keeps the modes whose chi is below the common limit times its radius, so the
    // narrowest section decides for them all.
    return modes::firstCircularModes(1).front().chi < limit * narrowest;
}

std::size_t convergenceModes(std::size_t modesInWidest) {
    // Integer division rounds down: 10 modes give 7, and 1 would give 0 but for the floor of one.
    return std::max<std::size_t>(1, modesInWidest * 3 / 4);
}

namespace {

// The fewest N from 1 to kMostAnalysisModes that `holds` (true from some N
// on), by bisection; none where even the most do not.
template <class Holds>
std::optional<std::size_t> fewestModesWhere(Holds&& holds) {
    if (!holds(kMostAnalysisModes)) {
        return std::nullopt;
    }
    // `with` holds throughout and `without` does not; 0 is taken as failing and is not tested.
    // From 4 and 8, with 5 the first that holds, the middles 6 and 5 both hold and 5 is returned.
    // A condition that is not monotone would break this.
    std::size_t without = 0;
    std::size_t with = kMostAnalysisModes;
    while (with - without > 1) {
        const std::size_t middle = without + (with - without) / 2;
        (holds(middle) ? with : without) = middle;
    }
    return with;
}

}  // namespace

std::optional<std::size_t> fewestModesWithTe11(std::span<const modes::Section> sections) {
    return fewestModesWhere(
        [&](std::size_t modes) { return everySectionHasTe11(sections, modes); });
}

std::optional<std::size_t> fewestModesKeepingPropagating(std::span<const modes::Section> sections,
                                                         double frequencyGHz) {
    return fewestModesWhere(
        [&](std::size_t modes) { return frequencyGHz < highestFrequencyKeptGHz(sections, modes); });
}

double analysisWork(std::span<const modes::Section> sections, std::size_t modesInWidest,
                    bool checkConvergence) {
    const std::vector<modes::Section> merged = modes::mergedSections(sections);
    double work = modes::workOfCounts(modes::sectionModeCounts(merged, modesInWidest));
    // Counted on the flag alone, whereas the constructor also requires that the coarser staircase
    // keeps TE11, so this may count a solve that is not made.
    if (checkConvergence) {
        work +=
            modes::workOfCounts(modes::sectionModeCounts(merged, convergenceModes(modesInWidest)));
    }
    return work;
}

std::size_t mostModesWithinWork(std::span<const modes::Section> sections, bool checkConvergence) {
    // The work grows with N: the largest N within the bound, by bisection.
    std::size_t within = 0;
    // One past the largest count, so that the largest itself can be returned. The result is 0
    // where even one mode is too much work.
    std::size_t beyond = kMostAnalysisModes + 1;
    while (beyond - within > 1) {
        const std::size_t middle = within + (beyond - within) / 2;
        if (analysisWork(sections, middle, checkConvergence) <= kMostAnalysisWork) {
            within = middle;
        } else {
            beyond = middle;
        }
    }
    return within;
}

double highestFrequencyKeptGHz(std::span<const modes::Section> sections,
                               std::size_t modesInWidest) {
    double widest = 0.0;
    for (const modes::Section& section : sections) {
        widest = std::max(widest, section.radius);
    }
    // The limit is a wavenumber per mm, turned here into a frequency: 0.5 per mm is about 23.86
    // GHz.
    return modes::cutOffLimitFor(widest, modesInWidest) * kLightMmGHz / (2.0 * kPi);
}

HornAnalysis::HornAnalysis(std::span<const modes::Section> sections, std::size_t modesInWidest,
                           AnalysisOptions options)
    : horn_(sections, modesInWidest), options_(std::move(options)) {
    const std::size_t fewer = convergenceModes(modesInWidest);
    // Reads options_, as the parameter has been moved from. A coarser staircase that lost TE11 in
    // some section could not serve as a comparison, so coarser_ then stays empty and at() skips
    // the check.
    if (options_.checkConvergence && everySectionHasTe11(sections, fewer)) {
        coarser_.emplace(sections, fewer);
    }
}

double HornAnalysis::work() const {
    return horn_.work() + (coarser_ ? coarser_->work() : 0.0);
}

namespace {
std::vector<std::size_t> countsOf(const modes::Staircase& horn) {
    std::vector<std::size_t> counts;
    for (std::size_t i = 0; i < horn.sections().size(); ++i) {
        counts.push_back(horn.modeCount(i));
    }
    return counts;
}
}  // namespace

double HornAnalysis::rowBytes() const {
    // at() solves the coarser staircase after the finer solve has returned, so the finer one's
    // cascade alone is counted.
    return modes::cascadeBytesOfCounts(countsOf(horn_));
}

double HornAnalysis::sharedBytes() const {
    // Both staircases live as long as the analysis, so the couplings of both are counted, unlike
    // in rowBytes.
    return modes::couplingBytesOfCounts(countsOf(horn_)) +
           (coarser_ ? modes::couplingBytesOfCounts(countsOf(*coarser_)) : 0.0);
}

AnalysisRow HornAnalysis::at(double frequencyGHz, bool withFarField,
                             bool withSphericalWaves) const {
    const double inputRadius = horn_.sections().front().radius;
    // At or below the input guide's cut-off no wave comes in, so the row is marked and nothing is
    // solved. Equality counts as cut off.
    if (frequencyGHz <= inputCutOffGHz(inputRadius)) {
        return {frequencyGHz, true, std::nullopt};
    }
    const modes::HornSolution solution = modes::solveHorn(horn_, frequencyGHz);
    // Tested before any figure is made, so that NaN does not spread into the pattern.
    if (!finiteSolution(solution)) {
        return {frequencyGHz, false, std::nullopt, true};
    }
    AnalysisFigures figures;
    figures.s11 = solution.s11();
    figures.returnLossDb = returnLossDb(figures.s11);
    const double k = modes::wavenumberPerMm(frequencyGHz);
    const double apertureRadius = horn_.sections().back().radius;
    // Every aperture mode goes to the radiation, which keeps those that
    // propagate and those near their cut-off; the propagating ones are
    // reported.
    std::vector<modes::ApertureWave> waves;
    for (std::size_t i = 0; i < solution.aperture.size(); ++i) {
        // Aperture wave i belongs to entry i of the horn's mode list; the pairing rests on the two
        // having the same order.
        const modes::CircularMode& mode = horn_.modes()[i];
        waves.push_back({mode, solution.aperture[i]});
        if (mode.chi / apertureRadius < k) {
            figures.apertureModes.push_back(mode);
            figures.apertureWaves.push_back(solution.aperture[i]);
            // The index is the mode's place in the list, not a count of propagating modes, so a
            // power keeps its slot when an earlier mode is cut off.
            if (i < kReportedModes) {
                figures.modePowers[i] = std::norm(solution.aperture[i]);
            }
        }
    }
    const modes::ApertureModesPattern pattern(apertureRadius, k, waves);
    figures.apertureNearCutOff = pattern.blendsNearCutOff();
    radiatedFigures(pattern, frequencyGHz, figures);
    // A cross-polar level of minus infinity is a valid answer, a field with no cross-polar part,
    // so NaN alone is refused there; the directivity must be finite.
    if (!std::isfinite(figures.directivityDbi) || std::isnan(figures.crossPolar.levelDb)) {
        return {frequencyGHz, false, std::nullopt, true};
    }
    // The second solve comes after the failure exits, so a failed row does not pay for it.
    if (coarser_) {
        figures.converged =
            convergedBetween(figures.s11, modes::solveHorn(*coarser_, frequencyGHz).s11());
    }
    if (withFarField) {
        figures.farField = sampledFarField(pattern);
    }
    if (withSphericalWaves) {
        figures.sphericalWaves = sphericalWavesOf(pattern);
    }
    return {frequencyGHz, false, std::move(figures)};
}

void HornAnalysis::radiatedFigures(const TwoPlanePattern& pattern, double frequencyGHz,
                                   AnalysisFigures& figures) const {
    // This local hides the function of the same name for the rest of the body.
    const double wavelengthMm = 2.0 * kPi / modes::wavenumberPerMm(frequencyGHz);
    figures.directivityDbi = 10.0 * std::log10(pattern.axisDirectivity());
    figures.crossPolar = crossPolarPeak(pattern);
    for (const double level : options_.levelsDb) {
        figures.beamwidthsE.push_back(planeBeamwidth(pattern, PatternPlane::E, level));
        figures.beamwidthsH.push_back(planeBeamwidth(pattern, PatternPlane::H, level));
    }
    // The phase centre as far as its fit resolves it (a flat phase front's
    // fit is rounding noise: 0); the feed's phase is taken about the fit.
    const std::optional<PhaseCentreFit> centre = planesPhaseCentre(pattern, kPhaseCentreLevelDb);
    // Without a fit the phase centre keeps its initial value.
    if (centre) {
        figures.phaseCentreMm = centre->resolved() * wavelengthMm;
    }
    if (options_.edgeAngleDegrees) {
        // The samples are kept even without a focus, so that feedFiguresAbout can later evaluate
        // any focus from them without the pattern.
        figures.feedSamples =
            hybridFeedSamples(pattern, *options_.edgeAngleDegrees * kRadiansPerDegreeDouble);
        if (options_.focusMm) {
            figures.feed = feedFiguresAbout(*figures.feedSamples, frequencyGHz, *options_.focusMm);
        }
    }
}

}  // namespace flaron
