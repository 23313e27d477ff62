#pragma once

// The columns of each study as data: quantity, length or not (a length takes
// the run's unit as its suffix and is converted to it), decimals in a
// fixed-column table, the table heading, whether the default table shows it,
// and how its value comes from a row. Every front end reads rows through
// these tables, so that a column is named and computed in one place.

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "study/cell.hpp"
#include "study/engine/length_unit.hpp"
#include "study/run.hpp"

namespace flaron {

template <class Row>
struct StudyColumn {
    std::string_view quantity;   // the name without its unit suffix
    bool length = false;         // in the run's unit, named with it
    int decimals = 0;            // in the table format
    std::string_view heading{};  // over the unit line; empty: the quantity
    bool core = true;            // in the default table
    bool perLevel = false;       // one column for each beamwidth level
    // The value of a row; `level` counts the levels of a per-level column.
    StudyCell (*value)(const Row& row, const LengthUnit& unit, std::size_t level) = nullptr;
};

// A column of one run: what the front ends see of it, and its table entry.
template <class Row>
struct RunColumn {
    Column column;
    const StudyColumn<Row>* entry;
    StudyCell valueOf(const Row& row, const LengthUnit& unit) const {
        return entry->value(row, unit, column.level.value_or(0));
    }
};

// The shortest decimal of a level for a column name: 12.5 gives "12p5".
std::string levelName(float levelDb);

// The name of a quantity's column in a unit: aperture_radius_mm.
std::string columnName(std::string_view quantity, const LengthUnit& unit);

// A table entry as a column of one run in a unit (not per level).
template <class Row>
RunColumn<Row> runColumn(const StudyColumn<Row>& entry, const LengthUnit& unit) {
    return {Column{.name = entry.length ? columnName(entry.quantity, unit)
                                        : std::string(entry.quantity),
                   .quantity = entry.quantity,
                   .decimals = entry.decimals,
                   .heading = std::string(entry.heading),
                   .core = entry.core},
            &entry};
}

// A per-level entry as the columns of each level, in the levels' order.
template <class Row>
void addLevelColumns(std::vector<RunColumn<Row>>& columns, const StudyColumn<Row>& entry,
                     std::span<const float> levelsDb) {
    for (std::size_t level = 0; level < levelsDb.size(); ++level) {
        const std::string shown = shortestDecimal(StudyCell{levelsDb[level]});
        columns.push_back({Column{.name = std::string(entry.quantity) + "_" +
                                          levelName(levelsDb[level]) + "db_deg",
                                  .quantity = entry.quantity,
                                  .decimals = entry.decimals,
                                  .heading = std::string(entry.heading) + " " + shown + " dB",
                                  .core = entry.core,
                                  .level = level,
                                  .levelText = shown},
                           &entry});
    }
}

// Every entry of a table as columns of one run, a per-level entry once per
// level.
template <class Row, std::size_t N>
void addColumns(std::vector<RunColumn<Row>>& columns, const std::array<StudyColumn<Row>, N>& table,
                const LengthUnit& unit, std::span<const float> levelsDb = {}) {
    for (const StudyColumn<Row>& entry : table) {
        if (entry.perLevel) {
            addLevelColumns(columns, entry, levelsDb);
        } else {
            columns.push_back(runColumn(entry, unit));
        }
    }
}

// What the front ends see of a run's columns.
template <class Row>
std::vector<Column> publicColumns(const std::vector<RunColumn<Row>>& columns) {
    std::vector<Column> shown;
    shown.reserve(columns.size());
    for (const RunColumn<Row>& column : columns) {
        shown.push_back(column.column);
    }
    return shown;
}

// The row values of a run's columns.
template <class Row>
std::vector<StudyCell> rowCells(const std::vector<RunColumn<Row>>& columns, const Row& row,
                                const LengthUnit& unit) {
    std::vector<StudyCell> cells;
    cells.reserve(columns.size());
    for (const RunColumn<Row>& column : columns) {
        cells.push_back(column.valueOf(row, unit));
    }
    return cells;
}

}  // namespace flaron
