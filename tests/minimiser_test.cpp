// The minimiser against the three searches it replaced: for a table of
// functions and brackets, each of the former searches and the minimiser
// evaluate the same points, bit for bit and in the same order, and return
// the same point and value. The former searches are kept here, as they were
// written, to be the reference.

#include "numeric/minimiser.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "numeric/first_crossing.hpp"

namespace flaron {
namespace {

namespace former {

// Shared by the golden-section and Brent references. The value carries f's own sign, so the Brent
// search, which works on -f, negates it back before filling this in.
struct GoldenMaximum {
    double x;
    double value;
};

// The former two-point golden section for a maximum.
template <class F, class NarrowEnough>
GoldenMaximum goldenSectionMaximum(F&& f, double low, double high, NarrowEnough&& narrowEnough) {
    // The inverse golden ratio g satisfies g * g = 1 - g, so after a cut one inner point already
    // sits where the next pass needs it. On [0, 1] the points are 0.382 and 0.618; dropping the
    // top leaves [0, 0.618], whose right point is the old 0.382, and only 0.236 is new.
    constexpr double kInverseGolden = 0.6180339887498949;
    double left = high - kInverseGolden * (high - low);
    double right = low + kInverseGolden * (high - low);
    double atLeft = f(left);
    double atRight = f(right);
    // Tested after the first two evaluations, so even a bracket already narrow enough costs two.
    while (!narrowEnough(low, high)) {
        // A tie keeps the lower part, so the flat case on [3, 4] closes in on 3.
        if (atLeft >= atRight) {
            // The order matters: high takes right before right takes left, and left is computed
            // last from the new high.
            high = right;
            right = left;
            atRight = atLeft;
            left = high - kInverseGolden * (high - low);
            atLeft = f(left);
        } else {
            low = left;
            left = right;
            atLeft = atRight;
            right = low + kInverseGolden * (high - low);
            atRight = f(right);
        }
    }
    return atLeft >= atRight ? GoldenMaximum{left, atLeft} : GoldenMaximum{right, atRight};
}

// The former Brent search for a maximum.
template <class F, class Tolerance>
GoldenMaximum brentMaximum(F&& f, double low, double high, Tolerance&& tolerance) {  // NOLINT
    // The search minimises -f. x is the best point so far, w the second best and v the former w;
    // all three start equal.
    constexpr double kGoldenStep = 0.3819660112501051;
    double x = low + kGoldenStep * (high - low);
    double w = x;
    double v = x;
    double fx = -f(x);
    double fw = fx;
    double fv = fx;
    double step = 0.0;
    // The step before last. Zero here makes the first pass a golden step, as three equal points
    // define no parabola.
    double previous = 0.0;
    for (;;) {
        const double middle = 0.5 * (low + high);
        const double tol = tolerance(x);
        // True once the farther end of the bracket lies within 2 * tol of x.
        if (std::fabs(x - middle) <= 2.0 * tol - 0.5 * (high - low)) {
            return {x, -fx};
        }
        bool parabolic = false;
        if (std::fabs(previous) > tol) {
            // Fits a parabola through x, w and v, its lowest point at x + p / q. The sign is moved
            // into p so that q is not negative and the bounds below can be tested without
            // dividing.
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) {
                p = -p;
            } else {
                q = -q;
            }
            r = previous;
            previous = step;
            // The parabola is taken only if its step is under half the step before last and lands
            // inside the bracket. With q zero, or with p infinite or NaN from an infinite value,
            // the test fails and a golden step follows.
            if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (low - x) && p < q * (high - x)) {
                step = p / q;
                const double u = x + step;
                // Too near an end, the step becomes one tol towards the middle.
                if (u - low < 2.0 * tol || high - u < 2.0 * tol) {
                    step = x < middle ? tol : -tol;
                }
                parabolic = true;
            }
        }
        if (!parabolic) {
            // The golden step goes into the longer part of the bracket; previous keeps that part's
            // signed length.
            previous = x < middle ? high - x : low - x;
            step = kGoldenStep * previous;
        }
        // Moves at least tol from x, since closer points would tell rounding from shape poorly; a
        // zero step goes down.
        const double u = std::fabs(step) >= tol ? x + step : x + (step > 0.0 ? tol : -tol);
        const double fu = -f(u);
        if (fu <= fx) {
            (u < x ? high : low) = x;
            // v must take the old w before w takes the old x.
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? low : high) = u;
            // w == x holds while no second point is known, so u fills that place even when it is
            // worse than fw.
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
}

// The former one-point golden search for the lowest point of a lobe's end.
template <class Curve>
std::pair<double, double> lowestBetween(Curve& curve, double a, double b, double bValue, double c) {
    constexpr double kGolden = 0.3819660112501051;
    // The caller gives a < b < c and the curve's value at b. The 1 in the length test keeps it
    // above zero when b is 0, and the count bounds the work.
    for (int i = 0; i < 60 && c - a > 1e-12 * (1.0 + std::fabs(b)); ++i) {
        // Probes the longer side: with a = 0, b = 1/3, c = 1 it tries 0.588. A lower value there
        // makes the bracket [1/3, 1] around 0.588; otherwise it becomes [0, 0.588] around 1/3.
        const bool right = c - b > b - a;
        const double x = right ? b + kGolden * (c - b) : b - kGolden * (b - a);
        const double value = curve(x);
        // Strict, so a tie keeps b, unlike the other two searches, which move on a tie.
        if (value < bValue) {
            (right ? a : c) = b;
            b = x;
            bValue = value;
        } else {
            (right ? c : a) = x;
        }
    }
    return std::pair{b, bValue};
}

}  // namespace former

using Function = std::function<double(double)>;

// The points a search evaluates, in order.
struct Recorder {
    Function f;
    std::vector<double> points;
    double operator()(double x) {
        // Recorded before the call, so the list follows the order of evaluation.
        points.push_back(x);
        return f(x);
    }
};

std::vector<std::uint64_t> bitsOf(const std::vector<double>& points) {
    std::vector<std::uint64_t> bits;
    bits.reserve(points.size());
    for (const double x : points) {
        // Compared as integers, 0.0 and -0.0 differ and a NaN equals its own bit pattern, neither
        // of which holds for ==.
        bits.push_back(std::bit_cast<std::uint64_t>(x));
    }
    return bits;
}

void expectSameBits(double expected, double actual) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual));
}

struct Case {
    Function f;  // has one maximum in the bracket (its negation one minimum)
    double low;
    double high;
    // The one-point search has its own stopping rule and does not use this.
    double tolerance;  // the stopping length
    const char* why;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> kTable{
        {[](double x) { return -(x - 0.3) * (x - 0.3); }, 0.0, 1.0, 1e-9,
         "a parabola: Brent's parabola lands on the maximum at once"},
        {[](double x) { return std::cos(x); }, -1.0, 2.5, 1e-10,
         "a smooth lobe off the bracket's middle"},
        {[](double x) { return -std::fabs(x - 0.71); }, 0.0, 1.0, 1e-8,
         "a kink: Brent falls back to golden steps"},
        {[](double x) { return std::exp(-x * x) * std::sin(3.0 * x + 1.0); }, -0.5, 0.6, 1e-7,
         "an asymmetric lobe"},
        {[](double x) { return 1.0 - x; }, 0.0, 2.0, 1e-6, "a maximum on the bracket's lower end"},
        {[](double x) { return x * x * x; }, -1.0, 1.0, 1e-6,
         "a maximum on the bracket's upper end"},
        {[](double /*x*/) { return 2.0; }, 3.0, 4.0, 1e-5,
         "a flat function: every comparison a tie"},
        {[](double x) { return x < 0.4 ? -std::numeric_limits<double>::infinity() : -x; }, 0.0, 1.0,
         1e-9, "minus infinity on part of the bracket, as a pattern's null"},
        {[](double x) { return std::sin(x) / x; }, 1e3, 1e3 + 3.0, 1e-11,
         "a bracket far from zero, near the rounding of its ends"},
    };
    return kTable;
}

TEST(Minimiser, GoldenSectionEvaluatesThePointsTheFormerSearchDid) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.why);
        const auto narrowEnough = [&c](double low, double high) {
            return high - low <= c.tolerance;
        };
        Recorder before{c.f, {}};
        Recorder after{c.f, {}};
        const auto expected = former::goldenSectionMaximum(before, c.low, c.high, narrowEnough);
        // Unqualified, this finds the minimiser's function; the reference needs its former::
        // prefix.
        const SearchPoint actual =
            goldenSectionMaximum(after, Bracket{c.low, c.high}, narrowEnough);
        EXPECT_EQ(bitsOf(before.points), bitsOf(after.points));
        expectSameBits(expected.x, actual.x);
        expectSameBits(expected.value, actual.value);
    }
}

TEST(Minimiser, BrentEvaluatesThePointsTheFormerSearchDid) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.why);
        // The relative pass makes the tolerance depend on x: near 1000, 1e-11 becomes about 1e-8.
        for (const bool relative : {false, true}) {
            const auto tolerance = [&c, relative](double x) {
                return relative ? c.tolerance * (1.0 + std::fabs(x)) : c.tolerance;
            };
            Recorder before{c.f, {}};
            Recorder after{c.f, {}};
            const auto expected = former::brentMaximum(before, c.low, c.high, tolerance);
            const SearchPoint actual = brentMaximum(after, Bracket{c.low, c.high}, tolerance);
            EXPECT_EQ(bitsOf(before.points), bitsOf(after.points));
            expectSameBits(expected.x, actual.x);
            expectSameBits(expected.value, actual.value);
        }
    }
}

TEST(Minimiser, OnePointGoldenSectionEvaluatesThePointsTheFormerSearchDid) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.why);
        // A lobe's end: the negated function, its lowest point bracketed,
        // from a point a third of the way in and from one two thirds in.
        const Function lobe = [&c](double x) { return -c.f(x); };
        // The two starts send the first probe to opposite sides, right from one third and left
        // from two thirds.
        for (const double fraction : {1.0 / 3.0, 2.0 / 3.0}) {
            const double b = c.low + fraction * (c.high - c.low);
            Recorder before{lobe, {}};
            Recorder after{lobe, {}};
            const auto [expectedX, expectedValue] =
                former::lowestBetween(before, c.low, b, lobe(b), c.high);
            // The value at b comes from lobe itself, not the recorder, so the lists hold only the
            // search's own probes.
            const SearchPoint actual = detail::lowestBetween(after, c.low, b, lobe(b), c.high);
            EXPECT_EQ(bitsOf(before.points), bitsOf(after.points));
            // Two searches that never probed would also compare equal; this rules that out.
            EXPECT_FALSE(before.points.empty());
            expectSameBits(expectedX, actual.x);
            expectSameBits(expectedValue, actual.value);
        }
    }
}

}  // namespace
}  // namespace flaron
