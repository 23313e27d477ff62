/*
 * Declares the columns of a feed study as constant arrays and strings them together for a run
 * according to the flags of its set. Each column has a function without captures that makes a cell
 * from a row and the length unit, and gives none() where the row lacks the figure, so rows without
 * a feed, dish or drawing still fit the same table. The order of the addColumns calls is the order
 * of the columns.
 */
#include "study/feed/feed_columns.hpp"

#include <array>
#include <cmath>
#include <cstddef>

#include "numeric/physical_constants.hpp"
#include "study/common/horn_columns.hpp"

namespace flaron {
namespace {

using FeedColumn = StudyColumn<FeedRow>;
// An array of its own because its place differs: after the band's figures, but between the rim's
// and the efficiencies at one frequency.
constexpr std::array<FeedColumn, 1> kSpaceLossColumns{{
    {.quantity = "space_loss_db",
     .decimals = 2,
     .heading = "space loss",
     .core = false,
     .value = [](const FeedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.spaceLossDb}; }},
}};
constexpr std::array<FeedColumn, 1> kBestColumns{{
    {.quantity = "best",
     .value = [](const FeedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.best}; }},
}};
// Where the search for the best radius ended: at the work bound, at the
// cut-off, or inside its bracket (empty).
constexpr std::array<FeedColumn, 1> kBracketEndColumns{{
    {.quantity = "bracket_end",
     .heading = "bracket end",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             switch (row.bracketEnd) {
                 case BracketEnd::WorkBound:
                     return StudyCell{StudyWord("work-bound")};
                 case BracketEnd::CutOff:
                     return StudyCell{StudyWord("cut-off")};
                 case BracketEnd::Throat:
                     return StudyCell{StudyWord("throat")};
                 // An end added to the enum without a case here would show as an empty cell too.
                 case BracketEnd::None:
                     break;
             }
             return none();
         }},
}};

// How the profile draws a band feed's horn: its axial length (as given,
// for a row of one length), its options, or why it does not draw it.
constexpr std::array<FeedColumn, 3> kDrawingColumns{{
    {.quantity = "length",
     .length = true,
     .decimals = 4,
     .heading = "length",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit& unit, std::size_t) {
             // A length given with the row is shown untouched; the drawing's is held in mm and
             // goes through inches to the unit shown, 50.8 mm becoming 2 inches.
             if (row.length) {
                 return StudyCell{*row.length};
             }
             if (row.drawing && row.drawing->lengthMm) {
                 return lengthCell(unit, *row.drawing->lengthMm / kMillimetresPerInch);
             }
             return none();
         }},
    {.quantity = "profile_options",
     .heading = "profile",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             // At most one of this column and the next is filled: the options where the horn is
             // drawn, the refusal where it is not. Both are empty for a row without a drawing.
             return row.drawing && row.drawing->drawn() ? StudyCell{StudyWord(row.drawing->options)}
                                                        : none();
         }},
    {.quantity = "profile_refused",
     .heading = "not drawn",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return row.drawing && !row.drawing->drawn()
                        ? StudyCell{StudyWord(row.drawing->refusal)}
                        : none();
         }},
}};

// A figure of a row's band feed, or of its dish; none without them.
template <class Value>
StudyCell ofFeed(const FeedRow& row, Value&& value) {
    // `value` runs only when the feed is there, so the column functions need no test of their own;
    // it must return a StudyCell to match none() in the other branch.
    return row.feed ? value(*row.feed) : none();
}
template <class Value>
StudyCell ofDish(const FeedRow& row, Value&& value) {
    return row.dish ? value(*row.dish) : none();
}

// One feed for the band: where it sits, the band's criterion and the
// efficiency at its ends and centre.
constexpr std::array<FeedColumn, 7> kBandFeedColumns{{
    {.quantity = "focus_offset",
     .length = true,
     .decimals = 4,
     .heading = "focus",
     .value =
         [](const FeedRow& row, const LengthUnit& unit, std::size_t) {
             // The inner function is called before ofFeed returns, so it can hold `unit` by
             // reference.
             return ofFeed(row, [&](const BandFeed& feed) {
                 return lengthCell(unit, double(feed.focusInches));
             });
         }},
    {.quantity = "band_worst_aperture_eff",
     .decimals = 4,
     .heading = "worst",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row,
                           [](const BandFeed& feed) { return StudyCell{feed.worstEfficiency}; });
         }},
    {.quantity = "band_worst_frequency_ghz",
     .decimals = 4,
     .heading = "worst at",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row,
                           [](const BandFeed& feed) { return StudyCell{feed.worstFrequencyGHz}; });
         }},
    {.quantity = "band_mean_aperture_eff",
     .decimals = 4,
     .heading = "mean",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row,
                           [](const BandFeed& feed) { return StudyCell{feed.meanEfficiency}; });
         }},
    {.quantity = "aperture_eff_fmin",
     .decimals = 4,
     .heading = "at fmin",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row, [](const BandFeed& feed) {
                 // The first point stands for fmin and the last for fmax, so the points must be in
                 // rising order and not empty.
                 return StudyCell{feed.points.front().feed.apertureEfficiency};
             });
         }},
    {.quantity = "aperture_eff_fc",
     .decimals = 4,
     .heading = "at fc",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row, [](const BandFeed& feed) {
                 // The centre is kept apart from the points, which need not include it: a band of
                 // 2 points has only its ends.
                 return StudyCell{feed.centre.feed.apertureEfficiency};
             });
         }},
    {.quantity = "aperture_eff_fmax",
     .decimals = 4,
     .heading = "at fmax",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofFeed(row, [](const BandFeed& feed) {
                 return StudyCell{feed.points.back().feed.apertureEfficiency};
             });
         }},
}};

// A real wall's slots: their depth, and (at one frequency) the hybrid
// pattern's polarisation efficiency beside its other feed figures.
constexpr std::array<FeedColumn, 1> kSlotDepthColumns{{
    {.quantity = "slot_depth",
     .length = true,
     .decimals = 4,
     .heading = "slots",
     .value =
         [](const FeedRow& row, const LengthUnit& unit, std::size_t) {
             if (row.shownSlotDepth) {
                 return StudyCell{*row.shownSlotDepth};  // a fixed depth, as given
             }
             // Without a fixed depth the row shows the one its feed carries, converted from
             // inches, and stays empty if there is none.
             return ofFeed(row, [&](const BandFeed& feed) {
                 return feed.slotDepthInches ? lengthCell(unit, double(*feed.slotDepthInches))
                                             : none();
             });
         }},
}};
constexpr std::array<FeedColumn, 1> kPolarisationColumns{{
    {.quantity = "polarisation_eff",
     .decimals = 4,
     .heading = "polar.",
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             // Read from the centre of the band feed even though the column belongs to runs at one
             // frequency, so such a row must have its feed set for the cell to fill.
             return ofFeed(row, [](const BandFeed& feed) {
                 return StudyCell{feed.centre.feed.polarisationEfficiency};
             });
         }},
}};

// The dish: its directivity at the design frequency, or at the band's ends
// and centre, and the feed's blockage.
template <std::size_t Place>
StudyCell dishDirectivity(const FeedRow& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    // Place is fixed at compile time so that each column gets a plain function as its value. The
    // size is tested because a dish may hold fewer figures than there are places: with one figure,
    // place 0 shows it and place 2 is empty.
    return ofDish(row, [](const DishFigures& dish) {
        return Place < dish.directivityDbi.size() ? StudyCell{dish.directivityDbi[Place]} : none();
    });
}
constexpr std::array<FeedColumn, 1> kDishColumns{{
    {.quantity = "dish_directivity_dbi",
     .decimals = 2,
     .heading = "dish",
     .value = dishDirectivity<0>},
}};
// Places 0, 1 and 2 must match the order in which a band's directivities are stored: fmin, centre,
// fmax.
constexpr std::array<FeedColumn, 3> kBandDishColumns{{
    {.quantity = "dish_directivity_fmin_dbi",
     .decimals = 2,
     .heading = "dish fmin",
     .value = dishDirectivity<0>},
    {.quantity = "dish_directivity_fc_dbi",
     .decimals = 2,
     .heading = "dish fc",
     .value = dishDirectivity<1>},
    {.quantity = "dish_directivity_fmax_dbi",
     .decimals = 2,
     .heading = "dish fmax",
     .value = dishDirectivity<2>},
}};
constexpr std::array<FeedColumn, 2> kBlockageColumns{{
    {.quantity = "blockage_ratio",
     .decimals = 4,
     .heading = "blockage",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             // A dish can lack a blockage; its directivity still shows while the blockage cells
             // stay empty.
             return ofDish(row, [](const DishFigures& dish) {
                 return dish.blockageRatio ? StudyCell{*dish.blockageRatio} : none();
             });
         }},
    {.quantity = "blockage_eff",
     .decimals = 4,
     .heading = "blockage eff",
     .core = false,
     .value =
         [](const FeedRow& row, const LengthUnit&, std::size_t) {
             return ofDish(row, [](const DishFigures& dish) {
                 return dish.blockageEfficiency ? StudyCell{*dish.blockageEfficiency} : none();
             });
         }},
}};

}  // namespace

std::vector<RunColumn<FeedRow>> feedColumns(const LengthUnit& unit, const FeedColumnSet& set) {
    std::vector<RunColumn<FeedRow>> columns;
    // The design's columns come in two parts: the core ones open the table, the others follow the
    // feed and dish figures.
    addDesignColumns(columns, unit, true);
    if (set.band) {
        // Where the feed sits and what it gives the band.
        addColumns(columns, kBandFeedColumns, unit);
        addColumns(columns, kSpaceLossColumns, unit);
    } else {
        // The taper and illumination at the rim, the space loss, the
        // efficiencies.
        addColumns(columns, kRimColumns<FeedRow>, unit);
        addColumns(columns, kSpaceLossColumns, unit);
        addColumns(columns, kEfficiencyColumns<FeedRow>, unit);
        // A band's run has no polarisation column, while the slots' depth below is added with or
        // without a band.
        if (set.slots) {
            addColumns(columns, kPolarisationColumns, unit);
        }
    }
    if (set.slots) {
        addColumns(columns, kSlotDepthColumns, unit);
    }
    if (set.dish) {
        if (set.band) {
            addColumns(columns, kBandDishColumns, unit);
        } else {
            addColumns(columns, kDishColumns, unit);
        }
        addColumns(columns, kBlockageColumns, unit);
    }
    // The design's other figures.
    addDesignColumns(columns, unit, false);
    addColumns(columns, kBestColumns, unit);
    if (set.best) {
        addColumns(columns, kBracketEndColumns, unit);
    }
    if (set.band) {
        // The position is noted before the drawing's columns are appended, so that it points at
        // the length, the first of them. Its flag is then set in this table alone, core for rows
        // of one length each; putting another column at the front of kDrawingColumns would move
        // the flag to that one.
        const std::size_t first = columns.size();
        addColumns(columns, kDrawingColumns, unit);
        columns[first].column.core = set.lengths;
    }
    return columns;
}

}  // namespace flaron
