#include "horn/reflector_feed.hpp"

#include <numbers>
#include <vector>

namespace flaron {
namespace {

// The angles in (0, edge) at which |E| has a local minimum: every null of
// the pattern inside the rim is one. Found on a grid of `samples` steps and
// refined by golden-section search to a few 1e-9 rad, far closer than the
// 16-point rule needs for a kink to stop costing accuracy.
std::vector<double> patternMinima(const FarFieldPattern& pattern, double edge, int samples) {
    const auto magnitude = [&](double theta) { return std::abs(pattern.field(theta)); };
    const double step = edge / samples;
    std::vector<double> minima;
    double before = magnitude(0.0);
    double here = magnitude(step);
    for (int i = 1; i < samples; ++i) {
        const double after = magnitude((i + 1) * step);
        if (here <= before && here < after) {
            double low = (i - 1) * step;
            double high = (i + 1) * step;
            const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
            constexpr double kAngleTolerance = 1e-12;
            while (high - low > kAngleTolerance) {
                const double left = high - ratio * (high - low);
                const double right = low + ratio * (high - low);
                if (magnitude(left) < magnitude(right)) {
                    high = right;
                } else {
                    low = left;
                }
            }
            minima.push_back((low + high) / 2.0);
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
    if (!(edgeAngleDegrees > 0.0 && edgeAngleDegrees <= 180.0)) {
        return HornError::EdgeAngleOutOfRange;
    }
    const FarFieldPattern pattern = farFieldOf(horn);
    const double centreWavelengths = phaseCentreInches(horn) / wavelengthOf(horn);
    const double axisPhase = std::arg(pattern.axisField());
    const auto directivity = [&](double theta) { return pattern.directivity(theta); };
    const auto phase = [&](double theta) {
        return std::arg(pattern.field(theta)) - axisPhase -
               2.0 * std::numbers::pi * centreWavelengths * (1.0 - std::cos(theta));
    };
    const double edgeAngle = edgeAngleDegrees * std::numbers::pi / 180.0;
    // About a sidelobe a panel near the axis, as in the sphere integral.
    const double ka = 2.0 * std::numbers::pi * pattern.apertureRadiusWavelengths();
    const int panels = 2 + static_cast<int>(std::ceil(ka * edgeAngle / 3.0));
    // Eight grid steps a panel find every minimum: lobes are panel-wide.
    constexpr int kSamplesPerPanel = 8;
    const std::vector<double> nulls = patternMinima(pattern, edgeAngle, kSamplesPerPanel * panels);
    return feedFigures(directivity, phase, edgeAngle, panels, nulls);
}

}  // namespace flaron
