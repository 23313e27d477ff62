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

// Compares the characters up to the returned ptr, since to_chars adds no terminating null.
// Comparing text rather than value also tells 0 from -0.
template <class Real>
void expectSameShortest(Real value) {
    std::array<char, 64> ours{};
    std::array<char, 64> theirs{};
    const auto mine = writeShortest(ours.data(), ours.data() + ours.size(), value);
    const auto standard = std::to_chars(theirs.data(), theirs.data() + theirs.size(), value);
    EXPECT_EQ(std::string(ours.data(), mine.ptr), std::string(theirs.data(), standard.ptr))
        << double(value);
}

template <class Real>
void expectSameReading(const std::string& text) {
    Real ours = Real(7);
    Real theirs = Real(7);
    const auto mine = readDecimal(text.data(), text.data() + text.size(), ours);
    const auto standard = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(mine.ec, standard.ec) << text;
    // How far the reading got counts as well: 1.5.2 ends after three characters, 3x and 0x10 after
    // one.
    EXPECT_EQ(mine.ptr - text.data(), standard.ptr - text.data()) << text;
    // from_chars leaves its target alone on failure, so the values are compared only after a
    // success, and not for nan, which is unequal even to itself.
    if (standard.ec == std::errc() && !std::isnan(theirs)) {
        EXPECT_EQ(ours, theirs) << text;
    }
}

TEST(DecimalText, ThePagesShortestDecimalsAreTheLibrarys) {
    // 1e-310 and 5e-324 are subnormal doubles that become 0 as float; 0.30000000000000004 needs
    // all its 17 digits to read back as the same double. 1e-4 comes out as 1e-04, five characters
    // against the six of 0.0001.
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
    std::mt19937_64 random(20261219);
    for (int i = 0; i < 20000; ++i) {
        // Random bits rather than random values make each exponent equally likely, so tiny and
        // huge magnitudes turn up as often as ordinary ones.
        const std::uint64_t bits = random();
        const double value = bitCast<double>(bits);
        // Drops patterns whose exponent bits are all ones, infinities and NaNs; infinity has its
        // own checks above.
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
    // 0.5 and 2.5 lie exactly halfway at 0 decimals and go to the even neighbour, 0 and 2; 1e-7 at
    // 4 decimals leaves only zeros.
    for (const double value : {0.5, -0.5, 2.5, 12.3456789, 1e-7, 123456789.125}) {
        for (const int decimals : {0, 1, 3, 4, 10}) {
            std::array<char, 128> ours{};
            std::array<char, 128> theirs{};
            const auto mine = writeFixed(ours.data(), ours.data() + ours.size(), value, decimals);
            const auto standard = std::to_chars(theirs.data(), theirs.data() + theirs.size(), value,
                                                std::chars_format::fixed, decimals);
            EXPECT_EQ(std::string(ours.data(), mine.ptr), std::string(theirs.data(), standard.ptr));
        }
    }
    // 1e39 fits a double but passes float's largest value, about 3.4e38, so it is a range error
    // for one type only; 1e400 is one for both. from_chars takes no leading plus or space, so "+3"
    // and " 3" fail at the first character.
    for (const std::string text :
         {"9",   "0.1",  "-2.5e1",   ".5",  "5.",     "1e-50", "1e39",  "1e400", "1e-400",
          "inf", "-INF", "Infinity", "nan", "nan(x)", "+3",    " 3",    "e5",    "1e",
          "1e+", "3x",   "-",        "",    "0x10",   "1.5.2", "12.456"}) {
        expectSameReading<double>(text);
        expectSameReading<float>(text);
    }
}

}  // namespace
}  // namespace flaron
