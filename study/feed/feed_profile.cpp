#include "study/feed/feed_profile.hpp"

#include <cmath>
#include <utility>
#include <vector>

#include "study/arguments.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/engine/study_run.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

// The profile study, as the registry lists it: a feed draws its horns as
// `flaron profile` would.
const StudyDescription& profileStudy() {
    static const StudyDescription& study = *studyNamed("profile");
    return study;
}

// The options as (key, word) pairs, in the order the command names them.
std::vector<std::pair<std::string, std::string>> optionWords(const FeedCone& cone,
                                                             const LengthUnit& unit) {
    std::vector<std::pair<std::string, std::string>> words{
        {"band", shortestDecimal(cone.fMinGHz) + ":" + shortestDecimal(cone.fMaxGHz)},
        {"aperture", shortestDecimal(cone.aperture)}};
    if (cone.length) {
        words.emplace_back("length", shortestDecimal(*cone.length));
        words.emplace_back("shape", "linear");
    } else {
        words.emplace_back("slant", cone.slant ? shortestDecimal(*cone.slant) : "inf");
    }
    if (cone.slotRatio) {
        words.emplace_back("slot-ratio", shortestDecimal(*cone.slotRatio));
    }
    if (std::string_view(unit.name) != "mm") {
        words.emplace_back("unit", std::string(unit.name));
    }
    return words;
}

std::string optionText(const std::vector<std::pair<std::string, std::string>>& words) {
    std::string text;
    for (const auto& [key, word] : words) {
        const Parameter* parameter = parameterOf(profileStudy(), key);
        const std::string option = parameter->shortOption.empty()
                                       ? optionOf(*parameter)
                                       : std::string(parameter->shortOption);
        text += (text.empty() ? "" : " ") + std::string(option) + " " + word;
    }
    return text;
}

}  // namespace

FeedDrawing drawFeedHorn(const FeedCone& cone, const LengthUnit& unit) {
    const std::vector<std::pair<std::string, std::string>> words = optionWords(cone, unit);
    FeedDrawing drawing{.options = optionText(words), .refusal = {}};
    Arguments arguments;
    for (const auto& [key, word] : words) {
        arguments.given.emplace(key, word);
    }
    // The profile study reads and checks the options as it does a run's:
    // what it refuses, it would refuse on the command line.
    try {
        (void)profileStudy().prepare(arguments);
        const ArgumentReader read(profileStudy(), arguments);
        const profile::HornProfile horn =
            profile::designProfile(profileInputsOf(read, millimetresPerUnit(read.unit())));
        drawing.lengthMm = horn.frame.lengthMm;
        drawing.outerDiameterMm = 2.0 * horn.outerRadiusMm;
    } catch (InputError& error) {
        error.setStudy(profileStudy());
        drawing.refusal = inputErrorMessage(error, Spelling::CommandLine);
    }
    return drawing;
}

}  // namespace flaron
