/*
 * Stateless interpolation and angle-difference helpers that compute in double and round each step
 * to float, so results depend on operation order.
 */
#include "classic/interpolation.hpp"

#include <cmath>
#include <cstddef>

#include "numeric/single.hpp"

namespace flaron {

float ALGIP(const float& XI, const float* X, const float* Y, const int& N) {
    float sum = 0.0f;
    for (int i = 0; i < N; ++i) {
        float product = 1.0f;
        for (int j = 0; j < N; ++j) {
            if (j != i) {
                // When XI equals X[k], term k keeps a product of exactly 1 and the others gain a
                // zero factor, so Y[k] is returned unchanged.
                product = single(((double(XI) - X[j]) * product) / (double(X[i]) - X[j]));
            }
        }
        sum = single(double(product) * Y[i] + sum);
    }
    return sum;
}

float RELA(const float& A, const float& B) {
    constexpr float kFullTurn = 360.0f;
    constexpr float kHalfTurn = 180.0f;
    float first = A;
    float second = B;
    // For 170 and -170, the second becomes 190 and the difference is -20.
    if (double(first) * second < 0.0) {
        if (first < 0.0f) {
            first = single(double(first) + kFullTurn);
        }
        if (second < 0.0f) {
            second = single(double(second) + kFullTurn);
        }
    }
    float difference = single(double(first) - second);
    // For 10 and -10, 10 - 350 = -340 becomes 20 here.
    if (std::fabs(difference) > kHalfTurn) {
        difference = difference > 0.0f ? single(double(difference) - kFullTurn)
                                       : single(double(difference) + kFullTurn);
    }
    return difference;
}

}  // namespace flaron
