#pragma once

#include <span>

namespace flaron {

// BESJ0(X): the Bessel function of the first kind of order zero, J0(X), in
// single precision. Arguments up to and including 10 (negative ones too) are
// summed from the power series, five terms at a time, until a block of five
// no longer changes the single-precision sum; larger ones use the leading
// terms of Hankel's asymptotic expansion. Below -10 the series does not
// converge in single precision, and the result is what its arithmetic gives
// (huge, infinite or NaN): the caller passes values of zero or more.
float BESJ0(const float& X);

// BESJ0(single(scale x[i])) into j0[i] for each i, the same floats bit for
// bit as BESJ0 itself, four at a time in the lanes of vector instructions
// where the processor has them: the aperture kernel J0(u x) at the
// quadrature nodes.
void BESJ0OfMultiples(float scale, std::span<const float> x, std::span<float> j0);

}  // namespace flaron
