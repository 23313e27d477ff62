#pragma once

// Where a dish's feed sits, as the feed's band and the whole horn's
// analysis take it: sought, the horn's phase centre at the band's centre or
// at a frequency named, or a fixed length behind the aperture.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "model/band_feed.hpp"
#include "study/engine/reader.hpp"

namespace flaron {

struct FocusChoice {
    FocusPlacement placement = FocusPlacement::Free;
    std::optional<float> phaseCentreGHz{};  // phase-centre@GHZ
    float length = 0.0f;                    // Fixed: in the run's unit, behind the aperture
    std::string shown = "free";             // free, phase-centre, phase-centre@12.5 or the length
};

// The focus parameter as given or at its default: the words free and
// phase-centre (phase-center too), phase-centre@GHZ with a frequency the
// sweeps take, or a finite length (a Python number is a length).
FocusChoice readFocus(const ArgumentReader& read, const Parameter& parameter);

// The focus in the JSON of the inputs: its word, or the length as a
// number.
nlohmann::ordered_json focusJson(const FocusChoice& focus);

}  // namespace flaron
