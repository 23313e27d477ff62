/*
 * Closed-form figures of a dish from lengths in one unit, inches; no state is kept, and the
 * diameter divides, so it must not be 0.
 */
#include "study/common/dish.hpp"

#include <cmath>
#include <numbers>

#include "numeric/physical_constants.hpp"

namespace flaron {

double dishDirectivityDbi(double apertureEfficiency, double diameterInches, float frequencyGHz) {
    const double wavelength = double(wavelengthInches(frequencyGHz));
    const double circumference = std::numbers::pi * diameterInches / wavelength;
    return 10.0 * std::log10(apertureEfficiency * circumference * circumference);
}

DishBlockage feedBlockage(double outerDiameterInches, double diameterInches) {
    const double ratio = outerDiameterInches / diameterInches;
    // A body 2 across before a dish of 20 gives 0.1, then 0.99.
    const double blocked = 1.0 - ratio * ratio;
    return {ratio, blocked * blocked};
}

}  // namespace flaron
