/*
 * Tests GLINT, which integrates a function between two limits with an n-point rule and hands back
 * the sum and the last abscissa through the caller's variables. The integrands are plain
 * functions, so they exchange data with the tests through file-scope variables, which a test sets
 * or clears before the calls that depend on them. The tests cover the exactness of each supported
 * order, the number and order of the evaluations, reversed and empty intervals, and orders without
 * a rule.
 */
#include "classic/quadrature.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace flaron {
namespace {

// The integrand cannot carry state of its own, so these tests record through
// file-scope variables.
int gPower = 0;
std::vector<float> gAbscissas;
const float* gCell = nullptr;
bool gSawCallerCell = true;

float monomial(const float& x) {
    return static_cast<float>(std::pow(double(x), gPower));
}

// The constant 1 makes the integral equal to the interval's length. The comparison is of
// addresses, not values, so a copy of the caller's variable would be noticed.
float recordingOne(const float& x) {
    gAbscissas.push_back(x);
    gSawCallerCell = gSawCallerCell && (&x == gCell);
    return 1.0f;
}

float squared(const float& x) {
    return x * x;
}

constexpr std::array<int, 11> kOrders{3, 4, 5, 6, 7, 8, 9, 10, 12, 16, 32};

// An n-point rule is exact for every polynomial of degree up to 2n - 1, so a
// single mistyped node or weight shows in some monomial.
TEST(Glint, EveryRuleIntegratesMonomialsExactly) {
    struct Interval {
        float a, b;
        const char* why;
    };
    const std::array<Interval, 2> intervals{{{-1.0f, 1.0f, "symmetric: odd powers cancel"},
                                             {0.0f, 1.0f, "half interval: every node matters"}}};
    for (const int order : kOrders) {
        for (const Interval& interval : intervals) {
            // The loop counter is the global that monomial reads, so advancing it changes the
            // integrand. Order 3 covers the powers 0 to 5.
            for (gPower = 0; gPower <= 2 * order - 1; ++gPower) {
                // For x^2 from -1 to 1 this is (1 - (-1)) / 3 = 2/3.
                const double exact = (std::pow(double(interval.b), gPower + 1) -
                                      std::pow(double(interval.a), gPower + 1)) /
                                     (gPower + 1);
                float x = 0.0f;
                // None of the exact integrals is negative, so a result that GLINT failed to set
                // cannot pass.
                float result = -1.0f;
                GLINT(interval.a, interval.b, x, monomial, order, result);
                EXPECT_NEAR(result, exact, 1.5e-6)
                    << "order " << order << ", x^" << gPower << ", " << interval.why;
            }
        }
    }
}

TEST(Glint, CallsTheIntegrandNTimesOnTheCallersCellInPairOrder) {
    for (const int order : kOrders) {
        gAbscissas.clear();
        float cell = 42.0f;
        gCell = &cell;
        gSawCallerCell = true;
        float result = 0.0f;
        GLINT(0.0f, 1.0f, cell, recordingOne, order, result);
        ASSERT_EQ(gAbscissas.size(), static_cast<std::size_t>(order)) << "order " << order;
        EXPECT_TRUE(gSawCallerCell) << "the integrand must get the caller's cell itself";
        // Pairs from the centre outwards: lower then upper, mirror images.
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(order) / 2 * 2; i += 2) {
            // The loop bound drops the centre point of odd orders: order 5 gives the pairs at i =
            // 0 and i = 2 and leaves the fifth abscissa to the check below.
            EXPECT_LT(gAbscissas[i], 0.5f);
            EXPECT_GT(gAbscissas[i + 1], 0.5f);
            EXPECT_NEAR(gAbscissas[i] + gAbscissas[i + 1], 1.0f, 1e-6f);
            if (i >= 2) {
                EXPECT_LT(gAbscissas[i], gAbscissas[i - 2]) << "pairs move outwards";
            }
        }
        if (order % 2 != 0) {
            EXPECT_EQ(gAbscissas.back(), 0.5f) << "odd orders evaluate the centre last";
        }
        EXPECT_EQ(cell, gAbscissas.back()) << "the cell keeps the last abscissa";
        EXPECT_NEAR(result, 1.0f, 2e-7f);
    }
}

TEST(Glint, SixteenPointEdgeCases) {
    float x = 0.0f;
    float result = 0.0f;
    GLINT(0.0f, 1.0f, x, squared, 16, result);
    EXPECT_NEAR(result, 1.0 / 3.0, 1e-7);
    // On the interval 0 to 1 the centre C and the half-width H are both 0.5. The comparison is
    // exact, so the float arithmetic must follow this very expression.
    EXPECT_EQ(x, 0.5f + 0.5f * 0.9894009f) << "last abscissa C + H x(8)";

    float swapped = 0.0f;
    GLINT(1.0f, 0.0f, x, squared, 16, swapped);
    EXPECT_EQ(swapped, -result) << "swapping the limits changes only the sign";

    gAbscissas.clear();
    gCell = &x;
    GLINT(0.25f, 0.25f, x, recordingOne, 16, result);
    EXPECT_EQ(result, 0.0f);
    EXPECT_EQ(gAbscissas.size(), 16U) << "a zero-width interval still evaluates n times";
}

TEST(Glint, UnsupportedOrdersGiveZeroWithoutCallingTheIntegrand) {
    // The start values 7 and 3 differ from what GLINT could plausibly leave behind, which
    // separates a result set to zero from a cell never written.
    for (const int order : {15, 0, -16, 1, 2, 11, 64}) {
        gAbscissas.clear();
        float x = 7.0f;
        float result = 3.0f;
        GLINT(0.0f, 1.0f, x, recordingOne, order, result);
        EXPECT_EQ(result, 0.0f) << "order " << order;
        EXPECT_TRUE(gAbscissas.empty()) << "order " << order;
        EXPECT_EQ(x, 7.0f) << "the cell is left untouched";
    }
}

}  // namespace
}  // namespace flaron
