#pragma once

// The whole horn by mode matching, at one frequency. Time goes as
// e^(j omega t); a wave toward +z as e^(-j beta z) with Im beta <= 0, so an
// evanescent mode decays. Power waves: E_t = sum (a + b) sqrt(z) e and
// eta0 H_t = sum (a - b) h / sqrt(z), with z = k / beta for TE and beta / k
// for TM (principal square roots). A step from a narrow guide (port 1) to a
// wide one (port 2), F = diag(1/sqrt(z2)) X^T diag(sqrt(z1)), matches E_t
// on the wide guide's modes and H_t on the narrow one's:
//     a2 + b2 = F (a1 + b1),    a1 - b1 = F^T (b2 - a2),
// which is reciprocal and conserves power for any truncation. The input is
// TE11 of unit power at the start of the input guide; the aperture guide is
// matched (its reflection, the rim and the outer wall are not modelled).

#include <Eigen/Dense>
#include <cmath>
#include <complex>
#include <vector>

#include "modes/staircase.hpp"

namespace flaron::modes {

// 2 pi f / c in 1/mm, f in GHz.
double wavenumberPerMm(double frequencyGHz);

// beta of a mode of cut-off kc at wavenumber k (Im beta <= 0).
inline std::complex<double> propagationConstant(double k, double kc) {
    const double difference = (k - kc) * (k + kc);
    if (difference >= 0.0) {
        return {std::sqrt(difference), 0.0};
    }
    return {0.0, -std::sqrt(-difference)};
}

// The normalised wave impedance: k / beta (TE) or beta / k (TM).
inline std::complex<double> waveImpedance(ModeKind kind, double k, std::complex<double> beta) {
    return kind == ModeKind::TE ? k / beta : beta / k;
}

struct HornSolution {
    // The input guide's modes for TE11 of unit power in: S11 of the horn,
    // first TE11 to TE11.
    std::vector<std::complex<double>> reflected;
    // The waves toward the aperture at the aperture plane, one per mode of
    // the aperture guide (the evanescent ones too): S21(:, TE11).
    std::vector<std::complex<double>> aperture;
    std::complex<double> s11() const { return reflected.front(); }
};

// Which build of the cascade runs: the fastest this processor runs (the
// module built for AVX2 and FMA where the processor has them and the
// module loads, else the portable one), or the portable one.
enum class CascadeBuild { Fastest, Portable };

// The horn at frequencyGHz: the cascade from the matched aperture back to
// the input, each step joined to what lies beyond it (the Redheffer star
// product of the step with the one-port load of the rest, solved as linear
// systems, never by inverting), then the waves carried forward to the
// aperture. Safe to call from many threads at once.
HornSolution solveHorn(const Staircase& horn, double frequencyGHz,
                       CascadeBuild build = CascadeBuild::Fastest);
// Whether the fastest build is the AVX2 module.
bool cascadeModuleInUse();

// A two-port's scattering matrix, port 1 at the input side.
struct Scattering {
    Eigen::MatrixXcd s11, s12, s21, s22;
};
// The step at junction j alone (port 1 in section j, port 2 in j + 1).
Scattering stepScattering(const Staircase& horn, std::size_t junction, double frequencyGHz);
// The whole horn's two-port (port 1 the input plane, port 2 the aperture
// plane), by the star product of every step and section: what the checks
// of power and reciprocity read.
Scattering hornScattering(const Staircase& horn, double frequencyGHz);
// The Redheffer star product of two two-ports, `first`'s port 2 joined to
// `second`'s port 1.
Scattering starProduct(const Scattering& first, const Scattering& second);

}  // namespace flaron::modes
