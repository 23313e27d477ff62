#include "classic/bessel.hpp"

#include <cmath>

#include "numeric/single.hpp"

namespace flaron {
namespace {

// Above this argument the asymptotic form is used; up to it, the series.
constexpr float kSeriesLimit = 10.0f;
constexpr int kTermsPerBlock = 5;
constexpr int kMostBlocks = 20;

constexpr float kQuarterPi = 0.7853982f;
constexpr float kTwoOverPi = 0.6366198f;

// J0 power series: sum over k of (-1)^k (X/2)^(2k) / (k!)^2. Every stored
// step is rounded to single precision; the large alternating terms cancel,
// which limits the accuracy near X = 10 to a few units in 1e-5.
float series(float x) {
    const float z = single(double(x) / 2.0);
    const float z2 = single(double(z) * z);
    float term = 1.0f;
    float sum = 1.0f;
    float previous = 1.0f;
    float k = 1.0f;
    for (int block = 0; block < kMostBlocks; ++block) {
        float part = 0.0f;
        for (int t = 0; t < kTermsPerBlock; ++t) {
            term = single(-(double(term) * z2) / (double(k) * k));
            k = single(double(k) + 1.0);
            part = single(double(part) + term);
        }
        sum = single(double(sum) + part);
        if (sum == previous) {
            break;
        }
        previous = sum;
    }
    return sum;
}

// Hankel's expansion J0(X) = sqrt(2/(pi X)) (P cos CHI + Q sin CHI) with
// CHI = X - pi/4, P cut after six terms and Q after five, both nested from
// the innermost term outwards in Y = (8X)^2. The coefficients are the
// products (2m-1)^2 (2m+1)^2 / (m (m+1)) of successive odd squares.
float asymptotic(float x) {
    const float y = single((double(x) * 64.0) * x);
    const double yd = y;
    double t = 1.0 - 104329.0 / (90.0 * yd);
    t = 1.0 - (38025.0 / (56.0 * yd)) * t;
    t = 1.0 - (9801.0 / (30.0 * yd)) * t;
    t = 1.0 - (1225.0 / (12.0 * yd)) * t;
    t = 1.0 - (9.0 / (2.0 * yd)) * t;
    const float p = single(t);

    t = 1.0 - 65025.0 / (72.0 * yd);
    t = 1.0 - (20449.0 / (42.0 * yd)) * t;
    t = 1.0 - (3969.0 / (20.0 * yd)) * t;
    t = 1.0 - (225.0 / (6.0 * yd)) * t;
    const float q = single(t / (8.0 * x));

    const float chi = single(double(x) - kQuarterPi);
    float s = single(std::sin(double(chi)) * q);
    s = single(std::cos(double(chi)) * p + s);
    return single(std::sqrt(double(kTwoOverPi) / x) * s);
}

}  // namespace

float BESJ0(const float& X) {
    // Every X up to 10, negative ones too, takes the series. J0 is even and
    // the series is even in X, so -10..0 gives the same floats as 0..10.
    // Below -10 the single-precision series no longer converges: its terms
    // overflow and the sum comes out huge, infinite or NaN. Only the aperture
    // integral of a horn with a negative radius (far outside the tables)
    // reaches there, and the dialogue shows what that arithmetic gives.
    if (double(X) - kSeriesLimit <= 0.0) {
        return series(X);
    }
    return asymptotic(X);
}

}  // namespace flaron
