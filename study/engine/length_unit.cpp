/*
 * Converts between the model's inches and a front end's unit, and finds a unit from its spelling.
 * A unit carries one of two factors, single or exact double, and both conversions choose by the
 * same test, so they use the same factor each way.
 */
#include "study/engine/length_unit.hpp"

#include <array>
#include <cstddef>

#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

namespace flaron {

float LengthUnit::fromInches(double inches) const {
    // Zero marks a unit without an exact factor. With one, 2 inches in mm is 2 * 25.4 = 50.8 in
    // double, rounded to single once at the end.
    if (perInchExact != 0.0) {
        return single(inches * perInchExact);
    }
    return single(inches * perInch);
}

float LengthUnit::toInches(float length) const {
    if (perInchExact != 0.0) {
        return single(double(length) / perInchExact);
    }
    return single(double(length) / perInch);
}

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // Other bytes, such as those of accented letters in UTF-8, stay as they are, whatever the
        // locale.
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

std::optional<LengthUnit> lengthUnitNamed(std::string_view word) {
    // The units: the dialogue's single-precision factor for cm and in, an
    // exact double factor for mm and m.
    constexpr std::array<LengthUnit, 4> kUnits{{
        {"mm", 0.0f, kMillimetresPerInch},
        {"cm", kCentimetresPerInch, 0.0},
        {"in", 1.0f, 0.0},
        {"m", 0.0f, kMetresPerInch},
    }};
    // Every spelling an engineer may type, and its unit.
    struct Spelling {
        std::string_view word;
        // An index into kUnits: reordering that table means renumbering the spellings below.
        std::size_t unit;
    };
    constexpr std::array<Spelling, 18> kSpellings{{
        {"mm", 0},
        {"millimetre", 0},
        {"millimetres", 0},
        {"millimeter", 0},
        {"millimeters", 0},
        {"cm", 1},
        {"centimetre", 1},
        {"centimetres", 1},
        {"centimeter", 1},
        {"centimeters", 1},
        {"in", 2},
        {"inch", 2},
        {"inches", 2},
        {"m", 3},
        {"metre", 3},
        {"meter", 3},
        {"metres", 3},
        {"meters", 3},
    }};
    // The spellings are held in lower case, so the typed word must be lowered before it is
    // compared.
    const std::string lower = lowerCase(word);
    for (const Spelling& spelling : kSpellings) {
        if (spelling.word == lower) {
            return kUnits[spelling.unit];
        }
    }
    return std::nullopt;
}

// Goes by the name, not the factors, because the factors are per inch and the one for cm is only
// single precision. A name other than cm, in or m counts as millimetres.
double millimetresPerUnit(const LengthUnit& unit) {
    if (unit.name == "cm") {
        return 10.0;
    }
    if (unit.name == "in") {
        return kMillimetresPerInch;
    }
    return unit.name == "m" ? 1000.0 : 1.0;
}

}  // namespace flaron
