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

namespace flaron {

// A row's return loss may move by this much between N and 3N/4 modes
// before the row is called not converged.
constexpr double kConvergenceToleranceDb = 0.5;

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
    std::optional<double> phaseCentreMm;    // behind the aperture
    std::optional<HybridFeedFigures> feed;  // with an edge angle and a phase centre
    std::optional<bool> converged;          // with the convergence check
    // Every mode propagating at the aperture and its wave there.
    std::vector<modes::CircularMode> apertureModes;
    std::vector<std::complex<double>> apertureWaves;
    // The far field from 0 to 180 degrees by kFarFieldStepDegrees, A and B
    // scaled so that |A(0)|^2 is the directivity, phase about the aperture
    // centre; where asked for.
    std::vector<HybridField> farField;
};

constexpr double kFarFieldStepDegrees = 0.5;
constexpr std::size_t kFarFieldSamples = 361;

struct AnalysisRow {
    double frequencyGHz;
    bool inputCutOff;  // the input guide passes no TE11: no figures
    std::optional<AnalysisFigures> figures;
};

struct AnalysisOptions {
    std::vector<double> levelsDb;              // the beamwidths' levels
    std::optional<double> edgeAngleDegrees{};  // the feed figures of a rim
    bool checkConvergence = false;
};

class HornAnalysis {
public:
    // The horn's sections in mm, N modes in the widest.
    HornAnalysis(std::span<const modes::Section> sections, std::size_t modesInWidest,
                 AnalysisOptions options);

    // The row at a frequency; with the far field sampled where asked.
    AnalysisRow at(double frequencyGHz, bool withFarField) const;

    const modes::Staircase& staircase() const { return horn_; }
    // The work of a row (see kMostAnalysisWork).
    double work() const;
    // The bytes a row holds while it is made (its larger cascade: the
    // convergence check's comes after), and those the analysis keeps for
    // every row (the couplings of its staircases).
    double rowBytes() const;
    double sharedBytes() const;

private:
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
// most that keep a row's work within kMostAnalysisWork, and the highest
// frequency at which N keeps every mode that propagates in every section
// (the common cut-off limit K as a frequency).
std::size_t fewestModesWithTe11(std::span<const modes::Section> sections);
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
