/*
 * Simulates the effect of machining tolerances on a horn: each numbered sample gets its own horn,
 * built from the run's seed and that number, and is analysed at the run's frequencies. runSamples
 * spreads a range of samples over threads, gatherSamples merges separately computed ranges into
 * sample order, and toleranceStatistics reduces the lot to summaries per frequency and a yield
 * against two limits. A NaN figure marks a frequency without a result and travels from
 * sampleFigures through to the statistics, where it makes the sample unsolved.
 */
#include "model/tolerance_run.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "model/horn_analysis.hpp"
#include "numeric/parallel_for.hpp"

namespace flaron {
namespace {

constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

// The lower of a sample's two margins to the limits (dB): its worst return
// loss above the least allowed, its worst cross-polar peak below the most;
// NaN where some frequency has no figure.
double worseMargin(const SampleFigures& figures, double returnLossLimitDb,
                   double crossPolarLimitDb) {
    // With no frequencies the margin stays infinite. Limits of 30 and -35 dB with figures of 32
    // and -33 dB give margins of 2 and -2, so -2 is returned.
    double margin = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < figures.returnLossDb.size(); ++i) {
        const double returnLoss = figures.returnLossDb[i];
        const double crossPolar = figures.crossPolarDb[i];
        // Tested before the minimum, because comparisons with NaN are false and std::min would
        // silently drop it.
        if (std::isnan(returnLoss) || std::isnan(crossPolar)) {
            return kNoFigure;
        }
        margin = std::min({margin, returnLoss - returnLossLimitDb, crossPolarLimitDb - crossPolar});
    }
    return margin;
}

}  // namespace

SampleFigures sampleFigures(const ToleranceRun& run, std::uint64_t sample) {
    const std::size_t count = run.frequenciesGHz.size();
    // Both vectors start at full length and all NaN, so the early returns below still leave
    // something to index at every frequency.
    SampleFigures figures{sample, 0, false, std::vector<double>(count, kNoFigure),
                          std::vector<double>(count, kNoFigure)};
    const std::optional<MachinedHorn> horn =
        machinedHorn(run.horn, run.tolerances, run.seed, sample);
    if (!horn) {
        figures.refused = true;
        figures.redraws = kMostRedraws;
        return figures;
    }
    figures.redraws = horn->redraws;
    // The mode count was chosen for the nominal horn: a machined horn whose
    // narrowest section it leaves without TE11 has no analysis at N.
    if (!everySectionHasTe11(horn->sections, run.modes)) {
        // Not marked refused: the sample still counts in the statistics, as unsolved.
        return figures;
    }
    // The analysis's own row: its return loss and cross-polar peak do not
    // depend on its levels, rim or convergence check.
    const HornAnalysis analysis(horn->sections, run.modes, {});
    for (std::size_t i = 0; i < count; ++i) {
        const AnalysisRow row = analysis.at(run.frequenciesGHz[i], false);
        if (row.figures) {
            figures.returnLossDb[i] = row.figures->returnLossDb;
            figures.crossPolarDb[i] = row.figures->crossPolar.levelDb;
        }
    }
    return figures;
}

// Both ends are included: first 5 and last 7 give three samples.
std::vector<SampleFigures> runSamples(const ToleranceRun& run, std::uint64_t first,
                                      std::uint64_t last, unsigned threads) {
    // The subtraction below is unsigned, so a reversed range such as 5 to 3 would wrap to a huge
    // count.
    if (last < first) {
        return {};
    }
    const auto count = std::size_t(last - first + 1);
    std::vector<SampleFigures> samples(count);
    // Each index writes only its own preallocated element, so the order of results does not depend
    // on which thread finishes first.
    parallelFor(count, threads, [&](std::size_t i) { samples[i] = sampleFigures(run, first + i); });
    return samples;
}

std::vector<SampleFigures> gatherSamples(std::span<const std::vector<SampleFigures>> chunks) {
    std::vector<SampleFigures> gathered;
    for (const std::vector<SampleFigures>& chunk : chunks) {
        gathered.insert(gathered.end(), chunk.begin(), chunk.end());
    }
    // Chunks may come in any order, but duplicates are kept, so overlapping ranges would count a
    // sample twice.
    std::stable_sort(
        gathered.begin(), gathered.end(),
        [](const SampleFigures& a, const SampleFigures& b) { return a.sample < b.sample; });
    return gathered;
}

namespace {

// The figures of every drawn sample at frequency i.
std::vector<double> atFrequency(std::span<const SampleFigures> samples, std::size_t i,
                                std::vector<double> SampleFigures::*figure) {
    std::vector<double> values;
    values.reserve(samples.size());
    for (const SampleFigures& sample : samples) {
        if (!sample.refused) {
            values.push_back((sample.*figure)[i]);
        }
    }
    return values;
}

}  // namespace

ToleranceStatistics toleranceStatistics(const ToleranceRun& run, const SampleFigures& nominal,
                                        std::span<const SampleFigures> samples,
                                        double returnLossLimitDb, double crossPolarLimitDb) {
    ToleranceStatistics statistics;
    // Nominal and every sample that is not refused must hold a figure for each of the run's
    // frequencies, in the same order.
    for (std::size_t i = 0; i < run.frequenciesGHz.size(); ++i) {
        statistics.frequencies.push_back(
            {run.frequenciesGHz[i], nominal.returnLossDb[i], nominal.crossPolarDb[i],
             summariseSamples(atFrequency(samples, i, &SampleFigures::returnLossDb)),
             summariseSamples(atFrequency(samples, i, &SampleFigures::crossPolarDb))});
    }
    std::optional<double> least;
    for (const SampleFigures& sample : samples) {
        if (sample.refused) {
            ++statistics.refused;
            continue;
        }
        ++statistics.samples;
        statistics.redrawn += sample.redraws > 0 ? 1U : 0U;
        const double margin = worseMargin(sample, returnLossLimitDb, crossPolarLimitDb);
        if (std::isnan(margin)) {
            // Already counted in samples, so an unsolved horn lowers the yield: of 100 samples
            // with 4 refused, 72 meeting the limits give 72 / 96 = 0.75, whatever the number
            // unsolved.
            ++statistics.unsolved;
            continue;
        }
        statistics.meeting += margin >= 0.0 ? 1U : 0U;
        // The strict comparison keeps the earliest of equally bad samples.
        if (!least || margin < *least) {
            least = margin;
            statistics.worstSample = sample.sample;
        }
    }
    statistics.yieldInterval = wilsonInterval(statistics.meeting, statistics.samples);
    if (statistics.samples > 0) {
        statistics.yield = double(statistics.meeting) / double(statistics.samples);
    }
    return statistics;
}

}  // namespace flaron
