/*
 * Vets where a fixed feed's focus lies: two values at once are refused first, then a missing edge
 * angle, and only then is the one value itself tested.
 */
#include "study/response/response_checks.hpp"

#include <cmath>

#include "study/common/checks.hpp"

namespace flaron {

void checkFocus(const FeedFocus& focus, bool withEdgeAngle, std::string_view shown) {
    const std::string_view key = focus.frequencyGHz ? "focus-frequency" : "focus-offset";
    if (focus.frequencyGHz && focus.offsetInches) {
        throw InputError("focus-offset",
                         "the focus frequency and the focus offset exclude each other; give one");
    }
    if (!withEdgeAngle) {
        throw InputError(key, "places a fixed feed, so it needs the edge angle of the rim");
    }
    if (focus.frequencyGHz) {
        checkFrequency(*focus.frequencyGHz, "focus-frequency", shown);
    } else if (!focus.offsetInches || !std::isfinite(*focus.offsetInches)) {
        // Also reached when neither value was given, since an empty focus has no offset to test.
        throw InputError("focus-offset", shownText(shown) + " is not a finite length");
    }
}

}  // namespace flaron
