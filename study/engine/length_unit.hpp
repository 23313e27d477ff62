#pragma once

// The length units of the front ends. The horn model works in inches; the
// dialogue's centimetres are inches times 2.54 in single precision, and
// millimetres and metres are the inch values times 25.4 and 0.0254, formed
// in double from the single inch value and stored in single precision.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "study/description.hpp"

namespace flaron {

struct LengthUnit {
    std::string_view name;  // mm, cm, in, m: also the column suffix
    float perInch;          // cm: 2.54f, as the dialogue holds it
    double perInchExact;    // mm and m: 25.4 and 0.0254 in double
    float fromInches(double inches) const;
    float toInches(float length) const;
};

// The run's length unit, which every study takes.
constexpr std::array<std::string_view, 4> kUnitWords{"mm", "cm", "in", "m"};
constexpr Parameter kUnitParameter{
    .key = "unit",
    .shortOption = "-u",
    .takes = Takes::Word,
    .type = "UNIT",
    .help = "length unit: mm, cm, in or m (any case; inch, millimetre, ... too)",
    .defaultValue = "mm",
    .words = kUnitWords};

// mm, cm, in or m, in any case and in their usual spellings (inch, inches,
// millimetre(s), millimeter(s), metre(s), meter(s), ...); none for any
// other word.
std::optional<LengthUnit> lengthUnitNamed(std::string_view word);

// Millimetres in one of the unit (1, 10, 25.4 or 1000), exact in double:
// the corrugation profile works in millimetres.
double millimetresPerUnit(const LengthUnit& unit);

// The text in lower case (ASCII letters only): words are read in any case.
std::string lowerCase(std::string_view text);

}  // namespace flaron
