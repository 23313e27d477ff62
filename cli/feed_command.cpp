// The feed command: its options, checked, and the study run with them.

#include <string>
#include <vector>

#include "command_options.hpp"

namespace flaron::cli {
namespace {

// How many of the options were given.
int givenCount(std::initializer_list<bool> given) {
    // Each true adds one: {true, false} gives 1 and {true, true} gives 2, which lets the callers
    // tell none, one and too many apart.
    int count = 0;
    for (const bool one : given) {
        count += one ? 1 : 0;
    }
    return count;
}

// The dish's rim half-angle from exactly one of --f-over-d and --edge-angle.
void geometryOf(const FeedCommand& typed, const CommonOptions& options, FeedStudy& study) {
    // An f/D counts as given when its text is not empty, the edge angle when the converted common
    // options hold one, so the options have to be converted before this call.
    const int given = givenCount({!typed.fOverD.empty(), options.edgeAngleDegrees.has_value()});
    if (given == 0) {
        throw UsageError("give the dish's rim: one of --f-over-d and --edge-angle");
    }
    if (given == 2) {
        throw UsageError("--f-over-d and --edge-angle both give the rim; give one of them");
    }
    // On this path study.fOverD stays empty, which is how later code knows that the rim was given
    // as an angle.
    if (options.edgeAngleDegrees) {
        study.inputs.edgeAngleDegrees = *options.edgeAngleDegrees;
        return;
    }
    study.fOverD = parseNumber(typed.fOverD, "f-over-d");
    // The check also yields the rim's half-angle in degrees. By the formula in the help text, an
    // f/D of 0.25 gives 2 atan(1) = 90 degrees, and 0.5 gives 2 atan(0.5), about 53.13.
    study.inputs.edgeAngleDegrees = checkFOverD(*study.fOverD, typed.fOverD);
}

// The target from exactly one of --edge-illumination, --edge-taper and
// --best; returns the level as typed.
std::string targetOf(const FeedCommand& typed, FeedInputs& inputs) {
    const int given =
        givenCount({!typed.edgeIllumination.empty(), !typed.edgeTaper.empty(), typed.best});
    if (given == 0) {
        throw UsageError(
            "give the feed's target: one of --edge-illumination, --edge-taper and --best");
    }
    if (given > 1) {
        throw UsageError(
            "--edge-illumination, --edge-taper and --best each give the target; give one of them");
    }
    // The best efficiency has no level: targetDb keeps the value it came with, and the returned
    // text is empty.
    if (typed.best) {
        inputs.target = FeedTarget::Best;
        return {};
    }
    // Exactly one of the two texts is filled at this point, so testing one of them settles which
    // it is.
    const bool illumination = !typed.edgeIllumination.empty();
    inputs.target = illumination ? FeedTarget::EdgeIllumination : FeedTarget::EdgeTaper;
    const std::string& shown = illumination ? typed.edgeIllumination : typed.edgeTaper;
    inputs.targetDb = parseNumber(shown, illumination ? "edge-illumination" : "edge-taper");
    return shown;
}

}  // namespace

CLI::App* addFeedCommand(CLI::App& app, FeedCommand& typed) {
    CLI::App* feed = app.add_subcommand(
        "feed",
        "the horn that feeds a prime-focus paraboloid, to an edge illumination, an edge taper or "
        "the best aperture efficiency, over a sweep of S (offset and dual reflectors are outside "
        "the study)");
    valueOption(*feed, "-f,--frequency", typed.frequency, "frequency in GHz", "NUMBER")->required();
    // Only the frequency is marked as required. That just one rim option and one target option are
    // given is enforced afterwards, by geometryOf and targetOf.
    valueOption(*feed, "--f-over-d", typed.fOverD,
                "the paraboloid's f/D, at least 0.25: its rim half-angle is 2 atan(1 / (4 f/D))",
                "NUMBER");
    valueOption(*feed, "--edge-illumination", typed.edgeIllumination,
                "the dish's illumination at the rim in dB below the centre: the feed's taper "
                "plus the space loss",
                "NUMBER");
    valueOption(*feed, "--edge-taper", typed.edgeTaper,
                "the feed's own taper at the rim in dB below its axis (0, 40]", "NUMBER");
    feed->add_flag("--best", typed.best,
                   "the aperture radius of the largest aperture efficiency at each S");
    valueOption(*feed, "--s", typed.s, "phase deviation S in cycles: S0:S1:DS or one value",
                "RANGE");
    addCommon(*feed, typed.common,
              "the rim's half-angle seen from the focus in degrees (0, 90], in place of "
              "--f-over-d");
    return feed;
}

void runFeedCommand(const FeedCommand& typed, const CLI::App& command) {
    const CommonOptions options = common(typed.common, command, false);
    // The zero edge angle, the Best target and the zero level are placeholders; geometryOf and
    // targetOf have to run before the inputs are checked or used.
    FeedStudy study{{positive(typed.frequency, Argument::Frequency), 0.0f, FeedTarget::Best, 0.0f},
                    parseRange(typed.s, "s"),
                    std::nullopt};
    geometryOf(typed, options, study);
    const std::string shownTarget = targetOf(typed, study.inputs);
    checkFeedTarget(study.inputs, shownTarget);
    const bool byFOverD = study.fOverD.has_value();
    // The sweep check is told which option gave the rim and its text, so it can speak of what the
    // user typed: an edge angle typed as 60 is passed as "60 deg", an f/D as it stands.
    checkFeedSweep(study.inputs, study.phaseDeviations,
                   byFOverD ? Argument::FOverD : Argument::EdgeAngle,
                   byFOverD ? typed.fOverD : typed.common.edgeAngle + " deg");
    runFeed(study, options);
}

}  // namespace flaron::cli
