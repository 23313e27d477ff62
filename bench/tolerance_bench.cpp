// A tolerance run of the primer's worked example (61 slots, hyperbolic
// profile of 60 pitches) at 21 frequencies across its band, 10.7 to
// 14.5 GHz, with 60 modes in the widest section: N machined horns on every
// core (FLARON_THREADS caps them, as it does a study's rows), one sample on
// one thread, whose time is the cost of a horn, and the first-order
// estimate of the run on one thread.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>

#include "model/linear_tolerance.hpp"
#include "model/tolerance_run.hpp"
#include "modes/mode_matching.hpp"

namespace flaron {
namespace {

ToleranceRun workedExampleRun() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 14.5;
    const double wavelength = 299.792458 / std::sqrt(10.7 * 14.5);
    inputs.apertureRadiusMm = 1.95 * wavelength;
    inputs.lengthMm = 60.0 * wavelength / 8.0;
    inputs.shape = profile::Shape::Hyperbolic;
    ToleranceRun run{profile::designProfile(inputs),
                     {.depthMm = 0.02, .widthMm = 0.02, .radiusMm = 0.02, .lengthMm = 0.05},
                     1,
                     {},
                     60};
    for (int i = 0; i <= 20; ++i) {
        run.frequenciesGHz.push_back(10.7 + 0.19 * i);
    }
    return run;
}

// The threads: FLARON_THREADS where it is a whole number from 1, else 0
// (every core).
unsigned benchThreads() {
    const char* cap = std::getenv("FLARON_THREADS");  // NOLINT(concurrency-mt-unsafe): read only
    if (cap == nullptr) {
        return 0;
    }
    const long threads = std::strtol(cap, nullptr, 10);
    return threads >= 1 ? unsigned(threads) : 0U;
}

void BM_ToleranceSamples(benchmark::State& state) {
    const ToleranceRun run = workedExampleRun();
    const auto samples = std::uint64_t(state.range(0));
    const unsigned threads = benchThreads();
    for (auto _ : state) {
        benchmark::DoNotOptimize(runSamples(run, 1, samples, threads));
    }
    state.counters["samples_per_s"] =
        benchmark::Counter(double(samples), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["threads"] =
        threads == 0 ? double(std::thread::hardware_concurrency()) : double(threads);
    state.counters["avx2"] = modes::cascadeModuleInUse() ? 1.0 : 0.0;
}
BENCHMARK(BM_ToleranceSamples)->Arg(64)->Unit(benchmark::kSecond)->UseRealTime();
// A whole tolerance study of 1,000 horns, which is to take at most 60 s.
BENCHMARK(BM_ToleranceSamples)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void BM_ToleranceSample(benchmark::State& state) {
    const ToleranceRun run = workedExampleRun();
    std::uint64_t sample = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sampleFigures(run, sample++));
    }
    state.counters["rows"] = double(run.frequenciesGHz.size());
}
BENCHMARK(BM_ToleranceSample)->Unit(benchmark::kMillisecond);

// The first-order estimate of the same run on one thread: the gradient and
// the two checks of each frequency, against BM_ToleranceSample's one
// analysis of the band (the target: at most three times it).
void BM_ToleranceLinear(benchmark::State& state) {
    const ToleranceRun run = workedExampleRun();
    const modes::Staircase staircase(nominalSections(run.horn), run.modes);
    const ErrorSlopes slopes = errorSlopes(run.horn, run.tolerances);
    for (auto _ : state) {
        for (const double frequency : run.frequenciesGHz) {
            benchmark::DoNotOptimize(
                linearEstimateAt(run.horn, staircase, run.modes, slopes.errors, frequency));
        }
    }
    state.counters["rows"] = double(run.frequenciesGHz.size());
}
BENCHMARK(BM_ToleranceLinear)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flaron
