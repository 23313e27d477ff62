#pragma once

// A dish fed by a horn: its directivity, and the blockage of the horn's body,
// alike for the feed and the analysis studies.

namespace flaron {

// The dish's directivity 10 log10(eta_a (pi D / lambda)^2), D in inches.
double dishDirectivityDbi(double apertureEfficiency, double diameterInches, float frequencyGHz);

// The feed's blockage of a dish diameterInches across by a horn whose body
// is outerDiameterInches across (the body flaron profile draws): the ratio
// of the two, and (1 - ratio^2)^2, the estimate for a uniformly lit
// aperture. Every study's blockage is this one.
struct DishBlockage {
    double ratio;
    double efficiency;
};
DishBlockage feedBlockage(double outerDiameterInches, double diameterInches);

}  // namespace flaron
