#pragma once

// The values a command line takes: numbers, lists and START:STOP:STEP
// ranges, strictly parsed, and the length units.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace flaron::cli {

// A wrong option or value: the message names the option and what is wrong.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A number in single precision: a decimal with optional sign, point and
// exponent, nothing else, finite as a float (so 1e39 is refused). Throws
// UsageError naming `option`.
float parseNumber(std::string_view text, std::string_view option);

// Like parseNumber, but "inf" (any case) is an infinite value.
float parseNumberOrInfinity(std::string_view text, std::string_view option);

// The items of a comma-separated list, as typed.
std::vector<std::string_view> splitList(std::string_view text);

// A comma-separated list of numbers, at least one.
std::vector<float> parseList(std::string_view text, std::string_view option);

// START:STOP:STEP, or a single number (a one-row range). The step must not
// be 0 and must point from START towards STOP.
struct Range {
    float start;
    float stop;
    float step;
    bool oneValue = false;  // given as one number, not START:STOP:STEP
    // Rows: the integer part of (STOP - START) / STEP + 0.001, plus one,
    // evaluated in double from the single-precision values; the last row
    // passes STOP by at most a thousandth of a step.
    std::size_t count() const;
    // Row i (from 0): START + i STEP formed in double, stored in single.
    float at(std::size_t row) const;
};
Range parseRange(std::string_view text, std::string_view option);

// A range or a comma-separated list, as the values they stand for.
std::vector<float> parseRangeOrList(std::string_view text, std::string_view option);

// The text in lower case (ASCII letters only): option words are read in any case.
std::string lowerCase(std::string_view text);

// A length unit of the command line. The horn model works in inches; the
// dialogue's centimetres are inches times 2.54 in single precision, and
// millimetres and metres are the inch values times 25.4 and 0.0254, formed
// in double from the single inch value and stored in single precision.
struct LengthUnit {
    std::string_view name;  // mm, cm, in, m: also the column suffix
    float perInch;          // cm: 2.54f, as the dialogue holds it
    double perInchExact;    // mm and m: 25.4 and 0.0254 in double
    float fromInches(double inches) const;
    float toInches(float length) const;
};
// mm, cm, in or m, in any case and in their usual spellings (inch, inches,
// millimetre(s), millimeter(s), metre(s), meter(s), ...).
LengthUnit parseUnit(std::string_view text);

// The shortest decimal of a level for a column name: 12.5 gives "12p5".
std::string levelName(float levelDb);

}  // namespace flaron::cli
