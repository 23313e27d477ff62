/*
 * Turns the focus argument into a FocusChoice, and that choice into JSON. Text is tried as free,
 * then as phase-centre with or without a frequency, then as a length; the first form that fits
 * returns, and text of no form throws InputError.
 */
#include "study/common/focus_choice.hpp"

#include <cmath>

#include "study/cell.hpp"
#include "study/common/checks.hpp"
#include "study/engine/length_unit.hpp"
#include "study/engine/values.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

constexpr std::string_view kFocusGrammar =
    "is none of free, phase-centre, phase-centre@GHZ and a length behind the aperture";

FocusChoice fixedAt(float length, std::string shown, std::string_view key) {
    // A length read as a number skips the character screen in readFocus, so an infinity or NaN is
    // stopped here.
    if (!std::isfinite(length)) {
        throw InputError(key, "'" + shown + "' is not a finite length");
    }
    return {FocusPlacement::Fixed, std::nullopt, length, std::move(shown)};
}

}  // namespace

FocusChoice readFocus(const ArgumentReader& read, const Parameter& parameter) {
    const std::string_view key = parameter.key;
    const std::optional<std::string> text = read.text(parameter);
    if (!text) {
        const Read<float> length = read.requiredNumber(parameter);
        return fixedAt(length.value, length.shown, key);
    }
    const std::string lower = lowerCase(*text);
    if (lower == "free") {
        return {};
    }
    const std::size_t at = lower.find('@');
    // Without an @, at is npos and substr takes the whole text.
    const std::string word = lower.substr(0, at);
    if (word == "phase-centre" || word == "phase-center") {
        if (at == std::string::npos) {
            return {FocusPlacement::PhaseCentre, std::nullopt, 0.0f, "phase-centre"};
        }
        // The position comes from the lower-case copy, so lowerCase must keep the text's length.
        const std::string_view typed = std::string_view(*text).substr(at + 1);
        const float frequency = checkFrequency(parseNumber(typed, key), key, typed);
        return {FocusPlacement::PhaseCentre, frequency, 0.0f, "phase-centre@" + shownOf(frequency)};
    }
    // Only the characters are screened: 1e-3 goes on to parseNumber, while inf is refused with the
    // grammar.
    const bool numeric =
        !lower.empty() && lower.find_first_not_of("+-.0123456789e") == std::string::npos;
    if (!numeric) {
        throw InputError(key, "'" + *text + "' " + std::string(kFocusGrammar));
    }
    return fixedAt(parseNumber(*text, key), *text, key);
}

nlohmann::ordered_json focusJson(const FocusChoice& focus) {
    if (focus.placement == FocusPlacement::Fixed) {
        return jsonValue(focus.length);
    }
    return focus.shown;
}

}  // namespace flaron
