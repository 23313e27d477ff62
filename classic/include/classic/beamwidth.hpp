#pragma once

// Design of a corrugated conical horn to a beamwidth, and the beamwidths of
// a given horn, from the universal beamwidth tables with the obliquity
// correction that the tables leave out.

namespace flaron {

// The beamwidth CCBWT returns when the aperture pattern does not fall to the
// level at any real angle.
constexpr float kNoBeamwidth = -180.0f;

// CCBWD(S, AR, BW, L): aperture radius AR in wavelengths of the horn whose
// full beamwidth at the correction level of level index L (1..4) is BW
// degrees, at phase deviation S cycles. Writes AR only.
void CCBWD(const float& S, float& AR, const float& BW, const int& L);

// CCBWT(S, AR, BW, L): full beamwidth BW in degrees, at the correction level
// of level index L (1..4), of the horn of aperture radius AR wavelengths at
// phase deviation S; kNoBeamwidth when the level is not reached. Writes BW
// only.
void CCBWT(const float& S, const float& AR, float& BW, const int& L);

}  // namespace flaron
