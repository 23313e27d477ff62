/*
 * Solves the staircase horn at one frequency by two routes. solveHorn flattens the staircase into
 * plain arrays, hands them to a cascade kernel chosen at run time and turns the returned doubles
 * and status into complex waves or exceptions. hornScattering instead builds dense scattering
 * matrices here, folding sections and steps together from the input on with starProduct. Both use
 * the same wavenumber and the couplings the staircase already holds, which do not depend on
 * frequency. The kernel choice is made once per process and shared by later calls.
 */
#include "modes/mode_matching.hpp"

#include <cmath>
#include <new>
#include <numbers>

#include "cascade_kernel.hpp"
#include "modules/module_loader.hpp"
#include "numeric/row_stop.hpp"
#include "staircase_problem.hpp"

namespace flaron::modes {
namespace {

using Matrix = Eigen::MatrixXcd;
using Vector = Eigen::VectorXcd;
using Index = Eigen::Index;

// c in mm GHz.
constexpr double kLightMmGHz = 299.792458;

// What a frequency needs of a section: its modes' e^(-j beta l) and
// sqrt(z).
struct SectionWaves {
    // One factor per mode over the section's full length: unit modulus when propagating, a real
    // decay when evanescent.
    Vector propagation;
    Vector rootImpedance;
};

SectionWaves wavesOf(const Staircase& horn, std::size_t section, double k) {
    const std::size_t count = horn.modeCount(section);
    const Section& guide = horn.sections()[section];
    SectionWaves waves{Vector(Index(count)), Vector(Index(count))};
    for (std::size_t i = 0; i < count; ++i) {
        const CircularMode& mode = horn.modes()[i];
        // chi is the cut-off times the radius, so the one sorted mode list serves every section
        // after division by its own radius.
        const std::complex<double> beta = propagationConstant(k, mode.chi / guide.radius);
        waves.propagation(Index(i)) =
            std::exp(std::complex<double>(0.0, -1.0) * beta * guide.length);
        // The principal root of an evanescent TE mode's z = j k / |beta| has phase +45 degrees, so
        // these roots are complex and later products need plain transposes, not adjoints.
        waves.rootImpedance(Index(i)) = std::sqrt(waveImpedance(mode.kind, k, beta));
    }
    return waves;
}

// F = diag(1/sqrt(z_wide)) X^T diag(sqrt(z_narrow)), wide x narrow.
Matrix stepMatrix(const Eigen::MatrixXd& coupling, const Vector& narrowRoots,
                  const Vector& wideRoots) {
    Matrix f = coupling.transpose().cast<std::complex<double>>();
    for (Index n = 0; n < f.rows(); ++n) {
        for (Index m = 0; m < f.cols(); ++m) {
            f(n, m) *= narrowRoots(m) / wideRoots(n);
        }
    }
    return f;
}

Matrix stepMatrixAt(const Staircase& horn, std::size_t junction,
                    const std::vector<SectionWaves>& waves) {
    // The coupling is stored narrow x wide whichever way the horn steps, so the sections are put
    // in that order here; merged sections never have equal radii at a junction.
    const bool wider = horn.widens(junction);
    const std::size_t narrow = wider ? junction : junction + 1;
    const std::size_t wide = wider ? junction + 1 : junction;
    return stepMatrix(horn.coupling(junction), waves[narrow].rootImpedance,
                      waves[wide].rootImpedance);
}

}  // namespace

// For example, 10 GHz gives 2 pi 10 / 299.79 = 0.2096 per mm.
double wavenumberPerMm(double frequencyGHz) {
    return 2.0 * std::numbers::pi * frequencyGHz / kLightMmGHz;
}

void* avx2ModuleEntry(const char* entryPoint) {
#if defined(__x86_64__)
    __builtin_cpu_init();
    // Checked before loading, so a processor lacking either instruction set never opens the
    // module.
    if (__builtin_cpu_supports("avx2") == 0 || __builtin_cpu_supports("fma") == 0) {
        return nullptr;
    }
    return modules::loadModuleEntry(kCascadeModuleName, entryPoint).entry;
#else
    (void)entryPoint;
    return nullptr;  // the module is built for x86-64 only
#endif
}

namespace {

// The module's build where the processor has AVX2 and FMA and it loads.
CascadeEntry fastestCascade() {
    // A function-local static is initialised once even when threads race here, so the load is
    // tried once and a failure keeps the portable build for the rest of the run.
    static const CascadeEntry kEntry = [] {
        void* entry = avx2ModuleEntry(kCascadeEntryPoint);
        return entry == nullptr ? CascadeEntry{flaronCascadePortable}
                                : reinterpret_cast<CascadeEntry>(entry);
    }();
    return kEntry;
}

}  // namespace

// The first call may itself load the module, since it makes the same choice solveHorn uses.
bool cascadeModuleInUse() {
    return fastestCascade() != CascadeEntry{flaronCascadePortable};
}

StaircaseProblem::StaircaseProblem(const Staircase& horn, double wavenumber,
                                   const std::atomic<bool>* stop) {
    const std::size_t sections = horn.sections().size();
    for (std::size_t i = 0; i < sections; ++i) {
        counts_.push_back(horn.modeCount(i));
        radii_.push_back(horn.sections()[i].radius);
        lengths_.push_back(horn.sections()[i].length);
    }
    for (const CircularMode& mode : horn.modes()) {
        cutOffs_.push_back(mode.chi);
        transverseElectric_.push_back(mode.kind == ModeKind::TE ? 1 : 0);
    }
    for (std::size_t j = 0; j < horn.junctions(); ++j) {
        // Borrowed, not copied: the staircase must outlive this object.
        couplings_.push_back(horn.coupling(j).data());
    }
    // The pointers are taken only after the vectors are full, as a later push_back could move
    // their storage and leave them dangling.
    problem_ = {sections,          counts_.data(),  radii_.data(),
                lengths_.data(),   cutOffs_.data(), transverseElectric_.data(),
                couplings_.data(), wavenumber,      stop};
}

HornSolution solveHorn(const Staircase& horn, double frequencyGHz, CascadeBuild build) {
    const StaircaseProblem staircase(horn, wavenumberPerMm(frequencyGHz), rowStopFlag);
    const CascadeProblem& problem = staircase.problem();
    const std::vector<std::size_t>& counts = staircase.counts();
    // Two doubles per mode, real then imaginary, sized by the first section here and by the last
    // for the aperture.
    std::vector<double> reflected(2 * counts.front());
    std::vector<double> aperture(2 * counts.back());
    const CascadeEntry entry =
        build == CascadeBuild::Portable ? CascadeEntry{flaronCascadePortable} : fastestCascade();
    // The kernel reports failure by status code; the exceptions are raised on this side, before
    // either buffer is read.
    const int status = entry(&problem, reflected.data(), aperture.data());
    if (status == kCascadeOutOfMemory) {
        throw std::bad_alloc();
    }
    if (status == kCascadeStopped) {
        throw RowStopped{};
    }
    const auto complexOf = [](const std::vector<double>& parts) {
        std::vector<std::complex<double>> values;
        for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
            values.emplace_back(parts[i], parts[i + 1]);
        }
        return values;
    };
    return {complexOf(reflected), complexOf(aperture)};
}

Scattering stepScattering(const Staircase& horn, std::size_t junction, double frequencyGHz) {
    const double k = wavenumberPerMm(frequencyGHz);
    std::vector<SectionWaves> waves;
    for (std::size_t i = 0; i < horn.sections().size(); ++i) {
        waves.push_back(wavesOf(horn, i, k));
    }
    const Matrix f = stepMatrixAt(horn, junction, waves);
    const Index narrow = f.cols();
    const Index wide = f.rows();
    const Matrix ftf = f.transpose() * f;
    // Eliminating b2 from the two matching equations gives (I + F^T F) b1 = (I - F^T F) a1 + 2 F^T
    // a2. With one mode and F = 0.5, W = 0.8, S11 = 0.6, S12 = S21 = 0.8 and S22 = -0.6, and 0.36
    // + 0.64 = 1 keeps the power.
    const Eigen::PartialPivLU<Matrix> w(Matrix::Identity(narrow, narrow) + ftf);
    // W = (I + F^T F)^-1: S11 = W (I - F^T F), S12 = 2 W F^T, S21 = 2 F W,
    // S22 = 2 F W F^T - I, the narrow guide as port 1.
    const Matrix wft = w.solve(f.transpose());
    // F^T F is symmetric, so W is too, and F W is the transpose of W F^T: one solve serves S12,
    // S21 and S22.
    Scattering narrowFirst{w.solve(Matrix::Identity(narrow, narrow) - ftf), 2.0 * wft,
                           2.0 * wft.transpose(), 2.0 * f * wft - Matrix::Identity(wide, wide)};
    if (horn.widens(junction)) {
        return narrowFirst;
    }
    // Where the guide narrows, port 1 is the wide side, so both the rows and the columns of blocks
    // swap.
    return {narrowFirst.s22, narrowFirst.s21, narrowFirst.s12, narrowFirst.s11};
}

// The first's port 2 and the second's port 1 must have the same mode count, as their waves are
// equated mode by mode.
Scattering starProduct(const Scattering& first, const Scattering& second) {
    const Index inner = first.s22.rows();
    const Matrix identity = Matrix::Identity(inner, inner);
    // Waves between the two: (I - A22 B11)^-1 and (I - B11 A22)^-1.
    const Eigen::PartialPivLU<Matrix> right(identity - first.s22 * second.s11);
    const Eigen::PartialPivLU<Matrix> left(identity - second.s11 * first.s22);
    // The wave running into the second network per unit wave into the first, with every bounce
    // between the two summed by the solve.
    const Matrix toSecond = right.solve(first.s21);
    const Matrix backFromSecond = left.solve(second.s12);
    return {first.s11 + first.s12 * second.s11 * toSecond, first.s12 * backFromSecond,
            second.s21 * toSecond, second.s22 + second.s21 * right.solve(first.s22 * second.s12)};
}

Scattering hornScattering(const Staircase& horn, double frequencyGHz) {
    const double k = wavenumberPerMm(frequencyGHz);
    const auto sectionScattering = [&](std::size_t i) {
        const SectionWaves waves = wavesOf(horn, i, k);
        const auto count = Index(horn.modeCount(i));
        const Matrix d = waves.propagation.asDiagonal();
        // A uniform section reflects nothing and couples no modes, so only its transmission blocks
        // are filled, both with the same diagonal.
        return Scattering{Matrix::Zero(count, count), d, d, Matrix::Zero(count, count)};
    };
    // Sections and steps alternate, so three sections take four star products, and port 2 of the
    // running result always has the mode count of the section last joined.
    Scattering whole = sectionScattering(0);
    for (std::size_t j = 0; j < horn.junctions(); ++j) {
        whole = starProduct(whole, stepScattering(horn, j, frequencyGHz));
        whole = starProduct(whole, sectionScattering(j + 1));
    }
    return whole;
}

}  // namespace flaron::modes
