// The response command: beamwidths at any levels, gain and phase centre of
// one horn over a frequency band, by the tables or from the pattern.

#include <cmath>

#include "cli/commands.hpp"
#include "cli/study_parts.hpp"
#include "cli/study_plots.hpp"

namespace flaron::cli {
namespace {

RunDescription responseDescription(const ResponseStudy& study, const CommonOptions& common) {
    nlohmann::ordered_json levels = nlohmann::ordered_json::array();
    for (const float level : study.levelsDb) {
        levels.push_back(levelHeld(level, study.method));
    }
    RunDescription description{"response",
                               {{"given", common.given},
                                {"used",
                                 {{"aperture", jsonValue(study.radii.givenAperture)},
                                  {"slant", slantJson(study.radii)},
                                  {"frequency_ghz", nullptr},
                                  {"levels_db", levels},
                                  {"method", methodName(study.method)},
                                  {"unit", common.unit.name},
                                  {"edge_angle_deg", edgeAngleJson(common)}}}},
                               baseUnits(common.unit),
                               methodsJson(responseMethods(study.method))};
    description.inputs["used"]["frequency_ghz"] =
        rangeJson("frequency_ghz", study.frequencies, description);
    if (study.focus) {
        description
            .inputs["used"][study.focus->frequencyGHz ? "focus_frequency_ghz" : "focus_offset"] =
            jsonValue(study.typedFocus);
        description.methods["feed"] =
            "integrated over the far-field pattern, phase about the fixed focus, split at nulls";
    }
    return description;
}

PlotDocument responsePlot(const ResponseStudy& study, const CommonOptions& common,
                          const PlotRecorder& recorded) {
    const std::size_t levels = study.levelsDb.size();
    const std::string unit(common.unit.name);
    ResponseCurves curves{"Horn of aperture radius " + shortestDecimal(study.radii.givenAperture) +
                              " " + unit + ", slant radius " +
                              shortestDecimal(study.radii.givenSlant) + " " + unit +
                              ": frequency response (" + methodName(study.method) + " method)",
                          unit,
                          recorded.column(ResponseColumnAt::kFrequency),
                          {},
                          {},
                          recorded.column(ResponseColumnAt::gain(levels)),
                          recorded.column(ResponseColumnAt::phaseCentre(levels))};
    if (study.focus) {
        const std::size_t feed = ResponseColumnAt::firstFeed(levels);
        curves.efficiencies = {recorded.column(feed + FeedColumnAt::kSpillover),
                               recorded.column(feed + FeedColumnAt::kIllumination),
                               recorded.column(feed + FeedColumnAt::kPhase),
                               recorded.column(feed + FeedColumnAt::kAperture)};
    }
    for (const float level : study.levelsDb) {
        curves.levelNames.push_back(shortestDecimal(level) + " dB");
        curves.beamwidths.push_back(
            recorded.column(ResponseColumnAt::kFirstBeamwidth + curves.beamwidths.size()));
    }
    return {{responseFigure(curves)}, curves.title};
}

}  // namespace

void runResponse(const ResponseStudy& study, const CommonOptions& common) {
    const ResponseInputs inputs =
        withFocusFixed({study.radii.apertureInches, study.radii.slantInches, study.levelsDb,
                        study.method, common.edgeAngleDegrees, study.focus});
    const LengthUnit& unit = common.unit;
    const std::vector<RunColumn<ResponseRow>> columns = responseColumns(
        unit, study.levelsDb, common.edgeAngleDegrees.has_value(), study.focus.has_value());
    const std::size_t count = study.frequencies.count();
    const std::size_t levels = study.levelsDb.size();
    std::vector<std::size_t> plotted{ResponseColumnAt::kFrequency, ResponseColumnAt::gain(levels),
                                     ResponseColumnAt::phaseCentre(levels)};
    for (std::size_t level = 0; level < levels; ++level) {
        plotted.push_back(ResponseColumnAt::kFirstBeamwidth + level);
    }
    if (study.focus) {
        const std::size_t feed = ResponseColumnAt::firstFeed(levels);
        for (const std::size_t efficiency : {FeedColumnAt::kSpillover, FeedColumnAt::kIllumination,
                                             FeedColumnAt::kPhase, FeedColumnAt::kAperture}) {
            plotted.push_back(feed + efficiency);
        }
    }
    StudyOutput out(common, responseDescription(study, common), columnsOf(columns),
                    {plotted, count});
    writeStudyRows(
        out, columns, unit, count, StudyWarnings("F", "GHz"),
        [&](std::size_t index) { return responseRow(inputs, study.frequencies.at(index)); },
        [](const ResponseRow& row) { return row.frequencyGHz; });
    out.finish(RunSummary{},
               [&](const PlotRecorder& recorded) { return responsePlot(study, common, recorded); });
}

}  // namespace flaron::cli
