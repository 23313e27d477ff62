#pragma once

// A paraboloid's rim as the studies take it: its half-angle seen from the
// focus, given in degrees ({edge-angle}) or by the dish's f/D ({f-over-d}),
// one of them, checked; and how the inputs used show it.

#include <nlohmann/json.hpp>
#include <optional>

#include "study/engine/reader.hpp"

namespace flaron {

struct Rim {
    std::optional<float> edgeAngleDegrees{};  // from either
    std::optional<float> fOverD{};            // where the rim was given by it

    // The rim as given: none where neither is, refused where both are.
    static Rim read(const ArgumentReader& read);
    // The same, refused where neither is given: a feed needs its dish.
    static Rim required(const ArgumentReader& read);

    // Into the inputs used: the half-angle (null without a rim), then the
    // f/D where it gave the rim.
    void echo(nlohmann::ordered_json& used) const;
};

}  // namespace flaron
