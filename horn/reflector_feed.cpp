#include "horn/reflector_feed.hpp"

#include <numbers>

namespace flaron {

HornResult<FeedFigures> reflectorFeed(const Horn& horn, double edgeAngleDegrees) {
    if (const std::optional<HornError> error = checkCone(horn)) {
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
    return feedFigures(directivity, phase, edgeAngle, panels);
}

}  // namespace flaron
