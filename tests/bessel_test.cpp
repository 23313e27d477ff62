#include "numeric/bessel.hpp"

#include <gtest/gtest.h>

#include <cmath>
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

TEST(Besj0, IsEvenForEveryFiniteArgument) {
    // Below -10 the power series no longer converges in single precision
    // (it once gave about -7439 at -30): a negative argument is taken at |x|.
    for (const float x : {0.3f, 3.0f, 9.9f, 10.0f, 10.001f, 12.0f, 30.0f, 1000.0f}) {
        EXPECT_EQ(BESJ0(-x), BESJ0(x)) << "x = " << x;
    }
    EXPECT_NEAR(BESJ0(-30.0f), std::cyl_bessel_j(0.0, 30.0), 1e-6);
}

}  // namespace
}  // namespace flaron
