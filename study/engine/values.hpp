#pragma once

// The values of a study's parameters as typed on the command line (and as
// their defaults are written): numbers, lists and START:STOP:STEP ranges,
// strictly parsed, and the length units. A text that is none throws
// InputError naming the parameter by its key.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "study/engine/length_unit.hpp"
#include "study/run.hpp"
#include "study/sweep.hpp"

namespace flaron {

// A number in single precision: a decimal with optional sign, point and
// exponent, nothing else, finite as a float (so 1e39 is refused). Throws
// InputError naming `key`.
float parseNumber(std::string_view text, std::string_view key);

// Like parseNumber, but "inf" (any case) is an infinite value.
float parseNumberOrInfinity(std::string_view text, std::string_view key);

// The items of a comma-separated list, as typed.
std::vector<std::string_view> splitList(std::string_view text);

// A comma-separated list of numbers, at least one.
std::vector<float> parseList(std::string_view text, std::string_view key);

// START:STOP:STEP, or a single number (a one-row range). The step must not
// be 0 and must point from START towards STOP.
Sweep parseRange(std::string_view text, std::string_view key);

// A sweep whose step is not 0 and points from START towards STOP (a NaN
// anywhere is neither); `shown` is how the front end shows it.
void checkSweep(const Sweep& sweep, std::string_view key, std::string_view shown);

// The decimal grid of START:STOP:STEP as typed (each a strict decimal): none
// where it is too fine (more than 15 decimals) or too long for whole
// numbers of its step.
std::optional<DecimalGrid> decimalGrid(std::string_view start, std::string_view stop,
                                       std::string_view step);

// The shortest decimal that reads back as the double (Python's repr).
std::string shortestText(double value);

// A range or a comma-separated list, as the values they stand for.
std::vector<float> parseRangeOrList(std::string_view text, std::string_view key);

// mm, cm, in or m, in any case and in their usual spellings (inch, inches,
// millimetre(s), millimeter(s), metre(s), meter(s), ...).
LengthUnit parseUnit(std::string_view text);

}  // namespace flaron
