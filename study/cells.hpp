#pragma once

// The cells every study's columns make from its rows: none where a figure is
// missing, a number as the model computed it, a length in the run's unit and
// a level in dB with its floor.

#include <limits>
#include <optional>
#include <variant>

#include "length_unit.hpp"
#include "rows.hpp"
#include "study/cell.hpp"

namespace flaron {

inline StudyCell none() {
    return std::monostate{};
}

inline StudyCell numberCell(const std::optional<ModelNumber>& number) {
    if (!number) {
        return none();
    }
    return std::visit([](auto value) { return StudyCell{value}; }, *number);
}

inline StudyCell lengthCell(const LengthUnit& unit, double inches) {
    return unit.fromInches(inches);
}

inline StudyCell optionalCell(const std::optional<double>& value) {
    return value ? StudyCell{*value} : none();
}

// A level in dB: below -200 dB it is no level a pattern can show (the
// rounding of a null), and prints as -inf like an exact null.
constexpr double kLowestLevelDb = -200.0;

inline double shownLevelDb(double levelDb) {
    return levelDb < kLowestLevelDb ? -std::numeric_limits<double>::infinity() : levelDb;
}

inline StudyCell levelCell(double levelDb) {
    return shownLevelDb(levelDb);
}

}  // namespace flaron
