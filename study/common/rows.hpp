#pragma once

// The rows the studies share, one at a time: the figures of a designed horn
// (a design's row, and the design a feed starts from), the method that finds
// them, and what the rows of every study take from one horn of the model
// (its beam, its feed figures, whether its far field is resolved). Each row
// is a struct of named figures, with std::optional where a figure may not
// exist and the edges of the model it met. Every call is const and may run
// on many threads at once.

#include <optional>
#include <variant>

#include "classic/table_method.hpp"
#include "model/gaussian_beam.hpp"
#include "model/horn.hpp"
#include "model/reflector_feed.hpp"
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

// The universal tables' index of their 10 dB level.
constexpr int kTenDecibelIndex = 3;

// The level index (1..4) of a table level, or 0 when the level is none.
int tableLevelIndex(float levelDb);
// Whether a row that wants far-field figures (the pattern method, or the
// feed figures of a rim) has a far field the engine resolves; flags it if not.
bool farFieldFor(const Horn& horn, Method method, bool withFeed, EdgeSet& edges);
// The horn's Gaussian beam, where it has one.
std::optional<GaussianBeam> beamOf(const Horn& horn);
// The feed figures of a row about the phase centre it fitted, with an edge
// angle.
std::optional<FeedFigures> feedOf(const Horn& horn, std::optional<float> edgeAngleDegrees,
                                  float phaseCentreInches);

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
// The row of a horn designed at phase deviation s by any means, its gain by
// `method`, with the feed figures of a rim at the edge angle (if any).
DesignRow rowOfDesignedHorn(const DesignedHorn& designed, float s, float frequencyGHz,
                            Method method, std::optional<float> edgeAngleDegrees);
}  // namespace flaron
