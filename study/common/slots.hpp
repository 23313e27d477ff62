#pragma once

// A real wall's slots as the studies take them: their depth ({slot-depth})
// in the run's unit as given, or, where a study takes the word auto, the
// depth the profile rules give each aperture; and the slot width over the
// pitch ({slot-ratio}). Read and checked once, held once in the run's unit,
// and shown in the inputs used.

#include <nlohmann/json.hpp>
#include <optional>

#include "model/hybrid_wall.hpp"
#include "study/engine/length_unit.hpp"
#include "study/engine/reader.hpp"

namespace flaron {

struct Slots {
    std::optional<float> depth{};  // in the run's unit, as given; none: the rules' (auto)
    float ratio = 0.0f;

    // None where no depth is given; a ratio without a depth is refused.
    static std::optional<Slots> read(const ArgumentReader& read, const LengthUnit& unit);

    // The depth in inches, as the hybrid mode takes it; none for auto.
    std::optional<float> depthInches(const LengthUnit& unit) const;
    // The wall of a fixed depth, as the hybrid mode takes it.
    SlotWall wall(const LengthUnit& unit) const;

    // slot_depth (the depth, or "auto") and slot_ratio.
    void echo(nlohmann::ordered_json& used) const;
};

// The wall of slots where given, for the models that take a fixed depth.
std::optional<SlotWall> wallOf(const std::optional<Slots>& slots, const LengthUnit& unit);

}  // namespace flaron
