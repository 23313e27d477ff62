#include "classic/phase_centre.hpp"

#include <cmath>

#include "classic/aperture_pattern.hpp"
#include "classic/interpolation.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {
constexpr float kStepsPerBeamwidth = 8.0f;  // four steps reach the edge BW/2
constexpr int kOffAxisSamples = 4;
constexpr float kEdgeDivisor = 2.0f;
constexpr float kDegreesPerWavelength = 360.0f;
}  // namespace

void CHPCT(const float& F, const float& a, const float& R, const float& BW, float& PC) {
    const float step = single(double(kRadiansPerDegree) * BW / kStepsPerBeamwidth);
    // The five samples share the horn and frequency: what CCH11 would compute
    // afresh for each is computed once.
    const AperturePatternSampler pattern(F, a, R);
    const float onAxis = 0.0f;
    float previousPhase = pattern.phaseAt(onAxis);
    float phaseChange = 0.0f;
    for (int i = 1; i <= kOffAxisSamples; ++i) {
        const float theta = single(double(i) * step);
        const float phase = pattern.phaseAt(theta);
        phaseChange = single(double(phaseChange) + RELA(phase, previousPhase));
        previousPhase = phase;
    }
    // A point source d behind the aperture gains 360 (d/lambda)(1 - cos theta)
    // degrees of phase from the axis to theta; solve at the edge angle.
    const double edgeAngle = double(kRadiansPerDegree) * BW / kEdgeDivisor;
    const float wavelengths =
        single(double(phaseChange) / ((1.0 - std::cos(edgeAngle)) * kDegreesPerWavelength));
    const float wavelength = wavelengthInches(F);
    PC = single(double(wavelengths) * wavelength);
}

}  // namespace flaron
