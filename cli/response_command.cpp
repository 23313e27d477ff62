// The response command: its options, checked, and the study run with them.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "command_options.hpp"

namespace flaron::cli {

// The options added here are bound to strings of typed, numbers included, and CLI11 writes through
// those references while it parses, so typed has to outlive the parsing. runResponseCommand turns
// the strings into numbers afterwards.
CLI::App* addResponseCommand(CLI::App& app, ResponseCommand& typed) {
    CLI::App* response =
        app.add_subcommand("response", "beamwidths, gain and phase centre over a frequency band");
    valueOption(*response, "-a,--aperture", typed.aperture, "aperture radius", "NUMBER")
        ->required();
    valueOption(*response, "-r,--slant", typed.slant, "slant radius, or inf", "NUMBER")->required();
    valueOption(*response, "-f,--frequency", typed.frequency, "frequencies in GHz: F0:F1:DF",
                "RANGE")
        ->required();
    valueOption(*response, "--levels", typed.levels, "beamwidth levels in dB: L1,L2,...", "LIST");
    valueOption(*response, "--method", typed.method, kMethodHelp, "METHOD");
    valueOption(*response, "--focus-frequency", typed.focusFrequency,
                "a feed fixed across the band, its phase centre at this frequency in GHz at "
                "the focus (with --edge-angle)",
                "NUMBER");
    valueOption(*response, "--focus-offset", typed.focusOffset,
                "a feed fixed across the band, the focus this length behind the aperture "
                "(with --edge-angle)",
                "LENGTH");
    valueOption(*response, "--slot-depth", typed.slotDepth,
                "the slots' depth: adds the single hybrid mode of a real wall (its factor, the "
                "cross-polar peak, the E- and H-plane beamwidths and the band)",
                "LENGTH");
    valueOption(*response, "--slot-ratio", typed.slotRatio,
                "slot width over pitch, (0, 1] (default 0.8; with --slot-depth)", "NUMBER");
    addCommon(*response, typed.common);
    return response;
}

void runResponseCommand(const ResponseCommand& typed, const CLI::App& command) {
    // Read first, because the unit it holds converts the radii, the focus offset and the slot
    // depth below.
    const CommonOptions options = common(typed.common, command, false);
    ResponseStudy study{};
    study.radii = radii(typed.aperture, typed.slant, options.unit);
    study.frequencies = parseRange(typed.frequency, "frequency");
    const std::array<float, 2> ends{study.frequencies.start, study.frequencies.stop};
    checkFrequencies(ends, false);
    std::vector<std::string> levels;
    // A level is kept twice at the same index: as a number for the study and as the typed word,
    // which checkLevels receives beside it.
    for (const std::string_view level : splitList(typed.levels)) {
        study.levelsDb.push_back(parseNumber(level, "levels"));
        levels.emplace_back(level);
    }
    study.method = method(typed.method);
    checkLevels(study.levelsDb, study.method, levels);
    // Without either option study.focus stays empty, and the run then has no fixed feed. With both
    // typed, focus carries both values into checkFocus, while typedFocus and shown hold the
    // frequency, since it is read second.
    if (!typed.focusFrequency.empty() || !typed.focusOffset.empty()) {
        FeedFocus focus;
        std::string shown = typed.focusOffset;
        if (!typed.focusOffset.empty()) {
            study.typedFocus = parseNumber(typed.focusOffset, "focus-offset");
            // typedFocus stays in the unit typed, for the description of the run; the offset used
            // in the calculation is in inches.
            focus.offsetInches = options.unit.toInches(study.typedFocus);
        }
        if (!typed.focusFrequency.empty()) {
            study.typedFocus = parseNumber(typed.focusFrequency, "focus-frequency");
            focus.frequencyGHz = study.typedFocus;
            shown = typed.focusFrequency;
        }
        checkFocus(focus, options.edgeAngleDegrees.has_value(), shown);
        study.focus = focus;
    }
    study.slots = slotWall(typed.slotDepth, typed.slotRatio, options.unit, study.typedSlotDepth);
    checkRows(double(study.frequencies.count()));
    // The horn is checked at the higher of the run's first and last frequencies. The last comes
    // from at(count() - 1) and not from stop, since the step need not land on stop.
    checkHornBounded(
        study.radii,
        std::fmax(study.frequencies.start, study.frequencies.at(study.frequencies.count() - 1)),
        false);
    runResponse(study, options);
}

}  // namespace flaron::cli
