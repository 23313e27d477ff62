#pragma once

// Physical constants and the two formulas every layer of the horn model
// shares, as the program holds them in single precision.

#include <numbers>

#include "numeric/single.hpp"

namespace flaron {

// Free-space wavelength in inches times frequency in GHz (c = 11.80285 in/ns).
constexpr float kWavelengthConstant = 11.80285f;

// Inches in the other length units: the dialogue's centimetres by a
// single-precision factor, millimetres and metres by exact double ones.
constexpr float kCentimetresPerInch = 2.54f;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kMetresPerInch = 0.0254;

// Radians per degree: the classic model's single-precision factor, and the
// double one of the far-field engine and the figures beyond the classic
// tables.
constexpr float kRadiansPerDegree = 0.01745329f;
constexpr double kRadiansPerDegreeDouble = std::numbers::pi / 180.0;
// Its inverse, rounded once: the pattern cuts' angles and phases and the
// Gaussian beam's angles are scaled by it, and keep their last printed bits
// only so.
constexpr double kDegreesPerRadianDouble = 180.0 / std::numbers::pi;

// An angle in double precision from degrees to radians and back, rounded as
// x * pi / 180 and x * 180 / pi, twice and not once as by the factors above:
// the angles converted so (a dish's edge, a cut's phi, a row's theta, a
// beamwidth's half angle, a profile's flare) keep the last bits they print.
constexpr double radiansFromDegrees(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
constexpr double degreesFromRadians(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// Free-space wavelength in inches at a frequency in GHz.
constexpr float wavelengthInches(float frequencyGHz) {
    return single(double(kWavelengthConstant) / frequencyGHz);
}

// Phase deviation S = a^2 / (2 lambda R) in cycles at the aperture rim of a
// horn of aperture radius a and slant radius R, in the unit of the
// wavelength. An infinite R gives S = 0.
constexpr float phaseDeviation(float apertureRadius, float slantRadius, float wavelength) {
    return single(double(apertureRadius) * apertureRadius /
                  (double(wavelength) * 2.0 * slantRadius));
}

}  // namespace flaron
