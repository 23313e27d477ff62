#pragma once

// The cells and columns several studies share: a number as the model gave
// it, a length in the run's unit, a level in dB; the feed figures of a rim,
// read from any row that has a feedOf() (a design's, a feed's, a
// response's, a pattern's); and the designed horn's columns, which a design
// and a feed study (whose rows are designed horns' rows) both show.

#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

#include "study/cell.hpp"
#include "study/common/rows.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"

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
inline constexpr double kLowestLevelDb = -200.0;

inline double shownLevelDb(double levelDb) {
    return levelDb < kLowestLevelDb ? -std::numeric_limits<double>::infinity() : levelDb;
}

inline StudyCell levelCell(double levelDb) {
    return shownLevelDb(levelDb);
}

// The feed figures of a designed horn's row (and of a feed's).
inline const std::optional<FeedFigures>& feedOf(const DesignRow& row) {
    static const std::optional<FeedFigures> kNone;
    return row.horn ? row.horn->feed : kNone;
}

// A feed figure of any row; none where the row has no feed figures or the
// figure is not a number.
template <class Row, double FeedFigures::*Member>
StudyCell feedCell(const Row& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    const std::optional<FeedFigures>& feed = feedOf(row);
    if (!feed || std::isnan((*feed).*Member)) {
        return none();
    }
    return (*feed).*Member;
}

// The reflector feed columns, after the others when an edge angle is given:
// the taper and illumination at the rim, then the efficiencies.
template <class Row>
inline constexpr std::array<StudyColumn<Row>, 2> kRimColumns{{
    {.quantity = "edge_taper_db",
     .decimals = 2,
     .heading = "taper",
     .value = feedCell<Row, &FeedFigures::edgeTaperDb>},
    {.quantity = "edge_illumination_db",
     .decimals = 2,
     .heading = "edge ill.",
     .value = feedCell<Row, &FeedFigures::edgeIlluminationDb>},
}};
template <class Row>
inline constexpr std::array<StudyColumn<Row>, 4> kEfficiencyColumns{{
    {.quantity = "spillover_eff",
     .decimals = 4,
     .heading = "spillover",
     .value = feedCell<Row, &FeedFigures::spilloverEfficiency>},
    {.quantity = "illumination_eff",
     .decimals = 4,
     .heading = "illum.",
     .value = feedCell<Row, &FeedFigures::illuminationEfficiency>},
    {.quantity = "phase_eff",
     .decimals = 4,
     .heading = "phase",
     .value = feedCell<Row, &FeedFigures::phaseEfficiency>},
    {.quantity = "aperture_eff",
     .decimals = 4,
     .heading = "aperture",
     .value = feedCell<Row, &FeedFigures::apertureEfficiency>},
}};

template <class Row>
void addFeedColumns(std::vector<RunColumn<Row>>& columns, const LengthUnit& unit) {
    addColumns(columns, kRimColumns<Row>, unit);
    addColumns(columns, kEfficiencyColumns<Row>, unit);
}

// A figure of the designed horn; none for a row with no horn. A feed
// study's row is a designed horn's row: the design's columns read either.
template <class Value>
StudyCell designed(const DesignRow& row, Value&& value) {
    return row.horn ? value(*row.horn) : none();
}

template <class Row>
inline constexpr std::array<StudyColumn<Row>, 12> kDesignColumns{{
    {.quantity = "s",
     .decimals = 3,
     .heading = "S",
     .value = [](const Row& row, const LengthUnit&, std::size_t) { return StudyCell{row.s}; }},
    {.quantity = "aperture_radius",
     .length = true,
     .decimals = 4,
     .heading = "aperture",
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return lengthCell(unit, horn.apertureRadiusInches);
             });
         }},
    {.quantity = "slant_radius",
     .length = true,
     .decimals = 4,
     .heading = "slant",
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return lengthCell(unit, horn.slantRadiusInches);
             });
         }},
    {.quantity = "cone",
     .value =
         [](const Row& row, const LengthUnit&, std::size_t) {
             return designed(row, [](const DesignedFigures& horn) { return StudyCell{horn.cone}; });
         }},
    {.quantity = "gain_dbi",
     .decimals = 2,
     .heading = "gain",
     .value =
         [](const Row& row, const LengthUnit&, std::size_t) {
             return designed(row,
                             [](const DesignedFigures& horn) { return numberCell(horn.gainDbi); });
         }},
    {.quantity = "phase_centre",
     .length = true,
     .decimals = 4,
     .heading = "phase ctr",
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return lengthCell(unit, horn.phaseCentreInches);
             });
         }},
    {.quantity = "aperture_diameter",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return lengthCell(unit, 2.0 * double(horn.apertureRadiusInches));
             });
         }},
    {.quantity = "semi_flare_deg",
     .decimals = 3,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit&, std::size_t) {
             return designed(row, [](const DesignedFigures& horn) {
                 return horn.geometry ? StudyCell{horn.geometry->semiFlareDegrees} : none();
             });
         }},
    {.quantity = "apex_to_aperture",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return horn.geometry ? lengthCell(unit, horn.geometry->apexToApertureInches)
                                      : none();
             });
         }},
    {.quantity = "waist_radius",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return horn.beam ? lengthCell(unit, horn.beam->waistRadiusInches) : none();
             });
         }},
    {.quantity = "waist_behind_aperture",
     .length = true,
     .decimals = 4,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit& unit, std::size_t) {
             return designed(row, [&](const DesignedFigures& horn) {
                 return horn.beam ? lengthCell(unit, horn.beam->waistBehindApertureInches) : none();
             });
         }},
    {.quantity = "farfield_angle_deg",
     .decimals = 3,
     .core = false,
     .value =
         [](const Row& row, const LengthUnit&, std::size_t) {
             return designed(row, [](const DesignedFigures& horn) {
                 return horn.beam ? StudyCell{horn.beam->farFieldHalfAngleDegrees} : none();
             });
         }},
}};

// The design's columns that are core (or not), in their order.
template <class Row>
void addDesignColumns(std::vector<RunColumn<Row>>& columns, const LengthUnit& unit, bool core) {
    for (const StudyColumn<Row>& entry : kDesignColumns<Row>) {
        if (entry.core == core) {
            columns.push_back(runColumn(entry, unit));
        }
    }
}

}  // namespace flaron
