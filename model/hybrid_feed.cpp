#include "model/hybrid_feed.hpp"

#include <cmath>
#include <numbers>
#include <utility>

#include "numeric/gauss_legendre_rule.hpp"

namespace flaron {

HybridFeedFigures hybridFeedFigures(const TwoPlanePattern& pattern, double edgeAngle,
                                    double phaseCentreWavelengths) {
    const double power = pattern.radiatedPower();
    const std::complex<double> axisCo = TwoPlanePattern::coPolar(pattern.axisField(), 0.0);
    const double axisPhase = std::arg(axisCo);
    // The co-polar part (A + B) / 2 lights the dish evenly in phi; as a
    // directivity 4 |CO|^2 / P it integrates to 2 when A = B, so the
    // balanced figures follow from the same integrals.
    const auto sample = [&](double theta) {
        const HybridField at = pattern.field(theta);
        const std::complex<double> co = (at.a + at.b) / 2.0;
        return std::pair<double, double>{
            4.0 * std::norm(co) / power,
            std::arg(co) - axisPhase -
                2.0 * std::numbers::pi * phaseCentreWavelengths * (1.0 - std::cos(theta))};
    };
    const double ka = 2.0 * std::numbers::pi * pattern.apertureRadiusWavelengths();
    const int panels = 2 + static_cast<int>(std::ceil(ka * edgeAngle / 3.0));
    const FeedFigures coPolar = feedFiguresOf(sample, edgeAngle, panels);
    // The spillover of both polarisations; the co-polar figure above is its
    // product with the polarisation efficiency.
    const double within = integrateGaussLegendre(
        [&](double theta) {
            const HybridField at = pattern.field(theta);
            return (std::norm(at.a) + std::norm(at.b)) * std::sin(theta);
        },
        0.0, edgeAngle, 16, panels);
    const double spillover = within / power;
    return {coPolar.edgeTaperDb,
            coPolar.edgeIlluminationDb,
            spillover,
            spillover > 0.0 ? coPolar.spilloverEfficiency / spillover : 0.0,
            coPolar.illuminationEfficiency,
            coPolar.phaseEfficiency,
            coPolar.apertureEfficiency};
}

}  // namespace flaron
