#pragma once

// The values a command line takes: numbers, lists and START:STOP:STEP
// ranges, strictly parsed, and the length units.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "study/flaron.hpp"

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
using Range = Sweep;
Range parseRange(std::string_view text, std::string_view option);

// A range or a comma-separated list, as the values they stand for.
std::vector<float> parseRangeOrList(std::string_view text, std::string_view option);

using flaron::LengthUnit;
using flaron::lowerCase;
// mm, cm, in or m, in any case and in their usual spellings (inch, inches,
// millimetre(s), millimeter(s), metre(s), meter(s), ...).
LengthUnit parseUnit(std::string_view text);

// The shortest decimal of a level for a column name: 12.5 gives "12p5".
std::string levelName(float levelDb);

}  // namespace flaron::cli
