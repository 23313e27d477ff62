/*
 * Spells the parts of column names; a level's decimal point becomes "p", so the name holds no dot.
 */
#include "study/engine/columns.hpp"

namespace flaron {

std::string levelName(float levelDb) {
    std::string name = shortestDecimal(StudyCell{levelDb});
    for (char& c : name) {
        if (c == '.') {
            c = 'p';
        }
    }
    return name;
}

std::string columnName(std::string_view quantity, const LengthUnit& unit) {
    return std::string(quantity) + "_" + std::string(unit.name);
}

}  // namespace flaron
