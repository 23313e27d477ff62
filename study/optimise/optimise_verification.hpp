#pragma once

// A searched horn checked as it will be built: rebuilt from its options as
// printed, solved at N modes and at ceil(4N / 3) on the band's 201
// frequencies and the 200 midpoints between them; it meets its goals where
// every one of those rows does.

#include <complex>
#include <cstddef>
#include <limits>
#include <optional>
#include <vector>

#include "model/horn_analysis.hpp"
#include "model/horn_search.hpp"
#include "profile/horn_profile.hpp"
#include "study/common/edges.hpp"

namespace flaron {

struct VerifiedRow {
    double frequencyGHz = 0.0;
    // At N and at ceil(4N / 3) modes; NaN where the analysis gives none.
    double returnLossDb = 0.0;
    double returnLossCheckDb = 0.0;
    double crossPolarDb = 0.0;
    double crossPolarCheckDb = 0.0;
    double apertureEfficiency = 0.0;  // with a dish, at N; NaN without
    double startReturnLossDb = 0.0;   // the start horn's, at N
    double startCrossPolarDb = 0.0;
    double startApertureEfficiency = 0.0;  // with a dish, about the start's focus; NaN without
    bool meets = false;                    // both counts within both limits
    // With a beamwidth goal, the mean of the E- and H-plane beamwidths at
    // its level, at N and ceil(4N / 3) modes; NaN without a goal or where a
    // plane's main lobe ends above the level.
    double beamwidthDeg = std::numeric_limits<double>::quiet_NaN();
    double beamwidthCheckDeg = std::numeric_limits<double>::quiet_NaN();
    // S11 at N modes (NaN where none), and whether it holds at ceil(4N / 3)
    // as a converged row's does.
    std::complex<double> s11{};
    bool converged = false;
    EdgeSet edges{};  // the model's edges the row met, at N modes
};

struct Verification {
    std::vector<VerifiedRow> rows;
    bool met = false;
    std::size_t worstReturnLoss = 0;  // the row of the least return loss (of both counts)
    std::size_t worstCrossPolar = 0;  // of the highest cross-polar peak
    std::size_t worstBeamwidth = 0;   // of the largest beamwidth deviation (of both counts)
    std::optional<double> focusMm;    // the dish's focus: the result's phase centre at fc
    // Each row's far field at N modes, where asked (for a cut file); empty
    // for a row without figures.
    std::vector<std::vector<HybridField>> farFields;
};

// The band's 401 verification frequencies.
std::vector<double> verificationFrequencies(double fMinGHz, double fMaxGHz);

// The horn's phase centre (mm behind the aperture) at a frequency; none
// where it has none.
std::optional<double> phaseCentreMm(const profile::ProfileInputs& inputs, std::size_t modes,
                                    double frequencyGHz);

std::optional<double> phaseCentreMm(const std::vector<modes::Section>& sections, std::size_t modes,
                                    double frequencyGHz);

// The same of a horn of sections (a free-form or sections search's), over
// the band fMinGHz to fMaxGHz.
Verification verifySections(const std::vector<modes::Section>& sections,
                            const std::vector<modes::Section>& start, double fMinGHz,
                            double fMaxGHz, std::size_t modes, const HornGoals& goals,
                            bool keepFarFields = false);

// The largest deviation (degrees) of a verified row's mean beamwidth at
// either count from the goal; infinite where either has none.
double beamwidthDeviation(const VerifiedRow& row, const HornGoals::Beamwidth& goal);

// The result's rows at N and ceil(4N / 3) modes beside the start's at N;
// with `keepFarFields` each row's far field too.
Verification verifyHorn(const profile::ProfileInputs& result, const profile::ProfileInputs& start,
                        std::size_t modes, const HornGoals& goals, bool keepFarFields = false);

}  // namespace flaron
