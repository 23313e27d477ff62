/*
 * Checks a finished horn against its goals over the whole band and sets the start horn beside it.
 * Profile inputs are first turned into sections, and verifySections then solves three sets of
 * figures: the result at the asked mode count, the result at a higher count, and the start. The
 * sets share one frequency list and are joined by index, so their order must stay that of the
 * list. Missing figures travel as NaN, which fails the goals and ranks as worst. The worst rows
 * are sought once all rows are in place.
 */
#include "study/optimise/optimise_verification.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "model/horn_analysis.hpp"
#include "numeric/parallel_for.hpp"
#include "study/common/matched_files.hpp"

namespace flaron {
namespace {

// Marks a figure the analysis did not give. A comparison with NaN is false, so such a figure fails
// a limit without a test of its own.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr std::size_t kBandFrequencies = 201;

std::vector<modes::Section> sectionsOf(const profile::ProfileInputs& inputs) {
    return sectionsOfProfile(profile::designProfile(inputs));
}

struct Figures {
    double returnLossDb = kNaN;
    double crossPolarDb = kNaN;
    double apertureEfficiency = kNaN;
    double meanBeamwidthDeg = kNaN;
    std::complex<double> s11{kNaN, kNaN};
    EdgeSet edges{};
    std::vector<HybridField> farField{};
};

// The row comes by value so that its far field can be moved out rather than copied. The edges are
// taken before the test for figures, so a row without figures still tells which edges it met, with
// NaN for the rest.
Figures figuresOf(AnalysisRow row, bool keepFarField) {
    Figures figures{.edges = matchedEdges(row)};
    if (!row.figures) {
        return figures;
    }
    AnalysisFigures& f = *row.figures;
    figures.returnLossDb = f.returnLossDb;
    figures.crossPolarDb = f.crossPolar.levelDb;
    figures.apertureEfficiency = f.feed ? f.feed->apertureEfficiency : kNaN;
    figures.s11 = f.s11;
    const auto& e = f.beamwidthsE;
    const auto& h = f.beamwidthsH;
    // Index 0 is the goal's level, the one level verifySections asks for. Both planes must have a
    // beamwidth there, as a mean of one plane would pass for the mean of two.
    figures.meanBeamwidthDeg =
        !e.empty() && !h.empty() && e[0] && h[0] ? (*e[0] + *h[0]) / 2.0 : kNaN;
    if (keepFarField) {
        figures.farField = std::move(f.farField);
    }
    return figures;
}

#ifndef FLARON_NO_THREADS
// The memory a verification's rows may hold at once beside the couplings,
// as the analysis bounds its own: within 512 MiB resident.
constexpr double kVerificationMemoryBytes = 480.0 * 1024 * 1024;

// With 80 MiB shared and 50 MiB a row, 400 MiB of room fits 8 rows, cut to 4 on a machine of 4
// threads. Shared data above the budget makes the fit negative, and the clamp then gives one row.
// hardware_concurrency may return 0, so its floor of 1 keeps the clamp's upper bound from falling
// below its lower one.
unsigned rowsAtOnce(const HornAnalysis& analysis) {
    const double room = kVerificationMemoryBytes - analysis.sharedBytes();
    const double fit = std::floor(room / std::max(analysis.rowBytes(), 1.0));
    return unsigned(
        std::clamp(fit, 1.0, double(std::max(1U, std::thread::hardware_concurrency()))));
}
#endif

// Each frequency's figures, rows on every core that memory allows.
std::vector<Figures> solved(const HornAnalysis& analysis, const std::vector<double>& frequencies,
                            bool keepFarFields = false) {
    // Sized before the loop, so that each task writes its own element and no growth moves the
    // others.
    std::vector<Figures> figures(frequencies.size());
#ifdef FLARON_NO_THREADS
    const unsigned threads = 1;
#else
    const unsigned threads = rowsAtOnce(analysis);
#endif
    parallelFor(frequencies.size(), threads, [&](std::size_t i) {
        figures[i] = figuresOf(analysis.at(frequencies[i], true), keepFarFields);
    });
    return figures;
}

bool within(double returnLoss, double crossPolar, const HornGoals& goals) {
    return returnLoss >= goals.returnLossDb && crossPolar <= goals.crossPolarDb;
}

// A missing beamwidth gives an infinite deviation, which no finite tolerance admits.
bool holdsBeamwidth(const VerifiedRow& row, const HornGoals& goals) {
    return !goals.beamwidth ||
           beamwidthDeviation(row, *goals.beamwidth) <= goals.beamwidth->toleranceDegrees;
}

// The rows of the worst return loss, cross-polar peak and beamwidth.
void findWorstRows(Verification& verification, const HornGoals& goals) {
    // A NaN in either count becomes minus infinity, since a NaN compared as it stands would be
    // passed over. Otherwise the poorer count speaks for the row: 28 and 26 dB give 26.
    const auto leastReturnLoss = [](const VerifiedRow& row) {
        return std::isnan(row.returnLossDb) || std::isnan(row.returnLossCheckDb)
                   ? -std::numeric_limits<double>::infinity()
                   : std::min(row.returnLossDb, row.returnLossCheckDb);
    };
    const auto highestCrossPolar = [](const VerifiedRow& row) {
        return std::isnan(row.crossPolarDb) || std::isnan(row.crossPolarCheckDb)
                   ? std::numeric_limits<double>::infinity()
                   : std::max(row.crossPolarDb, row.crossPolarCheckDb);
    };
    // Without a beamwidth goal the deviation is 0 for all rows, so worstBeamwidth stays at row 0.
    const auto deviation = [&](const VerifiedRow& row) {
        return goals.beamwidth ? beamwidthDeviation(row, *goals.beamwidth) : 0.0;
    };
    const std::vector<VerifiedRow>& rows = verification.rows;
    // Row 0 is the first candidate, and the strict comparisons keep the earliest of equal rows.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        if (leastReturnLoss(rows[i]) < leastReturnLoss(rows[verification.worstReturnLoss])) {
            verification.worstReturnLoss = i;
        }
        if (highestCrossPolar(rows[i]) > highestCrossPolar(rows[verification.worstCrossPolar])) {
            verification.worstCrossPolar = i;
        }
        if (deviation(rows[i]) > deviation(rows[verification.worstBeamwidth])) {
            verification.worstBeamwidth = i;
        }
    }
}

// A verified row: the result's figures at N and at the check's count, and
// the start's; it meets the goals where both counts hold both limits, and
// is converged where S11 holds between the counts.
VerifiedRow verifiedRow(double frequencyGHz, const Figures& atN, const Figures& atMore,
                        const Figures& ofStart, const HornGoals& goals) {
    VerifiedRow row{.frequencyGHz = frequencyGHz,
                    .returnLossDb = atN.returnLossDb,
                    .returnLossCheckDb = atMore.returnLossDb,
                    .crossPolarDb = atN.crossPolarDb,
                    .crossPolarCheckDb = atMore.crossPolarDb,
                    .apertureEfficiency = atN.apertureEfficiency,
                    .startReturnLossDb = ofStart.returnLossDb,
                    .startCrossPolarDb = ofStart.crossPolarDb,
                    .startApertureEfficiency = ofStart.apertureEfficiency,
                    .meets = false,
                    .beamwidthDeg = atN.meanBeamwidthDeg,
                    .beamwidthCheckDeg = atMore.meanBeamwidthDeg,
                    .s11 = atN.s11,
                    .converged = convergedBetween(atN.s11, atMore.s11),
                    .edges = atN.edges};
    // Set after the row is built, because holdsBeamwidth reads both beamwidths from the row
    // itself.
    row.meets = within(row.returnLossDb, row.crossPolarDb, goals) &&
                within(row.returnLossCheckDb, row.crossPolarCheckDb, goals) &&
                holdsBeamwidth(row, goals);
    // A row with no S11 at either count is told by its own edge, not as
    // one that moved.
    row.edges.add(ModelEdge::NotConverged, !row.converged && std::isfinite(std::abs(atN.s11)) &&
                                               std::isfinite(std::abs(atMore.s11)));
    return row;
}

}  // namespace

std::vector<double> verificationFrequencies(double fMinGHz, double fMaxGHz) {
    std::vector<double> frequencies;
    // Gives 401 points, the even indexes on the band's 201 frequencies and the odd ones midway.
    // From 10 to 14 GHz the 400 steps are 0.01 GHz each, and i = 238 gives 12.38.
    const std::size_t points = 2 * kBandFrequencies - 1;
    for (std::size_t i = 0; i < points; ++i) {
        // To the nearest Hz, so that each is the double of its decimal
        // (12.38, not 12.379999999999999) in every file of the rows.
        const double frequency = fMinGHz + (fMaxGHz - fMinGHz) * double(i) / double(points - 1);
        frequencies.push_back(std::round(frequency * 1e9) / 1e9);
    }
    return frequencies;
}

// For a goal of 30 degrees, beamwidths of 29.4 and 30.9 deviate by 0.6 and 0.9, and the result is
// 0.9.
double beamwidthDeviation(const VerifiedRow& row, const HornGoals::Beamwidth& goal) {
    if (std::isnan(row.beamwidthDeg) || std::isnan(row.beamwidthCheckDeg)) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(std::fabs(row.beamwidthDeg - goal.degrees),
                    std::fabs(row.beamwidthCheckDeg - goal.degrees));
}

std::optional<double> phaseCentreMm(const std::vector<modes::Section>& sections, std::size_t modes,
                                    double frequencyGHz) {
    // Solved with default options, as the focus that verifySections sets in its own options is
    // itself found by this call.
    const HornAnalysis probe(sections, modes, {});
    const AnalysisRow row = probe.at(frequencyGHz, false);
    return row.figures ? row.figures->phaseCentreMm : std::nullopt;
}

std::optional<double> phaseCentreMm(const profile::ProfileInputs& inputs, std::size_t modes,
                                    double frequencyGHz) {
    return phaseCentreMm(sectionsOf(inputs), modes, frequencyGHz);
}

Verification verifyHorn(const profile::ProfileInputs& result, const profile::ProfileInputs& start,
                        std::size_t modes, const HornGoals& goals, bool keepFarFields) {
    // The band is the result's, and the start is solved over it too, whatever band its own inputs
    // hold.
    return verifySections(sectionsOf(result), sectionsOf(start), result.fMinGHz, result.fMaxGHz,
                          modes, goals, keepFarFields);
}

Verification verifySections(const std::vector<modes::Section>& sections,
                            const std::vector<modes::Section>& start, double fMinGHz,
                            double fMaxGHz, std::size_t modes, const HornGoals& goals,
                            bool keepFarFields) {
    Verification verification;
    // The geometric mean of the band's ends: 10 and 14.4 GHz give 12 GHz.
    const double fc = std::sqrt(fMinGHz * fMaxGHz);
    AnalysisOptions options;
    AnalysisOptions startOptions;
    // The focus has to be known before the analyses below are built, since their options carry it.
    // Both mode counts use the focus found at N, so their figures refer to one point.
    if (goals.edgeAngleDegrees) {
        verification.focusMm = phaseCentreMm(sections, modes, fc);
        options.edgeAngleDegrees = goals.edgeAngleDegrees;
        options.focusMm = verification.focusMm;
        // The start's efficiency about its own focus, where the search began.
        startOptions.edgeAngleDegrees = goals.edgeAngleDegrees;
        startOptions.focusMm = goals.focusMm;
    }
    if (goals.beamwidth) {
        // The start's options get no level, as a verified row holds no beamwidth of the start.
        options.levelsDb = {goals.beamwidth->levelDb};
    }
    const std::vector<double> frequencies = verificationFrequencies(fMinGHz, fMaxGHz);
    // Not const, because the loop below moves the far fields out. The analysis is a temporary,
    // gone at the end of the statement, so the three are not held in memory together.
    std::vector<Figures> atN =
        solved(HornAnalysis(sections, modes, options), frequencies, keepFarFields);
    // The integer form of ceil(4N / 3): N = 20 gives 82 / 3 = 27, and N = 30 gives 122 / 3 = 40.
    const std::vector<Figures> atMore =
        solved(HornAnalysis(sections, (4 * modes + 2) / 3, options), frequencies);
    const std::vector<Figures> ofStart =
        solved(HornAnalysis(start, modes, startOptions), frequencies);
    verification.met = true;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        const VerifiedRow row = verifiedRow(frequencies[i], atN[i], atMore[i], ofStart[i], goals);
        verification.met = verification.met && row.meets;
        verification.rows.push_back(row);
        // Pushed in the same pass as the row, so farFields and rows share their indexes.
        if (keepFarFields) {
            verification.farFields.push_back(std::move(atN[i].farField));
        }
    }
    findWorstRows(verification, goals);
    return verification;
}

}  // namespace flaron
