#pragma once

namespace flaron {

// CRNGN(F, a, R, G): gain G in dB over isotropic of a corrugated conical
// horn at frequency F (GHz) with aperture radius a and slant radius R
// (inches): 20 log10(k a) less the gain loss at its phase deviation
// S = a^2 / (2 lambda R). An infinite R gives S = 0. Writes G only.
void CRNGN(const float& F, const float& a, const float& R, float& G);

}  // namespace flaron
