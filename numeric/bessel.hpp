#pragma once

namespace flaron {

// BESJ0(X): the Bessel function of the first kind of order zero, J0(X), in
// single precision, for every finite X: J0 is even, so it is evaluated at
// |X|. Magnitudes up to and including 10 are summed from the power series,
// five terms at a time, until a block of five no longer changes the
// single-precision sum; larger ones use the leading terms of Hankel's
// asymptotic expansion.
float BESJ0(const float& X);

}  // namespace flaron
