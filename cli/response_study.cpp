// The response command: beamwidths at any levels, gain and phase centre of
// one horn over a frequency band, by the tables or from the pattern.

#include <cmath>

#include "commands.hpp"
#include "study_parts.hpp"
#include "study_plots.hpp"

namespace flaron::cli {
namespace {

// Builds what the run says about itself: the options as given, the values used and the methods.
// Lengths appear as they were typed, not in the inches the calculation works in, so a reader finds
// the same numbers again.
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
                               methodsJson(responseMethods(study.method, study.slots.has_value()))};
    // rangeJson takes the description itself, so it can only be called once that exists. The key
    // was entered as null above because ordered_json keeps the order of insertion: filled in late,
    // it still stands between slant and levels_db.
    description.inputs["used"]["frequency_ghz"] =
        rangeJson("frequency_ghz", study.frequencies, description);
    if (study.focus) {
        // One value is written, under the key of the option it came from: the frequency's key if
        // the focus has a frequency, otherwise the offset's. This is the same precedence
        // runResponseCommand gives typedFocus.
        description
            .inputs["used"][study.focus->frequencyGHz ? "focus_frequency_ghz" : "focus_offset"] =
            jsonValue(study.typedFocus);
        description.methods["feed"] =
            "integrated over the far-field pattern, phase about the fixed focus, split at nulls";
    }
    if (study.slots) {
        description.inputs["used"]["slot_depth"] = jsonValue(study.typedSlotDepth);
        description.inputs["used"]["slot_ratio"] = jsonValue(study.slots->slotRatio);
    }
    return description;
}

// The level whose E- and H-plane beamwidths a plot draws: 10 dB, or the
// first level where 10 dB is not among them.
std::size_t planeLevel(const std::vector<float>& levelsDb) {
    // The comparison can be exact because 10 has an exact float value. Levels 3, 10, 20 give index
    // 1; levels 3, 20 give 0, as does an empty list, so a caller must have at least one level
    // before indexing with the result.
    for (std::size_t i = 0; i < levelsDb.size(); ++i) {
        if (levelsDb[i] == 10.0f) {
            return i;
        }
    }
    return 0;
}

// The band of each limit as the table's footer lines and the JSON's
// summary.band.
RunSummary bandSummary(CrossPolarBand& band) {
    RunSummary summary;
    // bandJson is handed the summary as well as returning JSON, so the summary has to exist before
    // the call; the object is set on it afterwards.
    const nlohmann::ordered_json runs = bandJson(band.finish(), band.limits(), summary);
    summary.setObject({{"band", runs}});
    return summary;
}

// Runs after the rows, on the columns the recorder kept. A column read here must also be among the
// plotted places that runResponse lists, so a new curve needs a change in both functions.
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
        // The number of beamwidths stored so far doubles as the index of the current level: it is
        // 0 for the first level, 1 for the second, and so on.
        curves.beamwidths.push_back(
            recorded.column(ResponseColumnAt::kFirstBeamwidth + curves.beamwidths.size()));
    }
    if (study.slots) {
        // The hybrid columns come after the optional feed columns, so their start depends on
        // whether there is an edge angle and a focus. The same arguments are needed here as in
        // runResponse, or the two would point at different columns.
        const std::size_t hybrid = ResponseColumnAt::firstHybrid(
            levels, common.edgeAngleDegrees.has_value(), study.focus.has_value());
        const std::size_t level = planeLevel(study.levelsDb);
        curves.crossPolar = recorded.column(hybrid + ResponseColumnAt::kXpolFromHybrid);
        curves.planeLevelName = shortestDecimal(study.levelsDb[level]) + " dB";
        curves.beamwidthE =
            recorded.column(hybrid + ResponseColumnAt::kFirstEPlaneFromHybrid + level);
        // The H-plane beamwidths follow a full set of E-plane ones. With levels 3, 10, 20 the 10
        // dB level has index 1, so E is 1 and H is 3 + 1 = 4 places after the first E-plane
        // column.
        curves.beamwidthH =
            recorded.column(hybrid + ResponseColumnAt::kFirstEPlaneFromHybrid + levels + level);
    }
    return {{responseFigure(curves)}, curves.title};
}

}  // namespace

void runResponse(const ResponseStudy& study, const CommonOptions& common) {
    // Done once before the rows, so that the same fixed inputs serve the whole band and only the
    // frequency changes from row to row.
    const ResponseInputs inputs =
        withFocusFixed({study.radii.apertureInches, study.radii.slantInches, study.levelsDb,
                        study.method, common.edgeAngleDegrees, study.focus, study.slots});
    const LengthUnit& unit = common.unit;
    const std::vector<RunColumn<ResponseRow>> columns =
        responseColumns(unit, study.levelsDb, common.edgeAngleDegrees.has_value(),
                        study.focus.has_value(), study.slots.has_value());
    const std::size_t count = study.frequencies.count();
    const std::size_t levels = study.levelsDb.size();
    // Collects the places of the columns that responsePlot will ask for; they must be known before
    // the output is opened, ahead of the first row.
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
    if (study.slots) {
        const std::size_t hybrid = ResponseColumnAt::firstHybrid(
            levels, common.edgeAngleDegrees.has_value(), study.focus.has_value());
        const std::size_t level = planeLevel(study.levelsDb);
        plotted.push_back(hybrid + ResponseColumnAt::kXpolFromHybrid);
        plotted.push_back(hybrid + ResponseColumnAt::kFirstEPlaneFromHybrid + level);
        plotted.push_back(hybrid + ResponseColumnAt::kFirstEPlaneFromHybrid + levels + level);
    }
    StudyOutput out(common, responseDescription(study, common), columnsOf(columns),
                    {plotted, count});
    CrossPolarBand band(crossPolarBandLimits());
    writeStudyRows(
        out, columns, unit, count, StudyWarnings("F", "GHz"),
        [&](std::size_t index) {
            ResponseRow row = responseRow(inputs, study.frequencies.at(index));
            // The band is fed as the rows are made, in order of frequency index, so no second pass
            // is needed. A row without a hybrid mode enters as nullopt, not as a level of zero.
            band.add(row.frequencyGHz, row.hybrid
                                           ? std::optional<double>(row.hybrid->crossPolar.levelDb)
                                           : std::nullopt);
            return row;
        },
        [](const ResponseRow& row) { return row.frequencyGHz; });
    // Must follow writeStudyRows, since both the band and the recorded columns are complete only
    // then. Without slots the summary stays empty and the band is not used.
    out.finish(study.slots ? bandSummary(band) : RunSummary{},
               [&](const PlotRecorder& recorded) { return responsePlot(study, common, recorded); });
}

}  // namespace flaron::cli
