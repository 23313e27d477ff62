#pragma once

// The whole horn checked by mode matching, a frequency at a time: its
// return loss, the mix of modes at its aperture and what that mix
// radiates (directivity, cross-polar peak, E- and H-plane beamwidths, the
// phase centre and the figures of a reflector feed). The aperture is taken
// as matched; the rim, the outer wall and wall loss are not modelled.

#include <array>
#include <complex>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "model/hybrid_feed.hpp"
#include "modes/circular_modes.hpp"
#include "modes/staircase.hpp"
#include "pattern/hybrid_figures.hpp"
#include "pattern/spherical_waves.hpp"

namespace flaron {

// A row is converged when its S11 holds between N and 3N/4 modes: |S11|
// within kConvergenceS11Tolerance and, where either return loss is below
// kConvergenceReturnLossDb, the return losses within
// kConvergenceToleranceDb. Above 30 dB a fraction of a dB is a few
// thousandths of |S11| or less, which no feed's match depends on, and a
// uniform guide's infinite return loss is converged.
constexpr double kConvergenceS11Tolerance = 0.005;
constexpr double kConvergenceToleranceDb = 0.5;
constexpr double kConvergenceReturnLossDb = 30.0;
// The rule, for the rows and for anything that searches a horn by them.
bool convergedBetween(std::complex<double> s11, std::complex<double> coarseS11);

// The work a row may take, as the sum over the steps of the cube of the
// wider guide's mode count (with the convergence check, both mode counts'):
// the worked example's 61 slots at N = 200 cost 3.1e8, 0.7 s a row with
// AVX2 and FMA (about 2.6 times that without), so that a row at the bound
// takes under a second on such a processor.
constexpr double kMostAnalysisWork = 4.0e8;

// The quantities an analysis row gives; the mode powers are those of the
// four lowest aperture modes.
constexpr std::size_t kReportedModes = 4;  // TE11, TM11, TE12, TM12

struct AnalysisFigures {
    std::complex<double> s11;
    double returnLossDb;
    // |b|^2 of TE11, TM11, TE12, TM12 at the aperture for unit TE11 power
    // in; none where the mode is cut off there.
    std::array<std::optional<double>, kReportedModes> modePowers;
    double directivityDbi;
    CrossPolarPeak crossPolar;
    std::vector<std::optional<double>> beamwidthsE;  // degrees, one per level
    std::vector<std::optional<double>> beamwidthsH;
    std::optional<double> phaseCentreMm;  // behind the aperture
    // With an edge angle: the pattern sampled for the rim, and its figures
    // with the feed at the focus, where the focus is known.
    std::optional<HybridFeedSamples> feedSamples;
    std::optional<HybridFeedFigures> feed;
    std::optional<bool> converged;  // with the convergence check
    // A mode at the aperture lies within kCutOffBlendLimit (|beta| / k) of
    // its cut-off, and radiates the blend of the open guide's form and the
    // aperture E-field form.
    bool apertureNearCutOff = false;
    // Every mode propagating at the aperture and its wave there.
    std::vector<modes::CircularMode> apertureModes;
    std::vector<std::complex<double>> apertureWaves;
    // The far field from 0 to 180 degrees by kFarFieldStepDegrees, A and B
    // scaled so that |A(0)|^2 is the directivity, phase about the aperture
    // centre; where asked for.
    std::vector<HybridField> farField;
    // The same field as spherical-wave coefficients about the aperture
    // centre; where asked for.
    std::optional<SphericalWaves> sphericalWaves;
};

constexpr double kFarFieldStepDegrees = 0.5;
constexpr std::size_t kFarFieldSamples = 361;

// A row; its figures are there only where the horn was solved (the input
// guide passes TE11 and every figure is finite), which is what a file of
// the rows tests.
struct AnalysisRow {
    double frequencyGHz;
    bool inputCutOff;  // the input guide passes no TE11: no figures
    std::optional<AnalysisFigures> figures;
    // The arithmetic of the mode matching gives no finite figures (a wave
    // impedance unbounded, as for a mode exactly at its cut-off, where a
    // wave of unit power needs an infinite field): no figures.
    bool noSolution = false;
};

struct AnalysisOptions {
    std::vector<double> levelsDb;              // the beamwidths' levels
    std::optional<double> edgeAngleDegrees{};  // the feed figures of a rim
    // The dish's one focus, mm behind the aperture: the feed figures of
    // every frequency about it (none: the samples alone, the focus to come).
    std::optional<double> focusMm{};
    bool checkConvergence = false;
};

// The free-space wavelength in mm at a frequency, as the analysis takes it.
double wavelengthMm(double frequencyGHz);

// The feed figures of a row's samples with the feed at focusMm behind the
// aperture: the phase about that point at the row's wavelength.
HybridFeedFigures feedFiguresAbout(const HybridFeedSamples& samples, double frequencyGHz,
                                   double focusMm);

class HornAnalysis {
public:
    // The horn's sections in mm, N modes in the widest.
    HornAnalysis(std::span<const modes::Section> sections, std::size_t modesInWidest,
                 AnalysisOptions options);

    // The row at a frequency; with the far field sampled, and expanded in
    // spherical waves, where asked.
    AnalysisRow at(double frequencyGHz, bool withFarField, bool withSphericalWaves = false) const;

    const modes::Staircase& staircase() const { return horn_; }
    // The work of a row (see kMostAnalysisWork).
    double work() const;
    // The bytes a row holds while it is made (its larger cascade: the
    // convergence check's comes after), and those the analysis keeps for
    // every row (the couplings of its staircases).
    double rowBytes() const;
    double sharedBytes() const;

private:
    // The figures of the radiated pattern: directivity, cross-polar peak,
    // beamwidths, phase centre and the feed's.
    void radiatedFigures(const TwoPlanePattern& pattern, double frequencyGHz,
                         AnalysisFigures& figures) const;

    modes::Staircase horn_;
    std::optional<modes::Staircase> coarser_;  // 3N/4 modes, for the check
    AnalysisOptions options_;
};

// The staircase's mode count N leaves every section its TE11 mode.
bool everySectionHasTe11(std::span<const modes::Section> sections, std::size_t modesInWidest);

// The most modes an analysis takes in its widest section.
constexpr std::size_t kMostAnalysisModes = 1'000;

// What bounds the mode count N of a horn's sections (merged as a staircase
// merges them): the fewest that leave every section its TE11 mode, the
// work of a row at N (with the convergence check, that of 3N/4 too), the
// most that keep a row's work within kMostAnalysisWork, the highest
// frequency at which N keeps every mode that propagates in every section
// (the common cut-off limit K as a frequency) and the fewest N that keep
// them at a frequency. A fewest is none where kMostAnalysisModes do not
// suffice.
std::optional<std::size_t> fewestModesWithTe11(std::span<const modes::Section> sections);
std::optional<std::size_t> fewestModesKeepingPropagating(std::span<const modes::Section> sections,
                                                         double frequencyGHz);
double analysisWork(std::span<const modes::Section> sections, std::size_t modesInWidest,
                    bool checkConvergence);
std::size_t mostModesWithinWork(std::span<const modes::Section> sections, bool checkConvergence);
double highestFrequencyKeptGHz(std::span<const modes::Section> sections, std::size_t modesInWidest);
// The mode count of the convergence check: 3N/4, at least 1.
std::size_t convergenceModes(std::size_t modesInWidest);

// The lowest frequency (GHz) at which the input guide of radius `radiusMm`
// passes TE11.
double inputCutOffGHz(double radiusMm);

// What the analysis is, in the words every front end gives.
constexpr std::string_view kModeMatchingMethod =
    "mode matching of TE1n and TM1n modes below a common cut-off; the aperture taken as "
    "matched; no rim, outer wall or wall loss";

}  // namespace flaron
