#pragma once

namespace flaron {

// ALGIP(XI, X, Y, N): the value at XI of the polynomial through the N pairs
// (X[i], Y[i]) by Lagrange's formula. The nodes must be pairwise distinct.
// N of 0 or less gives 0. The running product and sum are rounded to single
// precision at every replacement, in increasing order of i and j.
float ALGIP(const float& XI, const float* X, const float* Y, const int& N);

// RELA(A, B): the angle A minus the angle B, in degrees, brought into
// [-180, +180] with at most one correction of 360. When A and B lie on
// opposite sides of zero the negative one is first taken into [0, 360].
// A difference of exactly 180 in magnitude is left as it is.
float RELA(const float& A, const float& B);

}  // namespace flaron
