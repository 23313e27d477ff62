// The waves of a horn driven from either end, for its derivatives. One
// sweep of the cascade from the matched aperture back to the input (each
// step with the load of what lies beyond it) keeps every step's
// reflection, transmission and the factors of its solve. The input's unit
// waves are carried forward through the transmissions, each section's
// backward waves its reflection of them. The aperture's unit waves are the
// adjoint of the cascade itself: carried back through the transposed
// transmissions, then forward through each step's transposed solve, which
// brings in the reflections of everything before it, so that no second
// sweep from the input is needed. Built twice (see gradient_kernel.hpp);
// FLARON_GRADIENT_ENTRY names the build.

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
using Solver = Eigen::PartialPivLU<Matrix>;
using steps::SectionWaves;
using steps::toldToStop;
using steps::wavesOf;

// A step of the sweep with its load beyond it, as the cascade's steps
// compute it (the same arithmetic), with the factors of its solve kept:
// T = (I + R) + F F^T (I - R) of a widening step, U = (I - R) + F^T F
// (I + R) of a narrowing one.
struct KeptStep {
    Matrix reflection;  // at the end of section j
    Matrix transmission;
    Solver solver;
};

KeptStep keptWidening(const Matrix& f, const Matrix& load) {
    const Index narrow = f.cols();
    Matrix h = -f.transpose() * load;
    h += f.transpose();
    Matrix t = load;
    t.diagonal().array() += 1.0;
    t.noalias() += f * h;
    KeptStep step{Matrix::Identity(narrow, narrow), Matrix(), Solver(t)};
    step.transmission = 2.0 * step.solver.solve(f);
    step.reflection.noalias() -= h * step.transmission;
    return step;
}

KeptStep keptNarrowing(const Matrix& f, const Matrix& load) {
    const Index wide = f.rows();
    Matrix plus = load;
    plus.diagonal().array() += 1.0;
    Matrix u = -load;
    u.diagonal().array() += 1.0;
    const Matrix ftf = f.transpose() * f;
    u.noalias() += ftf * plus;
    KeptStep step{-Matrix::Identity(wide, wide), Matrix(), Solver(u)};
    step.transmission = 2.0 * step.solver.solve(f.transpose());
    const Matrix fPlus = f * plus;
    step.reflection.noalias() += fPlus * step.transmission;
    return step;
}

// The sweep from the aperture; steps[j] is junction j seen from section j,
// its transmission mapping the forward wave at the end of section j to the
// forward wave at the start of section j + 1.
bool suffixSweep(const CascadeProblem& problem, const std::vector<SectionWaves>& waves,
                 std::vector<KeptStep>& steps, Matrix& inputLoad) {
    const std::size_t sections = problem.sections;
    const auto last = Index(problem.modeCounts[sections - 1]);
    Matrix load = Matrix::Zero(last, last);
    steps.resize(sections - 1);
    for (std::size_t j = sections - 1; j-- > 0;) {
        if (toldToStop(problem, j)) {
            return false;
        }
        const Matrix f = steps::stepMatrix(problem, j, waves);
        const bool widens = problem.radii[j + 1] > problem.radii[j];
        steps[j] = widens ? keptWidening(f, load) : keptNarrowing(f, load);
        const auto& d = waves[j].propagation;
        load = d.asDiagonal() * steps[j].reflection * d.asDiagonal();
    }
    inputLoad = std::move(load);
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

// Unit waves in at the input, carried to the aperture through the sweep's
// transmissions, each section's backward waves its reflection of them.
// Returns the forward waves at the aperture plane.
Matrix inputDriven(const GradientWavesProblem& problem, const std::vector<SectionWaves>& waves,
                   const std::vector<KeptStep>& steps, const WaveLayout& layout, double* out) {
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
        put(out, layout, cascade, i, true, 0, steps[i].reflection * forward);
        forward = steps[i].transmission * forward;
    }
    return forward;
}

// The load beyond junction j, at the start of section j + 1, transposed,
// applied to v: D R^T D v with R the next step's reflection (none at the
// last junction: the aperture is matched).
Matrix loadTransposedTimes(const std::vector<SectionWaves>& waves,
                           const std::vector<KeptStep>& steps, std::size_t j, const Matrix& v) {
    if (j + 1 == steps.size()) {
        return Matrix::Zero(v.rows(), v.cols());
    }
    const auto& d = waves[j + 1].propagation;
    return d.asDiagonal() * (steps[j + 1].reflection.transpose() * (d.asDiagonal() * v));
}

// The adjoint through junction j: from the forward waves at the end of
// section j (q) and the back-carried waves at the start of section j + 1
// (p), the forward waves at the start of section j + 1. Widening, T as
// above: r = T^-T (p - (I - R^T) F q), then -r + F (q + F^T r); narrowing:
// r = U^-T (p + (I + R^T) F^T q), then r + F^T (q - F r).
Matrix adjointThrough(const CascadeProblem& problem, const std::vector<SectionWaves>& waves,
                      const std::vector<KeptStep>& steps, std::size_t j, const Matrix& q,
                      const Matrix& p) {
    const Matrix f = steps::stepMatrix(problem, j, waves);
    if (problem.radii[j + 1] > problem.radii[j]) {
        const Matrix fq = f * q;
        const Matrix r =
            steps[j].solver.transpose().solve(p - fq + loadTransposedTimes(waves, steps, j, fq));
        return f * (q + f.transpose() * r) - r;
    }
    const Matrix ftq = f.transpose() * q;
    const Matrix r =
        steps[j].solver.transpose().solve(p + ftq + loadTransposedTimes(waves, steps, j, ftq));
    return r + f.transpose() * (q - f * r);
}

// Unit waves in at the aperture, by the adjoint of the cascade: carried
// back to the input through the transposed transmissions (the waves that
// leave each section toward the input, were what lies before it matched),
// then forward through each step's adjoint, which gives the forward waves
// at each section's start; the backward waves at its end are the
// back-carried ones and the reflection of the forward ones arriving there.
void apertureDriven(const GradientWavesProblem& problem, const std::vector<SectionWaves>& waves,
                    std::vector<KeptStep>& steps, const WaveLayout& layout, double* out) {
    const CascadeProblem& cascade = problem.cascade;
    const std::size_t sections = cascade.sections;
    const std::size_t column = problem.inputColumns;
    std::vector<Matrix> back(sections);
    back[sections - 1] =
        Matrix::Identity(Index(cascade.modeCounts[sections - 1]), Index(problem.apertureColumns));
    for (std::size_t j = sections - 1; j-- > 0;) {
        back[j] = steps[j].transmission.transpose() *
                  (waves[j + 1].propagation.asDiagonal() * back[j + 1]);
        steps[j].transmission = Matrix();
    }
    Matrix forward = Matrix::Zero(Index(cascade.modeCounts[0]), Index(problem.apertureColumns));
    for (std::size_t j = 0; j < sections; ++j) {
        if (toldToStop(cascade, j)) {
            return;
        }
        put(out, layout, cascade, j, false, column, forward);
        const Matrix q = waves[j].propagation.asDiagonal() * forward;
        if (j + 1 == sections) {
            put(out, layout, cascade, j, true, column, back[j]);
            break;
        }
        put(out, layout, cascade, j, true, column, back[j] + steps[j].reflection.transpose() * q);
        const Matrix p = waves[j + 1].propagation.asDiagonal() * back[j + 1];
        forward = adjointThrough(cascade, waves, steps, j, q, p);
        back[j] = Matrix();
        if (j > 0) {
            steps[j - 1] = KeptStep{};
        }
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
    std::vector<KeptStep> steps;
    if (!suffixSweep(cascade, waves, steps, inputLoad)) {
        return false;
    }
    putComplex(reflected, inputLoad.col(0));
    putComplex(aperture, inputDriven(problem, waves, steps, layout, out).col(0));
    if (problem.apertureColumns > 0) {
        apertureDriven(problem, waves, steps, layout, out);
    }
    return !(cascade.stop != nullptr && cascade.stop->load(std::memory_order_relaxed));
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
