/*
 * Solves the hybrid mode of a slotted horn wall, builds one far-field pattern from it, and reads
 * the beamwidths, cross-polar peak, directivity and optional dish figures from that pattern.
 */
#include "model/hybrid_wall.hpp"

#include <cmath>
#include <numbers>

#include "numeric/physical_constants.hpp"

namespace flaron {

HybridModeSolution hybridModeOf(const Horn& horn, const SlotWall& slots) {
    // Radians per inch, which makes the radius and depth arguments dimensionless; the slot ratio
    // needs no scaling.
    const double k = 2.0 * std::numbers::pi / wavelengthOf(horn);
    return hybridModeOfSlots(k * horn.apertureRadiusInches, k * slots.depthInches, slots.slotRatio);
}

HybridRowFigures hybridFigures(const Horn& horn, const SlotWall& slots,
                               const std::vector<float>& levelsDb,
                               std::optional<float> edgeAngleDegrees, float phaseCentreInches) {
    const HybridModeSolution solution = hybridModeOf(horn, slots);
    // The pattern below dereferences the mode, so the solver's error is returned here in place of
    // figures.
    if (!solution.mode) {
        return {std::nullopt, solution.error};
    }
    const HybridFarField pattern(apertureInWavelengths(horn), phaseDeviationOf(horn),
                                 *solution.mode);
    HybridFigures figures{solution.mode->hybridFactor,
                          solution.mode->betaOverK,
                          crossPolarPeak(pattern),
                          {},
                          {},
                          10.0 * std::log10(pattern.axisDirectivity()),
                          std::nullopt};
    // Both lists grow together in the order of levelsDb, so one index means the same level in
    // each.
    for (const float level : levelsDb) {
        figures.beamwidthsE.push_back(planeBeamwidth(pattern, PatternPlane::E, level));
        figures.beamwidthsH.push_back(planeBeamwidth(pattern, PatternPlane::H, level));
    }
    if (edgeAngleDegrees) {
        // The pattern works in wavelengths, hence the division: 0.5 inches at a 2 inch wavelength
        // is passed as 0.25.
        figures.feed = hybridFeedFigures(pattern, radiansFromDegrees(*edgeAngleDegrees),
                                         phaseCentreInches / wavelengthOf(horn));
    }
    return {figures, std::nullopt};
}

}  // namespace flaron
