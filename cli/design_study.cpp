// The design command: horns designed to a beamwidth over a sweep of S, with
// the figures of each horn, by the tables or from the pattern.

#include <cmath>

#include "commands.hpp"
#include "study_parts.hpp"
#include "study_plots.hpp"

namespace flaron::cli {
namespace {

// Runs a design study with one horn for each S of the sweep, computed by designRow. runDesign
// hands the run's description and columns to a StudyOutput, sends the rows through it, and
// finishes it with a callback that draws the plot. That callback reads back recorded columns, so
// the ones named to the StudyOutput have to cover those that designPlot asks for.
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
                               methodsJson(designMethods(study.method))};
    // The null placed under "s" is replaced only here, because rangeJson takes the description
    // itself, which has to be built first.
    description.inputs["used"]["s"] = rangeJson("s", study.phaseDeviations, description);
    return description;
}

PlotDocument designPlot(const DesignStudy& study, const CommonOptions& common,
                        const PlotRecorder& recorded) {
    const LengthUnit& unit = common.unit;
    // The values go in by position, so their order has to follow the members of DesignCurves; two
    // columns swapped here would still compile.
    DesignCurves curves{"Horns designed for " + shortestDecimal(study.beamwidthDegrees) +
                            " deg at " + shortestDecimal(study.levelDb) + " dB, " +
                            shortestDecimal(study.frequencyGHz) + " GHz (" +
                            methodName(study.method) + " method)",
                        std::string(unit.name),
                        recorded.column(DesignColumnAt::kS),
                        recorded.column(DesignColumnAt::kApertureRadius),
                        recorded.column(DesignColumnAt::kSlantRadius),
                        recorded.column(DesignColumnAt::kGain),
                        recorded.column(DesignColumnAt::kPhaseCentre),
                        recorded.column(DesignColumnAt::kCone)};
    return {{designFigure(curves)}, curves.title};
}

}  // namespace

void runDesign(const DesignStudy& study, const CommonOptions& common) {
    const DesignInputs inputs{study.frequencyGHz, study.beamwidthDegrees, study.levelDb,
                              study.method, common.edgeAngleDegrees};
    const LengthUnit& unit = common.unit;
    // Whether an edge angle was given decides the set of columns. The same list supplies the
    // output's columns and the cells of the rows, so the two cannot disagree.
    const std::vector<RunColumn<DesignRow>> columns =
        designColumns(unit, common.edgeAngleDegrees.has_value());
    // One count serves both the StudyOutput and the row loop, so what is announced matches what is
    // written.
    const std::size_t count = study.phaseDeviations.count();
    StudyOutput out(
        common, designDescription(study, common), columnsOf(columns),
        {{DesignColumnAt::kS, DesignColumnAt::kApertureRadius, DesignColumnAt::kSlantRadius,
          DesignColumnAt::kGain, DesignColumnAt::kPhaseCentre, DesignColumnAt::kCone},
         count});
    // The first function makes the row for an index by looking up its S; the second gives that S
    // back from the row.
    writeStudyRows(
        out, columns, unit, count, StudyWarnings("S", ""),
        [&](std::size_t index) { return designRow(inputs, study.phaseDeviations.at(index)); },
        [](const DesignRow& row) { return row.s; });
    // A design sweep has no summary, so an empty one is passed.
    out.finish(RunSummary{},
               [&](const PlotRecorder& recorded) { return designPlot(study, common, recorded); });
}

}  // namespace flaron::cli
