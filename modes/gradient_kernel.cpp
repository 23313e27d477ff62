// The waves of a horn driven from either end, for its derivatives: the
// cascade from the matched aperture back to the input (the suffix: each
// step with the load of what lies beyond it), the same from the matched
// input toward the aperture (the prefix), then unit waves carried through
// each. Every reflection and transmission of both sweeps is kept until the
// waves have passed it, and freed as they pass. Built twice (see
// gradient_kernel.hpp); FLARON_GRADIENT_ENTRY names the build.

#include "gradient_kernel.hpp"

#include <Eigen/Dense>
#include <complex>
#include <new>
#include <vector>

#include "cascade_steps.hpp"

#ifndef FLARON_GRADIENT_ENTRY
#define FLARON_GRADIENT_ENTRY flaronGradientWavesPortable
#endif

namespace flaron::modes {
namespace {

using Matrix = Eigen::MatrixXcd;
using Index = Eigen::Index;
using steps::narrowing;
using steps::SectionWaves;
using steps::StepThrough;
using steps::toldToStop;
using steps::wavesOf;

// One sweep's steps, each with its load beyond it: the reflection seen
// from the side the sweep comes from and the transmission through it.
struct Sweep {
    std::vector<Matrix> reflections;
    std::vector<Matrix> transmissions;
};

// The suffix: junction j seen from section j, the aperture matched.
// reflections[j] is at the end of section j, transmissions[j] maps the
// forward wave there to the forward wave at the start of section j + 1.
bool suffixSweep(const CascadeProblem& problem, const std::vector<SectionWaves>& waves,
                 Sweep& sweep, Matrix& inputLoad) {
    const std::size_t sections = problem.sections;
    const auto last = Index(problem.modeCounts[sections - 1]);
    Matrix load = Matrix::Zero(last, last);
    sweep.reflections.resize(sections - 1);
    sweep.transmissions.resize(sections - 1);
    for (std::size_t j = sections - 1; j-- > 0;) {
        if (toldToStop(problem, j)) {
            return false;
        }
        const Matrix f = steps::stepMatrix(problem, j, waves);
        const bool widens = problem.radii[j + 1] > problem.radii[j];
        StepThrough step = widens ? steps::widening(f, load) : narrowing(f, load);
        const auto& d = waves[j].propagation;
        load = d.asDiagonal() * step.reflection * d.asDiagonal();
        sweep.reflections[j] = std::move(step.reflection);
        sweep.transmissions[j] = std::move(step.transmission);
    }
    inputLoad = std::move(load);
    return true;
}

// The prefix: junction j seen from section j + 1, the input matched.
// reflections[j] is at the start of section j + 1, transmissions[j] maps
// the backward wave there to the backward wave at the end of section j.
bool prefixSweep(const CascadeProblem& problem, const std::vector<SectionWaves>& waves,
                 Sweep& sweep) {
    const std::size_t sections = problem.sections;
    const auto first = Index(problem.modeCounts[0]);
    Matrix load = Matrix::Zero(first, first);
    sweep.reflections.resize(sections - 1);
    sweep.transmissions.resize(sections - 1);
    for (std::size_t j = 0; j + 1 < sections; ++j) {
        if (toldToStop(problem, j)) {
            return false;
        }
        const Matrix f = steps::stepMatrix(problem, j, waves);
        const bool widens = problem.radii[j + 1] > problem.radii[j];
        StepThrough step = widens ? narrowing(f, load) : steps::widening(f, load);
        const auto& d = waves[j + 1].propagation;
        load = d.asDiagonal() * step.reflection * d.asDiagonal();
        sweep.reflections[j] = std::move(step.reflection);
        sweep.transmissions[j] = std::move(step.transmission);
    }
    return true;
}

// Where section i's waves go in the output: its forward waves at the start,
// then its backward waves at the end, each count x columns.
struct WaveLayout {
    std::vector<std::size_t> offsets;  // in complex values
    std::size_t columns;
};

WaveLayout layoutOf(const GradientWavesProblem& problem) {
    WaveLayout layout{{}, problem.inputColumns + problem.apertureColumns};
    std::size_t offset = 0;
    for (std::size_t i = 0; i < problem.cascade.sections; ++i) {
        layout.offsets.push_back(offset);
        offset += 2 * problem.cascade.modeCounts[i] * layout.columns;
    }
    return layout;
}

// Writes `block` into columns from `column` of section i's forward (or
// backward) waves.
void put(double* out, const WaveLayout& layout, const CascadeProblem& problem, std::size_t section,
         bool backward, std::size_t column, const Matrix& block) {
    const std::size_t count = problem.modeCounts[section];
    std::complex<double>* base = reinterpret_cast<std::complex<double>*>(out) +
                                 layout.offsets[section] + (backward ? count * layout.columns : 0);
    for (Index c = 0; c < block.cols(); ++c) {
        for (Index m = 0; m < block.rows(); ++m) {
            base[(column + std::size_t(c)) * count + std::size_t(m)] = block(m, c);
        }
    }
}

// Unit waves in at the input, carried to the aperture through the suffix's
// transmissions, each section's backward waves its reflection of them.
// Returns the forward waves at the aperture plane.
Matrix inputDriven(const GradientWavesProblem& problem, const std::vector<SectionWaves>& waves,
                   Sweep& suffix, const WaveLayout& layout, double* out) {
    const CascadeProblem& cascade = problem.cascade;
    const std::size_t sections = cascade.sections;
    Matrix forward = Matrix::Identity(Index(cascade.modeCounts[0]), Index(problem.inputColumns));
    for (std::size_t i = 0; i < sections; ++i) {
        put(out, layout, cascade, i, false, 0, forward);
        forward = waves[i].propagation.asDiagonal() * forward;
        if (i + 1 == sections) {
            put(out, layout, cascade, i, true, 0, Matrix::Zero(forward.rows(), forward.cols()));
            break;
        }
        put(out, layout, cascade, i, true, 0, suffix.reflections[i] * forward);
        forward = suffix.transmissions[i] * forward;
        suffix.reflections[i] = Matrix();
        suffix.transmissions[i] = Matrix();
    }
    return forward;
}

// Unit waves in at the aperture, carried to the input through the prefix's
// transmissions, each section's forward waves its reflection of them.
void apertureDriven(const GradientWavesProblem& problem, const std::vector<SectionWaves>& waves,
                    Sweep& prefix, const WaveLayout& layout, double* out) {
    const CascadeProblem& cascade = problem.cascade;
    const std::size_t sections = cascade.sections;
    const std::size_t column = problem.inputColumns;
    Matrix backward =
        Matrix::Identity(Index(cascade.modeCounts[sections - 1]), Index(problem.apertureColumns));
    for (std::size_t i = sections; i-- > 0;) {
        put(out, layout, cascade, i, true, column, backward);
        backward = waves[i].propagation.asDiagonal() * backward;
        if (i == 0) {
            put(out, layout, cascade, i, false, column,
                Matrix::Zero(backward.rows(), backward.cols()));
            break;
        }
        put(out, layout, cascade, i, false, column, prefix.reflections[i - 1] * backward);
        backward = prefix.transmissions[i - 1] * backward;
        prefix.reflections[i - 1] = Matrix();
        prefix.transmissions[i - 1] = Matrix();
    }
}

void putComplex(double* out, const Eigen::Ref<const Eigen::VectorXcd>& values) {
    for (Index i = 0; i < values.size(); ++i) {
        out[2 * i] = values(i).real();
        out[2 * i + 1] = values(i).imag();
    }
}

bool gradientWaves(const GradientWavesProblem& problem, double* reflected, double* aperture,
                   double* out) {
    const CascadeProblem& cascade = problem.cascade;
    std::vector<SectionWaves> waves;
    waves.reserve(cascade.sections);
    for (std::size_t i = 0; i < cascade.sections; ++i) {
        waves.push_back(wavesOf(cascade, i));
    }
    const WaveLayout layout = layoutOf(problem);
    Matrix inputLoad;
    {
        Sweep suffix;
        if (!suffixSweep(cascade, waves, suffix, inputLoad)) {
            return false;
        }
        putComplex(reflected, inputLoad.col(0));
        putComplex(aperture, inputDriven(problem, waves, suffix, layout, out).col(0));
    }
    if (problem.apertureColumns > 0) {
        Sweep prefix;
        if (!prefixSweep(cascade, waves, prefix)) {
            return false;
        }
        apertureDriven(problem, waves, prefix, layout, out);
    }
    return true;
}

}  // namespace

std::size_t gradientWaveValues(const GradientWavesProblem& problem) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < problem.cascade.sections; ++i) {
        total += 2 * problem.cascade.modeCounts[i];
    }
    return total * (problem.inputColumns + problem.apertureColumns);
}

}  // namespace flaron::modes

extern "C" __attribute__((visibility("default"))) int FLARON_GRADIENT_ENTRY(
    const flaron::modes::GradientWavesProblem* problem, double* reflected, double* aperture,
    double* waves) {
    try {
        if (!flaron::modes::gradientWaves(*problem, reflected, aperture, waves)) {
            return flaron::modes::kCascadeStopped;
        }
    } catch (const std::bad_alloc&) {
        return flaron::modes::kCascadeOutOfMemory;
    }
    return flaron::modes::kCascadeSolved;
}
