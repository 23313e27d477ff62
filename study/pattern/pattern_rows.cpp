/*
 * Computes a horn's far field in two steps: the figures that belong to a frequency, then the field
 * at given angles. patternFrequency checks the horn and finds its directivity, phase centre, feed
 * figures and, with slots, the hybrid mode. patternPoints and patternSphericalWaves reuse those
 * figures, so they need the same inputs that produced them. Where a hybrid field is present it
 * supplies the spherical waves and is added to the points; otherwise the balanced model stands
 * alone.
 */
#include "study/pattern/pattern_rows.hpp"

#include <cmath>
#include <complex>
#include <numbers>

#include "classic/table_method.hpp"
#include "model/pattern_method.hpp"
#include "numeric/physical_constants.hpp"

namespace flaron {

HornResult<PatternFrequency> patternFrequency(const PatternInputs& inputs, float frequencyGHz) {
    const Horn horn{frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches};
    // Both checks come before any figure is computed, and the first error found is the one
    // returned.
    if (const std::optional<HornError> error = checkAperture(horn)) {
        return *error;
    }
    if (const std::optional<HornError> error = checkFarField(horn)) {
        return *error;
    }
    // One fit of the phase centre serves the summary, the feed and every
    // angle of the frequency.
    const HornResponse response =
        hornResponse(frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches,
                     kTenDecibelIndex, kTableLevels);
    PatternFrequency figures{frequencyGHz,
                             axisDirectivityDbi(horn),
                             response.phaseCentre,
                             response.phaseDeviation,
                             feedOf(horn, inputs.edgeAngleDegrees, response.phaseCentre),
                             {}};
    // Edges mark the figures without withholding them: the frequency is still returned with its
    // values.
    figures.edges.add(ModelEdge::OutsideTables, phaseDeviationOf(horn) > kLargestTabulatedS);
    figures.edges.add(ModelEdge::BelowCutOff, isBelowCutOff(horn));
    // A mode that does not exist is no error of the frequency. The balanced model's figures are
    // returned with the hybrid members empty, and an edge tells why.
    if (inputs.slots) {
        const HybridModeSolution solution = hybridModeOf(horn, *inputs.slots);
        if (solution.mode) {
            // Shared and const, so copies of the frequency's figures point to one field.
            figures.hybrid = std::make_shared<const HybridFarField>(
                apertureInWavelengths(horn), phaseDeviationOf(horn), *solution.mode);
            figures.crossPolar = crossPolarPeak(*figures.hybrid);
            // The directivity is a power ratio, hence the factor 10: a ratio of 100 gives 20 dBi.
            figures.hybridDirectivityDbi = 10.0 * std::log10(figures.hybrid->axisDirectivity());
            figures.edges.add(ModelEdge::BelowTm11CutOff, isBelowTm11CutOff(horn));
        } else if (solution.error == HybridModeError::BelowCutOff) {
            figures.edges.add(ModelEdge::HybridBelowCutOff);
        } else {
            figures.edges.add(ModelEdge::SlotsPastHalfWave);
        }
    }
    return figures;
}

SphericalWaves patternSphericalWaves(const PatternInputs& inputs, const PatternFrequency& figures) {
    if (figures.hybrid) {
        return sphericalWavesOf(*figures.hybrid);
    }
    // The model's rotationally symmetric field: A = B = E sqrt(2 / P), so
    // that |F|^2 = 2 |E|^2 / P is its directivity.
    const Horn horn{figures.frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches};
    // Held by name so that the pattern outlives the reference the lambda below reads through.
    const std::shared_ptr<const FarFieldPattern> shared = farFieldOf(horn);
    const FarFieldPattern& pattern = *shared;
    // With P = 8 the scale is 0.5, so |E| = 2 gives |F| = 1, and 2 |E|^2 / P is 1 as well.
    const double scale = std::sqrt(2.0 / pattern.radiatedPower());
    return sphericalWavesOf(
        [&](double theta) {
            const std::complex<double> field = pattern.field(theta) * scale;
            return HybridField{field, field};
        },
        sphericalModesFor(2.0 * std::numbers::pi * pattern.apertureRadiusWavelengths()));
}

std::vector<PatternPoint> patternPoints(const PatternInputs& inputs,
                                        const PatternFrequency& figures,
                                        std::span<const double> thetaDegrees) {
    const Horn horn{figures.frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches};
    std::vector<PatternPoint> points =
        patternPointsOf(horn, figures.axisDirectivityDbi, figures.phaseCentreInches, thetaDegrees);
    if (figures.hybrid) {
        // The centre is the balanced model's, found without regard to the slots, so the hybrid
        // phases refer to the same point as phase_pc_deg.
        const double centreWavelengths = figures.phaseCentreInches / wavelengthOf(horn);
        for (PatternPoint& point : points) {
            point.hybrid = hybridPointAt(*figures.hybrid, radiansFromDegrees(point.thetaDegrees),
                                         centreWavelengths);
        }
    }
    return points;
}

MethodNotes patternMethods(bool withSlots) {
    MethodNotes notes = commonMethods(Method::Pattern);
    notes.emplace_back("pattern", "aperture integral, quadrature order chosen from u and S");
    notes.emplace_back("directivity", "integrated over the sphere");
    if (withSlots) {
        notes.emplace_back("hybrid", kHybridModeMethod.data());
    }
    return notes;
}

}  // namespace flaron
