/*
 * Runs the design and response studies, each a sweep that writes one row per step: design over S,
 * response over frequency. Both list their columns, describe the run, open a StudyOutput, fill the
 * rows and finish it; only then is a plot drawn, from the columns the output recorded. Cells are
 * matched to columns by position, so the order in which a row is filled must follow the column
 * list, with an empty cell wherever a value is lacking. Horn radii are in inches until length()
 * prepares them for output.
 */
#include "cli/commands.hpp"

#include <cmath>

#include "cli/study_parts.hpp"
#include "cli/study_plots.hpp"
#include "design/beamwidth.hpp"
#include "design/universal_tables.hpp"
#include "horn/gaussian_beam.hpp"
#include "horn/pattern_method.hpp"
#include "horn/radiation_pattern.hpp"
#include "horn/reflector_feed.hpp"
#include "horn/table_method.hpp"
#include "numeric/single.hpp"

namespace flaron::cli {

// For each S this seeks the horn that has the wanted beamwidth at the given level, by the tables
// or from the pattern. An S without a solution keeps its row, and the sweep goes on.
void runDesign(const DesignStudy& study, const CommonOptions& common) {
    const LengthUnit& unit = common.unit;
    std::vector<Column> columns{{"s", 3},
                                {suffixed("aperture_radius", unit), 4},
                                {suffixed("slant_radius", unit), 4},
                                {"gain_dbi", 2},
                                {suffixed("phase_centre", unit), 4},
                                {suffixed("aperture_diameter", unit), 4},
                                {"semi_flare_deg", 3},
                                {suffixed("apex_to_aperture", unit), 4},
                                {suffixed("waist_radius", unit), 4},
                                {suffixed("waist_behind_aperture", unit), 4},
                                {"farfield_angle_deg", 3}};
    // Feed columns go last, because addBeamAndFeedCells adds their cells at the end of the row.
    if (common.edgeAngleDegrees) {
        addFeedColumns(columns);
    }
    // "given" holds only the options typed, "used" the values the run works with. Leaving out
    // --level, for example, puts no level under "given", but the default of 10 under "used".
    RunDescription description{
        "design",
        {{"given", common.given},
         {"used",
          {{"frequency_ghz", study.frequencyGHz},
           {"beamwidth_deg", study.beamwidthDegrees},
           {"level_db", study.levelDb},
           {"s",
            {study.phaseDeviations.start, study.phaseDeviations.stop, study.phaseDeviations.step}},
           {"method", methodName(study.method)},
           {"unit", unit.name},
           {"edge_angle_deg", edgeAngleJson(common)}}}},
        baseUnits(unit),
        commonMethods()};
    // These entries must be set before the StudyOutput below is built from the description.
    description.methods["aperture_radius"] = methodName(study.method);
    description.methods["slant_radius"] = "from aperture radius and S";
    description.methods["geometry"] = "cone";

    StudyOutput out(common, description, columns);
    const std::size_t count = study.phaseDeviations.count();
    Progress progress(count);
    // Only the tables branch uses this index; the pattern branch takes the level in decibels as it
    // is.
    const int levelIndex = tableLevelIndex(study.levelDb);
    for (std::size_t row = 0; row < count; ++row) {
        const float s = study.phaseDeviations.at(row);
        out.checkPhaseDeviation(s);
        // Stays empty when the chosen method finds no horn for this S.
        std::optional<DesignedHorn> designed;
        if (study.method == Method::Tables) {
            designed =
                designHorn(s, study.frequencyGHz, study.beamwidthDegrees, levelIndex, kTableLevels);
        } else {
            designed =
                designHornByPattern(s, study.frequencyGHz, study.beamwidthDegrees, study.levelDb);
        }
        std::vector<Cell> cells{s};
        if (!designed) {
            out.warnings().raise("no horn",
                                 "no horn has that beamwidth at that level at some S: "
                                 "those rows are empty");
            // Fills every column after s, so the row is as wide as the others: 10 empty cells for
            // the 11 basic columns, and more when feed columns were added.
            cells.insert(cells.end(), columns.size() - 1, std::monostate{});
            out.rows().row(cells);
            continue;
        }
        const Horn horn{study.frequencyGHz, designed->apertureRadius, designed->slantRadius};
        noConeWarning(out.warnings(), horn);
        cells.push_back(length(unit, designed->apertureRadius));
        cells.push_back(length(unit, designed->slantRadius));
        cells.emplace_back(designed->gain);
        cells.push_back(length(unit, designed->phaseCentre));
        // The designed horn gives only a radius, so the diameter column is twice that, worked out
        // in double.
        cells.push_back(length(unit, 2.0 * double(designed->apertureRadius)));
        // The geometry can fail even for a horn that was designed. Its two columns are then left
        // empty, and the gain and radii already in the row are kept.
        const HornResult<ConeGeometry> cone = coneGeometry(horn);
        if (cone) {
            cells.emplace_back(cone->semiFlareDegrees);
            cells.push_back(length(unit, cone->apexToApertureInches));
        } else {
            // Two cells, for semi_flare_deg and the apex_to_aperture column. Without them the beam
            // cells added next would slide into the wrong columns.
            cells.insert(cells.end(), 2, std::monostate{});
        }
        // Supplies the rest of the row: the waist radius, the waist position, the far-field angle
        // and, with an edge angle, the feed figures.
        addBeamAndFeedCells(cells, common, horn);
        out.rows().row(cells);
        progress.tick(row + 1);
    }
    // The table is finished before any drawing starts, so an error while plotting comes after this
    // call has returned.
    out.finish(nullptr, {});
    if (!common.plotPath.empty()) {
        // This string is the unit's suffix alone, used to rebuild the column names made by
        // suffixed() above. Within this block it hides the function length().
        const std::string length = suffixed("", unit);
        DesignCurves curves{"Horns designed for " + shortestDecimal(study.beamwidthDegrees) +
                                " deg at " + shortestDecimal(study.levelDb) + " dB, " +
                                shortestDecimal(study.frequencyGHz) + " GHz (" +
                                methodName(study.method) + " method)",
                            std::string(unit.name),
                            out.recorded().column("s"),
                            out.recorded().column("aperture_radius" + length),
                            out.recorded().column("slant_radius" + length),
                            out.recorded().column("gain_dbi"),
                            out.recorded().column("phase_centre" + length)};
        writeSvg(common.plotPath, plot::renderSvg({designFigure(curves)}, curves.title));
    }
}

// The method decides only how the beamwidths are found; gain, phase centre and S come from
// hornResponse either way. The number of columns depends on how many levels were asked for.
void runResponse(const ResponseStudy& study, const CommonOptions& common) {
    const LengthUnit& unit = common.unit;
    std::vector<Column> columns{{"frequency_ghz", 4}};
    nlohmann::json levels = nlohmann::json::array();
    // One column per level, directly after the frequency and in the order of levelsDb. The default
    // levels 3, 6, 10 and 20 fill columns 1 to 4, and the row loop relies on these positions.
    for (const float level : study.levelsDb) {
        columns.push_back({"beamwidth_" + levelName(level) + "db_deg", 2});
        levels.push_back(level);
    }
    for (Column column : std::vector<Column>{{"gain_dbi", 2},
                                             {suffixed("phase_centre", unit), 4},
                                             {"s", 4},
                                             {suffixed("waist_radius", unit), 4},
                                             {suffixed("waist_behind_aperture", unit), 4},
                                             {"farfield_angle_deg", 3}}) {
        columns.push_back(std::move(column));
    }
    if (common.edgeAngleDegrees) {
        addFeedColumns(columns);
    }
    // Aperture and slant are recorded as typed, in the unit named beside them. JSON has no number
    // for infinity, and the library would write null, so an infinite slant is stored as the text
    // "inf".
    RunDescription description{
        "response",
        {{"given", common.given},
         {"used",
          {{"aperture", study.radii.typedAperture},
           {"slant", std::isinf(study.radii.typedSlant) ? nlohmann::json("inf")
                                                        : nlohmann::json(study.radii.typedSlant)},
           {"frequency_ghz",
            {study.frequencies.start, study.frequencies.stop, study.frequencies.step}},
           {"levels_db", levels},
           {"method", methodName(study.method)},
           {"unit", unit.name},
           {"edge_angle_deg", edgeAngleJson(common)}}}},
        baseUnits(unit),
        commonMethods()};
    description.methods["beamwidth"] = methodName(study.method);

    StudyOutput out(common, description, columns);
    const std::size_t count = study.frequencies.count();
    Progress progress(count);
    constexpr int kTenDecibelIndex = 3;
    for (std::size_t row = 0; row < count; ++row) {
        const float frequency = study.frequencies.at(row);
        // Needed with both methods, even though the pattern method ignores the beamwidths it
        // returns.
        const HornResponse response =
            hornResponse(frequency, study.radii.apertureInches, study.radii.slantInches,
                         kTenDecibelIndex, kTableLevels);
        out.checkPhaseDeviation(response.phaseDeviation);
        const Horn horn{frequency, study.radii.apertureInches, study.radii.slantInches};
        std::vector<Cell> cells{frequency};
        if (study.method == Method::Tables) {
            for (const float level : study.levelsDb) {
                // The table's beamwidths sit in fixed slots, so each requested level is first
                // turned into its table index and then into a slot.
                const float width = response.beamwidths[levelSlot(tableLevelIndex(level))];
                // kNoBeamwidth is a marker, not an angle; it becomes an empty cell so that it
                // never appears as a number in the output.
                cells.push_back(width == kNoBeamwidth ? Cell{} : Cell{width});
            }
        } else {
            // All levels are solved in one call. The widths must come back one per level and in
            // the same order, since each is simply appended to the row.
            for (const std::optional<double>& width : beamwidthsByPattern(horn, study.levelsDb)) {
                cells.push_back(width ? Cell{*width} : Cell{});
            }
        }
        // Cell 0 is the frequency, so the beamwidths are cells 1 to the number of levels. This
        // looks at the cells rather than the results, and so serves both methods.
        for (std::size_t i = 1; i <= study.levelsDb.size(); ++i) {
            if (std::holds_alternative<std::monostate>(cells[i])) {
                out.warnings().raise(
                    "no beamwidth",
                    "the main lobe does not reach some level: those beamwidths are "
                    "empty");
            }
        }
        // From here the order is that of the fixed columns: gain, phase centre and S, then the
        // beam and feed cells.
        cells.emplace_back(response.gain);
        cells.push_back(length(unit, response.phaseCentre));
        cells.emplace_back(response.phaseDeviation);
        addBeamAndFeedCells(cells, common, horn);
        out.rows().row(cells);
        progress.tick(row + 1);
    }
    out.finish(nullptr, {});
    if (!common.plotPath.empty()) {
        // The two empty braces are the level names and beamwidth curves, filled by the loop below.
        // The title shows the radii as typed, not in inches.
        ResponseCurves curves{
            "Horn of aperture radius " + shortestDecimal(study.radii.typedAperture) + " " +
                std::string(unit.name) + ", slant radius " +
                shortestDecimal(study.radii.typedSlant) + " " + std::string(unit.name) +
                ": frequency response (" + methodName(study.method) + " method)",
            std::string(unit.name),
            out.recorded().column("frequency_ghz"),
            {},
            {},
            out.recorded().column("gain_dbi"),
            out.recorded().column(suffixed("phase_centre", unit))};
        // Both lists grow together, so a name and its curve share an index. The column is looked
        // up with the same levelName() text that named it above, while the label uses
        // shortestDecimal.
        for (const float level : study.levelsDb) {
            curves.levelNames.push_back(shortestDecimal(level) + " dB");
            curves.beamwidths.push_back(
                out.recorded().column("beamwidth_" + levelName(level) + "db_deg"));
        }
        // The path may end in .svg, .png or .pdf, as common() refuses other endings.
        writeSvg(common.plotPath, plot::renderSvg({responseFigure(curves)}, curves.title));
    }
}

}  // namespace flaron::cli
