#pragma once

// The rows of the studies, one at a time: horns designed to a beamwidth
// over a sweep of S, the frequency response of one horn, and its far-field
// pattern. Each takes one inputs struct; each row is a struct of named
// figures, with std::optional where a figure may not exist and the edges of
// the model it met. Every call is const and may run on many threads at once.

#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "classic/table_method.hpp"
#include "model/gaussian_beam.hpp"
#include "model/horn.hpp"
#include "model/hybrid_wall.hpp"
#include "model/radiation_pattern.hpp"
#include "model/reflector_feed.hpp"
#include "pattern/spherical_waves.hpp"
#include "study/common/edges.hpp"

namespace flaron {

// How beamwidths, the designed aperture and the gain are found: from the far
// field itself at any level (gain: the directivity integrated over the
// sphere), or by the classic universal tables (3, 6, 10 and 20 dB).
enum class Method { Pattern, Tables };
const char* methodName(Method method);  // "pattern", "tables"

// A number as the model computed it: single precision by the tables,
// double by the far-field engine.
using ModelNumber = std::variant<float, double>;

// S beyond the universal tables, which are extrapolated there.
constexpr double kLargestTabulatedS = 1.0;

struct DesignInputs {
    float frequencyGHz;
    float beamwidthDegrees;  // full beamwidth at levelDb
    float levelDb;
    Method method;
    std::optional<float> edgeAngleDegrees;  // the feed figures of a reflector rim
};

// The designed horn's figures; empty where no horn has the beamwidth.
struct DesignedFigures {
    float apertureRadiusInches;
    float slantRadiusInches;  // infinite at S = 0
    bool cone;                // R > a
    std::optional<ModelNumber> gainDbi;
    float phaseCentreInches;
    std::optional<ConeGeometry> geometry;  // of a cone only
    std::optional<GaussianBeam> beam;
    std::optional<FeedFigures> feed;  // with an edge angle, where the far field is resolved
};

struct DesignRow {
    float s;
    std::optional<DesignedFigures> horn;
    EdgeSet edges;
};

DesignRow designRow(const DesignInputs& inputs, float s);
// The row of a horn designed at phase deviation s by any means, its gain by
// `method`, with the feed figures of a rim at the edge angle (if any).
DesignRow rowOfDesignedHorn(const DesignedHorn& designed, float s, float frequencyGHz,
                            Method method, std::optional<float> edgeAngleDegrees);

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

struct PatternInputs {
    float apertureRadiusInches;
    float slantRadiusInches;  // may be infinite
    std::optional<float> edgeAngleDegrees;
    std::optional<SlotWall> slots{};  // a real wall: the hybrid mode's levels too
};

// What one frequency of a pattern study gives besides its angles.
struct PatternFrequency {
    float frequencyGHz;
    double axisDirectivityDbi;
    float phaseCentreInches;
    float phaseDeviation;
    std::optional<FeedFigures> feed;
    EdgeSet edges;
    // With slots, where the mode exists: its far field, shared by the
    // frequency's angles, its cross-polar peak and its directivity.
    std::shared_ptr<const HybridFarField> hybrid{};
    std::optional<CrossPolarPeak> crossPolar{};
    std::optional<double> hybridDirectivityDbi{};
    // Where asked for: the field a .cut file holds (the hybrid mode's where
    // it exists, else the model's), about the aperture centre, as
    // spherical-wave coefficients.
    std::optional<SphericalWaves> sphericalWaves{};
};

// The figures of one frequency, or the error of a horn whose far field
// does not exist or is not resolved.
HornResult<PatternFrequency> patternFrequency(const PatternInputs& inputs, float frequencyGHz);
// The spherical-wave coefficients of a frequency's far field (see
// PatternFrequency::sphericalWaves).
SphericalWaves patternSphericalWaves(const PatternInputs& inputs, const PatternFrequency& figures);
// The pattern of one frequency at angles in degrees (0 to 180), from its
// figures (the phase centre they fitted, their axis directivity).
std::vector<PatternPoint> patternPoints(const PatternInputs& inputs,
                                        const PatternFrequency& figures,
                                        std::span<const double> thetaDegrees);

}  // namespace flaron
