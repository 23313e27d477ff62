/*
 * Reads arguments that studies share; frequencies and radii are checked before they are returned,
 * so a bad one ends in InputError, not in a value.
 */
#include "study/common/horn_arguments.hpp"

#include <cmath>

#include "study/common/common_parameters.hpp"

namespace flaron {

SweepRead readFrequencies(const ArgumentReader& read, const Parameter& parameter) {
    SweepRead frequencies = read.sweep(parameter);
    // Counted before the values are used: a huge range is refused, not run.
    checkRows(double(frequencies.count()), parameter.key);
    checkFrequencies(frequencies);
    return frequencies;
}

Method methodOf(const ArgumentReader& read) {
    // The dereference relies on the parameter's default, pattern, to give a value.
    return *read.choice(kMethodParameter, kMethodChoices);
}

HornRadii radiiOf(const ArgumentReader& read, const LengthUnit& unit) {
    const Read<float> aperture = read.requiredNumber(kApertureParameter);
    const Read<float> slant = read.requiredNumber(kSlantParameter);
    // An infinite slant skips the conversion and stays infinite. Inches come first, then the
    // values as given, in HornRadii's order.
    const HornRadii radii{unit.toInches(aperture.value),
                          std::isinf(slant.value) ? slant.value : unit.toInches(slant.value),
                          aperture.value, slant.value};
    checkRadii(radii, aperture.shown, slant.shown);
    return radii;
}

}  // namespace flaron
