// The cascade of one frequency: from the matched aperture back to the
// input, each step joined to the one-port load of what lies beyond it (the
// Redheffer star product of the step with that load, solved as linear
// systems, never by inverting), then the waves carried forward to the
// aperture. Built twice (see cascade_kernel.hpp); FLARON_CASCADE_ENTRY
// names the build.

#include "cascade_kernel.hpp"

#include <Eigen/Dense>
#include <complex>
#include <new>
#include <vector>

#include "cascade_steps.hpp"
#include "modes/mode_matching.hpp"

#ifndef FLARON_CASCADE_ENTRY
#define FLARON_CASCADE_ENTRY flaronCascadePortable
#endif

namespace flaron::modes {
namespace {

using Matrix = Eigen::MatrixXcd;
using Vector = Eigen::VectorXcd;
using Index = Eigen::Index;
using steps::narrowing;
using steps::SectionWaves;
using steps::stepMatrix;
using steps::StepThrough;
using steps::toldToStop;
using steps::wavesOf;
using steps::widening;

// False where told to stop before the end.
bool cascade(const CascadeProblem& problem, double* reflected, double* aperture) {
    const std::size_t sections = problem.sections;
    std::vector<SectionWaves> waves;
    waves.reserve(sections);
    for (std::size_t i = 0; i < sections; ++i) {
        waves.push_back(wavesOf(problem, i));
    }
    // Back from the matched aperture: no reflection at the last section's
    // start either; a load is carried through a section as D R D.
    const auto last = Index(problem.modeCounts[sections - 1]);
    Matrix load = Matrix::Zero(last, last);
    std::vector<Matrix> transmissions(sections - 1);
    for (std::size_t j = sections - 1; j-- > 0;) {
        if (toldToStop(problem, j)) {
            return false;
        }
        const Matrix f = stepMatrix(problem, j, waves);
        const bool widens = problem.radii[j + 1] > problem.radii[j];
        StepThrough step = widens ? widening(f, load) : narrowing(f, load);
        transmissions[j] = std::move(step.transmission);
        const Vector& d = waves[j].propagation;
        load = d.asDiagonal() * step.reflection * d.asDiagonal();
    }
    // Forward from TE11 of unit power at the input plane.
    Vector wave = Vector::Zero(Index(problem.modeCounts[0]));
    wave(0) = 1.0;
    wave = waves[0].propagation.cwiseProduct(wave);
    for (std::size_t j = 0; j + 1 < sections; ++j) {
        wave = waves[j + 1].propagation.cwiseProduct(transmissions[j] * wave);
    }
    for (Index i = 0; i < load.rows(); ++i) {
        reflected[2 * i] = load(i, 0).real();
        reflected[2 * i + 1] = load(i, 0).imag();
    }
    for (Index i = 0; i < wave.size(); ++i) {
        aperture[2 * i] = wave(i).real();
        aperture[2 * i + 1] = wave(i).imag();
    }
    return true;
}

}  // namespace
}  // namespace flaron::modes

extern "C" __attribute__((visibility("default"))) int FLARON_CASCADE_ENTRY(
    const flaron::modes::CascadeProblem* problem, double* reflected, double* aperture) {
    try {
        if (!flaron::modes::cascade(*problem, reflected, aperture)) {
            return flaron::modes::kCascadeStopped;
        }
    } catch (const std::bad_alloc&) {
        // Eigen's allocation failures are std::bad_alloc too.
        return flaron::modes::kCascadeOutOfMemory;
    }
    return flaron::modes::kCascadeSolved;
}
