#pragma once

// The far field of a TE11-fed horn as spherical-wave coefficients, the form
// reflector codes and field solvers read a feed in (the Q-type .sph file).
//
// Conventions. The program's far field F(theta, phi) has the time
// dependence exp(j w t), the factor exp(-j k r) / r removed, and is scaled
// so that |F|^2 is the directivity: int |F|^2 dOmega = 4 pi, a radiated
// power of 4 pi W. The reference expansion has exp(-i w t) and the
// far-field functions (m != 0; the sign factor (-m/|m|)^m is -1 for m = +1
// and +1 for m = -1; Pbar_n^|m| the normalised associated Legendre
// function without the Condon-Shortley phase, int_-1^1 Pbar^2 dx = 1):
//   K_1mn = sqrt(2/(n(n+1))) (-m/|m|)^m e^{i m phi} (-i)^{n+1}
//           [ i m Pbar/sin(theta) theta_hat - dPbar/dtheta phi_hat ],
//   K_2mn = sqrt(2/(n(n+1))) (-m/|m|)^m e^{i m phi} (-i)^n
//           [ dPbar/dtheta theta_hat + i m Pbar/sin(theta) phi_hat ],
// with int K_smn . conj(K_s'm'n') dOmega = 4 pi delta. The file's Q' and the
// reference's Q are Q = sqrt(8 pi) conj(Q'); a power (1/2) sum |Q|^2 of
// 4 pi W then gives F = sum Q'_smn conj(K_smn), hence
//   Q'_smn = (1 / 4 pi) int F . K_smn dOmega   (no conjugate on K),
// sum |Q'|^2 = 1, and the powers of the m blocks sum to (1/2) sum |Q'|^2 =
// 1/2.
//
// A TE11-fed horn radiates F = A(theta) cos(phi) theta_hat - B(theta)
// sin(phi) phi_hat: only m = +-1. F_theta = (A/2)(e^{i phi} + e^{-i phi})
// and F_phi = (i B/2)(e^{i phi} - e^{-i phi}); the phi integral of K's
// e^{i m phi} keeps F's e^{-i m phi} part, so that
//   Q'_smn = (1/2) int_0^pi (A_{-m} k^theta_smn + B_{-m} k^phi_smn) sin(theta) dtheta,
// A_{+-1} = A/2, B_{+1} = i B/2, B_{-1} = -i B/2. For m = 1,
// P_n^1(x)/sin(theta) = P_n'(x) and dP_n^1/dtheta = n(n+1) P_n(x) - x P_n'(x),
// x = cos(theta): polynomials in x, so that the integrand A k sin(theta)
// dtheta = A k dx of a field within NMAX is a polynomial, and a
// Gauss-Legendre rule in x integrates it exactly.

#include <array>
#include <complex>
#include <cstddef>
#include <functional>
#include <vector>

#include "pattern/two_plane_pattern.hpp"

namespace flaron {

// Q'_1mn and Q'_2mn of one n and m.
using WavePair = std::array<std::complex<double>, 2>;

// The coefficients of m = -1 and m = +1 for n = 1 ... nMax (index n - 1);
// those of every other m are zero.
struct SphericalWaves {
    std::size_t nMax = 0;
    std::vector<WavePair> minusOne;
    std::vector<WavePair> plusOne;
};

// The modes kept for an aperture of radius a: NMAX = ceil(k a) + 10.
std::size_t sphericalModesFor(double kTimesRadius);

// The coefficients of the field A(theta), B(theta) (scaled so that |F|^2 is
// the directivity, phase about the origin), up to nMax.
SphericalWaves sphericalWavesOf(const std::function<HybridField(double theta)>& field,
                                std::size_t nMax);

// The coefficients of a two-plane pattern scaled as a cut file scales it
// (A and B times 2 / sqrt(radiatedPower)), NMAX from its aperture radius.
SphericalWaves sphericalWavesOf(const TwoPlanePattern& pattern);

// The power of the |m| = 1 block: (1/2) sum |Q'|^2 over n, s and m = +-1;
// 1/2 for a field wholly within nMax.
double blockPower(const SphericalWaves& waves);

// Whether every coefficient is a finite number.
bool allFinite(const SphericalWaves& waves);

// F_theta and F_phi of the coefficients at (theta, phi), radians:
// sum Q' conj(K).
std::array<std::complex<double>, 2> farFieldOfWaves(const SphericalWaves& waves, double theta,
                                                    double phi);

}  // namespace flaron
