#pragma once

// Whether `flaron profile` draws the horn of a feed row, and how: the
// profile's own options for the row's cone, read and checked by the
// profile study itself, and the body it then draws (its length and outer
// diameter, what blocks the dish).

#include <optional>
#include <string>

#include "study/engine/length_unit.hpp"

namespace flaron {

struct FeedDrawing {
    std::string options;               // the profile's options that draw it (also where refused)
    std::string refusal;               // the profile's reason for refusing it; empty where drawn
    std::optional<double> lengthMm{};  // the profile's axial length, where drawn
    std::optional<double> outerDiameterMm{};  // the body's, where drawn
    bool drawn() const { return refusal.empty(); }
};

// The cone of a feed row as the profile's options take it: the band, the
// aperture radius and either the slant radius (a number, or none for the
// flat phase front's infinite one) or an axial length, each as the row
// shows it in the unit, and the slot ratio where the feed has slots.
struct FeedCone {
    double fMinGHz;
    double fMaxGHz;
    float aperture;
    std::optional<float> slant;
    std::optional<float> length;
    std::optional<float> slotRatio;
};

FeedDrawing drawFeedHorn(const FeedCone& cone, const LengthUnit& unit);

}  // namespace flaron
