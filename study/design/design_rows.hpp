#pragma once

// The rows of the design study: horns designed to a beamwidth over a sweep
// of S. Every call is const and may run on many threads at once.

#include <optional>

#include "study/common/rows.hpp"

namespace flaron {

struct DesignInputs {
    float frequencyGHz;
    float beamwidthDegrees;  // full beamwidth at levelDb
    float levelDb;
    Method method;
    std::optional<float> edgeAngleDegrees;  // the feed figures of a reflector rim
};
DesignRow designRow(const DesignInputs& inputs, float s);

}  // namespace flaron
