// The values of the studies' parameters as typed: strict numbers, ranges
// with their row count, lists, units and level names.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "study/engine/columns.hpp"
#include "study/engine/values.hpp"

namespace flaron {
namespace {

TEST(StudyValues, NumbersAreStrictDecimalsFiniteInSinglePrecision) {
    struct Case {
        std::string text;
        // Empty means that the text must be refused with an InputError.
        std::optional<float> expected;
        const char* why;
    };
    const std::vector<Case> cases{
        {"9", 9.0f, "integer"},
        {"0.1", 0.1f, "nearest float"},
        {"-2.5e1", -25.0f, "exponent"},
        {"+3", 3.0f, "plus sign"},
        {".5", 0.5f, "no digit before the point"},
        {"5.", 5.0f, "no digit after the point"},
        {"1e-50", 0.0f, "underflow rounds to zero"},
        {"3.4e38", 3.4e38f, "near the largest float"},
        {"1e39", std::nullopt, "beyond single precision"},
        {"1e400", std::nullopt, "beyond double precision too"},
        {"inf", std::nullopt, "infinity is no number here"},
        {"nan", std::nullopt, "not a number"},
        {"", std::nullopt, "empty"},
        {"1.2.3", std::nullopt, "two points"},
        {"1e", std::nullopt, "exponent without digits"},
        {"0x10", std::nullopt, "hexadecimal"},
        {" 1", std::nullopt, "blank"},
        {"1d0", std::nullopt, "the dialogue's D exponent is not for the command line"},
    };
    for (const Case& c : cases) {
        if (c.expected) {
            // Compared exactly: the result must be the very float the compiler makes of the same
            // decimal, not one close to it.
            EXPECT_EQ(parseNumber(c.text, "x"), *c.expected) << c.why;
        } else {
            EXPECT_THROW(parseNumber(c.text, "x"), InputError) << c.why;
        }
    }
    // Infinity is taken only through this second function, in either case of letters; parseNumber
    // refuses the same word in the table above.
    EXPECT_EQ(parseNumberOrInfinity("inf", "slant"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(parseNumberOrInfinity("INF", "slant"), std::numeric_limits<float>::infinity());
    // Caught by hand because EXPECT_THROW alone would not let the test look at the key and the
    // message.
    try {
        parseNumber("abc", "beamwidth");
        // Reached only if nothing was thrown; without it a call that accepts "abc" would pass
        // unnoticed.
        FAIL();
    } catch (const InputError& error) {
        EXPECT_EQ(error.key(), "beamwidth");
        EXPECT_EQ(std::string(error.what()), "'abc' is not a number");
    }
}

TEST(StudyValues, RangesCountTheirRowsWithoutPassingTheStop) {
    struct Case {
        std::string text;
        std::size_t rows;
        float last;
        const char* why;
    };
    // The count is the whole steps that fit, plus one: 0:1:0.6 has 1.67 steps, so 2 rows. A
    // quotient just short of a whole number is raised to it: 10:10.0099995:0.001 gives 9.9995
    // steps, counted as 10, hence 11 rows, while 10:10.009998:0.001 gives 9.998 and stays at 9,
    // hence 10 rows.
    const std::vector<Case> cases{
        {"0:1:0.1", 11, 1.0f, "eleven rows"},
        {"0:0.45:0.05", 10, 0.45f, "9 x 0.05 rounds just past 0.45 in single precision"},
        {"0:1:0.6", 2, 0.6f, "never a whole row past the stop (the dialogue gives 3)"},
        {"8:10:0.5", 5, 10.0f, "frequency sweep"},
        {"10:8:-0.5", 5, 8.0f, "downward"},
        {"0.3", 1, 0.3f, "a single number is a one-row range"},
        {"2:2:1", 1, 2.0f, "start equal to stop"},
        {"10:100:0.001", 90'001, 100.0f,
         "the single-precision quotient is 89,999.996: the decimals count the row at STOP"},
        {"0:180:0.001", 180'001, 180.0f, "an angle sweep keeps its last degree"},
        {"100:10:-0.001", 90'001, 10.0f, "downward on the same grid"},
        {"1e1:1e2:1e-3", 90'001, 100.0f, "the decimals of exponents count alike"},
        {"10:10.0095:0.001", 10, 10.009f, "STOP half a step past the grid: no row for it"},
        {"10:10.0099995:0.001", 11, 10.01f, "STOP within the allowance below a grid point"},
        {"10:10.009998:0.001", 10, 10.009f, "STOP just beyond the allowance: no row past it"},
        {"0:.8000001331077528:01", 1, 0.0f,
         "a STOP finer than any grid of whole numbers: not rounded up to the next row"},
        {"10:11.9999999999999999:1", 3, 12.0f,
         "such a STOP within the allowance below a grid point keeps that row"},
    };
    for (const Case& c : cases) {
        const Sweep range = parseRange(c.text, "s");
        // Fatal, because the next line asks for the row at c.rows - 1, which a shorter range does
        // not have.
        ASSERT_EQ(range.count(), c.rows) << c.why;
        EXPECT_FLOAT_EQ(range.at(c.rows - 1), c.last) << c.why;
    }
    // Row values are formed from their index in double, as the dialogue forms them.
    EXPECT_EQ(parseRange("0:1:0.1", "s").at(3), static_cast<float>(3.0 * double(0.1f)));
    // In turn: a step of zero, a step leading away from the stop, two parts, four parts, and a
    // start that is no number.
    for (const std::string bad : {"0:1:0", "1:0:0.1", "0:1", "0:1:0.1:2", "a:1:0.1"}) {
        EXPECT_THROW(parseRange(bad, "s"), InputError) << bad;
    }
    // The quotient is about 1e30, more than a 64-bit count can hold, and converting such a double
    // to an integer is undefined in C++. The count must therefore be capped before the conversion.
    EXPECT_GT(parseRange("0:1:1e-30", "s").count(), std::size_t{10'000'000})
        << "a tiny step saturates, far past any row limit";
    // Commas give a list, colons a range written out row by row. An empty item in a list is
    // refused, not skipped.
    EXPECT_EQ(parseRangeOrList("1,2.5,4", "f"), (std::vector<float>{1.0f, 2.5f, 4.0f}));
    EXPECT_EQ(parseRangeOrList("1:2:0.5", "f"), (std::vector<float>{1.0f, 1.5f, 2.0f}));
    EXPECT_THROW(parseList("1,,2", "f"), InputError);
}

TEST(StudyValues, UnitsConvertAsTheDialogueDoes) {
    const float inches = 2.8804f;
    EXPECT_EQ(parseUnit("in").fromInches(inches), inches);
    // The factor is 2.54 in single precision here, while mm and m use double factors. 2.54f
    // differs slightly from 2.54, so swapping the kinds can change the last bit, which these exact
    // comparisons would catch.
    EXPECT_EQ(parseUnit("cm").fromInches(inches), static_cast<float>(double(inches) * 2.54f));
    EXPECT_EQ(parseUnit("mm").fromInches(inches), static_cast<float>(double(inches) * 25.4));
    EXPECT_EQ(parseUnit("m").fromInches(inches), static_cast<float>(double(inches) * 0.0254));
    EXPECT_EQ(parseUnit("cm").toInches(7.62f), static_cast<float>(double(7.62f) / 2.54f));
    EXPECT_THROW(parseUnit("ft"), InputError);
    // The point becomes a p, and a whole number has none. 0.1f must give its shortest decimal, not
    // the longer digits of its binary value.
    EXPECT_EQ(levelName(12.5f), "12p5");
    EXPECT_EQ(levelName(3.0f), "3");
    EXPECT_EQ(levelName(0.1f), "0p1");
}

}  // namespace
}  // namespace flaron
