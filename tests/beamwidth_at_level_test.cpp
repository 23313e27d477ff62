// Beamwidths at any level from the far field: the generic crossing search,
// the universal tables reproduced from the aperture integral, the solved
// level re-evaluated, the design inverse, and how far the table method's
// obliquity approximation lies from the pattern.

#include "pattern/beamwidth_at_level.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <vector>

#include "classic/beamwidth.hpp"
#include "classic/universal_tables.hpp"
#include "numeric/first_crossing.hpp"

namespace flaron {
namespace {

constexpr double kPi = std::numbers::pi;

TEST(FirstCrossing, FindsTheMainLobeCrossingOrNone) {
    struct Case {
        double (*curve)(double);
        double level;
        std::optional<double> expected;
        const char* why;
    };
    const std::vector<Case> cases{
        {[](double x) { return -x * x; }, -4.0, 2.0, "a plain fall"},
        {[](double x) { return 20.0 * std::log10(std::fabs(3.0 - x) / 3.0); }, -5.0,
         3.0 * (1.0 - std::pow(10.0, -0.25)), "a null: minus infinity at 3"},
        {[](double x) { return -3.0 + 3.0 * std::cos(x); }, -7.0, std::nullopt,
         "the lobe ends at its minimum -6 above the level"},
        {[](double x) { return -3.0 + 3.0 * std::cos(x); }, -5.0, std::acos(-2.0 / 3.0),
         "crossing before the minimum"},
        {[](double x) { return x < 1.0 ? x : 2.0 - 3.0 * (x - 1.0); }, -4.0, 3.0,
         "a rise off the axis does not end the lobe"},
        {[](double x) { return x < 2.05 ? -3.0 - 2.0 * x : -7.1 + 20.0 * (x - 2.05); }, -7.05,
         2.025, "a minimum between two steps, below the level that neither step reaches"},
    };
    for (const Case& c : cases) {
        const std::optional<double> found = firstCrossing(c.curve, c.level, {0.0, 10.0, 0.1, 1e-9});
        ASSERT_EQ(found.has_value(), c.expected.has_value()) << c.why;
        if (found) {
            EXPECT_NEAR(*found, *c.expected, 1e-6) << c.why;
            if (std::isfinite(c.curve(*found))) {
                EXPECT_NEAR(c.curve(*found), c.level, 1e-9) << c.why;
            }
        }
    }
}

// The universal tables hold the crossings of |P(u)| at 10 log10 2,
// 20 log10 2, 10 and 20 dB every 0.04 in S: the solver on the aperture
// integral alone must reproduce every entry.
TEST(BeamwidthAtLevel, ApertureCrossingsReproduceTheUniversalTables) {
    const std::array<double, kLevelCount> levels{10.0 * std::log10(2.0), 20.0 * std::log10(2.0),
                                                 10.0, 20.0};
    double worst = 0.0;
    for (int index = 1; index <= kLevelCount; ++index) {
        const auto& table = beamwidthTables()[levelSlot(index)];
        for (std::size_t entry = 0; entry < table.size(); ++entry) {
            const double s = static_cast<double>(entry) * kBeamwidthTableStep;
            const std::optional<double> u = apertureCrossing(s, levels[levelSlot(index)]);
            ASSERT_TRUE(u.has_value()) << "level index " << index << ", S " << s;
            EXPECT_NEAR(*u, table[entry], 2.5e-4) << "level index " << index << ", S " << s;
            worst = std::max(worst, std::fabs(*u - table[entry]));
        }
    }
    std::cout << "  largest table-versus-solver difference in u: " << worst << "\n";
}

TEST(BeamwidthAtLevel, ThePatternAtTheSolvedHalfAngleIsAtTheLevel) {
    for (const double radius : {0.3, 1.0, 3.0, 10.0, 20.0}) {
        for (const double s : {0.0, 0.3, 0.7, 1.0}) {
            const FarFieldPattern pattern(radius, s);
            for (const double level : {0.5, 3.0, 7.3, 10.0, 15.0, 20.0, 30.0, 40.0}) {
                const std::optional<double> width = beamwidthAtLevel(pattern, level);
                if (!width) {
                    continue;  // checked below: a lobe that ends above the level
                }
                const double halfAngle = *width * kPi / 360.0;
                EXPECT_NEAR(pattern.levelDb(halfAngle), -level, 0.001)
                    << "a " << radius << " lambda, S " << s << ", " << level << " dB";
                // Nothing nearer the axis is down at the level already.
                for (int k = 1; k < 50; ++k) {
                    ASSERT_GT(pattern.levelDb(halfAngle * k / 50.0), -level)
                        << "a " << radius << " lambda, S " << s << ", " << level << " dB";
                }
            }
        }
    }
}

TEST(BeamwidthAtLevel, NoneWhereTheMainLobeEndsAboveTheLevelAndNoneOutsideTheRange) {
    // A little phase error fills the first null of a large horn: at S = 0.1
    // the main lobe of a 10-wavelength horn ends at about -27 dB.
    const FarFieldPattern pattern(10.0, 0.1);
    EXPECT_TRUE(beamwidthAtLevel(pattern, 27.0).has_value());
    EXPECT_FALSE(beamwidthAtLevel(pattern, 28.0).has_value());
    EXPECT_FALSE(beamwidthAtLevel(pattern, 0.0).has_value());
    EXPECT_FALSE(beamwidthAtLevel(pattern, 40.5).has_value());
    // A tiny horn falls slowly: its full beamwidth passes 180 degrees.
    const std::optional<double> wide = beamwidthAtLevel(FarFieldPattern(0.2, 0.0), 10.0);
    ASSERT_TRUE(wide.has_value());
    EXPECT_GT(*wide, 180.0);
}

TEST(BeamwidthAtLevel, DesignInverseGivesTheRequestedBeamwidth) {
    struct Case {
        double s, beamwidth, level;
        bool exists;
        const char* why;
    };
    const std::vector<Case> cases{
        {0.0, 30.0, 10.0, true, "no phase error"},
        {0.4, 24.0, 12.0, true, "a level between the tables"},
        {0.8, 60.0, 20.0, true, "large S"},
        {0.2, 5.0, 3.0, true, "a large horn"},
        {0.1, 150.0, 25.0, true, "a small horn"},
        {0.0, 179.0, 3.0, false, "the obliquity factor alone falls 6 dB at 89.5 degrees"},
    };
    for (const Case& c : cases) {
        const std::optional<double> radius = apertureRadiusForBeamwidth(c.s, c.beamwidth, c.level);
        ASSERT_EQ(radius.has_value(), c.exists) << c.why;
        if (radius) {
            const std::optional<double> width =
                beamwidthAtLevel(FarFieldPattern(*radius, c.s), c.level);
            ASSERT_TRUE(width.has_value()) << c.why;
            EXPECT_NEAR(*width, c.beamwidth, 1e-3) << c.why;
        }
    }
}

// The table method approximates the obliquity factor; the full beamwidths
// of the two methods part as the horn gets small.
TEST(BeamwidthAtLevel, TableMethodDiffersFromThePatternAsTheHornShrinks) {
    struct Case {
        double radius;
        double mostRelativeDifference;
    };
    const std::array<double, kLevelCount> levels{10.0 * std::log10(2.0), 20.0 * std::log10(2.0),
                                                 10.0, 20.0};
    for (const Case& c : {Case{10.0, 0.005}, Case{5.0, 0.015}, Case{3.0, 0.04}, Case{2.0, 0.25}}) {
        for (int index = 1; index <= kLevelCount; ++index) {
            double worst = 0.0;
            for (const double s : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0}) {
                float table = 0.0f;
                CCBWT(static_cast<float>(s), static_cast<float>(c.radius), table, index);
                if (table == kNoBeamwidth) {
                    continue;  // the table method finds none where u passes k a
                }
                const std::optional<double> solved =
                    beamwidthAtLevel(FarFieldPattern(c.radius, s), levels[levelSlot(index)]);
                ASSERT_TRUE(solved.has_value());
                worst = std::max(worst, std::fabs(table - *solved) / *solved);
            }
            EXPECT_LT(worst, c.mostRelativeDifference) << "a " << c.radius << " lambda";
            std::cout << "  a " << c.radius << " lambda, " << levels[levelSlot(index)]
                      << " dB: table method off by up to " << 100.0 * worst << " %\n";
        }
    }
}

}  // namespace
}  // namespace flaron
