// The design command: horns designed to a beamwidth over a sweep of S, with
// the figures of each horn, by the tables or from the pattern.

#include <cmath>

#include "cli/commands.hpp"
#include "cli/study_parts.hpp"
#include "cli/study_plots.hpp"
#include "design/universal_tables.hpp"
#include "horn/gaussian_beam.hpp"
#include "horn/pattern_method.hpp"
#include "horn/table_method.hpp"

namespace flaron::cli {
namespace {

// The columns of a design row; the core ones make the default table.
std::vector<Column> designColumns(const CommonOptions& common) {
    const LengthUnit& unit = common.unit;
    std::vector<Column> columns{{"s", 3, "S"},
                                {suffixed("aperture_radius", unit), 4, "aperture"},
                                {suffixed("slant_radius", unit), 4, "slant"},
                                {"cone", 0},
                                {"gain_dbi", 2, "gain"},
                                {suffixed("phase_centre", unit), 4, "phase ctr"},
                                {suffixed("aperture_diameter", unit), 4, "", false},
                                {"semi_flare_deg", 3, "", false},
                                {suffixed("apex_to_aperture", unit), 4, "", false},
                                {suffixed("waist_radius", unit), 4, "", false},
                                {suffixed("waist_behind_aperture", unit), 4, "", false},
                                {"farfield_angle_deg", 3, "", false}};
    if (common.edgeAngleDegrees) {
        addFeedColumns(columns);
    }
    return columns;
}

RunDescription designDescription(const DesignStudy& study, const CommonOptions& common) {
    RunDescription description{"design",
                               {{"given", common.given},
                                {"used",
                                 {{"frequency_ghz", jsonValue(study.frequencyGHz)},
                                  {"beamwidth_deg", jsonValue(study.beamwidthDegrees)},
                                  {"level_db", levelHeld(study.levelDb, study.method)},
                                  {"s", nullptr},
                                  {"method", methodName(study.method)},
                                  {"unit", common.unit.name},
                                  {"edge_angle_deg", edgeAngleJson(common)}}}},
                               baseUnits(common.unit),
                               commonMethods(study.method)};
    description.inputs["used"]["s"] = rangeJson("s", study.phaseDeviations, description);
    description.methods["aperture_radius"] = beamwidthMethod(study.method);
    description.methods["slant_radius"] = "from the aperture radius and S";
    description.methods["geometry"] = "the cone through the aperture rim, where R > a";
    return description;
}

// Where the model's edges were met, by S, for the warnings at the end.
struct DesignFlags {
    FlaggedRows noHorn, noCone, belowCutOff, farFieldUnresolved;
};

std::vector<Cell> designRow(float s, const DesignStudy& study, const CommonOptions& common,
                            DesignFlags& flags) {
    const LengthUnit& unit = common.unit;
    std::optional<DesignedHorn> designed;
    if (study.method == Method::Tables) {
        designed = designHorn(s, study.frequencyGHz, study.beamwidthDegrees,
                              tableLevelIndex(study.levelDb), kTableLevels);
    } else {
        designed =
            designHornByPattern(s, study.frequencyGHz, study.beamwidthDegrees, study.levelDb);
    }
    std::vector<Cell> cells{s};
    if (!designed) {
        flags.noHorn.add(s);
        return cells;  // the rest are empty
    }
    const Horn horn{study.frequencyGHz, designed->apertureRadius, designed->slantRadius};
    const HornResult<ConeGeometry> cone = coneGeometry(horn);
    if (!cone) {
        flags.noCone.add(s);
    }
    if (isBelowCutOff(horn)) {
        flags.belowCutOff.add(s);
    }
    const bool farFieldResolved = !checkFarField(horn);
    if (!farFieldResolved && (study.method == Method::Pattern || common.edgeAngleDegrees)) {
        flags.farFieldUnresolved.add(s);
    }
    cells.push_back(length(unit, designed->apertureRadius));
    cells.push_back(length(unit, designed->slantRadius));
    cells.emplace_back(bool(cone));
    if (study.method == Method::Tables) {
        cells.emplace_back(designed->gain);
    } else if (farFieldResolved) {
        cells.emplace_back(axisDirectivityDbi(horn));
    } else {
        cells.emplace_back();
    }
    cells.push_back(length(unit, designed->phaseCentre));
    cells.push_back(length(unit, 2.0 * double(designed->apertureRadius)));
    if (cone) {
        cells.emplace_back(cone->semiFlareDegrees);
        cells.push_back(length(unit, cone->apexToApertureInches));
    } else {
        cells.insert(cells.end(), 2, std::monostate{});
    }
    addBeamAndFeedCells(cells, common, horn);
    return cells;
}

void warnAtDesignEdges(Warnings& warnings, const DesignFlags& flags) {
    if (!flags.noHorn.empty()) {
        warnings.raise("no horn", "at " + flags.noHorn.where("S", "") +
                                      " no horn has that beamwidth at that level: those rows are "
                                      "empty");
    }
    if (!flags.noCone.empty()) {
        warnings.raise("not a cone", "at " + flags.noCone.where("S", "") +
                                         " the slant radius is not larger than the aperture "
                                         "radius (R <= a): no cone has them, so the semi-flare "
                                         "angle and apex distance are empty; the figures of the "
                                         "aperture stand");
    }
    edgeWarning(warnings, ModelEdge::BelowCutOff, flags.belowCutOff,
                flags.belowCutOff.where("S", ""));
    edgeWarning(warnings, ModelEdge::FarFieldUnresolved, flags.farFieldUnresolved,
                flags.farFieldUnresolved.where("S", ""));
}

PlotDocument designPlot(const DesignStudy& study, const CommonOptions& common,
                        const PlotRecorder& recorded) {
    const LengthUnit& unit = common.unit;
    DesignCurves curves{"Horns designed for " + shortestDecimal(study.beamwidthDegrees) +
                            " deg at " + shortestDecimal(study.levelDb) + " dB, " +
                            shortestDecimal(study.frequencyGHz) + " GHz (" +
                            methodName(study.method) + " method)",
                        std::string(unit.name),
                        recorded.column("s"),
                        recorded.column(suffixed("aperture_radius", unit)),
                        recorded.column(suffixed("slant_radius", unit)),
                        recorded.column("gain_dbi"),
                        recorded.column(suffixed("phase_centre", unit)),
                        recorded.column("cone")};
    return {{designFigure(curves)}, curves.title};
}

}  // namespace

void runDesign(const DesignStudy& study, const CommonOptions& common) {
    const std::vector<Column> columns = designColumns(common);
    const std::size_t count = study.phaseDeviations.count();
    const LengthUnit& unit = common.unit;
    StudyOutput out(common, designDescription(study, common), columns,
                    {{"s", suffixed("aperture_radius", unit), suffixed("slant_radius", unit),
                      "gain_dbi", suffixed("phase_centre", unit), "cone"},
                     count});
    Progress progress(count);
    DesignFlags flags;
    for (std::size_t row = 0; row < count; ++row) {
        const float s = study.phaseDeviations.at(row);
        out.checkPhaseDeviation(s);
        std::vector<Cell> cells = designRow(s, study, common, flags);
        cells.resize(columns.size());
        out.rows().row(cells);
        progress.tick(row + 1);
    }
    warnAtDesignEdges(out.warnings(), flags);
    out.finish(RunSummary{},
               [&](const PlotRecorder& recorded) { return designPlot(study, common, recorded); });
}

}  // namespace flaron::cli
