#pragma once

// A tolerance run: the return loss and cross-polar peak of machined horns
// (model/machined_horn.hpp) at every frequency, by the same mode matching
// as the analysis of one horn, so that sample 0, the nominal horn, gives the
// analysis's figures bit for bit. Samples first..last run on a pool of
// threads and come back in sample order; a run split into chunks (on other
// threads or machines) and gathered gives the same per-sample figures, and
// the statistics are computed once from them, so the split run's result is
// the whole run's bit for bit.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "model/machined_horn.hpp"
#include "numeric/sample_statistics.hpp"

namespace flaron {

struct ToleranceRun {
    NominalHorn horn;
    MachiningTolerances tolerances;
    std::uint64_t seed = 0;
    // As the analysis takes them: the decimal of each swept value.
    std::vector<double> frequenciesGHz;
    // N in the widest section, chosen for the nominal horn.
    std::size_t modes = 0;
};

// One sample's figures, a value per frequency; NaN where the analysis gives
// none (the input guide cut off, no finite solution) and at every frequency
// for a refused sample or one whose narrowest section keeps no TE11 mode
// at N.
struct SampleFigures {
    std::uint64_t sample = 0;
    std::uint64_t redraws = 0;
    bool refused = false;
    std::vector<double> returnLossDb;
    std::vector<double> crossPolarDb;
};

// The figures of one sample's horn.
SampleFigures sampleFigures(const ToleranceRun& run, std::uint64_t sample);

// Samples first..last (inclusive) on `threads` threads (0: as many as the
// machine has), in sample order; the figures do not depend on the threads.
std::vector<SampleFigures> runSamples(const ToleranceRun& run, std::uint64_t first,
                                      std::uint64_t last, unsigned threads = 0);

// Chunks of a run, each holding its samples once, gathered in sample order.
std::vector<SampleFigures> gatherSamples(std::span<const std::vector<SampleFigures>> chunks);

// What the samples give at one frequency: the nominal horn's figures and
// the samples' summaries (the worst return loss is the lowest, the worst
// cross-polar peak the highest).
struct FrequencyStatistics {
    double frequencyGHz = 0.0;
    double nominalReturnLossDb = 0.0;  // NaN where the analysis gives none
    double nominalCrossPolarDb = 0.0;
    SampleSummary returnLoss;
    SampleSummary crossPolar;
};

struct ToleranceStatistics {
    std::vector<FrequencyStatistics> frequencies;
    std::size_t samples = 0;   // drawn, not refused
    std::size_t refused = 0;   // every redraw non-physical: no horn
    std::size_t redrawn = 0;   // drawn again at least once
    std::size_t unsolved = 0;  // drawn, without a figure at some frequency
    std::size_t meeting = 0;   // every frequency within both limits
    // meeting / samples with its 95 % Wilson interval; none without samples.
    std::optional<double> yield;
    std::optional<ProportionInterval> yieldInterval;
    // The sample whose worse margin to the two limits (its worst return loss
    // above the limit, its worst cross-polar peak below its limit) is the
    // least, the first of equals; none without a solved sample.
    std::optional<std::uint64_t> worstSample;
};

// The statistics of the gathered samples (sample order, sample 0 apart as
// `nominal`): a sample meets the limits where its worst return loss over the
// frequencies is at least returnLossLimitDb and its worst cross-polar peak
// at most crossPolarLimitDb; an unsolved sample does not.
ToleranceStatistics toleranceStatistics(const ToleranceRun& run, const SampleFigures& nominal,
                                        std::span<const SampleFigures> samples,
                                        double returnLossLimitDb, double crossPolarLimitDb);

}  // namespace flaron
