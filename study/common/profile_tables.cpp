/*
 * Turns outline points and wall sections of a horn profile into table columns for a chosen unit of
 * length. Two constant arrays describe the columns: name, heading, decimals, and a function that
 * takes the figure from a row. The public functions each hand one array and the unit to
 * addColumns, which fills the vector they return. The rows themselves stay in millimetres, and the
 * change of unit happens only as a cell is made.
 */
#include "study/common/profile_tables.hpp"

#include <array>

namespace flaron {
namespace {

// A length of the profile (mm) in the run's unit, as a double.
StudyCell millimetreCell(const LengthUnit& unit, double millimetres) {
    // Divides, since the factor is the unit's size in millimetres: at 10 mm to the centimetre, 25
    // mm becomes 2.5.
    return StudyCell{millimetres / millimetresPerUnit(unit)};
}

using OutlineColumn = StudyColumn<profile::OutlinePoint>;
constexpr std::array<OutlineColumn, 2> kOutlineColumns{{
    {.quantity = "z",
     .length = true,
     .decimals = 4,
     .heading = "z",
     .value = [](const profile::OutlinePoint& point, const LengthUnit& unit,
                 std::size_t) { return millimetreCell(unit, point.zMm); }},
    {.quantity = "r",
     .length = true,
     .decimals = 4,
     .heading = "r",
     .value = [](const profile::OutlinePoint& point, const LengthUnit& unit,
                 std::size_t) { return millimetreCell(unit, point.rMm); }},
}};

using SectionColumn = StudyColumn<profile::ProfileSection>;
constexpr std::array<SectionColumn, 2> kSectionColumns{{
    {.quantity = "radius",
     .length = true,
     .decimals = 4,
     .heading = "radius",
     .value = [](const profile::ProfileSection& section, const LengthUnit& unit,
                 std::size_t) { return millimetreCell(unit, section.radiusMm); }},
    {.quantity = "length",
     .length = true,
     .decimals = 4,
     .heading = "length",
     .value = [](const profile::ProfileSection& section, const LengthUnit& unit,
                 std::size_t) { return millimetreCell(unit, section.lengthMm); }},
}};

}  // namespace

std::vector<RunColumn<profile::OutlinePoint>> outlineColumns(const LengthUnit& unit) {
    std::vector<RunColumn<profile::OutlinePoint>> columns;
    addColumns(columns, kOutlineColumns, unit);
    return columns;
}

std::vector<RunColumn<profile::ProfileSection>> sectionColumns(const LengthUnit& unit) {
    std::vector<RunColumn<profile::ProfileSection>> columns;
    addColumns(columns, kSectionColumns, unit);
    return columns;
}

}  // namespace flaron
