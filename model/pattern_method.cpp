/*
 * Works from a horn's far-field pattern in both directions: design solves for the aperture radius
 * that gives a wanted beamwidth and builds the horn from it, while analysis reads beamwidths and
 * axis directivity off the pattern of a given horn.
 */
#include "model/pattern_method.hpp"

#include <cmath>

#include "classic/beamwidth.hpp"
#include "classic/universal_tables.hpp"
#include "numeric/single.hpp"
#include "pattern/beamwidth_at_level.hpp"

namespace flaron {

std::optional<DesignedHorn> designHornByPattern(float s, float designFrequency,
                                                float designBeamwidth, float levelDb) {
    const std::optional<double> radius = apertureRadiusForBeamwidth(s, designBeamwidth, levelDb);
    // An empty radius means no solution, so it must be caught before the dereference below.
    if (!radius) {
        return std::nullopt;
    }
    return hornOfRadius(s, designFrequency, single(*radius));
}

std::vector<std::optional<double>> beamwidthsByPattern(const Horn& horn,
                                                       std::span<const float> levelsDb) {
    // Holding the shared pointer keeps the pattern alive for as long as the reference below is
    // used.
    const std::shared_ptr<const FarFieldPattern> shared = farFieldOf(horn);
    const FarFieldPattern& pattern = *shared;
    std::vector<std::optional<double>> widths;
    widths.reserve(levelsDb.size());
    for (const float level : levelsDb) {
        // One entry per level in the order given, so widths[i] belongs to levelsDb[i].
        widths.push_back(beamwidthAtLevel(pattern, level));
    }
    return widths;
}

std::optional<double> designedApertureWavelengths(float s, float designBeamwidth, float levelDb,
                                                  bool byTables) {
    if (!byTables) {
        return apertureRadiusForBeamwidth(s, designBeamwidth, levelDb);
    }
    for (int index = 1; index <= kLevelCount; ++index) {
        // Exact float comparison: a level that is not stored in the table falls through to
        // nullopt, with no interpolation between levels.
        if (kTableLevels[levelSlot(index)] == levelDb) {
            float radiusWavelengths = 0.0f;
            CCBWD(s, radiusWavelengths, designBeamwidth, index);
            return radiusWavelengths;
        }
    }
    return std::nullopt;
}

double axisDirectivityDbi(const Horn& horn) {
    return 10.0 * std::log10(farFieldOf(horn)->directivity(0.0));
}

}  // namespace flaron
