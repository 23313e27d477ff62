#include "model/hybrid_feed.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "numeric/gauss_legendre_rule.hpp"

namespace flaron {

HybridFeedSamples hybridFeedSamples(const TwoPlanePattern& pattern, double edgeAngle) {
    const double power = pattern.radiatedPower();
    const std::complex<double> axisCo = TwoPlanePattern::coPolar(pattern.axisField(), 0.0);
    const double axisPhase = std::arg(axisCo);
    // The co-polar part (A + B) / 2 lights the dish evenly in phi; as a
    // directivity 4 |CO|^2 / P it integrates to 2 when A = B, so the
    // balanced figures follow from the same integrals.
    const auto sample = [&](double theta) {
        const HybridField at = pattern.field(theta);
        const std::complex<double> co = (at.a + at.b) / 2.0;
        return std::pair<double, double>{4.0 * std::norm(co) / power, std::arg(co) - axisPhase};
    };
    const double ka = 2.0 * std::numbers::pi * pattern.apertureRadiusWavelengths();
    const int panels = 2 + static_cast<int>(std::ceil(ka * edgeAngle / 3.0));
    HybridFeedSamples samples{sampleFeed(sample, edgeAngle, panels), 0.0};
    // The spillover of both polarisations; the co-polar one is its product
    // with the polarisation efficiency.
    const double within = integrateGaussLegendre(
        [&](double theta) {
            const HybridField at = pattern.field(theta);
            return (std::norm(at.a) + std::norm(at.b)) * std::sin(theta);
        },
        0.0, edgeAngle, 16, panels);
    samples.spillover = within / power;
    return samples;
}

HybridFeedFigures hybridFiguresAbout(const HybridFeedSamples& samples,
                                     double phaseCentreWavelengths) {
    const FeedFigures coPolar = figuresAbout(samples.coPolar, phaseCentreWavelengths);
    const double spillover = samples.spillover;
    return {coPolar.edgeTaperDb,
            coPolar.edgeIlluminationDb,
            spillover,
            spillover > 0.0 ? coPolar.spilloverEfficiency / spillover : 0.0,
            coPolar.illuminationEfficiency,
            coPolar.phaseEfficiency,
            coPolar.apertureEfficiency};
}

HybridFeedFigures hybridFeedFigures(const TwoPlanePattern& pattern, double edgeAngle,
                                    double phaseCentreWavelengths) {
    return hybridFiguresAbout(hybridFeedSamples(pattern, edgeAngle), phaseCentreWavelengths);
}

}  // namespace flaron
