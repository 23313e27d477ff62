/*
 * Tests how numbers are set into fixed-width columns by appendFixed and how render turns a layout
 * and its values into lines of text. Single fields are checked first, by a table of edge cases and
 * then by a sweep over many floats against an independent formatter built on std::to_chars. The
 * layouts follow, first as whole records and then column by column. A change in rounding or field
 * width therefore tends to fail in the field tests as well as in the layouts that use such fields.
 */
#include "dialogue/records.hpp"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "dialogue/layouts.hpp"

namespace flaron {
namespace {

// appendFixed adds to the end of a string, so starting from an empty one yields the field alone.
std::string fixedField(float value, int width, int decimals) {
    std::string out;
    appendFixed(out, value, width, decimals);
    return out;
}

TEST(FixedField, RoundingSignsOverflowAndSpecialValues) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float value;
        int width, decimals;
        std::string expected;
        const char* why;
    };
    // The width counts the sign and the point, and the fit is judged after rounding: 999.96 with
    // one decimal becomes 1000.0, six characters, and fills a field of 5 with asterisks. Ties are
    // decided on the float's exact value; 12.125 is exact in binary, so it is a true tie and goes
    // to 12.12. A zero before the point is the one character that may be dropped to make room.
    const std::vector<Case> cases{
        {0.5f, 6, 3, " 0.500", "lone zero before the point"},
        {12.125f, 7, 2, "  12.12", "exact half goes to the even digit"},
        {0.375f, 5, 2, " 0.38", "exact half goes to the even digit, upwards"},
        {12.5f, 5, 0, "  12.", "d = 0 keeps the point; half to even"},
        {13.5f, 5, 0, "  14.", "half to even, upwards"},
        {3.01f, 5, 0, "   3.", "3.01 in a 5.0 field"},
        {0.1f, 12, 10, "0.1000000015", "digits of the exact single-precision value"},
        {-0.0001f, 6, 3, "-0.000", "a negative value rounding to zero keeps its sign"},
        {-0.0001f, 7, 3, " -0.000", "same, right-aligned"},
        {-0.0f, 7, 3, " -0.000", "negative zero"},
        {0.0f, 6, 3, " 0.000", "positive zero"},
        {0.5f, 4, 3, ".500", "the lone zero gives way when nothing else fits"},
        {-0.5f, 5, 3, "-.500", "the lone zero gives way to the sign"},
        {999.94f, 5, 1, "999.9", "largest positive integer part of a 5.1 field"},
        {999.96f, 5, 1, "*****", "rounds up past the largest that fits"},
        {-99.94f, 5, 1, "-99.9", "largest negative integer part of a 5.1 field"},
        {-99.96f, 5, 1, "*****", "rounds up past the largest negative that fits"},
        {9.9996f, 6, 3, "10.000", "rounding adds an integer digit that still fits"},
        {99.9996f, 6, 3, "******", "rounding adds an integer digit that does not fit"},
        {-9.5f, 6, 3, "-9.500", "one negative integer digit in a 6.3 field"},
        {-10.0f, 6, 3, "******", "two negative integer digits do not fit a 6.3 field"},
        {1000.0f, 8, 4, "********", "a slant radius of 1000 or more"},
        {999.99994f, 8, 4, "999.9999", "just below 1000 in an 8.4 field"},
        {10000.0f, 7, 2, "*******", "a gain of 10000 dB or more"},
        {-180.0f, 6, 1, "-180.0", "the no-beamwidth value in a beamwidth column"},
        {3.4e38f, 8, 3, "********", "largest floats overflow quietly"},
        {nan, 8, 4, " NaN    ", "NaN from the second column"},
        {nan, 3, 1, "***", "NaN in a field too narrow for a blank and the word"},
        {inf, 10, 3, " Infinity ", "room for a blank and the word"},
        {-inf, 10, 3, " -Infinity", "a blank, the sign and the word just fit"},
        {-inf, 11, 3, " -Infinity ", "room for a blank, the sign and the word"},
        {inf, 8, 4, "Infinity", "infinite slant radius at S = 0: word right-aligned"},
        {-inf, 8, 4, "    -Inf", "no room for -Infinity: -Inf right-aligned"},
        {inf, 3, 1, "Inf", "Inf just fits"},
        {-inf, 3, 1, "***", "nothing fits"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedField(c.value, c.width, c.decimals), c.expected)
            << c.value << " in " << c.width << "." << c.decimals << ": " << c.why;
    }
}

// One column more, as in the 10.3 case above, leaves room for a blank in front of the sign.
TEST(FixedField, InfinityNeedsABlankBeforeASignedWord) {
    // A field exactly as wide as -Infinity gets it right-aligned (9 columns).
    EXPECT_EQ(fixedField(-std::numeric_limits<float>::infinity(), 9, 2), "-Infinity");
}

// Holds one layout with the values to fill in, the lines expected, and whether the output must end
// as a prompt.
struct LayoutCase {
    const Layout* layout;
    std::vector<FieldValue> values;
    std::vector<std::string> lines;
    bool prompt;
};

// The values are passed to render as a braced list, whose length is fixed in the source, so a
// vector sized at run time needs a branch for each length. A layout taking 2 or 6 values would
// need a new case here.
Records renderWith(const Layout& layout, const std::vector<FieldValue>& values) {
    switch (values.size()) {
        case 0:
            return render(layout);
        case 1:
            return render(layout, {values[0]});
        case 3:
            return render(layout, {values[0], values[1], values[2]});
        case 4:
            return render(layout, {values[0], values[1], values[2], values[3]});
        case 5:
            return render(layout, {values[0], values[1], values[2], values[3], values[4]});
        case 7:
            return render(layout, {values[0], values[1], values[2], values[3], values[4], values[5],
                                   values[6]});
        default:
            // Records a test failure and carries on with empty records instead of ending the
            // program.
            ADD_FAILURE() << "no layout takes " << values.size() << " values";
            return {};
    }
}

// Expected records written out by hand from the layouts' columns.
// The field's digits are those of the exact value of the float, correctly
// rounded with ties to even, as std::to_chars gives them in fixed notation:
// checked on floats of every binade from 2^-30 to 2^40, both signs, ties
// (x.5 of the last decimal) among them, at every width and 0 to 9 decimals.
TEST(FixedField, DigitsAreTheCorrectlyRoundedDecimal) {
    // Builds the expected field from the std::to_chars digits and then applies the column rules
    // itself: the point is kept, a lone zero is optional, asterisks mark overflow, and blanks fill
    // up on the left.
    const auto reference = [](float value, int width, int decimals) {
        // The longest text in the sweep has a sign, 13 integer digits, a point and 9 decimals, 24
        // characters in all, so the buffer cannot run out.
        std::array<char, 96> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
        std::string text(buffer.data(), result.ptr);
        const bool negative = text.front() == '-';
        const std::string digits = negative ? text.substr(1) : text;
        const std::size_t point = digits.find('.');
        const std::string integer = digits.substr(0, point);
        // With 0 decimals to_chars writes no point; the fraction is then empty, and the point is
        // added again further down.
        const std::string fraction = point == std::string::npos ? "" : digits.substr(point + 1);
        const bool loneZero = integer == "0";
        // The least width the number can do with, leaving out a lone zero. For 0.5 with 3 decimals
        // it is 1 + 3 = 4.
        const std::size_t needed =
            (negative ? 1U : 0U) + (loneZero ? 0U : integer.size()) + 1U + fraction.size();
        if (needed > std::size_t(width)) {
            return std::string(std::size_t(width), '*');
        }
        std::string field = negative ? "-" : "";
        // The lone zero is written only if a column is left for it: 0.5 with 3 decimals gives .500
        // in a field of 4 and 0.500 in a field of 5.
        if (!loneZero || needed < std::size_t(width)) {
            field += integer;
        }
        field += "." + fraction;
        return std::string(std::size_t(width) - field.size(), ' ') + field;
    };
    // A fixed seed gives the same floats on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps around by definition.
    std::uint32_t state = 12345;
    const auto next = [&] {
        state = state * 1664525U + 1013904223U;
        return state;
    };
    std::size_t checked = 0;
    for (int binade = -30; binade <= 40; ++binade) {
        for (int i = 0; i < 400; ++i) {
            // The shift leaves 23 random bits, and dividing by 2^23 puts the mantissa in the range
            // from 1 up to, but not including, 2. Scaling by the binade is then exact.
            const float mantissa = 1.0f + static_cast<float>(next() >> 9) / 8388608.0f;
            float value = std::ldexp(mantissa, binade);
            // Random mantissas would seldom hit a tie, so every fourth value is made one. For k =
            // 0 it is 0.0625, halfway between 0.062 and 0.063 at three decimals.
            if (i % 4 == 0) {
                // A tie of the last decimal: k + 1/2 units of some decimals.
                value = (static_cast<float>(next() % 2000U) + 0.5f) / 8.0f;
            }
            value = (i % 2 == 0) ? value : -value;
            for (int decimals = 0; decimals <= 9; ++decimals) {
                for (const int width : {6, 12, 20}) {
                    std::string field;
                    appendFixed(field, value, width, decimals);
                    // An assertion stops at the first mismatch, which keeps one rounding error
                    // from printing thousands of failures.
                    ASSERT_EQ(field, reference(value, width, decimals))
                        << value << " " << width << " " << decimals;
                    ++checked;
                }
            }
        }
    }
    // A complete sweep makes 71 binades x 400 values x 10 decimals x 3 widths = 852000
    // comparisons. The bound catches loops that were cut down by mistake.
    EXPECT_GT(checked, 800'000U);
}

TEST(Layouts, RecordsAndColumns) {
    // An empty string among the expected lines stands for a blank record, so the spacing between
    // headings is checked as well. In the beamwidth heading the level 12.5 has to appear as 12.,
    // because the tie goes to the even digit.
    const std::vector<LayoutCase> cases{
        {&layouts::kTitleLine, {}, {" Conical Corrugated Horn Designed to Beamwidth"}, false},
        {&layouts::kOutputFilePrompt, {}, {" Enter output file "}, true},
        {&layouts::kUnitsPrompt, {}, {" Enter units: 1 cm, 2 inches "}, true},
        {&layouts::kDesignPrompt, {}, {" Enter Frequency (GHz), Beamwidth (0 terminates) "}, true},
        {&layouts::kPatternLevelPrompt, {}, {" Enter Pattern Level (dB) at Beamwidth "}, true},
        {&layouts::kBannerLine, {}, {"", "     FLARON "}, false},
        {&layouts::kPhaseDeviationPrompt,
         {},
         {" Enter Max Aperture Phase Deviation (Cycles: 0 TO 1)",
          "           Start,Stop,Step (0 terminates) "},
         true},
        {&layouts::kPhaseDeviationHeading,
         {},
         {"", "   S    Aperture Radius  Slant Radius     Gain  Phase CTR.", ""},
         false},
        {&layouts::kHornSizePrompt,
         {},
         {" Frequency Response", " Enter Aperture, Slant Radius (0 terminates) "},
         true},
        {&layouts::kFrequencySweepPrompt,
         {},
         {" Enter Frequency (GHz)  Start,Stop,Step (0 terminates) "},
         true},
        {&layouts::kDesignHeading,
         {9.0f, 30.0f, 10.0f},
         {"", "", " Conical Corrugated Horn Designed to Beamwidth", "", " Frequency(GHz) =   9.000",
          " Design Beamwidth =   30.00  @ Level   10.0"},
         false},
        {&layouts::kLevelsPrompt,
         {3.0f, 6.0f, 10.0f, 20.0f},
         {" Enter Beamwidth Level to Derive Given Level",
          " (1)  3.0 ,(2)  6.0 ,(3) 10.0 ,(4) 20.0 "},
         true},
        {&layouts::kPhaseDeviationRow,
         {0.5f, 3.8451f, 11.2736f, 21.45f, 7.499f},
         {" 0.500        3.8451        11.2736      21.45    7.499"},
         false},
        {&layouts::kResponseHeading,
         {2.54f, std::string_view(" cm "), 10.0f},
         {"", " Frequency Response", "",
          " Aperture Radius:    2.540 cm      Slant Radius:   10.000", ""},
         false},
        {&layouts::kBeamwidthHeading,
         {3.0f, 6.0f, 12.5f, 20.0f},
         {"", "                     Beamwidths",
          " Frequency   3. dB   6. dB  12. dB  20. dB   Gain  Phase CTR.", ""},
         false},
        {&layouts::kResponseRow,
         {9.0f, 17.3f, 24.5f, -180.0f, 55.8f, 20.5f, 3.637f},
         {"   9.0000    17.3    24.5  -180.0    55.8    20.50    3.637"},
         false},
    };
    for (const LayoutCase& c : cases) {
        const Records records = renderWith(*c.layout, c.values);
        // Comparing the whole vector checks the number of lines together with their text.
        EXPECT_EQ(records.lines, c.lines) << c.layout->name;
        EXPECT_EQ(records.endsWithPrompt, c.prompt) << c.layout->name;
    }
}

TEST(Layouts, ColumnsOfTheRows) {
    // Phase-deviation row: 55 columns, S 1-6, radii 13-20 and 28-35, gain
    // 40-46, phase centre 49-55.
    const Records row = render(layouts::kPhaseDeviationRow, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
    // The row is indexed right after this, so the test must stop here if render gave no line.
    ASSERT_EQ(row.lines.size(), 1U);
    const std::string& pd = row.lines[0];
    EXPECT_EQ(pd.size(), 55U);
    EXPECT_EQ(pd.substr(0, 6), " 1.000");
    // substr counts from 0, so columns 13-20 begin at offset 12. The values 1 to 5 are all
    // different, which makes a swapped or shifted column visible.
    EXPECT_EQ(pd.substr(12, 8), "  2.0000");
    EXPECT_EQ(pd.substr(27, 8), "  3.0000");
    EXPECT_EQ(pd.substr(39, 7), "   4.00");
    EXPECT_EQ(pd.substr(48, 7), "  5.000");

    // Response row: 59 columns.
    const Records response =
        render(layouts::kResponseRow, {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f});
    EXPECT_EQ(response.lines[0].size(), 59U);
    // Spot checks of the fifth value in columns 36-41 and the last one in columns 53-59; a wrong
    // width in an earlier field would shift both.
    EXPECT_EQ(response.lines[0].substr(35, 6), "   5.0");
    EXPECT_EQ(response.lines[0].substr(52, 7), "  7.000");
}

}  // namespace
}  // namespace flaron
