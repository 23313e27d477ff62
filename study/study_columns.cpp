/*
 * Holds the tables of output columns for design, response, pattern and feed studies, and the
 * builders that turn them into the column list of one run. A table entry pairs a column's name and
 * display settings with a function that reads its cell from a row. The builders pick tables by
 * flags and append them in a fixed order, naming columns for the chosen length unit and beamwidth
 * levels. Index constants such as DesignColumnAt name column positions, and the static_asserts tie
 * them to the tables, so reordering a table means updating both. A figure a row lacks becomes an
 * empty cell, while the column itself stays.
 */
#include "study/study_columns.hpp"

#include <charconv>
#include <cmath>
#include <system_error>
#include <utility>

namespace flaron {
namespace {

// The std::monostate alternative stands for no value. The cell helpers return it rather than zero,
// so an absent figure cannot be read as a computed one.
StudyCell none() {
    return std::monostate{};
}

// Visits whichever alternative the Figure holds and builds the cell from it with its own type, so
// each type a Figure can hold must also be one a StudyCell can be built from.
StudyCell figureCell(const std::optional<Figure>& figure) {
    if (!figure) {
        return none();
    }
    return std::visit([](auto value) { return StudyCell{value}; }, *figure);
}

// Lengths come in as inches and are converted only here. The table entries whose length flag is
// true read their cells through this function; keep the two in step when adding a column.
StudyCell lengthCell(const LengthUnit& unit, double inches) {
    return unit.fromInches(inches);
}

// The feed figures of each kind of row.
const std::optional<FeedFigures>& feedOf(const DesignRow& row) {
    // Static, because the function returns a reference and the empty value must outlive the call.
    // Both branches of the conditional are const lvalues of one type, so no temporary is made that
    // the reference could outlast.
    static const std::optional<FeedFigures> kNone;
    return row.horn ? row.horn->feed : kNone;
}
const std::optional<FeedFigures>& feedOf(const ResponseRow& row) {
    return row.feed;
}
const std::optional<FeedFigures>& feedOf(const PatternRow& row) {
    return row.frequency.feed;
}

// A feed figure of any row; none where the row has no feed figures or the
// figure is not a number.
template <class Row, double FeedFigures::*Member>
StudyCell feedCell(const Row& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    // The overload is chosen by row type. A FeedRow has none of its own and is read as a
    // DesignRow, so a row without a horn has no feed figures either.
    const std::optional<FeedFigures>& feed = feedOf(row);
    // The optional is tested before the member is read. Not-a-number becomes an empty cell here,
    // so it does not travel on to RowEmitter::row as a number.
    if (!feed || std::isnan((*feed).*Member)) {
        return none();
    }
    return (*feed).*Member;
}

// The reflector feed columns, after the others when an edge angle is given.
template <class Row>
constexpr std::array<StudyColumn<Row>, 6> kFeedColumns{{
    {"edge_taper_db", false, 2, "taper", true, false, feedCell<Row, &FeedFigures::edgeTaperDb>},
    {"edge_illumination_db", false, 2, "edge ill.", true, false,
     feedCell<Row, &FeedFigures::edgeIlluminationDb>},
    {"spillover_eff", false, 4, "spillover", true, false,
     feedCell<Row, &FeedFigures::spilloverEfficiency>},
    {"illumination_eff", false, 4, "illum.", true, false,
     feedCell<Row, &FeedFigures::illuminationEfficiency>},
    {"phase_eff", false, 4, "phase", true, false, feedCell<Row, &FeedFigures::phaseEfficiency>},
    {"aperture_eff", false, 4, "aperture", true, false,
     feedCell<Row, &FeedFigures::apertureEfficiency>},
}};

// A figure of the designed horn; none for a row with no horn.
template <class Value>
StudyCell designed(const DesignRow& row, Value&& value) {
    // The callable runs only when a horn exists, so the table's lambdas use it without a test.
    // They still have to test the optional parts inside it, geometry and beam.
    return row.horn ? value(*row.horn) : none();
}

using DesignColumn = StudyColumn<DesignRow>;
// The fields are quantity, length flag, decimals, heading, core flag, per-level flag and cell
// function. The first six entries are core; the six after them are not and have empty headings.
// The feed study cuts the table right after phase_centre, so a column's side of that boundary
// decides where it lands there.
constexpr std::array<DesignColumn, 12> kDesignColumns{{
    {"s", false, 3, "S", true, false,
     [](const DesignRow& row, const LengthUnit&, std::size_t) { return StudyCell{row.s}; }},
    {"aperture_radius", true, 4, "aperture", true, false,
     [](const DesignRow& row, const LengthUnit& unit, std::size_t) {
         // Capturing the unit by reference is fine because designed() calls the lambda before it
         // returns.
         return designed(row, [&](const DesignedFigures& horn) {
             return lengthCell(unit, horn.apertureRadiusInches);
         });
     }},
    {"slant_radius", true, 4, "slant", true, false,
     [](const DesignRow& row, const LengthUnit& unit, std::size_t) {
         return designed(row, [&](const DesignedFigures& horn) {
             return lengthCell(unit, horn.slantRadiusInches);
         });
     }},
    {"cone", false, 0, "", true, false,
     [](const DesignRow& row, const LengthUnit&, std::size_t) {
         return designed(row, [](const DesignedFigures& horn) { return StudyCell{horn.cone}; });
     }},
    {"gain_dbi", false, 2, "gain", true, false,
     [](const DesignRow& row, const LengthUnit&, std::size_t) {
         return designed(row, [](const DesignedFigures& horn) { return figureCell(horn.gainDbi); });
     }},
    {"phase_centre", true, 4, "phase ctr", true, false,
     [](const DesignRow& row, const LengthUnit& unit, std::size_t) {
         return designed(row, [&](const DesignedFigures& horn) {
             return lengthCell(unit, horn.phaseCentreInches);
         });
     }},
    {"aperture_diameter", true, 4, "", false, false,
     [](const DesignRow& row, const LengthUnit& unit, std::size_t) {
         return designed(row, [&](const DesignedFigures& horn) {
             // Derived from the radius rather than stored: it is widened to double, doubled, and
             // only then converted, so a radius of 1.25 inches goes to the unit as 2.5 inches.
             return lengthCell(unit, 2.0 * double(horn.apertureRadiusInches));
         });
     }},
    {"semi_flare_deg", false, 3, "", false, false,
     [](const DesignRow& row, const LengthUnit&, std::size_t) {
         return designed(row, [](const DesignedFigures& horn) {
             // Geometry is optional apart from the horn itself: a horn without it still fills its
             // aperture, slant and gain columns, and only the flare angle and apex distance stay
             // empty.
             return horn.geometry ? StudyCell{horn.geometry->semiFlareDegrees} : none();
         });
     }},
    {"apex_to_aperture", true, 4, "", false, false,
     [](const DesignRow& row, const LengthUnit& unit, std::size_t) {
         return designed(row, [&](const DesignedFigures& horn) {
             return horn.geometry ? lengthCell(unit, horn.geometry->apexToApertureInches) : none();
         });
     }},
    {"waist_radius", true, 4, "", false, false,
     [](const DesignRow& row, const LengthUnit& unit, std::size_t) {
         return designed(row, [&](const DesignedFigures& horn) {
             // The three beam columns make this same test, so for one row they are filled or empty
             // together.
             return horn.beam ? lengthCell(unit, horn.beam->waistRadiusInches) : none();
         });
     }},
    {"waist_behind_aperture", true, 4, "", false, false,
     [](const DesignRow& row, const LengthUnit& unit, std::size_t) {
         return designed(row, [&](const DesignedFigures& horn) {
             return horn.beam ? lengthCell(unit, horn.beam->waistBehindApertureInches) : none();
         });
     }},
    {"farfield_angle_deg", false, 3, "", false, false,
     [](const DesignRow& row, const LengthUnit&, std::size_t) {
         return designed(row, [](const DesignedFigures& horn) {
             return horn.beam ? StudyCell{horn.beam->farFieldHalfAngleDegrees} : none();
         });
     }},
}};

using ResponseColumn = StudyColumn<ResponseRow>;
// The table has a single beamwidth entry, which addResponseColumns repeats for each level. Places
// after it therefore depend on the number of levels: gain_dbi is at index 2 with one level and at
// index 4 with three.
constexpr std::array<ResponseColumn, 8> kResponseColumns{{
    {"frequency_ghz", false, 4, "frequency", true, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return StudyCell{row.frequencyGHz};
     }},
    {"beamwidth", false, 2, "bw", true, true,
     [](const ResponseRow& row, const LengthUnit&, std::size_t level) {
         // The level indexes the row's beamwidths without a bounds check, so a row must hold an
         // entry for each level the columns were built with. A level with no crossing is an empty
         // Figure, not a missing entry.
         return figureCell(row.beamwidthsDegrees[level]);
     }},
    {"gain_dbi", false, 2, "gain", true, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return figureCell(row.gainDbi);
     }},
    {"phase_centre", true, 4, "phase ctr", true, false,
     [](const ResponseRow& row, const LengthUnit& unit, std::size_t) {
         return lengthCell(unit, row.phaseCentreInches);
     }},
    {"s", false, 4, "S", true, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return StudyCell{row.phaseDeviation};
     }},
    {"waist_radius", true, 4, "", false, false,
     [](const ResponseRow& row, const LengthUnit& unit, std::size_t) {
         return row.beam ? lengthCell(unit, row.beam->waistRadiusInches) : none();
     }},
    {"waist_behind_aperture", true, 4, "", false, false,
     [](const ResponseRow& row, const LengthUnit& unit, std::size_t) {
         return row.beam ? lengthCell(unit, row.beam->waistBehindApertureInches) : none();
     }},
    {"farfield_angle_deg", false, 3, "", false, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return row.beam ? StudyCell{row.beam->farFieldHalfAngleDegrees} : none();
     }},
}};

// These checks stop the build when an entry moves without its index constant, which would
// otherwise make code that uses the constant read a different column without notice.
static_assert(kDesignColumns[DesignColumnAt::kS].quantity == "s");
static_assert(kDesignColumns[DesignColumnAt::kApertureRadius].quantity == "aperture_radius");
static_assert(kDesignColumns[DesignColumnAt::kSlantRadius].quantity == "slant_radius");
static_assert(kDesignColumns[DesignColumnAt::kCone].quantity == "cone");
static_assert(kDesignColumns[DesignColumnAt::kGain].quantity == "gain_dbi");
static_assert(kDesignColumns[DesignColumnAt::kPhaseCentre].quantity == "phase_centre");
static_assert(kResponseColumns[ResponseColumnAt::kFrequency].quantity == "frequency_ghz");
// The flag is checked rather than the name, because addResponseColumns expands entries by the
// flag; without it the beamwidth would become one column whatever the levels.
static_assert(kResponseColumns[ResponseColumnAt::kFirstBeamwidth].perLevel);
// The functions take the number of levels. With one level the expanded layout matches the table as
// written, so passing 1 lets the table itself check them.
static_assert(kResponseColumns[ResponseColumnAt::gain(1)].quantity == "gain_dbi");
static_assert(kResponseColumns[ResponseColumnAt::phaseCentre(1)].quantity == "phase_centre");

// With one level the response table gives 8 columns, so the feed columns, when asked for, start at
// index 8; each further level moves them one place on.
static_assert(kResponseColumns.size() == ResponseColumnAt::firstFeed(1));
// The order of the feed table does not depend on the row type, so checking one instantiation
// covers the others. feedColumns cuts the table at kSpillover.
static_assert(kFeedColumns<ResponseRow>[FeedColumnAt::kSpillover].quantity == "spillover_eff");
static_assert(kFeedColumns<ResponseRow>[FeedColumnAt::kAperture].quantity == "aperture_eff");

// A fixed feed's distance from its phase centre to the focus.
constexpr std::array<ResponseColumn, 1> kFocusColumns{{
    {"defocus", true, 4, "defocus", true, false,
     [](const ResponseRow& row, const LengthUnit& unit, std::size_t) {
         return row.defocusInches ? lengthCell(unit, *row.defocusInches) : none();
     }},
}};

// A figure of a row's hybrid mode; none without one.
template <class Value>
StudyCell hybridCell(const ResponseRow& row, Value&& value) {
    return row.hybrid ? value(*row.hybrid) : none();
}
StudyCell levelWidth(const std::vector<std::optional<double>>& widths, std::size_t level) {
    // The size is tested first so that a short list is never read past its end. With widths {12.5,
    // empty}, level 0 gives 12.5, level 1 is empty because there is no width, and level 2 is empty
    // because it lies past the list.
    return level < widths.size() && widths[level] ? StudyCell{*widths[level]} : none();
}

// The hybrid mode of a real wall's slots: its factor and propagation
// constant, the cross-polar peak in the 45 degree plane, the E- and H-plane
// beamwidths and the directivity.
constexpr std::array<ResponseColumn, 7> kHybridColumns{{
    {"hybrid_factor", false, 4, "Lambda", true, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return hybridCell(row, [](const HybridFigures& h) { return StudyCell{h.hybridFactor}; });
     }},
    {"beta_over_k", false, 4, "beta/k", false, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return hybridCell(row, [](const HybridFigures& h) { return StudyCell{h.betaOverK}; });
     }},
    {"xpol_peak_db", false, 2, "xpol", true, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return hybridCell(row,
                           [](const HybridFigures& h) { return StudyCell{h.crossPolar.levelDb}; });
     }},
    {"xpol_peak_theta_deg", false, 2, "xpol at", false, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return hybridCell(
             row, [](const HybridFigures& h) { return StudyCell{h.crossPolar.thetaDegrees}; });
     }},
    {"beamwidth_e", false, 2, "bw E", false, true,
     [](const ResponseRow& row, const LengthUnit&, std::size_t level) {
         // The level is captured because hybridCell passes on only the hybrid figures; the lambda
         // picks its own level from the list of widths.
         return hybridCell(
             row, [&](const HybridFigures& h) { return levelWidth(h.beamwidthsE, level); });
     }},
    {"beamwidth_h", false, 2, "bw H", false, true,
     [](const ResponseRow& row, const LengthUnit&, std::size_t level) {
         return hybridCell(
             row, [&](const HybridFigures& h) { return levelWidth(h.beamwidthsH, level); });
     }},
    {"directivity_hybrid_dbi", false, 2, "dir. hybrid", false, false,
     [](const ResponseRow& row, const LengthUnit&, std::size_t) {
         return hybridCell(row, [](const HybridFigures& h) { return StudyCell{h.directivityDbi}; });
     }},
}};

// Both offsets count from the first hybrid column. They hold for any number of levels because the
// four entries before beamwidth_e are not per-level; the H-plane widths come after all the E-plane
// ones, so their start does depend on it.
static_assert(kHybridColumns[ResponseColumnAt::kXpolFromHybrid].quantity == "xpol_peak_db");
static_assert(kHybridColumns[ResponseColumnAt::kFirstEPlaneFromHybrid].quantity == "beamwidth_e");

// A feed figure of the hybrid pattern; none without one.
template <double HybridFeedFigures::*Member>
StudyCell hybridFeedCell(const ResponseRow& row, const LengthUnit& /*unit*/,
                         std::size_t /*level*/) {
    // The order of the tests matters: the mode, then its feed figures, then the number, each
    // needed before the next can be read.
    if (!row.hybrid || !row.hybrid->feed || std::isnan((*row.hybrid->feed).*Member)) {
        return none();
    }
    return (*row.hybrid->feed).*Member;
}

// The feed figures of the hybrid pattern, with an edge angle.
constexpr std::array<ResponseColumn, 7> kHybridFeedColumns{{
    {"edge_taper_db_hybrid", false, 2, "taper hybrid", false, false,
     hybridFeedCell<&HybridFeedFigures::edgeTaperDb>},
    {"edge_illumination_db_hybrid", false, 2, "edge ill. hybrid", false, false,
     hybridFeedCell<&HybridFeedFigures::edgeIlluminationDb>},
    {"spillover_eff_hybrid", false, 4, "spillover hybrid", false, false,
     hybridFeedCell<&HybridFeedFigures::spilloverEfficiency>},
    {"polarisation_eff_hybrid", false, 4, "polarisation hybrid", false, false,
     hybridFeedCell<&HybridFeedFigures::polarisationEfficiency>},
    {"illumination_eff_hybrid", false, 4, "illum. hybrid", false, false,
     hybridFeedCell<&HybridFeedFigures::illuminationEfficiency>},
    {"phase_eff_hybrid", false, 4, "phase hybrid", false, false,
     hybridFeedCell<&HybridFeedFigures::phaseEfficiency>},
    {"aperture_eff_hybrid", false, 4, "aperture hybrid", false, false,
     hybridFeedCell<&HybridFeedFigures::apertureEfficiency>},
}};

StudyCell optionalCell(const std::optional<double>& value) {
    return value ? StudyCell{*value} : none();
}

using PatternColumn = StudyColumn<PatternRow>;
constexpr std::array<PatternColumn, 6> kPatternColumns{{
    {"frequency_ghz", false, 4, "frequency", true, false,
     [](const PatternRow& row, const LengthUnit&, std::size_t) {
         // A pattern row is one angle at one frequency, so the frequency's own figures repeat on
         // each of its angles.
         return StudyCell{row.frequency.frequencyGHz};
     }},
    {"theta_deg", false, 2, "theta", true, false,
     [](const PatternRow& row, const LengthUnit&, std::size_t) {
         // The cast limits the angle to float precision, which drops digits that a double would
         // carry beyond it.
         return StudyCell{static_cast<float>(row.point.thetaDegrees)};
     }},
    {"level_db", false, 3, "level", true, false,
     [](const PatternRow& row, const LengthUnit&, std::size_t) {
         return StudyCell{row.point.levelDb};
     }},
    {"directivity_dbi", false, 3, "directivity", true, false,
     [](const PatternRow& row, const LengthUnit&, std::size_t) {
         return StudyCell{row.point.directivityDbi};
     }},
    {"phase_deg", false, 2, "phase", true, false,
     [](const PatternRow& row, const LengthUnit&, std::size_t) {
         // The phase is optional at each point, so it can be empty while the level and directivity
         // on the same row are filled.
         return optionalCell(row.point.phaseDegrees);
     }},
    {"phase_pc_deg", false, 2, "phase pc", true, false,
     [](const PatternRow& row, const LengthUnit&, std::size_t) {
         return optionalCell(row.point.phaseAboutCentreDegrees);
     }},
}};

// A feed study's row is a designed horn's row: the design's columns read it
// as one.
template <std::size_t Index>
StudyCell designCellOfFeed(const FeedRow& row, const LengthUnit& unit, std::size_t level) {
    // The index is a template argument, so each design column gets its own plain function with
    // nothing captured, usable in a constexpr table.
    return kDesignColumns[Index].value(row, unit, level);
}
template <std::size_t Index>
constexpr StudyColumn<FeedRow> designColumnOfFeed() {
    // Everything but the cell function is copied from the design entry, so a change to a design
    // column's name, decimals or flags reaches the feed study without a second edit.
    const DesignColumn& entry = kDesignColumns[Index];
    return {entry.quantity, entry.length,   entry.decimals,         entry.heading,
            entry.core,     entry.perLevel, designCellOfFeed<Index>};
}
template <std::size_t... Index>
constexpr std::array<StudyColumn<FeedRow>, sizeof...(Index)> designColumnsOfFeed(
    std::index_sequence<Index...> /*places*/) {
    // The pack expands in the order of the sequence, which fixes the column order: the sequence 0,
    // 1, 2 gives S, aperture and slant.
    return {designColumnOfFeed<Index>()...};
}

using FeedColumn = StudyColumn<FeedRow>;
// The phase centre is at index 5, so the core is 6 columns. Moving the last core column means
// changing this expression too.
constexpr std::size_t kDesignCoreColumns = DesignColumnAt::kPhaseCentre + 1;
constexpr auto kFeedDesignCore =
    designColumnsOfFeed(std::make_index_sequence<kDesignCoreColumns>{});
// The geometry and Gaussian beam: the design's columns after its core.
template <std::size_t... Index>
constexpr auto designColumnsAfterCore(std::index_sequence<Index...> /*places*/) {
    // Shifts a sequence that starts at zero past the core: 0 to 5 becomes 6 to 11, from
    // aperture_diameter to farfield_angle_deg.
    return designColumnsOfFeed(std::index_sequence<kDesignCoreColumns + Index...>{});
}
// The count is 12 - 6 = 6, so a column appended to the design table joins this part by itself.
constexpr auto kFeedDesignRest =
    designColumnsAfterCore(std::make_index_sequence<kDesignColumns.size() - kDesignCoreColumns>{});

constexpr std::array<FeedColumn, 1> kSpaceLossColumns{{
    {"space_loss_db", false, 2, "space loss", false, false,
     [](const FeedRow& row, const LengthUnit&, std::size_t) { return StudyCell{row.spaceLossDb}; }},
}};
constexpr std::array<FeedColumn, 1> kBestColumns{{
    {"best", false, 0, "", true, false,
     [](const FeedRow& row, const LengthUnit&, std::size_t) { return StudyCell{row.best}; }},
}};

// These mirror the order in which feedColumns appends: 6 core columns, edge taper at 6 and edge
// illumination at 7, space loss at 8, efficiencies from 9, the 6 remaining design columns from 13,
// and best at 12 + 6 + 1 = 19.
static_assert(FeedStudyColumnAt::kEdgeTaper == kDesignCoreColumns);
static_assert(FeedStudyColumnAt::kSpaceLoss == kDesignCoreColumns + FeedColumnAt::kSpillover);
static_assert(FeedStudyColumnAt::kFirstEfficiency == FeedStudyColumnAt::kSpaceLoss + 1);
static_assert(FeedStudyColumnAt::kBest ==
              kDesignColumns.size() + kFeedColumns<FeedRow>.size() + kSpaceLossColumns.size());

// A real wall's hybrid pattern at each angle: Ludwig-3 levels relative to
// the on-axis co-polar field.
template <double HybridPoint::*Member>
StudyCell hybridLevel(const PatternRow& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    return row.point.hybrid ? StudyCell{(*row.point.hybrid).*Member} : none();
}
constexpr std::array<PatternColumn, 4> kHybridPatternColumns{{
    {"co_e_db", false, 3, "co E", true, false, hybridLevel<&HybridPoint::coEDb>},
    {"co_h_db", false, 3, "co H", true, false, hybridLevel<&HybridPoint::coHDb>},
    {"co_45_db", false, 3, "co 45", true, false, hybridLevel<&HybridPoint::co45Db>},
    {"xpol_45_db", false, 3, "xpol 45", true, false, hybridLevel<&HybridPoint::xpol45Db>},
}};

template <class Row, std::size_t N>
void addColumns(std::vector<RunColumn<Row>>& columns, const std::array<StudyColumn<Row>, N>& table,
                const LengthUnit& unit) {
    // The columns keep the table's order, one for each entry. A per-level entry is not repeated
    // here, so tables with such entries go through addResponseColumns instead.
    for (const StudyColumn<Row>& entry : table) {
        columns.push_back(runColumn(entry, unit));
    }
}

template <class Row, std::size_t N>
void addColumns(std::vector<RunColumn<Row>>& columns, const std::array<StudyColumn<Row>, N>& table,
                const LengthUnit& unit, std::size_t from, std::size_t to) {
    // Takes the half-open range from `from` up to but not including `to`, so two calls sharing a
    // boundary neither repeat nor skip an entry. Indexing is unchecked, so `to` must not exceed
    // the table's size.
    for (std::size_t i = from; i < to; ++i) {
        columns.push_back(runColumn(table[i], unit));
    }
}

}  // namespace

std::string levelName(float levelDb) {
    std::string name = shortestDecimal(StudyCell{levelDb});
    for (char& c : name) {
        if (c == '.') {
            c = 'p';
        }
    }
    return name;
}

// Joins quantity and unit name with an underscore, so aperture_radius in a unit named mm gives
// aperture_radius_mm.
std::string columnName(std::string_view quantity, const LengthUnit& unit) {
    return std::string(quantity) + "_" + std::string(unit.name);
}

// Gives 12 columns, or 18 with feed figures. The feed columns come last, so the DesignColumnAt
// places are the same either way.
std::vector<RunColumn<DesignRow>> designColumns(const LengthUnit& unit, bool withFeed) {
    std::vector<RunColumn<DesignRow>> columns;
    addColumns(columns, kDesignColumns, unit);
    if (withFeed) {
        addColumns(columns, kFeedColumns<DesignRow>, unit);
    }
    return columns;
}

namespace {
// A table of response columns, each per-level entry once per level.
template <std::size_t N>
void addResponseColumns(std::vector<RunColumn<ResponseRow>>& columns,
                        const std::array<ResponseColumn, N>& table, const LengthUnit& unit,
                        const std::vector<float>& levelsDb) {
    for (const ResponseColumn& entry : table) {
        if (!entry.perLevel) {
            columns.push_back(runColumn(entry, unit));
            continue;
        }
        // All levels of one entry come before the next entry. Two levels give both E-plane widths
        // and then both H-plane widths. An empty level list gives no column for the entry.
        for (std::size_t level = 0; level < levelsDb.size(); ++level) {
            const std::string shown = shortestDecimal(StudyCell{levelsDb[level]});
            // The name always ends in db_deg, so a per-level entry has to be an angle at a decibel
            // level. Level 3.5 of beamwidth gives the name beamwidth_3p5db_deg and the heading "bw
            // 3.5 dB". The column keeps a pointer to its table entry, so the table must outlive
            // the run; the ones passed in are static.
            columns.push_back(
                {std::string(entry.quantity) + "_" + levelName(levelsDb[level]) + "db_deg",
                 entry.decimals, std::string(entry.heading) + " " + shown + " dB", entry.core,
                 &entry, level});
        }
    }
}
}  // namespace

// The groups are appended in the order response, feed, focus, hybrid, hybrid feed. With two levels
// and all flags set that is 9 + 6 + 1 + 9 + 7 = 32 columns. A flag left off moves the later groups
// forward, so a place after the first group depends on the flags before it.
std::vector<RunColumn<ResponseRow>> responseColumns(const LengthUnit& unit,
                                                    const std::vector<float>& levelsDb,
                                                    bool withFeed, bool withFocus, bool withSlots) {
    std::vector<RunColumn<ResponseRow>> columns;
    addResponseColumns(columns, kResponseColumns, unit, levelsDb);
    if (withFeed) {
        addColumns(columns, kFeedColumns<ResponseRow>, unit);
    }
    if (withFocus) {
        addColumns(columns, kFocusColumns, unit);
    }
    if (withSlots) {
        addResponseColumns(columns, kHybridColumns, unit, levelsDb);
        // The hybrid feed figures need both flags, as they rest on the slots' mode and on an edge
        // angle.
        if (withFeed) {
            addColumns(columns, kHybridFeedColumns, unit);
        }
    }
    return columns;
}

std::vector<RunColumn<PatternRow>> patternColumns(const LengthUnit& unit, bool withFeed,
                                                  bool withSlots) {
    std::vector<RunColumn<PatternRow>> columns;
    addColumns(columns, kPatternColumns, unit);
    if (withSlots) {
        addColumns(columns, kHybridPatternColumns, unit);
    }
    if (withFeed) {
        // The feed figures of each frequency stand on every row of it; the
        // table gives them once each in its footer.
        addColumns(columns, kFeedColumns<PatternRow>, unit);
        // The feed columns are the last ones only at this point, so this must directly follow the
        // append. With slots there are 16 columns and the loop covers 10 to 15; without, 12 and 6
        // to 11. Only the run's own columns change, not the shared table, whose entries stay core
        // for the other studies.
        for (std::size_t i = columns.size() - kFeedColumns<PatternRow>.size(); i < columns.size();
             ++i) {
            columns[i].core = false;
        }
    }
    return columns;
}

// The feed table is used in two parts so that space loss can stand between them. This order is
// what FeedStudyColumnAt describes, so a change here has to be made there as well.
std::vector<RunColumn<FeedRow>> feedColumns(const LengthUnit& unit) {
    std::vector<RunColumn<FeedRow>> columns;
    addColumns(columns, kFeedDesignCore, unit);
    // The taper and illumination at the rim, the space loss between them and
    // the efficiencies, then the rest.
    addColumns(columns, kFeedColumns<FeedRow>, unit, 0, FeedColumnAt::kSpillover);
    addColumns(columns, kSpaceLossColumns, unit);
    addColumns(columns, kFeedColumns<FeedRow>, unit, FeedColumnAt::kSpillover,
               kFeedColumns<FeedRow>.size());
    addColumns(columns, kFeedDesignRest, unit);
    addColumns(columns, kBestColumns, unit);
    return columns;
}

}  // namespace flaron
