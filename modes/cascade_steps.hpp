#pragma once

// One step of a cascade joined to the one-port load of what lies beyond it
// (the Redheffer star product of the step with that load, solved as linear
// systems, never by inverting). F = diag(1/sqrt(z_wide)) X^T
// diag(sqrt(z_narrow)) is the step's matrix, wide x narrow, whichever side
// the wave comes from. Inline, so that each build of the cascade (the
// program's and the AVX2 module's, whose symbols stay hidden) compiles its
// own copy.

#include <Eigen/Dense>
#include <atomic>
#include <complex>
#include <cstddef>
#include <vector>

#include "cascade_kernel.hpp"
#include "modes/mode_matching.hpp"

namespace flaron::modes::steps {

using Matrix = Eigen::MatrixXcd;
using Vector = Eigen::VectorXcd;
using Index = Eigen::Index;

// What a frequency needs of a section: each mode's e^(-j beta l) and
// sqrt(z).
struct SectionWaves {
    Vector propagation;
    Vector rootImpedance;
};

inline SectionWaves wavesOf(const CascadeProblem& problem, std::size_t section) {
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
inline Matrix stepMatrix(const CascadeProblem& problem, std::size_t junction,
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

// Whether the cascade is told to stop, looked at every so many junctions
// (a junction of 34 modes takes tens of microseconds).
inline constexpr std::size_t kJunctionsBetweenLooks = 64;
inline bool toldToStop(const CascadeProblem& problem, std::size_t junction) {
    return junction % kJunctionsBetweenLooks == 0 && problem.stop != nullptr &&
           problem.stop->load(std::memory_order_relaxed);
}

// What a step gives the cascade: the reflection of the step with its load
// beyond it, seen from the input side, and the map G from the wave that
// reaches the step to the wave that leaves it toward the load.
struct StepThrough {
    Eigen::MatrixXcd reflection;
    Eigen::MatrixXcd transmission;
};

// A widening step, load R (wide x wide) on the wide side:
//     b2 = G a1,  G = 2 T^-1 F,  T = (I + R) + F F^T (I - R),
//     b1 = (I - F^T (I - R) G) a1.
inline StepThrough widening(const Matrix& f, const Matrix& load) {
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
inline StepThrough narrowing(const Matrix& f, const Matrix& load) {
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

}  // namespace flaron::modes::steps
