#include "study/optimise/optimise_verification.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include "model/horn_analysis.hpp"
#include "numeric/parallel_for.hpp"

namespace flaron {
namespace {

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
};

Figures figuresOf(const AnalysisRow& row) {
    if (!row.figures) {
        return {};
    }
    const auto& e = row.figures->beamwidthsE;
    const auto& h = row.figures->beamwidthsH;
    const double beamwidth =
        !e.empty() && !h.empty() && e[0] && h[0] ? (*e[0] + *h[0]) / 2.0 : kNaN;
    return {row.figures->returnLossDb, row.figures->crossPolar.levelDb,
            row.figures->feed ? row.figures->feed->apertureEfficiency : kNaN, beamwidth};
}

#ifndef FLARON_NO_THREADS
// The memory a verification's rows may hold at once beside the couplings,
// as the analysis bounds its own: within 512 MiB resident.
constexpr double kVerificationMemoryBytes = 480.0 * 1024 * 1024;

unsigned rowsAtOnce(const HornAnalysis& analysis) {
    const double room = kVerificationMemoryBytes - analysis.sharedBytes();
    const double fit = std::floor(room / std::max(analysis.rowBytes(), 1.0));
    return unsigned(
        std::clamp(fit, 1.0, double(std::max(1U, std::thread::hardware_concurrency()))));
}
#endif

// Each frequency's figures, rows on every core that memory allows.
std::vector<Figures> solved(const HornAnalysis& analysis, const std::vector<double>& frequencies) {
    std::vector<Figures> figures(frequencies.size());
#ifdef FLARON_NO_THREADS
    const unsigned threads = 1;
#else
    const unsigned threads = rowsAtOnce(analysis);
#endif
    parallelFor(frequencies.size(), threads,
                [&](std::size_t i) { figures[i] = figuresOf(analysis.at(frequencies[i], true)); });
    return figures;
}

bool within(double returnLoss, double crossPolar, const HornGoals& goals) {
    return returnLoss >= goals.returnLossDb && crossPolar <= goals.crossPolarDb;
}

bool holdsBeamwidth(const VerifiedRow& row, const HornGoals& goals) {
    return !goals.beamwidth ||
           beamwidthDeviation(row, *goals.beamwidth) <= goals.beamwidth->toleranceDegrees;
}

// The rows of the worst return loss, cross-polar peak and beamwidth.
void findWorstRows(Verification& verification, const HornGoals& goals) {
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
    const auto deviation = [&](const VerifiedRow& row) {
        return goals.beamwidth ? beamwidthDeviation(row, *goals.beamwidth) : 0.0;
    };
    const std::vector<VerifiedRow>& rows = verification.rows;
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

}  // namespace

std::vector<double> verificationFrequencies(double fMinGHz, double fMaxGHz) {
    std::vector<double> frequencies;
    const std::size_t points = 2 * kBandFrequencies - 1;
    for (std::size_t i = 0; i < points; ++i) {
        frequencies.push_back(fMinGHz + (fMaxGHz - fMinGHz) * double(i) / double(points - 1));
    }
    return frequencies;
}

double beamwidthDeviation(const VerifiedRow& row, const HornGoals::Beamwidth& goal) {
    if (std::isnan(row.beamwidthDeg) || std::isnan(row.beamwidthCheckDeg)) {
        return std::numeric_limits<double>::infinity();
    }
    return std::max(std::fabs(row.beamwidthDeg - goal.degrees),
                    std::fabs(row.beamwidthCheckDeg - goal.degrees));
}

std::optional<double> phaseCentreMm(const std::vector<modes::Section>& sections, std::size_t modes,
                                    double frequencyGHz) {
    const HornAnalysis probe(sections, modes, {});
    const AnalysisRow row = probe.at(frequencyGHz, false);
    return row.figures ? row.figures->phaseCentreMm : std::nullopt;
}

std::optional<double> phaseCentreMm(const profile::ProfileInputs& inputs, std::size_t modes,
                                    double frequencyGHz) {
    return phaseCentreMm(sectionsOf(inputs), modes, frequencyGHz);
}

Verification verifyHorn(const profile::ProfileInputs& result, const profile::ProfileInputs& start,
                        std::size_t modes, const HornGoals& goals) {
    return verifySections(sectionsOf(result), sectionsOf(start), result.fMinGHz, result.fMaxGHz,
                          modes, goals);
}

Verification verifySections(const std::vector<modes::Section>& sections,
                            const std::vector<modes::Section>& start, double fMinGHz,
                            double fMaxGHz, std::size_t modes, const HornGoals& goals) {
    Verification verification;
    const double fc = std::sqrt(fMinGHz * fMaxGHz);
    AnalysisOptions options;
    if (goals.edgeAngleDegrees) {
        verification.focusMm = phaseCentreMm(sections, modes, fc);
        options.edgeAngleDegrees = goals.edgeAngleDegrees;
        options.focusMm = verification.focusMm;
    }
    if (goals.beamwidth) {
        options.levelsDb = {goals.beamwidth->levelDb};
    }
    const std::vector<double> frequencies = verificationFrequencies(fMinGHz, fMaxGHz);
    const std::vector<Figures> atN = solved(HornAnalysis(sections, modes, options), frequencies);
    const std::vector<Figures> atMore =
        solved(HornAnalysis(sections, (4 * modes + 2) / 3, options), frequencies);
    const std::vector<Figures> ofStart = solved(HornAnalysis(start, modes, {}), frequencies);
    verification.met = true;
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        VerifiedRow row{
            frequencies[i],          atN[i].returnLossDb,       atMore[i].returnLossDb,
            atN[i].crossPolarDb,     atMore[i].crossPolarDb,    atN[i].apertureEfficiency,
            ofStart[i].returnLossDb, ofStart[i].crossPolarDb,   false,
            atN[i].meanBeamwidthDeg, atMore[i].meanBeamwidthDeg};
        row.meets = within(row.returnLossDb, row.crossPolarDb, goals) &&
                    within(row.returnLossCheckDb, row.crossPolarCheckDb, goals) &&
                    holdsBeamwidth(row, goals);
        verification.met = verification.met && row.meets;
        verification.rows.push_back(row);
    }
    findWorstRows(verification, goals);
    return verification;
}

}  // namespace flaron
