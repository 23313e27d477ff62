/*
 * Tests two opposite routines that share one argument order: CCBWD takes a beamwidth and writes
 * the aperture radius in wavelengths, CCBWT takes the radius and writes the beamwidth in degrees.
 * Both choose their table by a level index from 1 to 4. Several tests design a horn first and then
 * analyse it, so an error in the design also shows in the analysis.
 */
#include "classic/beamwidth.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace flaron {
namespace {

TEST(Ccbwd, DesignsTheApertureRadius) {
    struct Case {
        float s, beamwidth;
        int level;
        double radius;
        const char* why;
    };
    // The tables step by 0.04 in S: 0.48 is 12 whole steps and needs no interpolation, while 0.5
    // is 12.5 steps and falls between entries.
    const std::vector<Case> cases{
        {0.0f, 12.0f, 1, 3.15, "half-power design, first entry"},
        {0.5f, 30.0f, 3, 2.93, "10 dB design, window 13..15"},
        {0.48f, 30.0f, 3, 2.84, "grid point: u is the entry itself"},
        {0.0f, 12.0f, 4, 7.11, "20 dB table gives a larger horn"},
    };
    for (const Case& c : cases) {
        float radius = -1.0f;
        CCBWD(c.s, radius, c.beamwidth, c.level);
        EXPECT_NEAR(radius, c.radius, 0.005) << c.why;
    }
    float extrapolated = 0.0f;
    CCBWD(1.2f, extrapolated, 30.0f, 3);
    EXPECT_TRUE(std::isfinite(extrapolated) && extrapolated > 0.0f) << "S above 1 still designs";
}

TEST(Ccbwt, AnalysisOfADesignedHornIsSlightlyNarrower) {
    struct Case {
        float s, beamwidth;
        int level;
        double shortfall;
        const char* why;
    };
    const std::vector<Case> cases{
        {0.0f, 12.0f, 1, 0.0004, "obliquity taken at 12.05 instead of 12 degrees"},
        {0.5f, 30.0f, 3, 0.003, "obliquity taken at 30.2 instead of 30 degrees"},
    };
    for (const Case& c : cases) {
        float radius = 0.0f;
        CCBWD(c.s, radius, c.beamwidth, c.level);
        float analysed = 0.0f;
        CCBWT(c.s, radius, analysed, c.level);
        EXPECT_LT(analysed, c.beamwidth) << c.why;
        // The allowance scales with the shortfall: 0.003 degrees may be off by 0.00075, so an
        // exact round trip would fail.
        EXPECT_NEAR(c.beamwidth - analysed, c.shortfall, c.shortfall * 0.25) << c.why;
    }
}

TEST(Ccbwt, BeamwidthsGrowWithTheLevel) {
    float radius = 0.0f;
    CCBWD(0.5f, radius, 30.0f, 3);
    // The third figure is the design beamwidth itself, since the radius was designed for 30
    // degrees at index 3.
    const std::vector<double> expected{14.5, 21.2, 30.0, 49.7};
    float previous = 0.0f;
    for (int level = 1; level <= 4; ++level) {
        float beamwidth = 0.0f;
        CCBWT(0.5f, radius, beamwidth, level);
        EXPECT_NEAR(beamwidth, expected[static_cast<std::size_t>(level - 1)], 0.06)
            << "level index " << level;
        EXPECT_GT(beamwidth, previous);
        previous = beamwidth;
    }
}

TEST(Ccbwt, NoBeamwidthWhenThePatternNeverReachesTheLevel) {
    struct Case {
        float s, radius;
        int level;
        const char* why;
    };
    // q = u / (2 pi a) is the sine of the half angle, so from 1 upwards there is no beamwidth.
    // With u = 4.671149, a radius of 0.5 gives q = 1.49.
    const float exactlyOne = 4.671149f / 6.283185f;  // q comes out exactly 1
    const std::vector<Case> cases{
        {0.0f, 0.5f, 4, "q about 1.49"},
        {0.0f, 0.0f, 1, "zero radius: q infinite"},
        {0.0f, exactlyOne, 4, "q exactly 1 counts as no beamwidth"},
    };
    for (const Case& c : cases) {
        float beamwidth = 5.0f;
        CCBWT(c.s, c.radius, beamwidth, c.level);
        EXPECT_EQ(beamwidth, kNoBeamwidth) << c.why;
    }
}

TEST(Ccbwd, DegenerateInputsFollowIeeeArithmetic) {
    float radius = 0.0f;
    CCBWD(0.0f, radius, 0.0f, 3);
    EXPECT_TRUE(std::isinf(radius)) << "zero beamwidth: division by a zero sine";
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CCBWD(nan, radius, 30.0f, 3);
    EXPECT_TRUE(std::isnan(radius));
    float beamwidth = 0.0f;
    // The negative radius makes q about -1.49, which passes the test for q of 1 or more and
    // reaches the square root of 1 - q * q.
    CCBWT(0.0f, -0.5f, beamwidth, 4);
    EXPECT_TRUE(std::isnan(beamwidth)) << "q below -1: no real square root";
}

}  // namespace
}  // namespace flaron
