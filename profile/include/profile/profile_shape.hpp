#pragma once

// The radius of a corrugated horn's profile along its axis, from the throat
// radius a_i at z = 0 to the aperture radius a_o at z = L, for the shapes of
// the published rules.

#include <optional>
#include <string_view>

namespace flaron::profile {

enum class Shape {
    Linear,  // the cone of FLARON's pattern model
    Sinusoid,
    Tangential,
    XPower,
    AsymSine2,
    Exponential,
    Hyperbolic,
    Polynomial,
};

// "linear", "sinusoid", "tangential", "xpower", "asym-sine2", "exponential",
// "hyperbolic", "polynomial".
const char* shapeName(Shape shape);
std::optional<Shape> shapeNamed(std::string_view word);

// A (the share of the shaped term, 0..1), rho (its power) and gamma (L2/L1,
// the asymmetry of asym-sine2).
struct ShapeParameters {
    double a = 1.0;
    double rho = 2.0;
    double gamma = 1.0;
};

// a(z) in the unit of the radii and the length, 0 <= z <= length.
double profileRadius(Shape shape, const ShapeParameters& parameters, double throatRadius,
                     double apertureRadius, double length, double z);

}  // namespace flaron::profile
