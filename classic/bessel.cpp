#include "classic/bessel.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "numeric/single.hpp"

namespace flaron {
namespace {

// Above this argument the asymptotic form is used; up to it, the series.
constexpr float kSeriesLimit = 10.0f;
constexpr int kTermsPerBlock = 5;
constexpr int kMostBlocks = 20;

constexpr float kQuarterPi = 0.7853982f;
constexpr float kTwoOverPi = 0.6366198f;

// -k^2 for the k-th term of the series, exact in double: the divisor of
// each step, so that a step takes one multiplication and one division, as
// -(term z2) / (k k) gives the same double (the sign is exact either way).
constexpr std::array<double, kMostBlocks* kTermsPerBlock + 1> kNegativeSquares = [] {
    std::array<double, kMostBlocks * kTermsPerBlock + 1> squares{};
    for (std::size_t k = 0; k < squares.size(); ++k) {
        squares[k] = -static_cast<double>(k) * static_cast<double>(k);
    }
    return squares;
}();

// J0 power series: sum over k of (-1)^k (X/2)^(2k) / (k!)^2. Every stored
// step is rounded to single precision; the large alternating terms cancel,
// which limits the accuracy near X = 10 to a few units in 1e-5.
float series(float x) {
    const float z = single(double(x) / 2.0);
    const double z2 = single(double(z) * z);
    float term = 1.0f;
    float sum = 1.0f;
    float previous = 1.0f;
    std::size_t k = 1;
    for (int block = 0; block < kMostBlocks; ++block) {
        float part = 0.0f;
        for (int t = 0; t < kTermsPerBlock; ++t) {
            term = single(double(term) * z2 / kNegativeSquares[k]);
            ++k;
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

// Four lanes of the series at once: every lane gives the scalar series'
// floats bit for bit, the blocks going on while any lane still changes; a
// lane that has converged keeps the sum it stopped at. The term's step is
// taken in double as in the scalar series. The sums are float additions:
// a double carries more than twice a float's digits plus two, so rounding
// a sum of two floats to double and then to float gives the float sum
// itself, and one instruction replaces three.
using Doubles = double __attribute__((vector_size(32)));
using Floats = float __attribute__((vector_size(16)));
using Lanes = int __attribute__((vector_size(16)));

// The AVX2 clone runs a step of four lanes in one instruction each; the
// default one in two. Which runs is chosen once, by the processor, in a
// resolver the dynamic loader calls while it relocates the program. Under
// ThreadSanitizer that resolver is instrumented and runs before the
// sanitizer's runtime is set up, which crashes at start-up: such a build
// keeps the default clone only (the same floats either way).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__SANITIZE_THREAD__)
#define FLARON_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define FLARON_VECTOR_CLONES
#endif

bool allLanes(Lanes lanes) {
    return lanes[0] != 0 && lanes[1] != 0 && lanes[2] != 0 && lanes[3] != 0;
}

// Lanes whose argument is beyond the series (or NaN) are summed at zero,
// which ends in the first block; true when there are any, for the caller to
// replace them.
FLARON_VECTOR_CLONES bool seriesOfFour(float scale, const float* x, float* j0) {
    // A float product of two floats is their double product stored to float
    // (the same digits-to-spare argument as for the sums).
    const Floats arguments = Floats{x[0], x[1], x[2], x[3]} * scale;
    const Floats limit{kSeriesLimit, kSeriesLimit, kSeriesLimit, kSeriesLimit};
    const Floats zero{};
    const Lanes inSeries = arguments <= limit;
    const Floats xs = inSeries != 0 ? arguments : zero;
    const Floats z = __builtin_convertvector(__builtin_convertvector(xs, Doubles) / 2.0, Floats);
    const Doubles z2 = __builtin_convertvector(z * z, Doubles);
    Floats term{1.0f, 1.0f, 1.0f, 1.0f};
    Floats sum = term;
    Floats previous = term;
    Floats result = term;
    Lanes done{};
    std::size_t k = 1;
    for (int block = 0; block < kMostBlocks; ++block) {
        Floats part{};
        for (int t = 0; t < kTermsPerBlock; ++t) {
            const Doubles step = __builtin_convertvector(term, Doubles) * z2 / kNegativeSquares[k];
            term = __builtin_convertvector(step, Floats);
            ++k;
            part += term;
        }
        sum += part;
        const Lanes stops = (sum == previous) & ~done;
        result = stops != 0 ? sum : result;
        done |= stops;
        if (allLanes(done)) {
            break;
        }
        previous = sum;
    }
    result = done != 0 ? result : sum;
    for (int lane = 0; lane < 4; ++lane) {
        j0[lane] = result[lane];
    }
    return !allLanes(inSeries);
}

}  // namespace

void BESJ0OfMultiples(float scale, std::span<const float> x, std::span<float> j0) {
    const std::size_t count = x.size();
    const std::size_t inFours = count - count % 4;
    const auto argument = [&](std::size_t i) { return single(double(scale) * x[i]); };
    for (std::size_t first = 0; first < inFours; first += 4) {
        if (seriesOfFour(scale, x.data() + first, j0.data() + first)) {
            for (std::size_t i = first; i < first + 4; ++i) {
                if (!(double(argument(i)) - kSeriesLimit <= 0.0)) {
                    j0[i] = asymptotic(argument(i));  // beyond the series
                }
            }
        }
    }
    for (std::size_t rest = inFours; rest < count; ++rest) {
        j0[rest] = BESJ0(argument(rest));
    }
}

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
