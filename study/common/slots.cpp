/*
 * Reads a run's slot depth and ratio into one value, kept in the run's own unit, and turns the
 * depth into inches only where the wall model takes it. An unset depth inside the result stands
 * for auto; an empty result stands for no slots at all.
 */
#include "study/common/slots.hpp"

#include <algorithm>

#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/presentation.hpp"

namespace flaron {
namespace {

constexpr std::string_view kRulesDepth = "auto";

// Whether the study's slot depth takes the rules' depth, and was given so.
bool rulesDepth(const ArgumentReader& read) {
    const Parameter& depth = read.entry(kSlotDepthParameter);
    return std::find(depth.words.begin(), depth.words.end(), kRulesDepth) != depth.words.end() &&
           read.givenAsWord(depth, kRulesDepth);
}

}  // namespace

std::optional<Slots> Slots::read(const ArgumentReader& read, const LengthUnit& unit) {
    const std::optional<Read<float>> ratio = read.number(kSlotRatioParameter);
    if (!read.given(kSlotDepthParameter)) {
        if (read.given(kSlotRatioParameter)) {
            throw InputError(kSlotRatioParameter.key, "a slot ratio needs the slot depth");
        }
        return std::nullopt;
    }
    // Auto is settled before the depth is read as a number, because the word holds none; 1 inch
    // goes in its place so that the check can still judge the ratio.
    if (rulesDepth(read)) {
        checkSlotWall(1.0f, ratio->value, kRulesDepth, ratio->shown);
        return Slots{std::nullopt, ratio->value};
    }
    const Read<float> depth = *read.number(kSlotDepthParameter);
    checkSlotWall(unit.toInches(depth.value), ratio->value, depth.shown, ratio->shown);
    return Slots{depth.value, ratio->value};
}

std::optional<float> Slots::depthInches(const LengthUnit& unit) const {
    return depth ? std::optional<float>(unit.toInches(*depth)) : std::nullopt;
}

// Needs a set depth: slots read as auto must not come here, nor through wallOf.
SlotWall Slots::wall(const LengthUnit& unit) const {
    return SlotWall{unit.toInches(*depth), ratio};
}

void Slots::echo(nlohmann::ordered_json& used) const {
    used[keywordOf(kSlotDepthParameter)] =
        depth ? jsonValue(*depth) : nlohmann::ordered_json(kRulesDepth);
    used[keywordOf(kSlotRatioParameter)] = jsonValue(ratio);
}

std::optional<SlotWall> wallOf(const std::optional<Slots>& slots, const LengthUnit& unit) {
    return slots ? std::optional<SlotWall>(slots->wall(unit)) : std::nullopt;
}

}  // namespace flaron
