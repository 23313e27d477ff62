#include "model/reflector_feed.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {

// The angle of the vertex of the parabola through f at centre - step,
// centre and centre + step.
template <class F>
double parabolaVertex(F&& f, double centre, double step) {
    const double below = f(centre - step);
    const double at = f(centre);
    const double above = f(centre + step);
    const double curvature = below - 2.0 * at + above;
    if (!(curvature > 0.0)) {
        return centre;
    }
    const double shift = 0.5 * step * (below - above) / curvature;
    return centre + std::clamp(shift, -step, step);
}

// The angles in (0, edge) at which |E| has a local minimum: every null of
// the pattern inside the rim is one. Found on a grid of `samples` steps,
// then refined on |E|^2, which is smooth (quadratic) through a null where
// |E| has its kink: six parabolic steps, each a quarter the width of the
// last, place it within about 1e-8 of the grid step, far closer than the
// 16-point rule needs for the kink to stop costing accuracy.
std::vector<double> patternMinima(const FarFieldPattern& pattern, double edge, int samples) {
    const auto magnitude = [&](double theta) { return std::abs(pattern.field(theta)); };
    const auto power = [&](double theta) { return std::norm(pattern.field(theta)); };
    const double step = edge / samples;
    std::vector<double> minima;
    double before = magnitude(0.0);
    double here = magnitude(step);
    for (int i = 1; i < samples; ++i) {
        const double after = magnitude((i + 1) * step);
        if (here <= before && here < after) {
            double vertex = i * step;
            double width = step / 2.0;
            constexpr int kRefinements = 6;
            for (int refinement = 0; refinement < kRefinements; ++refinement) {
                vertex = parabolaVertex(power, vertex, width);
                width /= 4.0;
            }
            minima.push_back(std::clamp(vertex, (i - 1) * step, (i + 1) * step));
        }
        before = here;
        here = after;
    }
    return minima;
}

}  // namespace

HornResult<FeedFigures> reflectorFeed(const Horn& horn, double edgeAngleDegrees) {
    if (const std::optional<HornError> error = checkAperture(horn)) {
        return *error;
    }
    return reflectorFeed(horn, edgeAngleDegrees, phaseCentreInches(horn));
}

namespace {

// The four sums over the rim that the figures come from: the reflector's
// aperture field in magnitude and in phase, the phase about the point
// centreWavelengths behind the aperture.
struct FeedSums {
    double inPhase = 0.0;        // sum sqrt(D) tan(theta / 2)
    double realPart = 0.0;       // sum sqrt(D) cos(phase) tan(theta / 2)
    double imaginaryPart = 0.0;  // sum sqrt(D) sin(phase) tan(theta / 2)
};
FeedSums sumsAbout(const FeedSamples& samples, double centreWavelengths) {
    FeedSums sums;
    for (const FeedSamples::Node& node : samples.nodes) {
        const double phase =
            node.phase - 2.0 * std::numbers::pi * centreWavelengths * (1.0 - std::cos(node.theta));
        const double field = std::sqrt(node.directivity) * std::tan(node.theta / 2.0) * node.weight;
        sums.inPhase += field;
        sums.realPart += field * std::cos(phase);
        sums.imaginaryPart += field * std::sin(phase);
    }
    return sums;
}

}  // namespace

FeedFigures figuresAbout(const FeedSamples& samples, double centreWavelengths) {
    const FeedSums sums = sumsAbout(samples, centreWavelengths);
    const double edgeAngle = samples.edgeAngle;
    const double cotangent = 1.0 / std::tan(edgeAngle / 2.0);
    const double inPhase = sums.inPhase;
    const double coherent = sums.realPart * sums.realPart + sums.imaginaryPart * sums.imaginaryPart;
    const double powerWithin = 2.0 * samples.spillover;

    FeedFigures figures{};
    figures.edgeTaperDb = samples.edgeTaperDb;
    const double halfEdgeCosine = std::cos(edgeAngle / 2.0);
    figures.edgeIlluminationDb =
        figures.edgeTaperDb + 20.0 * std::log10(1.0 / (halfEdgeCosine * halfEdgeCosine));
    figures.spilloverEfficiency = samples.spillover;
    figures.illuminationEfficiency =
        powerWithin > 0.0 ? 2.0 * cotangent * cotangent * inPhase * inPhase / powerWithin : 0.0;
    figures.phaseEfficiency = inPhase > 0.0 ? coherent / (inPhase * inPhase) : 1.0;
    figures.apertureEfficiency = cotangent * cotangent * coherent;
    return figures;
}

double apertureEfficiencyAbout(const FeedSamples& samples, double centreWavelengths) {
    const FeedSums sums = sumsAbout(samples, centreWavelengths);
    const double cotangent = 1.0 / std::tan(samples.edgeAngle / 2.0);
    return cotangent * cotangent *
           (sums.realPart * sums.realPart + sums.imaginaryPart * sums.imaginaryPart);
}

HornResult<FeedSamples> feedSamplesOf(const Horn& horn, double edgeAngleDegrees) {
    if (const std::optional<HornError> error = checkAperture(horn)) {
        return *error;
    }
    if (const std::optional<HornError> error = checkFarField(horn)) {
        return *error;
    }
    if (!(edgeAngleDegrees > 0.0 && edgeAngleDegrees <= 180.0)) {
        return HornError::EdgeAngleOutOfRange;
    }
    const std::shared_ptr<const FarFieldPattern> shared = farFieldOf(horn);
    const FarFieldPattern& pattern = *shared;
    const double axisPhase = std::arg(pattern.axisField());
    const double power = pattern.radiatedPower();
    // One field evaluation gives both the directivity and the phase.
    const auto sample = [&](double theta) {
        const std::complex<double> field = pattern.field(theta);
        return std::pair<double, double>{2.0 * std::norm(field) / power,
                                         std::arg(field) - axisPhase};
    };
    const double edgeAngle = radiansFromDegrees(edgeAngleDegrees);
    // About a sidelobe a panel near the axis, as in the sphere integral.
    const double ka = 2.0 * std::numbers::pi * pattern.apertureRadiusWavelengths();
    const int panels = 2 + static_cast<int>(std::ceil(ka * edgeAngle / 3.0));
    // Four grid steps a panel find every minimum: a lobe spans about pi / (k a),
    // a panel 3 / (k a).
    constexpr int kSamplesPerPanel = 4;
    const std::vector<double> nulls = patternMinima(pattern, edgeAngle, kSamplesPerPanel * panels);
    return sampleFeed(sample, edgeAngle, panels, nulls);
}

HornResult<FeedFigures> reflectorFeed(const Horn& horn, double edgeAngleDegrees,
                                      float phaseCentreInches) {
    const HornResult<FeedSamples> samples = feedSamplesOf(horn, edgeAngleDegrees);
    if (!samples) {
        return samples.error();
    }
    return figuresAbout(samples.value(), phaseCentreInches / wavelengthOf(horn));
}

}  // namespace flaron
