// Costs of the numerical core and of one row of each sweep.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

#include "classic/aperture_pattern.hpp"
#include "classic/bessel.hpp"
#include "classic/phase_centre.hpp"
#include "classic/table_method.hpp"
#include "model/horn_analysis.hpp"
#include "model/pattern_method.hpp"
#include "model/reflector_feed.hpp"
#include "modes/mode_matching.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "pattern/beamwidth_at_level.hpp"
#include "pattern/far_field.hpp"
#include "pattern/hybrid_figures.hpp"
#include "pattern/hybrid_mode.hpp"
#include "profile/horn_profile.hpp"
#include "study/response/response_columns.hpp"

namespace flaron {
namespace {

void BM_Besj0(benchmark::State& state) {
    // Arguments as FX2 sees them: the taper up to 2.4 and kernels up to ~10.
    const std::array<float, 8> arguments{0.1f, 0.9f, 1.7f, 2.4f, 4.3f, 6.8f, 9.5f, 12.0f};
    for (auto _ : state) {
        for (const float& x : arguments) {
            benchmark::DoNotOptimize(BESJ0(x));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(arguments.size()));
}
BENCHMARK(BM_Besj0);

void BM_Cch11(benchmark::State& state) {
    const float frequency = 10.0f;
    const float radius = 3.54f;
    const float slant = 10.6f;
    const float theta = 0.2f;
    float amplitude = 0.0f;
    float phase = 0.0f;
    for (auto _ : state) {
        CCH11(frequency, radius, slant, theta, amplitude, phase);
        benchmark::DoNotOptimize(phase);
    }
}
BENCHMARK(BM_Cch11);

void BM_Chpct(benchmark::State& state) {
    const float frequency = 10.0f;
    const float radius = 3.54f;
    const float slant = 10.6f;
    const float beamwidth = 29.52f;
    float centre = 0.0f;
    for (auto _ : state) {
        CHPCT(frequency, radius, slant, beamwidth, centre);
        benchmark::DoNotOptimize(centre);
    }
}
BENCHMARK(BM_Chpct);

// One phase-deviation row: 9 GHz, 30 degrees at 10 dB, S = 0.5.
void BM_PhaseDeviationRow(benchmark::State& state) {
    const float s = 0.5f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(designHorn(s, 9.0f, 30.0f, 3, kTableLevels));
    }
}
BENCHMARK(BM_PhaseDeviationRow);

// One frequency-response row of a horn of 3.54 in aperture, 10.6 in slant.
void BM_FrequencyResponseRow(benchmark::State& state) {
    const float frequency = 10.0f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hornResponse(frequency, 3.54f, 10.6f, 3, kTableLevels));
    }
}
BENCHMARK(BM_FrequencyResponseRow);

// The same row through the study API as the front ends take it: the
// response row by the tables, mapped to its cells. The Python module's
// per-call overhead is measured against this (bench/python_bench.py).
void BM_ResponseStudyRow(benchmark::State& state) {
    const LengthUnit unit = *lengthUnitNamed("in");
    const ResponseInputs inputs{3.54f, 10.6f, {3.0f, 6.0f, 10.0f, 20.0f}, Method::Tables, {},
                                {},    {}};
    const auto columns = responseColumns(unit, inputs.levelsDb, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rowCells(columns, responseRow(inputs, 10.0f), unit));
    }
}
BENCHMARK(BM_ResponseStudyRow);

// A feed fixed across a band: 1,001 response rows of a 60 mm, 240 mm horn
// from 10 to 12 GHz by the pattern method, with the feed figures of a
// 53.13 degree rim about the focus of its 11 GHz phase centre.
void BM_FixedFeedResponse1001(benchmark::State& state) {
    const ResponseInputs inputs{60.0f / 25.4f,   240.0f / 25.4f, {3.0f, 6.0f, 10.0f, 20.0f},
                                Method::Pattern, 53.13f,         FeedFocus{11.0f, std::nullopt},
                                std::nullopt};
    for (auto _ : state) {
        for (int row = 0; row <= 1000; ++row) {
            benchmark::DoNotOptimize(responseRow(inputs, single(10.0 + 0.002 * row)));
        }
    }
}
BENCHMARK(BM_FixedFeedResponse1001)->Unit(benchmark::kMillisecond);

// The far field of a 10-wavelength horn at S = 0.4 at 361 angles, 0 to 180
// degrees by 0.5, on a fresh pattern each time (its tapers are built anew).
void BM_FarFieldPattern361(benchmark::State& state) {
    const bool withDirectivity = state.range(0) != 0;
    for (auto _ : state) {
        const FarFieldPattern pattern(10.0, 0.4);
        double sum = 0.0;
        for (int step = 0; step <= 360; ++step) {
            sum += std::abs(pattern.field(step * 3.141592653589793 / 360.0));
        }
        if (withDirectivity) {
            sum += pattern.radiatedPower();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_FarFieldPattern361)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One beamwidth solve at 20 dB for a 10-wavelength horn, pattern included.
void BM_BeamwidthAtLevel(benchmark::State& state) {
    for (auto _ : state) {
        const FarFieldPattern pattern(10.0, 0.4);
        benchmark::DoNotOptimize(beamwidthAtLevel(pattern, 20.0));
    }
}
BENCHMARK(BM_BeamwidthAtLevel)->Unit(benchmark::kMicrosecond);

// The design inverse: the aperture of 8.7 degrees at 12 dB and S = 0.4
// (about 10 wavelengths).
void BM_ApertureForBeamwidth(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(apertureRadiusForBeamwidth(0.4, 8.7, 12.0));
    }
}
BENCHMARK(BM_ApertureForBeamwidth)->Unit(benchmark::kMicrosecond);

// The slowest row the command line accepts: the largest aperture whose far
// field the engine resolves over the whole sphere (flat phase front, about
// 259 wavelengths), by the pattern method, with the beamwidths at 3 and
// 40 dB, the directivity and the feed figures of a 180 degree rim. The work
// grows with k a times the quadrature order, which grows with k a + 4 pi S,
// so S = 0 at the largest k a costs the most.
void BM_SlowestAcceptedRow(benchmark::State& state) {
    const float frequency = 10.0f;
    const double radiusWavelengths =
        ApertureIntegral::largestResolvedSweep() / (2.0 * std::numbers::pi) * (1.0 - 1e-6);
    const Horn horn{frequency, single(radiusWavelengths * double(wavelengthInches(frequency))),
                    std::numeric_limits<float>::infinity()};
    const std::array<float, 2> levels{3.0f, 40.0f};
    for (auto _ : state) {
        benchmark::DoNotOptimize(beamwidthsByPattern(horn, levels));
        benchmark::DoNotOptimize(axisDirectivityDbi(horn));
        benchmark::DoNotOptimize(reflectorFeed(horn, 180.0));
        benchmark::DoNotOptimize(hornResponse(frequency, horn.apertureRadiusInches,
                                              horn.slantRadiusInches, 3, kTableLevels));
    }
}
BENCHMARK(BM_SlowestAcceptedRow)->Unit(benchmark::kMillisecond)->Iterations(2);

// The Ku-band horn of the corrugation rules' example: a = 46.93 mm, slots
// 6.058 mm deep, 0.8 of the pitch, S = 0, at fc = 12.456 GHz.
constexpr double kKuWavelengthMm = 299.792458 / 12.456;
constexpr double kKuKa = 2.0 * std::numbers::pi * 46.93 / kKuWavelengthMm;
constexpr double kKuKd = 2.0 * std::numbers::pi * 6.058 / kKuWavelengthMm;

// One hybrid-mode solve: the reactance and the HE11 root.
void BM_HybridModeSolve(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(hybridModeOfSlots(kKuKa, kKuKd, 0.8));
    }
}
BENCHMARK(BM_HybridModeSolve)->Unit(benchmark::kMicrosecond);

// A response row with the slots' hybrid mode: four levels in each of the E
// and H planes and the cross-polar peak, besides the balanced figures.
void BM_HybridResponseRow(benchmark::State& state) {
    const ResponseInputs inputs{46.93f / 25.4f,
                                std::numeric_limits<float>::infinity(),
                                {3.0f, 6.0f, 10.0f, 20.0f},
                                Method::Pattern,
                                std::nullopt,
                                std::nullopt,
                                SlotWall{6.058f / 25.4f, 0.8f}};
    for (auto _ : state) {
        benchmark::DoNotOptimize(responseRow(inputs, 12.456f));
    }
}
BENCHMARK(BM_HybridResponseRow)->Unit(benchmark::kMillisecond);

// A 361-angle hybrid pattern in three planes (E, H and the 45 degree
// plane's co- and cross-polar fields) on a fresh pattern each time.
void BM_HybridPattern361(benchmark::State& state) {
    const HybridMode mode = *hybridModeOfSlots(kKuKa, kKuKd, 0.8).mode;
    for (auto _ : state) {
        const HybridFarField pattern(46.93 / kKuWavelengthMm, 0.0, mode);
        double sum = 0.0;
        for (int step = 0; step <= 360; ++step) {
            const HybridField at = pattern.field(step * std::numbers::pi / 360.0);
            sum += std::abs(at.a) + std::abs(at.b) +
                   std::abs(TwoPlanePattern::coPolar(at, std::numbers::pi / 4.0)) +
                   std::abs(TwoPlanePattern::crossPolar(at, std::numbers::pi / 4.0));
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_HybridPattern361)->Unit(benchmark::kMillisecond);

// The whole horn by mode matching: the primer's worked example (61 slots,
// hyperbolic profile of 60 pitches) at fc = 12.456 GHz, one row with its
// pattern figures, at N modes in the widest section (the first argument);
// and the same horn made longer at the same pitch (the second argument: its
// slots), which shows how a row grows with the slots.
std::vector<modes::Section> workedExampleSections(int slots) {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 14.5;
    const double wavelength = 299.792458 / std::sqrt(10.7 * 14.5);
    inputs.apertureRadiusMm = 1.95 * wavelength;
    inputs.lengthMm = (slots - 1) * wavelength / 8.0;
    inputs.shape = profile::Shape::Hyperbolic;
    inputs.slots = slots;
    std::vector<modes::Section> sections;
    for (const profile::ProfileSection& section :
         profile::profileSections(profile::designProfile(inputs))) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return sections;
}

void BM_AnalysisRow(benchmark::State& state) {
    const std::vector<modes::Section> sections =
        workedExampleSections(static_cast<int>(state.range(1)));
    const HornAnalysis analysis(sections, static_cast<std::size_t>(state.range(0)),
                                {.levelsDb = {10.0}, .edgeAngleDegrees = 60.0});
    for (auto _ : state) {
        benchmark::DoNotOptimize(analysis.at(12.456, false));
    }
    state.counters["work"] = analysis.work();
    state.counters["avx2"] = modes::cascadeModuleInUse() ? 1.0 : 0.0;
}
BENCHMARK(BM_AnalysisRow)
    ->Args({60, 61})
    ->Args({30, 61})
    ->Args({120, 61})
    ->Args({200, 61})
    ->Args({60, 31})
    ->Args({60, 121})
    ->Args({60, 241})
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace flaron
