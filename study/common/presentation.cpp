/*
 * Converts sweeps, figures and band runs to ordered JSON, whose keys keep the order they are put
 * in, and words the matching footer lines. Some functions also write to what they are passed: a
 * true range is noted in the run header for the writer to list later, and the band functions add
 * lines to the summary's footer. The band functions nest: bandJson calls crossPolarBandJson, which
 * calls bandRunsJson for each limit.
 */
#include "study/common/presentation.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "model/hybrid_wall.hpp"

namespace flaron {

nlohmann::ordered_json valuesJson(const std::vector<float>& values) {
    // Starting from an explicit array makes an empty input come out as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const float value : values) {
        list.push_back(jsonValue(value));
    }
    return list;
}

void echoSweep(RunHeader& header, const Parameter& parameter, const SweepRead& sweep) {
    const std::string keyword = keywordOf(parameter);
    // sweepJson changes the header as well, but only its streamed ranges, so the entry assigned
    // here is not disturbed.
    header.used[keyword] = sweepJson(keyword, sweep, header);
}

nlohmann::ordered_json sweepJson(const std::string& key, const SweepRead& sweep,
                                 RunHeader& header) {
    if (!sweep.range) {
        return valuesJson(sweep.list);
    }
    // A range that holds one value is shown as a list of that value and is not streamed, so it
    // reads the same as a single number typed.
    if (sweep.range->oneValue) {
        return valuesJson({sweep.range->start});
    }
    header.streamedRanges.emplace_back(key, *sweep.range);
    return {{"start", jsonValue(sweep.range->start)},
            {"stop", jsonValue(sweep.range->stop)},
            {"step", jsonValue(sweep.range->step)}};
}

nlohmann::ordered_json slantJson(float givenSlant) {
    return std::isinf(givenSlant) ? nlohmann::ordered_json("inf") : jsonValue(givenSlant);
}

double levelHeld(float levelDb, Method method) {
    // 3 and 6 are exact in single precision, so the equality tests hold for those levels as typed.
    // The tables then give 3.0103 and 6.0206 dB; a level such as 3.1, or any level with the
    // pattern method, falls through to the typed value.
    if (method == Method::Tables && levelDb == 3.0f) {
        return 10.0 * std::log10(2.0);  // half power
    }
    if (method == Method::Tables && levelDb == 6.0f) {
        return 20.0 * std::log10(2.0);  // half field
    }
    return decimalValue(StudyCell{levelDb});  // as typed: 10.1, not 10.100000381
}

std::string fixedDecimals(double value, int decimals) {
    // A text longer than 63 characters would be cut short but still terminated.
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

nlohmann::ordered_json feedJson(const FeedFigures& feed) {
    return {{"edge_taper_db", feed.edgeTaperDb},
            {"edge_illumination_db", feed.edgeIlluminationDb},
            {"spillover_eff", feed.spilloverEfficiency},
            {"illumination_eff", feed.illuminationEfficiency},
            {"phase_eff", feed.phaseEfficiency},
            {"aperture_eff", feed.apertureEfficiency}};
}

nlohmann::ordered_json baseUnits(const LengthUnit& unit) {
    return {{"length", unit.name}, {"frequency", "GHz"}, {"angle", "deg"},          {"gain", "dBi"},
            {"level", "dB"},       {"s", "cycles"},      {"efficiency", "fraction"}};
}

nlohmann::ordered_json optionalJson(const std::optional<float>& value) {
    return value ? jsonValue(StudyCell{*value}) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json methodsJson(const MethodNotes& notes) {
    nlohmann::ordered_json methods = nlohmann::ordered_json::object();
    for (const auto& [figure, method] : notes) {
        methods[figure] = method;
    }
    return methods;
}

nlohmann::ordered_json bandRunsJson(const std::vector<BandRun>& runs, std::string& line) {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    for (const BandRun& run : runs) {
        entries.push_back({{"from_ghz", jsonValue(run.fromGHz)},
                           {"to_ghz", jsonValue(run.toGHz)},
                           {"open_below", run.openBelow},
                           {"open_above", run.openAbove}});
        // The entry is already in the list here, so a comma goes before the second run and later
        // ones. Runs of 10 to 12 open below and 14 to 15 open above add " (open) 10 to 12 GHz, 14
        // to 15 GHz (open)".
        line += std::string(entries.size() > 1 ? "," : "") + " " +
                (run.openBelow ? "(open) " : "") + shortestDecimal(run.fromGHz) + " to " +
                shortestDecimal(run.toGHz) + " GHz" + (run.openAbove ? " (open)" : "");
    }
    if (runs.empty()) {
        line += " none";
    }
    return entries;
}

nlohmann::ordered_json crossPolarBandJson(const std::vector<std::vector<BandRun>>& runs,
                                          const std::vector<double>& limits,
                                          StudySummary& summary) {
    nlohmann::ordered_json band = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        // Limits and runs pair by index, so `limits` must hold at least as many entries as `runs`.
        std::string line = "cross-polar peak (45 deg plane, 0-90 deg) at or below " +
                           shortestDecimal(limits[i]) + " dB:";
        // This call finishes `line` as well as making the entries, so it must come before the line
        // is copied to the footer.
        const nlohmann::ordered_json entries = bandRunsJson(runs[i], line);
        summary.footer.push_back(line);
        band.push_back({{"limit_db", limits[i]}, {"runs", entries}});
    }
    return band;
}

nlohmann::ordered_json bandJson(const std::vector<std::vector<BandRun>>& runs,
                                const std::vector<double>& limits, StudySummary& summary) {
    nlohmann::ordered_json band = crossPolarBandJson(runs, limits, summary);
    summary.footer.emplace_back(kHybridModeMethod);
    return band;
}

}  // namespace flaron
