/*
 * Checks the far-field amplitude in dB and phase in degrees that CCH11 returns through its last
 * two arguments, and the integrand FX2 on its own. The expected figures come from closed Bessel
 * forms, from known nulls and from a worked case with phase error. Angles are often derived
 * backwards from u = k a sin(theta), with the wavelength in inches as 11.80285 over the frequency
 * in GHz.
 */
#include "classic/aperture_pattern.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "classic/quadrature.hpp"

namespace flaron {
namespace {

// As the slant length, infinity makes the phase error S zero.
constexpr float kInfinity = std::numeric_limits<float>::infinity();

TEST(Cch11, OnAxisWithoutPhaseError) {
    float amplitude = 0.0f;
    // Starts away from 0, so the zero expected below must have been written by the call.
    float phase = 1.0f;
    CCH11(10.0f, 3.0f, kInfinity, 0.0f, amplitude, phase);
    // Re = J1(2.4048254) / 2.4048254
    const double expected = std::cyl_bessel_j(1.0, 2.4048254) / 2.4048254;
    EXPECT_NEAR(amplitude, 20.0 * std::log10(expected), 1e-4);
    EXPECT_EQ(phase, 0.0f);
}

TEST(Cch11, TenDecibelPointOfTheUniversalTable) {
    const float wavelength = 11.80285f / 10.0f;
    const float radius = 3.0f;
    // Angle at which u = k a sin(theta) = 3.597773.
    const float theta =
        static_cast<float>(std::asin(3.597773 * double(wavelength) / (6.2831853 * double(radius))));
    float axis = 0.0f;
    float edge = 0.0f;
    float phase = 0.0f;
    CCH11(10.0f, radius, kInfinity, 0.0f, axis, phase);
    CCH11(10.0f, radius, kInfinity, theta, edge, phase);
    // The axis lies at about -13.3 dB, not 0, so the 10 dB point comes out near -23.3 dB.
    EXPECT_NEAR(axis - edge, 10.0, 2e-3);
    EXPECT_NEAR(edge, -23.3, 0.05);
    EXPECT_EQ(phase, 0.0f) << "S = 0 inside the main lobe";
}

TEST(Cch11, PhaseErrorOfHalfACycle) {
    const float wavelength = 11.80285f / 10.0f;
    const float radius = 3.0f * wavelength;
    // With a = 3 and L = 9 wavelengths, S = a * a / (2 * wavelength * L) = 9 / 18 = 0.5.
    const float slant = 9.0f * wavelength;
    struct Case {
        float degrees;
        double amplitude, phase;
    };
    const std::vector<Case> cases{{0.0f, -15.6, -52.9}, {14.76f, -25.6, 18.3}};
    for (const Case& c : cases) {
        const float theta = c.degrees * 0.01745329f;
        float amplitude = 0.0f;
        float phase = 0.0f;
        CCH11(10.0f, radius, slant, theta, amplitude, phase);
        EXPECT_NEAR(amplitude, c.amplitude, 0.06) << c.degrees << " degrees";
        EXPECT_NEAR(phase, c.phase, 0.06) << c.degrees << " degrees";

        float mirrorAmplitude = 0.0f;
        float mirrorPhase = 0.0f;
        const float mirrored = -theta;
        CCH11(10.0f, radius, slant, mirrored, mirrorAmplitude, mirrorPhase);
        EXPECT_EQ(mirrorAmplitude, amplitude) << "only |sin theta| is used";
        EXPECT_EQ(mirrorPhase, phase);
    }
}

TEST(Cch11, BeyondTheFirstNullWithoutPhaseErrorThePhaseIs180) {
    const float wavelength = 11.80285f / 10.0f;
    const float radius = 3.0f;
    // u = 6.5 lies between the first pattern null (u ~ 5.52) and the second.
    const float theta = static_cast<float>(std::asin(6.5 * double(wavelength) / (6.2831853 * 3.0)));
    float amplitude = 0.0f;
    float phase = 0.0f;
    CCH11(10.0f, radius, kInfinity, theta, amplitude, phase);
    // Past the null the integral is real and negative, which shows as a phase of 180 degrees.
    EXPECT_NEAR(phase, 180.0f, 1e-4f);
}

TEST(Cch11, VanishingIntegralIsFloored) {
    // Without phase error the pattern has its first null at u = 5.520078
    // (the second zero of J0); step through single-precision angles across it.
    const float wavelength = 11.80285f / 10.0f;
    const float radius = 3.0f;
    float theta =
        static_cast<float>(std::asin(5.5200 * double(wavelength) / (6.2831853 * double(radius))));
    int floored = 0;
    // Neighbouring floats near 0.353 rad are about 3e-8 apart, so 20000 steps raise u by about
    // 0.009, from 5.5200 past the null at 5.520078.
    for (int step = 0; step < 20000; ++step, theta = std::nextafter(theta, 1.0f)) {
        float amplitude = 0.0f;
        float phase = 1.0f;
        CCH11(10.0f, radius, kInfinity, theta, amplitude, phase);
        // The floor is 20 log10(1e-6) = -120 dB, and it comes with a phase of 0.
        if (amplitude == -120.0f) {
            ++floored;
            EXPECT_EQ(phase, 0.0f);
        } else {
            EXPECT_GE(amplitude, -120.0f) << "below 1e-6 must take the floor";
        }
    }
    EXPECT_GT(floored, 0) << "the search must reach the null";
}

TEST(Fx2, ReadsTheParameterBlockThroughItsAbscissa) {
    // At x = 0.5 the phase term is 2 * x * x = 0.5 and the kernel's argument is 3 * x = 1.5. FX2
    // is handed the abscissa alone yet follows changes in the other fields, so pass the block's
    // own member, not a copy.
    IntegrandBlock block{0.5f, 2.0f, 0.0f, 3.0f};
    const double taper = std::cyl_bessel_j(0.0, 2.4048254 * 0.5) * 0.5;
    const double kernel = std::cyl_bessel_j(0.0, 1.5);
    EXPECT_NEAR(FX2(block.abscissa), taper * kernel * std::cos(0.5), 1e-6);
    block.partSelector = 1.0f;
    EXPECT_NEAR(FX2(block.abscissa), -taper * kernel * std::sin(0.5), 1e-6);
    // J0(0) is 1, so leaving the kernel out does not change the value.
    block.transverseFactor = 0.0f;  // on the axis the kernel is skipped
    EXPECT_NEAR(FX2(block.abscissa), -taper * std::sin(0.5), 1e-6);
    block.partSelector = 0.5f;  // neither part: the bare taper
    EXPECT_NEAR(FX2(block.abscissa), taper, 1e-6);
}

}  // namespace
}  // namespace flaron
