#pragma once

// Constants shared by the design, pattern and dialogue code, as the program
// holds them in single precision.

namespace flaron {

// Free-space wavelength in inches times frequency in GHz (c = 11.80285 in/ns).
constexpr float kWavelengthConstant = 11.80285f;

// Radians per degree.
constexpr float kRadiansPerDegree = 0.01745329f;

}  // namespace flaron
