#include "modes/horn_gradient.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <new>
#include <vector>

#include "gradient_kernel.hpp"
#include "modes/coupling_slope.hpp"
#include "numeric/row_stop.hpp"
#include "staircase_problem.hpp"

namespace flaron::modes {
namespace {

using Matrix = Eigen::MatrixXcd;
using Vector = Eigen::VectorXcd;
using Index = Eigen::Index;
using Complex = std::complex<double>;
using WaveMap = Eigen::Map<const Matrix>;

GradientEntry fastestGradient() {
    static const GradientEntry kEntry = [] {
        void* entry = avx2ModuleEntry(kGradientEntryPoint);
        return entry == nullptr ? GradientEntry{flaronGradientWavesPortable}
                                : reinterpret_cast<GradientEntry>(entry);
    }();
    return kEntry;
}

// A section's modes at the frequency, and how they change with its radius.
struct SectionSlopes {
    Vector propagation;        // e^(-j beta l)
    Vector beta;               // beta
    Vector rootImpedance;      // sqrt(z)
    Vector betaSlope;          // d beta / da
    Eigen::VectorXd logSlope;  // d ln sqrt(z) / da
};

SectionSlopes slopesOf(const Staircase& horn, std::size_t section, double k,
                       double& leastBetaOverK) {
    const auto count = Index(horn.modeCount(section));
    const Section& guide = horn.sections()[section];
    SectionSlopes slopes{Vector(count), Vector(count), Vector(count), Vector(count),
                         Eigen::VectorXd(count)};
    for (Index i = 0; i < count; ++i) {
        const CircularMode& mode = horn.modes()[std::size_t(i)];
        const double kc = mode.chi / guide.radius;
        const Complex beta = propagationConstant(k, kc);
        leastBetaOverK = std::min(leastBetaOverK, std::abs(beta) / k);
        const double betaSquared = (k - kc) * (k + kc);
        slopes.beta(i) = beta;
        slopes.propagation(i) = std::exp(Complex(0.0, -1.0) * beta * guide.length);
        slopes.rootImpedance(i) = std::sqrt(waveImpedance(mode.kind, k, beta));
        slopes.betaSlope(i) = kc * kc / (guide.radius * beta);
        const double logSlope = kc * kc / (2.0 * guide.radius * betaSquared);
        slopes.logSlope(i) = mode.kind == ModeKind::TE ? -logSlope : logSlope;
    }
    return slopes;
}

// The waves of the drives at every section: the forward waves at its start
// and the backward waves at its end, a column per drive (column 0 the
// horn's own TE11).
struct DriveWaves {
    std::vector<Complex> values;
    std::vector<std::size_t> offsets;
    std::vector<Index> counts;
    Index columns;
    WaveMap forwardAtStart(std::size_t i) const {
        return {values.data() + offsets[i], counts[i], columns};
    }
    WaveMap backwardAtEnd(std::size_t i) const {
        return {values.data() + offsets[i] + std::size_t(counts[i] * columns), counts[i], columns};
    }
};

// The waves either side of junction j: E = a + b on the narrow side, V =
// a - b (incident less emitted) on the wide side.
struct StepWaves {
    Matrix narrowSum;
    Matrix wideDifference;
};

StepWaves stepWavesOf(const DriveWaves& drives, const std::vector<SectionSlopes>& slopes,
                      std::size_t j, bool widens) {
    const Matrix forwardAtEnd = slopes[j].propagation.asDiagonal() * drives.forwardAtStart(j);
    const Matrix backwardAtStart =
        slopes[j + 1].propagation.asDiagonal() * drives.backwardAtEnd(j + 1);
    if (widens) {
        return {forwardAtEnd + drives.backwardAtEnd(j),
                backwardAtStart - drives.forwardAtStart(j + 1)};
    }
    return {drives.forwardAtStart(j + 1) + backwardAtStart, forwardAtEnd - drives.backwardAtEnd(j)};
}

// The rows a'^T dS a of junction j for a change of its narrow radius and of
// its wide one, a column per drive.
void addStep(const Staircase& horn, const DriveWaves& drives,
             const std::vector<SectionSlopes>& slopes, std::size_t j, Matrix& derivatives) {
    const bool widens = horn.widens(j);
    const std::size_t narrow = widens ? j : j + 1;
    const std::size_t wide = widens ? j + 1 : j;
    const double narrowRadius = horn.sections()[narrow].radius;
    const double wideRadius = horn.sections()[wide].radius;
    const Vector& s = slopes[narrow].rootImpedance;
    const Vector& t = slopes[wide].rootImpedance;
    const Eigen::VectorXd& rho = slopes[narrow].logSlope;
    const Eigen::VectorXd& sigma = slopes[wide].logSlope;
    // F = diag(1/t) X^T diag(s).
    const Matrix f = t.cwiseInverse().asDiagonal() * horn.coupling(j).transpose().cast<Complex>() *
                     s.asDiagonal();
    const Eigen::MatrixXd slope = stepCouplingSlope(
        horn.modes(), narrowRadius, std::size_t(s.size()), wideRadius, std::size_t(t.size()));
    const StepWaves all = stepWavesOf(drives, slopes, j, widens);
    const Vector e = all.narrowSum.col(0);
    const Vector v = all.wideDifference.col(0);
    const Matrix& eAdjoint = all.narrowSum;
    const Matrix& vAdjoint = all.wideDifference;
    // The coupling's part: (E' s)^T dX (V / t) + (E s)^T dX (V' / t).
    const Vector slopeOfV = slope.cast<Complex>() * v.cwiseQuotient(t);
    const Vector slopeOfE = slope.transpose().cast<Complex>() * e.cwiseProduct(s);
    const Eigen::RowVectorXcd coupling = s.cwiseProduct(slopeOfV).transpose() * eAdjoint +
                                         slopeOfE.cwiseQuotient(t).transpose() * vAdjoint;
    // The impedances' part: dF = F diag(rho) for the narrow radius, -diag(sigma) F
    // for the wide one.
    const Vector rhoE = rho.cast<Complex>().cwiseProduct(e);
    const Eigen::RowVectorXcd narrowImpedance =
        rho.cast<Complex>().cwiseProduct(f.transpose() * v).transpose() * eAdjoint +
        (f * rhoE).transpose() * vAdjoint;
    const Vector sigmaV = sigma.cast<Complex>().cwiseProduct(v);
    const Eigen::RowVectorXcd wideImpedance =
        -(f.transpose() * sigmaV).transpose() * eAdjoint -
        sigma.cast<Complex>().cwiseProduct(f * e).transpose() * vAdjoint;
    derivatives.col(Index(radiusParameter(narrow))) +=
        0.5 * (coupling + narrowImpedance).transpose();
    derivatives.col(Index(radiusParameter(wide))) +=
        0.5 * (-(narrowRadius / wideRadius) * coupling + wideImpedance).transpose();
}

// The rows of section i: sum over its modes of dD (f' g + g' f), f the
// forward waves at its start and g the backward waves at its end.
void addSection(const Staircase& horn, const DriveWaves& drives,
                const std::vector<SectionSlopes>& slopes, std::size_t i, Matrix& derivatives) {
    const SectionSlopes& section = slopes[i];
    const WaveMap forward = drives.forwardAtStart(i);
    const WaveMap backward = drives.backwardAtEnd(i);
    const Vector f = forward.col(0);
    const Vector g = backward.col(0);
    const Complex minusJ(0.0, -1.0);
    const double length = horn.sections()[i].length;
    // dD/dl = -j beta D, dD/da = -j l (d beta / da) D.
    const Vector byLength = minusJ * section.beta.cwiseProduct(section.propagation);
    const Vector byRadius = (minusJ * length) * section.betaSlope.cwiseProduct(section.propagation);
    const auto rowOf = [&](const Vector& slope) -> Eigen::RowVectorXcd {
        return slope.cwiseProduct(g).transpose() * forward +
               slope.cwiseProduct(f).transpose() * backward;
    };
    derivatives.col(Index(lengthParameter(horn, i))) += rowOf(byLength).transpose();
    derivatives.col(Index(radiusParameter(i))) += rowOf(byRadius).transpose();
}

std::vector<Complex> complexOf(const std::vector<double>& parts) {
    std::vector<Complex> values;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        values.emplace_back(parts[i], parts[i + 1]);
    }
    return values;
}

}  // namespace

bool gradientModuleInUse() {
    return fastestGradient() != GradientEntry{flaronGradientWavesPortable};
}

double gradientBytesOfCounts(std::span<const std::size_t> counts, std::size_t outputs) {
    constexpr double kComplexBytes = 16.0;
    double sweep = 0.0;
    double waves = 0.0;
    double widest = 0.0;
    for (std::size_t j = 0; j < counts.size(); ++j) {
        const double n = double(counts[j]);
        // The waves out, and those carried back from the aperture.
        waves += 3.0 * n * double(outputs);
        widest = std::max(widest, n);
        if (j + 1 < counts.size()) {
            // A step's transmission, its reflection and the factors of its
            // solve (of the wider guide's size at most).
            const double wider = std::max(n, double(counts[j + 1]));
            sweep += n * double(counts[j + 1]) + n * n + wider * wider;
        }
    }
    // The step under way and the waves carried through it.
    constexpr double kSquaresOfAStep = 8.0;
    return kComplexBytes *
           (sweep + waves + kSquaresOfAStep * widest * widest + 4.0 * widest * double(outputs));
}

HornGradient solveHornWithGradient(const Staircase& horn, double frequencyGHz,
                                   const GradientOutputs& outputs, CascadeBuild build) {
    const double k = wavenumberPerMm(frequencyGHz);
    const StaircaseProblem staircase(horn, k, rowStopFlag);
    const std::vector<std::size_t>& counts = staircase.counts();
    const std::size_t apertureModes =
        std::min(outputs.apertureModes.value_or(counts.back()), counts.back());
    const GradientWavesProblem problem{
        staircase.problem(), std::clamp<std::size_t>(outputs.reflectedModes, 1, counts.front()),
        apertureModes};
    DriveWaves drives{std::vector<Complex>(gradientWaveValues(problem)),
                      {},
                      {},
                      Index(problem.inputColumns + problem.apertureColumns)};
    std::size_t offset = 0;
    for (const std::size_t count : counts) {
        drives.offsets.push_back(offset);
        drives.counts.push_back(Index(count));
        offset += 2 * count * std::size_t(drives.columns);
    }
    std::vector<double> reflected(2 * counts.front());
    std::vector<double> aperture(2 * counts.back());
    const GradientEntry entry = build == CascadeBuild::Portable
                                    ? GradientEntry{flaronGradientWavesPortable}
                                    : fastestGradient();
    const int status = entry(&problem, reflected.data(), aperture.data(),
                             reinterpret_cast<double*>(drives.values.data()));
    if (status == kCascadeOutOfMemory) {
        throw std::bad_alloc();
    }
    if (status == kCascadeStopped) {
        throw RowStopped{};
    }
    HornGradient gradient{{complexOf(reflected), complexOf(aperture)},
                          {},
                          {},
                          false,
                          std::numeric_limits<double>::infinity()};
    std::vector<SectionSlopes> slopes;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        slopes.push_back(slopesOf(horn, i, k, gradient.leastBetaOverK));
    }
    gradient.nearCutOff = gradient.leastBetaOverK < kGradientCutOffLimit;
    Matrix derivatives = Matrix::Zero(drives.columns, Index(2 * counts.size()));
    for (std::size_t j = 0; j < horn.junctions(); ++j) {
        addStep(horn, drives, slopes, j, derivatives);
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        addSection(horn, drives, slopes, i, derivatives);
    }
    const auto inputColumns = Index(problem.inputColumns);
    gradient.reflected = derivatives.topRows(inputColumns);
    gradient.aperture = derivatives.bottomRows(Index(apertureModes));
    return gradient;
}

}  // namespace flaron::modes
