#include "study/design/design_rows.hpp"

#include <cmath>

#include "classic/table_method.hpp"
#include "model/pattern_method.hpp"

namespace flaron {
namespace {

std::optional<DesignedHorn> designedHorn(const DesignInputs& inputs, float s) {
    if (inputs.method == Method::Tables) {
        return designHorn(s, inputs.frequencyGHz, inputs.beamwidthDegrees,
                          tableLevelIndex(inputs.levelDb), kTableLevels);
    }
    return designHornByPattern(s, inputs.frequencyGHz, inputs.beamwidthDegrees, inputs.levelDb);
}

}  // namespace

DesignRow designRow(const DesignInputs& inputs, float s) {
    const std::optional<DesignedHorn> designed = designedHorn(inputs, s);
    // The tables extrapolated far beyond S = 1 can give an aperture of no
    // size (negative, or not a number): no horn either.
    if (!designed || !(designed->apertureRadius > 0.0f) || std::isinf(designed->apertureRadius)) {
        DesignRow row{s, std::nullopt, {}};
        row.edges.add(ModelEdge::OutsideTables, s > kLargestTabulatedS);
        row.edges.add(ModelEdge::NoHorn);
        return row;
    }
    return rowOfDesignedHorn(*designed, s, inputs.frequencyGHz, inputs.method,
                             inputs.edgeAngleDegrees);
}
}  // namespace flaron
