#include "classic/bessel.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace flaron {
namespace {

TEST(Besj0, AgreesWithTabulatedValues) {
    struct Case {
        float x;
        double tolerance;
        const char* why;
    };
    const std::vector<Case> cases{
        {0.0f, 0.0, "one block of the series, exactly 1"},
        {0.5f, 1e-7, "series, small argument"},
        {1.0f, 1e-7, "series stops after its second block"},
        {2.4048254f, 1e-7, "first zero of J0"},
        {3.0f, 2e-7, "series"},
        {5.52f, 5e-7, "near the second zero"},
        {7.5f, 2e-6, "series, growing cancellation"},
        {10.0f, 5e-5, "last series point: large terms cancel in single precision"},
        {10.001f, 2e-6, "first asymptotic point"},
        {12.0f, 1e-6, "asymptotic"},
        {20.0f, 1e-6, "asymptotic"},
        {100.0f, 1e-6, "asymptotic, far out"},
    };
    for (const Case& c : cases) {
        const double expected = std::cyl_bessel_j(0.0, double(c.x));
        EXPECT_NEAR(BESJ0(c.x), expected, c.tolerance) << "x = " << c.x << ": " << c.why;
    }
    EXPECT_EQ(BESJ0(0.0f), 1.0f);
}

TEST(Besj0, SeriesAtTenIsVisiblyWorseThanTheAsymptoticFormJustAbove) {
    const double seriesError = std::fabs(BESJ0(10.0f) - std::cyl_bessel_j(0.0, 10.0));
    const float justAbove = std::nextafter(10.0f, 20.0f);
    const double asymptoticError =
        std::fabs(BESJ0(justAbove) - std::cyl_bessel_j(0.0, double(justAbove)));
    EXPECT_GT(seriesError, 5e-6) << "the series at 10 comes from heavy cancellation";
    EXPECT_LT(asymptoticError, seriesError / 5.0);
}

TEST(Besj0, NegativeArgumentsTakeTheSeries) {
    // Down to -10 the even series gives J0(-x) = J0(x) to the bit.
    for (const float x : {0.3f, 3.0f, 9.9f, 10.0f}) {
        EXPECT_EQ(BESJ0(-x), BESJ0(x)) << "x = " << x;
    }
    // Below -10 the series is still taken, as the dialogue's rows of a horn
    // with a negative radius have always shown: it no longer converges in
    // single precision and is far from J0 (about -7439 at -30), and at the
    // kernel arguments of such a horn (thousands) it overflows to NaN.
    EXPECT_GT(std::fabs(BESJ0(-30.0f) - BESJ0(30.0f)), 100.0f);
    EXPECT_TRUE(std::isnan(BESJ0(-2670.0f)));
}

// The four-lane kernel against the scalar routine, bit for bit: every float
// of a stretch of the series near its end and past it, scales that cross
// 10 inside a group of four, the remainder lanes, and arguments the model
// never sees (negative beyond -10, infinite, NaN).
TEST(Besj0, MultiplesGiveTheScalarFloatsBitForBit) {
    const auto expectSame = [](float scale, std::span<const float> x) {
        std::vector<float> lanes(x.size());
        BESJ0OfMultiples(scale, x, lanes);
        for (std::size_t i = 0; i < x.size(); ++i) {
            const float scalar = BESJ0(float(double(scale) * x[i]));
            ASSERT_EQ(std::bit_cast<std::uint32_t>(lanes[i]), std::bit_cast<std::uint32_t>(scalar))
                << "scale " << scale << ", x = " << x[i];
        }
    };
    std::vector<float> stretch;
    for (float x = 9.9f; x <= 10.1f; x = std::nextafter(x, 11.0f)) {
        stretch.push_back(x);
    }
    expectSame(1.0f, stretch);
    std::vector<float> nodes;
    for (int i = 1; i <= 17; ++i) {
        nodes.push_back(float(i) / 17.0f);
    }
    for (const float scale : {0.0f, 0.37f, 2.4048254f, 9.99f, 10.5f, 13.7f, 31.0f, 250.0f}) {
        expectSame(scale, nodes);
    }
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    const std::array<float, 8> odd{
        -30.0f, -10.0f,   1e-30f, kInfinity, std::numeric_limits<float>::quiet_NaN(),
        0.5f,   -2670.0f, 7.0f};
    expectSame(1.0f, odd);
}

}  // namespace
}  // namespace flaron
