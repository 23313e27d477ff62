#pragma once

namespace flaron {

// CHPCT(F, a, R, BW, PC): distance PC in inches of the phase centre behind
// the aperture plane (positive towards the apex) of the horn with aperture
// radius a and slant radius R (inches) at frequency F (GHz), fitted to the
// aperture-integral phase between the axis and the edge BW/2 of the full
// beamwidth BW degrees (not 0; a negative BW acts as its magnitude). The
// phase is sampled at the axis and at 1/8, 2/8, 3/8 and 4/8 of BW and
// unwrapped sample by sample. Writes PC only.
void CHPCT(const float& F, const float& a, const float& R, const float& BW, float& PC);

}  // namespace flaron
