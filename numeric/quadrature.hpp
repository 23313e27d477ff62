#pragma once

// Gauss-Legendre quadrature of a real function over a finite interval.

namespace flaron {

// An integrand takes the caller's abscissa cell by reference. The cell may be
// the first member of a larger parameter block, which the integrand reaches
// through that reference (see the aperture integrand FX2).
using Integrand = float (*)(const float& abscissa);

// GLINT(A, B, X, F, N, RESULT): the N-point Gauss-Legendre approximation of
// the integral of F over [A, B]. Supported orders: 3, 4, 5, 6, 7, 8, 9, 10,
// 12, 16, 32; any other order sets RESULT to 0 without calling F and leaves X
// untouched.
//
// Before each evaluation the abscissa is stored into X and F receives X
// itself, never a copy. F is called exactly N times: pair by pair from the
// centre outwards, the lower abscissa of each pair first, and for odd orders
// the centre last. On return X holds the last abscissa evaluated. The running
// sum is rounded to single precision after each addition.
void GLINT(const float& A, const float& B, float& X, Integrand F, const int& N, float& RESULT);

}  // namespace flaron
