// The corrugation rules and the geometry they draw: the curvature factor
// against the resonance of a shorted radial line, the profile shapes' ends,
// the slots' periods, and the half-section's area and volume.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "profile/horn_profile.hpp"

namespace flaron::profile {
namespace {

// The depth d (in wavelengths) at which a slot in a wall of radius a, seen as
// a radial line of order 1 shorted at its bottom, resonates:
// J1'(ka) Y1(k(a + d)) = Y1'(ka) J1(k(a + d)), its root near a quarter wave.
double resonantDepth(double ka) {
    const auto derivative = [](auto bessel, double x) {
        return (bessel(0.0, x) - bessel(2.0, x)) / 2.0;  // C1' = (C0 - C2) / 2
    };
    const auto j = [](double order, double x) { return std::cyl_bessel_j(order, x); };
    const auto y = [](double order, double x) { return std::cyl_neumann(order, x); };
    const double jPrime = derivative(j, ka);
    const double yPrime = derivative(y, ka);
    const auto mismatch = [&](double kd) {
        return jPrime * y(1.0, ka + kd) - yPrime * j(1.0, ka + kd);
    };
    double low = 0.3 * std::numbers::pi;
    double high = 0.8 * std::numbers::pi;
    for (int step = 0; step < 100; ++step) {
        const double middle = (low + high) / 2.0;
        (mismatch(low) * mismatch(middle) <= 0.0 ? high : low) = middle;
    }
    return (low + high) / 2.0 / (2.0 * std::numbers::pi);
}

TEST(ProfileRules, CurvatureFactorIsTheSlotsResonance) {
    for (const double ka : {2.0, 3.0, 5.0, 8.0, 12.0, 20.0, 30.0}) {
        const double quarter = curvatureFactor(ka) / 4.0;
        EXPECT_NEAR(quarter / resonantDepth(ka), 1.0, 2e-3) << "ka = " << ka;
    }
}

TEST(ProfileShapes, EveryShapeRunsFromTheThroatToTheAperture) {
    const ShapeParameters parameters{0.7, 2.0, 1.5};
    for (const Shape shape :
         {Shape::Linear, Shape::Sinusoid, Shape::Tangential, Shape::XPower, Shape::AsymSine2,
          Shape::Exponential, Shape::Hyperbolic, Shape::Polynomial}) {
        EXPECT_NEAR(profileRadius(shape, parameters, 10.0, 40.0, 150.0, 0.0), 10.0, 1e-9)
            << shapeName(shape);
        EXPECT_NEAR(profileRadius(shape, parameters, 10.0, 40.0, 150.0, 150.0), 40.0, 1e-9)
            << shapeName(shape);
        double previous = 10.0;
        for (int i = 1; i <= 100; ++i) {
            const double radius = profileRadius(shape, parameters, 10.0, 40.0, 150.0, 1.5 * i);
            EXPECT_GE(radius, previous - 1e-12) << shapeName(shape) << " rises along the axis";
            previous = radius;
        }
        EXPECT_EQ(shapeNamed(shapeName(shape)), shape);
    }
}

// A cone of slant radius R: its length is (a_o - a_i) / tan(alpha) with
// sin(alpha) = a_o / R, and its periods fill it exactly.
TEST(HornProfileGeometry, PeriodsFillTheConeAndTheOutlineClosesTheBody) {
    ProfileInputs inputs;
    inputs.fMinGHz = 10.0;
    inputs.fMaxGHz = 12.0;
    inputs.apertureRadiusMm = 40.0;
    inputs.slantRadiusMm = 160.0;
    const HornProfile profile = designProfile(inputs);
    const double alpha = std::asin(40.0 / 160.0);
    EXPECT_NEAR(profile.frame.lengthMm, (40.0 - profile.frame.inputRadiusMm) / std::tan(alpha),
                1e-9);
    EXPECT_NEAR(profile.flareAngleDeg, alpha * 180.0 / std::numbers::pi, 1e-9);
    EXPECT_NEAR(profile.pitchMm * (profile.frame.slots - 1), profile.frame.lengthMm, 1e-9);
    EXPECT_DOUBLE_EQ(profile.slots.back().radiusMm, 40.0) << "the last tooth is the aperture";
    const std::vector<OutlinePoint> outline = profileOutline(profile);
    ASSERT_EQ(outline.size(), 4 * profile.slots.size() + 4);
    EXPECT_DOUBLE_EQ(outline.front().zMm, -profile.guideLengthMm);
    EXPECT_DOUBLE_EQ(outline.back().zMm, -profile.guideLengthMm);
    EXPECT_DOUBLE_EQ(outline.back().rMm, profile.outerRadiusMm);
    // A ring of rectangular section: the Pappus volume in closed form.
    const std::vector<OutlinePoint> ring{{0.0, 1.0}, {2.0, 1.0}, {2.0, 3.0}, {0.0, 3.0}};
    EXPECT_NEAR(revolvedVolumeMm3(ring), std::numbers::pi * (9.0 - 1.0) * 2.0, 1e-12);
}

}  // namespace
}  // namespace flaron::profile
