/*
 * Turns a shape's name into its enum value and back, and gives the horn's radius at a distance z
 * along the axis. shapeName and shapeNamed read one table, so the two directions agree.
 * profileRadius works in x = z / length, from 0 to 1, and its formulas start at the throat radius
 * and end at the aperture radius for rho above 0. The inputs are used as given, so length has to
 * be above 0.
 */
#include "profile/profile_shape.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace flaron::profile {
namespace {

constexpr double kPi = std::numbers::pi;

// Each shape's name as the command line and Python take it.
constexpr std::array<std::pair<Shape, std::string_view>, 8> kShapeNames{{
    {Shape::Linear, "linear"},
    {Shape::Sinusoid, "sinusoid"},
    {Shape::Tangential, "tangential"},
    {Shape::XPower, "xpower"},
    {Shape::AsymSine2, "asym-sine2"},
    {Shape::Exponential, "exponential"},
    {Shape::Hyperbolic, "hyperbolic"},
    {Shape::Polynomial, "polynomial"},
}};

// The rise of asym-sine2 as a share of a_o - a_i: a sin^2 over the first
// L1 = L / (1 + gamma), a second of the remaining L2 = gamma L1.
double asymmetricSine(double gamma, double length, double z) {
    // The two pieces meet at z = L1, where both give 1 / (1 + gamma) of the rise, and the second
    // ends at 1. With gamma = 2 and length 90, L1 is 30, L2 is 60 and both sides of the joint give
    // 1/3: 2/3 * 0.5 and 2/3 * (2 * 0.5 - 0.5).
    const double first = length / (1.0 + gamma);
    const double second = length - first;
    const double scale = 2.0 / (1.0 + gamma);
    // With gamma = 0, L1 is the whole length, so this branch takes every z up to it and the
    // division by second = 0 is not reached.
    if (z <= first) {
        return scale * std::pow(std::sin(kPi * z / (4.0 * first)), 2);
    }
    return scale * (gamma * std::pow(std::sin(kPi * (z + second - first) / (4.0 * second)), 2) +
                    (1.0 - gamma) / 2.0);
}

}  // namespace

const char* shapeName(Shape shape) {
    for (const auto& [each, name] : kShapeNames) {
        if (each == shape) {
            // The views in the table cover string literals, so data() ends in a NUL and can serve
            // as a C string.
            return name.data();
        }
    }
    return "linear";
}

std::optional<Shape> shapeNamed(std::string_view word) {
    for (const auto& [shape, name] : kShapeNames) {
        if (name == word) {
            return shape;
        }
    }
    return std::nullopt;
}

double profileRadius(Shape shape, const ShapeParameters& parameters, double throatRadius,
                     double apertureRadius, double length, double z) {
    const double x = z / length;
    const double rise = apertureRadius - throatRadius;
    const double a = parameters.a;
    const double rho = parameters.rho;
    switch (shape) {
        case Shape::Linear:
            return throatRadius + rise * x;
        case Shape::Sinusoid:
            return throatRadius +
                   rise * ((1.0 - a) * x + a * std::pow(std::sin(kPi * x / 2.0), rho));
        case Shape::Tangential:
            return throatRadius +
                   rise * ((1.0 - a) * x + a * std::pow(std::tan(kPi * x / 4.0), rho));
        case Shape::XPower:
            return throatRadius + rise * ((1.0 - a) * x + a * std::pow(x, rho));
        case Shape::AsymSine2:
            return throatRadius + rise * asymmetricSine(parameters.gamma, length, z);
        case Shape::Exponential:
            // The logarithm needs both radii above 0. Halfway gives their geometric mean: 10 and
            // 40 give 20.
            return throatRadius * std::exp(std::log(apertureRadius / throatRadius) * x);
        case Shape::Hyperbolic:
            return std::sqrt(throatRadius * throatRadius +
                             x * x *
                                 (apertureRadius * apertureRadius - throatRadius * throatRadius));
        case Shape::Polynomial:
            // With rho = 2 the factor of the rise is 3 x^2 - 2 x^3, which is 0.5 at x = 0.5 and 1
            // at x = 1.
            return throatRadius +
                   (rho + 1.0) * rise * (1.0 - rho * x / (rho + 1.0)) * std::pow(x, rho);
    }
    return throatRadius + rise * x;
}

}  // namespace flaron::profile
