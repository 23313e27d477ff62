// The feed command: the horn for a prime-focus paraboloid at each S, to an
// edge illumination, an edge taper or the best aperture efficiency, with
// the row of the largest aperture efficiency marked.

#include "commands.hpp"
#include "study_parts.hpp"
#include "study_plots.hpp"

namespace flaron::cli {
namespace {

// Computes the feed horn for each S, picks the row of the largest aperture efficiency, and then
// writes the table, the summary and the plot. The rows stay in memory for the whole run, as the
// summary and the plot still read them after the table is written. The index from markBestFeed is
// shared by both, so they point at the same row.
const char* targetName(FeedTarget target) {
    switch (target) {
        case FeedTarget::EdgeIllumination:
            return "edge_illumination";
        case FeedTarget::EdgeTaper:
            return "edge_taper";
        // Best leaves the switch for the return after it, so the function returns a name whatever
        // value it is passed.
        case FeedTarget::Best:
            break;
    }
    return "best";
}

RunDescription feedDescription(const FeedStudy& study, const CommonOptions& common) {
    const FeedInputs& inputs = study.inputs;
    // Two entries are null where they do not apply: f_over_d when the rim was given as an angle,
    // and target_db for Best, whose level is only a placeholder.
    RunDescription description{
        "feed",
        {{"given", common.given},
         {"used",
          {{"frequency_ghz", jsonValue(inputs.frequencyGHz)},
           {"f_over_d", study.fOverD ? jsonValue(*study.fOverD) : nullptr},
           {"edge_angle_deg", jsonValue(inputs.edgeAngleDegrees)},
           {"target", targetName(inputs.target)},
           {"target_db", inputs.target == FeedTarget::Best ? nullptr : jsonValue(inputs.targetDb)},
           {"s", nullptr},
           {"unit", common.unit.name}}}},
        baseUnits(common.unit),
        methodsJson(feedMethods(inputs.target))};
    // Filled in afterwards because rangeJson needs the finished description as an argument.
    description.inputs["used"]["s"] = rangeJson("s", study.phaseDeviations, description);
    return description;
}

// The summary: the best row, the rim and its space loss.
RunSummary feedSummary(const FeedStudy& study, const std::vector<FeedRow>& rows,
                       std::optional<std::size_t> best) {
    const float edge = study.inputs.edgeAngleDegrees;
    const double spaceLoss = spaceLossDb(edge);
    RunSummary summary;
    if (best) {
        // The horn and its feed figures are dereferenced without a test, so an index passed as
        // `best` has to belong to a row that holds both.
        const FeedRow& row = rows[*best];
        const double efficiency = row.horn->feed->apertureEfficiency;
        summary.setObject({{"best_s", jsonValue(row.s)},
                           {"best_aperture_eff", efficiency},
                           {"edge_angle_deg", jsonValue(edge)},
                           {"space_loss_db", spaceLoss}});
        summary.addFooterLine("best aperture efficiency " + fixedDecimals(efficiency, 3) +
                              " at S = " + shortestDecimal(row.s));
    } else {
        // The same four keys are set as in the other branch, with nulls for the missing best row,
        // so a reader of the JSON finds one shape in both cases.
        summary.setObject({{"best_s", nullptr},
                           {"best_aperture_eff", nullptr},
                           {"edge_angle_deg", jsonValue(edge)},
                           {"space_loss_db", spaceLoss}});
        summary.addFooterLine("no row is a cone with feed figures: none is the best");
    }
    summary.addFooterLine("rim at " + shortestDecimal(edge) + " deg from the axis, space loss " +
                          fixedDecimals(spaceLoss, 2) + " dB");
    return summary;
}

std::string feedTitle(const FeedStudy& study) {
    const FeedInputs& inputs = study.inputs;
    // The title names the rim the way it was given, by f/D if there is one and by its angle
    // otherwise.
    std::string dish = study.fOverD ? "f/D " + shortestDecimal(*study.fOverD)
                                    : "rim at " + shortestDecimal(inputs.edgeAngleDegrees) + " deg";
    std::string target = "best aperture efficiency";
    if (inputs.target == FeedTarget::EdgeIllumination) {
        target = shortestDecimal(inputs.targetDb) + " dB edge illumination";
    } else if (inputs.target == FeedTarget::EdgeTaper) {
        target = shortestDecimal(inputs.targetDb) + " dB edge taper";
    }
    return "Feed for a prime-focus paraboloid of " + dish + ", " + target + ", " +
           shortestDecimal(inputs.frequencyGHz) + " GHz";
}

PlotDocument feedPlot(const FeedStudy& study, const CommonOptions& common,
                      const PlotRecorder& recorded, const std::vector<FeedRow>& rows,
                      std::optional<std::size_t> best) {
    using At = FeedStudyColumnAt;
    // The efficiencies and the best S start empty and are filled in below; the other members go in
    // by position.
    FeedCurves curves{feedTitle(study),
                      std::string(common.unit.name),
                      recorded.column(At::kS),
                      recorded.column(At::kApertureRadius),
                      recorded.column(At::kSlantRadius),
                      recorded.column(At::kEdgeTaper),
                      recorded.column(At::kEdgeIllumination),
                      {},
                      std::nullopt};
    // The four efficiency columns stand side by side from kFirstEfficiency, at offsets 0 to 3.
    // runFeed lists the same four for recording, so the two loops have to change together.
    for (std::size_t i = 0; i < 4; ++i) {
        curves.efficiencies.push_back(recorded.column(At::kFirstEfficiency + i));
    }
    // Without a best row bestS stays empty.
    if (best) {
        curves.bestS = decimalValue(StudyCell{rows[*best].s});
    }
    return {{feedFigure(curves)}, curves.title};
}

// Every row, computed before any is written: the best is known only once
// all are. Their warnings arise as they come.
std::vector<FeedRow> feedRows(const FeedStudy& study, StudyOutput& out) {
    const std::size_t count = study.phaseDeviations.count();
    std::vector<FeedRow> rows;
    rows.reserve(count);
    StudyWarnings warnings("S", "");
    Progress progress(count);
    for (std::size_t index = 0; index < count; ++index) {
        rows.push_back(feedRow(study.inputs, study.phaseDeviations.at(index)));
        out.warn(warnings.add(rows.back().s, rows.back().flags));
        // The index counts from zero, so one is added: the last of 5 rows reports 5, not 4.
        progress.tick(index + 1);
    }
    // Called once the loop is over, so that warnings the collector gives only at the end are sent
    // too.
    out.warn(warnings.atEnd());
    return rows;
}

}  // namespace

void runFeed(const FeedStudy& study, const CommonOptions& common) {
    using At = FeedStudyColumnAt;
    const LengthUnit& unit = common.unit;
    const std::vector<RunColumn<FeedRow>> columns = feedColumns(unit);
    std::vector<std::size_t> plotted{At::kS, At::kApertureRadius, At::kSlantRadius, At::kEdgeTaper,
                                     At::kEdgeIllumination};
    for (std::size_t i = 0; i < 4; ++i) {
        plotted.push_back(At::kFirstEfficiency + i);
    }
    // The output has to exist before the rows are computed, since feedRows sends their warnings
    // through it.
    StudyOutput out(common, feedDescription(study, common), columnsOf(columns),
                    {plotted, study.phaseDeviations.count()});
    // Not const, because markBestFeed is given the rows to mark before they are written.
    std::vector<FeedRow> rows = feedRows(study, out);
    const std::optional<std::size_t> best = markBestFeed(rows);
    for (const FeedRow& row : rows) {
        out.rows().row(rowCells(columns, row, unit));
    }
    // The callback holds the rows and the best index by reference; both live until runFeed
    // returns.
    out.finish(feedSummary(study, rows, best), [&](const PlotRecorder& recorded) {
        return feedPlot(study, common, recorded, rows, best);
    });
}

}  // namespace flaron::cli
