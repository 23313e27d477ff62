// The gradient of the whole-horn analysis against one analysis: the
// worked example (61 slots, hyperbolic profile) at 12.456 GHz with N modes
// in the widest section (the argument). One analysis is the cascade alone
// (solveHorn) and a row with its pattern figures (HornAnalysis::at); the
// gradient of the scalar figures (return loss, cross-polar peak,
// directivity, a 60 degree dish's aperture efficiency) and the Jacobian of
// every aperture wave are set beside them.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "model/analysis_gradient.hpp"
#include "model/horn_analysis.hpp"
#include "modes/horn_gradient.hpp"
#include "modes/mode_matching.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

constexpr double kFrequencyGHz = 12.456;

std::vector<modes::Section> workedExample() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 14.5;
    const double wavelength = 299.792458 / std::sqrt(10.7 * 14.5);
    inputs.apertureRadiusMm = 1.95 * wavelength;
    inputs.lengthMm = 60.0 * wavelength / 8.0;
    inputs.shape = profile::Shape::Hyperbolic;
    std::vector<modes::Section> sections;
    for (const profile::ProfileSection& section :
         profile::profileSections(profile::designProfile(inputs))) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return sections;
}

std::size_t modesOf(const benchmark::State& state) {
    return static_cast<std::size_t>(state.range(0));
}

void BM_CascadeOnly(benchmark::State& state) {
    const modes::Staircase horn(workedExample(), modesOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(modes::solveHorn(horn, kFrequencyGHz));
    }
    state.counters["avx2"] = modes::cascadeModuleInUse() ? 1.0 : 0.0;
}
BENCHMARK(BM_CascadeOnly)->Arg(60)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_AnalysisRowFigures(benchmark::State& state) {
    const HornAnalysis analysis(workedExample(), modesOf(state),
                                {.levelsDb = {10.0}, .edgeAngleDegrees = 60.0, .focusMm = 0.0});
    for (auto _ : state) {
        benchmark::DoNotOptimize(analysis.at(kFrequencyGHz, false));
    }
}
BENCHMARK(BM_AnalysisRowFigures)->Arg(60)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ScalarFiguresGradient(benchmark::State& state) {
    const modes::Staircase horn(workedExample(), modesOf(state));
    for (auto _ : state) {
        benchmark::DoNotOptimize(analysisGradientAt(horn, kFrequencyGHz, DishFeed{60.0, 0.0}));
    }
    state.counters["avx2"] = modes::gradientModuleInUse() ? 1.0 : 0.0;
}
BENCHMARK(BM_ScalarFiguresGradient)->Arg(60)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ApertureJacobian(benchmark::State& state) {
    const modes::Staircase horn(workedExample(), modesOf(state));
    std::vector<std::size_t> counts;
    for (std::size_t i = 0; i < horn.sections().size(); ++i) {
        counts.push_back(horn.modeCount(i));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(modes::solveHornWithGradient(horn, kFrequencyGHz));
    }
    state.counters["MiB"] = modes::gradientBytesOfCounts(counts, 1 + counts.back()) / 1048576.0;
    state.counters["outputs"] = double(counts.back());
}
BENCHMARK(BM_ApertureJacobian)->Arg(60)->Arg(120)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flaron
