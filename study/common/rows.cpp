/*
 * Builds the figures of one horn for a study's row. rowOfDesignedHorn makes a Horn from the
 * designed radii, passes it through the helpers for beam, feed and far field, and gathers both the
 * figures and the model edges met on the way. A figure that can't be had becomes an empty
 * optional, so the row is still returned.
 */
#include "study/common/rows.hpp"

#include "classic/table_method.hpp"
#include "model/pattern_method.hpp"

namespace flaron {

// Matches by exact equality, so 10 dB gives 3 while 10.1 gives 0. Indexes start at 1, which leaves
// 0 free for no match.
int tableLevelIndex(float levelDb) {
    for (int index = 1; index <= kLevelCount; ++index) {
        if (kTableLevels[levelSlot(index)] == levelDb) {
            return index;
        }
    }
    return 0;
}

bool farFieldFor(const Horn& horn, Method method, bool withFeed, EdgeSet& edges) {
    const bool resolved = !checkFarField(horn);
    // A row by the tables without a rim has no use for the far field, so it isn't flagged, though
    // the result is still false.
    edges.add(ModelEdge::FarFieldUnresolved, !resolved && (method == Method::Pattern || withFeed));
    return resolved;
}

std::optional<GaussianBeam> beamOf(const Horn& horn) {
    const HornResult<GaussianBeam> beam = gaussianBeam(horn);
    return beam ? std::optional<GaussianBeam>(beam.value()) : std::nullopt;
}

std::optional<FeedFigures> feedOf(const Horn& horn, std::optional<float> edgeAngleDegrees,
                                  float phaseCentreInches) {
    if (!edgeAngleDegrees) {
        return std::nullopt;
    }
    const HornResult<FeedFigures> feed = reflectorFeed(horn, *edgeAngleDegrees, phaseCentreInches);
    return feed ? std::optional<FeedFigures>(feed.value()) : std::nullopt;
}
const char* methodName(Method method) {
    return method == Method::Pattern ? "pattern" : "tables";
}
DesignRow rowOfDesignedHorn(const DesignedHorn& designed, float s, float frequencyGHz,
                            Method method, std::optional<float> edgeAngleDegrees) {
    DesignRow row{s, std::nullopt, {}};
    row.edges.add(ModelEdge::OutsideTables, s > kLargestTabulatedS);
    const Horn horn{frequencyGHz, designed.apertureRadius, designed.slantRadius};
    const HornResult<ConeGeometry> geometry = coneGeometry(horn);
    row.edges.add(ModelEdge::NoCone, !geometry);
    row.edges.add(ModelEdge::BelowCutOff, isBelowCutOff(horn));
    const bool resolved = farFieldFor(horn, method, edgeAngleDegrees.has_value(), row.edges);
    DesignedFigures figures{designed.apertureRadius,
                            designed.slantRadius,
                            bool(geometry),
                            std::nullopt,
                            designed.phaseCentre,
                            geometry ? std::optional<ConeGeometry>(geometry.value()) : std::nullopt,
                            beamOf(horn),
                            feedOf(horn, edgeAngleDegrees, designed.phaseCentre)};
    // The tables' gain comes with the design; the pattern's is worked out here, and only from a
    // resolved far field, else it stays empty.
    if (method == Method::Tables) {
        figures.gainDbi = designed.gain;
    } else if (resolved) {
        figures.gainDbi = axisDirectivityDbi(horn);
    }
    row.horn = figures;
    return row;
}
}  // namespace flaron
