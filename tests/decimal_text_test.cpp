// The decimals of the page's build (made from printf and strtod where the
// C++ library has no floating-point charconv) against std::to_chars and
// std::from_chars: the same text and the same values, for the edges of each
// type and for random bit patterns.

#include "numeric/decimal_text.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace flaron {
namespace {

// Compares only the characters before each returned end pointer, so bytes left over in the buffers
// never count. Real is deduced from the argument and matters to the text: the float nearest 0.1 is
// written as 0.1, but the same number held as a double needs 0.10000000149011612.
template <class Real>
void expectSameShortest(Real value) {
    // 64 characters leave ample room: the longest shortest form of a double takes 24, sign and
    // exponent included.
    std::array<char, 64> ours{};
    std::array<char, 64> theirs{};
    const auto mine = writeShortest(ours.data(), ours.data() + ours.size(), value);
    const auto standard = std::to_chars(theirs.data(), theirs.data() + theirs.size(), value);
    EXPECT_EQ(std::string(ours.data(), mine.ptr), std::string(theirs.data(), standard.ptr))
        << double(value);
}

// Real can't be deduced from the text, so callers name it. The error code and the stopping point
// must agree even when reading fails.
template <class Real>
void expectSameReading(const std::string& text) {
    // Both start from the same number, which none of the texts spells, so a reader that reports
    // success without storing a value shows up as a mismatch.
    Real ours = Real(7);
    Real theirs = Real(7);
    const auto mine = readDecimal(text.data(), text.data() + text.size(), ours);
    const auto standard = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(mine.ec, standard.ec) << text;
    // Offsets show how much of the text was taken: "3x" stops after 1 character, and so does
    // "1e+", whose exponent has no digits.
    EXPECT_EQ(mine.ptr - text.data(), standard.ptr - text.data()) << text;
    // A NaN is unequal even to itself, and after an error there is no parsed value to compare.
    if (standard.ec == std::errc() && !std::isnan(theirs)) {
        EXPECT_EQ(ours, theirs) << text;
    }
}

TEST(DecimalText, ThePagesShortestDecimalsAreTheLibrarys) {
    // Among these are the signed zero, subnormals down to the smallest, the largest finite double,
    // a 17-digit value and magnitudes on both sides of the switch between fixed and scientific
    // notation.
    const std::vector<double> edges{0.0,
                                    -0.0,
                                    1.0,
                                    0.1,
                                    1e-4,
                                    1e16,
                                    1e15,
                                    123456.0,
                                    1e-310,
                                    5e-324,
                                    1.7976931348623157e308,
                                    10.85,
                                    12.456,
                                    0.30000000000000004};
    for (const double value : edges) {
        expectSameShortest(value);
        expectSameShortest(float(value));
    }
    expectSameShortest(std::numeric_limits<double>::infinity());
    expectSameShortest(-std::numeric_limits<float>::infinity());
    // The seed is fixed and the engine's sequence is set by the standard, so a failing value comes
    // back on the next run.
    std::mt19937_64 random(20261219);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t bits = random();
        const double value = bitCast<double>(bits);
        // Random bits reach every exponent, including the one kept for infinities and NaNs: about
        // 1 in 2048 doubles and 1 in 256 floats are skipped.
        if (std::isfinite(value)) {
            expectSameShortest(value);
        }
        const float single = bitCast<float>(std::uint32_t(bits >> 32));
        if (std::isfinite(single)) {
            expectSameShortest(single);
        }
    }
}

TEST(DecimalText, ThePagesFixedDecimalsAndReadingAreTheLibrarys) {
    for (const double value : {0.5, -0.5, 2.5, 12.3456789, 1e-7, 123456789.125}) {
        // With 0 decimals, 0.5 and 2.5 are exact ties, which go to the even digit: 0 and 2.
        for (const int decimals : {0, 1, 3, 4, 10}) {
            std::array<char, 128> ours{};
            std::array<char, 128> theirs{};
            const auto mine = writeFixed(ours.data(), ours.data() + ours.size(), value, decimals);
            const auto standard = std::to_chars(theirs.data(), theirs.data() + theirs.size(), value,
                                                std::chars_format::fixed, decimals);
            EXPECT_EQ(std::string(ours.data(), mine.ptr), std::string(theirs.data(), standard.ptr));
        }
    }
    // Some texts separate the charconv rules from strtod's, which would accept "+3" and " 3" and
    // read "0x10" as 16. Others separate the types: 1e39 fits a double but overflows a float.
    for (const std::string text :
         {"9",   "0.1",  "-2.5e1",   ".5",  "5.",     "1e-50", "1e39",  "1e400", "1e-400",
          "inf", "-INF", "Infinity", "nan", "nan(x)", "+3",    " 3",    "e5",    "1e",
          "1e+", "3x",   "-",        "",    "0x10",   "1.5.2", "12.456"}) {
        expectSameReading<double>(text);
        expectSameReading<float>(text);
    }
}

// A bound on a product compared on the decimals as typed: equality holds
// where the doubles' product rounds below the value, and a value one digit
// beyond the bound is above it, at any scale.
TEST(DecimalText, AProductIsBoundedOnItsDecimals) {
    // A row expects atMost to be whether value <= factor * base holds in decimal arithmetic.
    struct Case {
        double value;
        double factor;
        double base;
        bool atMost;
        const char* why;
    };
    // The equal rows and the 2.0500000000000003 row pull against each other: a tolerance of a few
    // units in the last place would pass the first kind but wrongly accept the second, which is
    // one double above 2.05.
    const std::vector<Case> cases{
        {22.55, 2.05, 11.0, true, "22.55 / 11 is 2.05, 2.0500000000000003 in double"},
        {22.56, 2.05, 11.0, false, "a hundredth beyond"},
        {22.549, 2.05, 11.0, true, "just within"},
        {19.8, 1.8, 11.0, true, "1.8 times 11"},
        {19.800001, 1.8, 11.0, false, "a millionth beyond"},
        {2.255e-3, 2.05, 1.1e-3, true, "millihertz in GHz: the exponents count"},
        {2.255e12, 2.05, 1.1e12, true, "large exponents"},
        {20.5, 2.05, 10.0, true, "trailing zeros of the product"},
        {2.0500000000000003, 2.05, 1.0, false, "the double above 2.05 is above it"},
        {1e300, 2.0, 1e-300, false, "far apart"},
        {1e-300, 2.0, 1e300, true, "far apart the other way"},
        {0.5, 2.0, 0.25, true, "equal, each below 1"},
        {0.0, 2.0, 1.0, true, "0 compares as doubles"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(atMostProductOfDecimals(c.value, c.factor, c.base), c.atMost) << c.why;
    }
}

}  // namespace
}  // namespace flaron
