#include "classic/beamwidth.hpp"

#include <cmath>

#include "classic/universal_tables.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {
// 2 pi as the beamwidth routines hold it: one float step below the pattern
// routine's 6.2831853. Both spellings stay, since printed digits depend on each.
constexpr float kTwoPi = 6.283185f;
constexpr float kSineBound = 1.0f;
}  // namespace

void CCBWD(const float& S, float& AR, const float& BW, const int& L) {
    const float levelDb = correctionLevel(L);
    // The aperture pattern alone is wider than the horn's pattern: widen by
    // the obliquity loss taken at the horn's beamwidth.
    const float obliquity = obliquityLoss(BW);
    const float widening = single(std::sqrt((double(obliquity) + levelDb) / levelDb));
    const float apertureBeamwidth = single(double(widening) * BW);
    const float u = beamwidthParameter(S, L);
    AR = single(double(u) /
                (double(kTwoPi) * std::sin(double(apertureBeamwidth) * kRadiansPerDegree / 2.0)));
}

void CCBWT(const float& S, const float& AR, float& BW, const int& L) {
    const float levelDb = correctionLevel(L);
    const float u = beamwidthParameter(S, L);
    // Sine of the half-beamwidth of the aperture pattern.
    const float q = single(double(u) / (double(kTwoPi) * AR));
    BW = kNoBeamwidth;
    if (q >= kSineBound) {
        return;
    }
    const float apertureBeamwidth =
        single(2.0 * std::atan(double(q) / std::sqrt(1.0 - double(q) * q)) / kRadiansPerDegree);
    // Narrow by the obliquity loss taken at the aperture-pattern beamwidth.
    const float obliquity = obliquityLoss(apertureBeamwidth);
    BW = single(double(apertureBeamwidth) *
                std::sqrt(double(levelDb) / (double(obliquity) + levelDb)));
}

}  // namespace flaron
