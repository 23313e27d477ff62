#pragma once

// The rows of the response study: the frequency response of one horn, with
// a feed's figures (fixed at a focus or not) and a real wall's hybrid mode.
// Every call is const and may run on many threads at once.

#include <optional>
#include <vector>

#include "model/hybrid_wall.hpp"
#include "study/common/methods.hpp"
#include "study/common/rows.hpp"

namespace flaron {

// A feed held fixed across a band: the reflector's focus lies where the
// feed's phase centre is at one frequency, or a given distance behind the
// aperture plane. Without it, every row's feed figures take the phase about
// that row's own phase centre, as if the feed were refocused at each
// frequency.
struct FeedFocus {
    std::optional<float> frequencyGHz;
    std::optional<float> offsetInches;  // behind the aperture plane
};

struct ResponseInputs {
    float apertureRadiusInches;
    float slantRadiusInches;  // may be infinite
    std::vector<float> levelsDb;
    Method method;
    std::optional<float> edgeAngleDegrees;
    std::optional<FeedFocus> focus;  // with an edge angle only
    std::optional<SlotWall> slots;   // a real wall: the hybrid mode's figures too
};

// The focus of a fixed feed in inches behind the aperture plane.
float focusInches(const ResponseInputs& inputs);
// The inputs with a focus frequency replaced by the offset of its phase
// centre: fitted once for a whole band rather than again in every row.
ResponseInputs withFocusFixed(ResponseInputs inputs);

struct ResponseRow {
    float frequencyGHz;
    std::vector<std::optional<ModelNumber>> beamwidthsDegrees;  // one per level
    std::optional<ModelNumber> gainDbi;
    float phaseCentreInches;
    float phaseDeviation;  // S in cycles
    std::optional<GaussianBeam> beam;
    std::optional<FeedFigures> feed;  // about the focus, where the feed is fixed
    // With a fixed feed: the row's phase centre minus the focus, both
    // behind the aperture (positive: the phase centre lies further back).
    std::optional<float> defocusInches;
    std::optional<HybridFigures> hybrid;  // with slots, where the mode exists
    EdgeSet edges;
};

ResponseRow responseRow(const ResponseInputs& inputs, float frequencyGHz);
// How each figure of a run was found.
MethodNotes responseMethods(Method method, bool withSlots = false);

}  // namespace flaron
