// The response command: beamwidths at any levels, gain and phase centre of
// one horn over a frequency band, by the tables or from the pattern.

#include <cmath>

#include "cli/commands.hpp"
#include "cli/study_parts.hpp"
#include "cli/study_plots.hpp"
#include "design/beamwidth.hpp"
#include "design/universal_tables.hpp"
#include "horn/pattern_method.hpp"
#include "horn/table_method.hpp"

namespace flaron::cli {
namespace {

constexpr int kTenDecibelIndex = 3;

std::string beamwidthColumn(float levelDb) {
    return "beamwidth_" + levelName(levelDb) + "db_deg";
}

// The columns of a response row; the core ones make the default table.
std::vector<Column> responseColumns(const ResponseStudy& study, const CommonOptions& common) {
    const LengthUnit& unit = common.unit;
    std::vector<Column> columns{{"frequency_ghz", 4, "frequency"}};
    for (const float level : study.levelsDb) {
        columns.push_back({beamwidthColumn(level), 2, "bw " + shortestDecimal(level) + " dB"});
    }
    for (Column column :
         std::vector<Column>{{"gain_dbi", 2, "gain"},
                             {suffixed("phase_centre", unit), 4, "phase ctr"},
                             {"s", 4, "S"},
                             {suffixed("waist_radius", unit), 4, "", false},
                             {suffixed("waist_behind_aperture", unit), 4, "", false},
                             {"farfield_angle_deg", 3, "", false}}) {
        columns.push_back(std::move(column));
    }
    if (common.edgeAngleDegrees) {
        addFeedColumns(columns);
    }
    return columns;
}

RunDescription responseDescription(const ResponseStudy& study, const CommonOptions& common) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const float level : study.levelsDb) {
        levels.push_back(levelHeld(level, study.method));
    }
    RunDescription description{"response",
                               {{"given", common.given},
                                {"used",
                                 {{"aperture", jsonValue(study.radii.typedAperture)},
                                  {"slant", slantJson(study.radii)},
                                  {"frequency_ghz", nullptr},
                                  {"levels_db", levels},
                                  {"method", methodName(study.method)},
                                  {"unit", common.unit.name},
                                  {"edge_angle_deg", edgeAngleJson(common)}}}},
                               baseUnits(common.unit),
                               commonMethods(study.method)};
    description.inputs["used"]["frequency_ghz"] =
        rangeJson("frequency_ghz", study.frequencies, description);
    description.methods["beamwidth"] = beamwidthMethod(study.method);
    return description;
}

// Where the model's edges were met, by frequency, for the warnings at the end.
struct ResponseFlags {
    FlaggedRows noBeamwidth, belowCutOff, pastNinety, farFieldUnresolved;
};

void addBeamwidthCells(std::vector<Cell>& cells, const ResponseStudy& study, const Horn& horn,
                       const HornResponse& response, ResponseFlags& flags) {
    std::vector<std::optional<double>> widths;
    if (study.method == Method::Pattern && checkFarField(horn)) {
        cells.insert(cells.end(), study.levelsDb.size(), std::monostate{});
        return;  // flagged with the row's far field
    }
    if (study.method == Method::Tables) {
        for (const float level : study.levelsDb) {
            const float width = response.beamwidths[levelSlot(tableLevelIndex(level))];
            widths.push_back(width == kNoBeamwidth ? std::nullopt : std::optional<double>(width));
        }
    } else {
        widths = beamwidthsByPattern(horn, study.levelsDb);
    }
    bool missing = false;
    bool pastNinety = false;
    for (std::size_t i = 0; i < widths.size(); ++i) {
        missing = missing || !widths[i];
        pastNinety = pastNinety || (widths[i] && *widths[i] > 180.0);
        if (!widths[i]) {
            cells.emplace_back();
        } else if (study.method == Method::Tables) {
            cells.emplace_back(static_cast<float>(*widths[i]));  // the tables' own float
        } else {
            cells.emplace_back(*widths[i]);
        }
    }
    if (missing) {
        flags.noBeamwidth.add(horn.frequencyGHz);
    }
    if (pastNinety) {
        flags.pastNinety.add(horn.frequencyGHz);
    }
}

std::vector<Cell> responseRow(float frequency, const ResponseStudy& study,
                              const CommonOptions& common, StudyOutput& out, ResponseFlags& flags) {
    const HornResponse response =
        hornResponse(frequency, study.radii.apertureInches, study.radii.slantInches,
                     kTenDecibelIndex, kTableLevels);
    out.checkPhaseDeviation(response.phaseDeviation);
    const Horn horn{frequency, study.radii.apertureInches, study.radii.slantInches};
    if (isBelowCutOff(horn)) {
        flags.belowCutOff.add(frequency);
    }
    const bool farFieldResolved = !checkFarField(horn);
    if (!farFieldResolved && (study.method == Method::Pattern || common.edgeAngleDegrees)) {
        flags.farFieldUnresolved.add(frequency);
    }
    std::vector<Cell> cells{frequency};
    addBeamwidthCells(cells, study, horn, response, flags);
    if (study.method == Method::Tables) {
        cells.emplace_back(response.gain);
    } else if (farFieldResolved) {
        cells.emplace_back(axisDirectivityDbi(horn));
    } else {
        cells.emplace_back();
    }
    cells.push_back(length(common.unit, response.phaseCentre));
    cells.emplace_back(response.phaseDeviation);
    addBeamAndFeedCells(cells, common, horn);
    return cells;
}

void warnAtResponseEdges(Warnings& warnings, const ResponseFlags& flags) {
    if (!flags.noBeamwidth.empty()) {
        warnings.raise("no beamwidth", "at " + flags.noBeamwidth.where("F", "GHz") +
                                           " the main lobe does not reach some level: those "
                                           "beamwidths are empty");
    }
    edgeWarning(warnings, ModelEdge::BelowCutOff, flags.belowCutOff,
                flags.belowCutOff.where("F", "GHz"));
    edgeWarning(warnings, ModelEdge::PastNinety, flags.pastNinety,
                flags.pastNinety.where("F", "GHz"));
    edgeWarning(warnings, ModelEdge::FarFieldUnresolved, flags.farFieldUnresolved,
                flags.farFieldUnresolved.where("F", "GHz"));
}

PlotDocument responsePlot(const ResponseStudy& study, const CommonOptions& common,
                          const PlotRecorder& recorded) {
    const std::string unit(common.unit.name);
    ResponseCurves curves{"Horn of aperture radius " + shortestDecimal(study.radii.typedAperture) +
                              " " + unit + ", slant radius " +
                              shortestDecimal(study.radii.typedSlant) + " " + unit +
                              ": frequency response (" + methodName(study.method) + " method)",
                          unit,
                          recorded.column("frequency_ghz"),
                          {},
                          {},
                          recorded.column("gain_dbi"),
                          recorded.column(suffixed("phase_centre", common.unit))};
    for (const float level : study.levelsDb) {
        curves.levelNames.push_back(shortestDecimal(level) + " dB");
        curves.beamwidths.push_back(recorded.column(beamwidthColumn(level)));
    }
    return {{responseFigure(curves)}, curves.title};
}

}  // namespace

void runResponse(const ResponseStudy& study, const CommonOptions& common) {
    const std::size_t count = study.frequencies.count();
    std::vector<std::string> plotted{"frequency_ghz", "gain_dbi",
                                     suffixed("phase_centre", common.unit)};
    for (const float level : study.levelsDb) {
        plotted.push_back(beamwidthColumn(level));
    }
    StudyOutput out(common, responseDescription(study, common), responseColumns(study, common),
                    {plotted, count});
    Progress progress(count);
    ResponseFlags flags;
    for (std::size_t row = 0; row < count; ++row) {
        out.rows().row(responseRow(study.frequencies.at(row), study, common, out, flags));
        progress.tick(row + 1);
    }
    warnAtResponseEdges(out.warnings(), flags);
    out.finish(RunSummary{},
               [&](const PlotRecorder& recorded) { return responsePlot(study, common, recorded); });
}

}  // namespace flaron::cli
