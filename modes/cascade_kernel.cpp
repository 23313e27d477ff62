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

#include "modes/mode_matching.hpp"

#ifndef FLARON_CASCADE_ENTRY
#define FLARON_CASCADE_ENTRY flaronCascadePortable
#endif

namespace flaron::modes {
namespace {

using Matrix = Eigen::MatrixXcd;
using Vector = Eigen::VectorXcd;
using Index = Eigen::Index;

// What a frequency needs of a section: each mode's e^(-j beta l) and
// sqrt(z).
struct SectionWaves {
    Vector propagation;
    Vector rootImpedance;
};

SectionWaves wavesOf(const CascadeProblem& problem, std::size_t section) {
    const auto count = Index(problem.modeCounts[section]);
    const double k = problem.wavenumber;
    SectionWaves waves{Vector(count), Vector(count)};
    for (Index i = 0; i < count; ++i) {
        const ModeKind kind = problem.transverseElectric[i] != 0 ? ModeKind::TE : ModeKind::TM;
        const std::complex<double> beta =
            propagationConstant(k, problem.cutOffs[i] / problem.radii[section]);
        waves.propagation(i) =
            std::exp(std::complex<double>(0.0, -1.0) * beta * problem.lengths[section]);
        waves.rootImpedance(i) = std::sqrt(waveImpedance(kind, k, beta));
    }
    return waves;
}

// F = diag(1/sqrt(z_wide)) X^T diag(sqrt(z_narrow)), wide x narrow.
Matrix stepMatrix(const CascadeProblem& problem, std::size_t junction,
                  const std::vector<SectionWaves>& waves) {
    const bool widens = problem.radii[junction + 1] > problem.radii[junction];
    const std::size_t narrow = widens ? junction : junction + 1;
    const std::size_t wide = widens ? junction + 1 : junction;
    const auto rows = Index(problem.modeCounts[narrow]);
    const auto columns = Index(problem.modeCounts[wide]);
    const Eigen::Map<const Eigen::MatrixXd> coupling(problem.couplings[junction], rows, columns);
    Matrix f(columns, rows);
    for (Index m = 0; m < rows; ++m) {
        for (Index n = 0; n < columns; ++n) {
            f(n, m) =
                coupling(m, n) * waves[narrow].rootImpedance(m) / waves[wide].rootImpedance(n);
        }
    }
    return f;
}

// What a step gives the cascade: the reflection of the step with its load
// beyond it, seen from the input side, and the map G from the wave that
// reaches the step to the wave that leaves it toward the aperture.
struct StepThrough {
    Matrix reflection;
    Matrix transmission;
};

// A widening step, load R (wide x wide) on the wide side:
//     b2 = G a1,  G = 2 T^-1 F,  T = (I + R) + F F^T (I - R),
//     b1 = (I - F^T (I - R) G) a1.
StepThrough widening(const Matrix& f, const Matrix& load) {
    const Index narrow = f.cols();
    Matrix h = -f.transpose() * load;
    h += f.transpose();
    Matrix t = load;
    t.diagonal().array() += 1.0;
    t.noalias() += f * h;
    StepThrough step{Matrix::Identity(narrow, narrow),
                     2.0 * Eigen::PartialPivLU<Matrix>(t).solve(f)};
    step.reflection.noalias() -= h * step.transmission;
    return step;
}

// A narrowing step, load R (narrow x narrow) on the narrow side:
//     b_narrow = G a_wide,  G = 2 U^-1 F^T,  U = (I - R) + F^T F (I + R),
//     b_wide = (F (I + R) G - I) a_wide.
StepThrough narrowing(const Matrix& f, const Matrix& load) {
    const Index wide = f.rows();
    Matrix plus = load;
    plus.diagonal().array() += 1.0;
    Matrix u = -load;
    u.diagonal().array() += 1.0;
    const Matrix ftf = f.transpose() * f;
    u.noalias() += ftf * plus;
    StepThrough step{-Matrix::Identity(wide, wide),
                     2.0 * Eigen::PartialPivLU<Matrix>(u).solve(f.transpose())};
    const Matrix fPlus = f * plus;
    step.reflection.noalias() += fPlus * step.transmission;
    return step;
}

// Whether the cascade is told to stop, looked at every so many junctions
// (a junction of 34 modes takes tens of microseconds).
constexpr std::size_t kJunctionsBetweenLooks = 64;
bool toldToStop(const CascadeProblem& problem, std::size_t junction) {
    return junction % kJunctionsBetweenLooks == 0 && problem.stop != nullptr &&
           problem.stop->load(std::memory_order_relaxed);
}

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
