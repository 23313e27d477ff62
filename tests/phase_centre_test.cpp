#include "pattern/phase_centre.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace flaron {
namespace {

TEST(Chpct, NoPhaseErrorPutsThePhaseCentreInTheAperture) {
    const float inf = std::numeric_limits<float>::infinity();
    float centre = 1.0f;
    CHPCT(10.0f, 3.0f, inf, 30.0f, centre);
    EXPECT_EQ(centre, 0.0f);
}

TEST(Chpct, HalfCyclePhaseErrorLiesBehindTheAperture) {
    const float wavelength = 11.80285f / 10.0f;
    const float radius = 3.0f * wavelength;
    const float slant = 9.0f * wavelength;
    float centre = 0.0f;
    CHPCT(10.0f, radius, slant, 29.52f, centre);
    // Sum about 71.15 degrees over 360 (1 - cos 14.76) about 11.9.
    EXPECT_NEAR(centre, 7.07, 0.01);
    EXPECT_NEAR(centre / wavelength, 5.99, 0.01);

    float mirrored = 0.0f;
    CHPCT(10.0f, radius, slant, -29.52f, mirrored);
    EXPECT_EQ(mirrored, centre) << "a negative beamwidth acts as its magnitude";
}

TEST(Chpct, NoBeamwidthValueSamplesOutToNinetyDegrees) {
    const float wavelength = 11.80285f / 10.0f;
    float centre = 0.0f;
    CHPCT(10.0f, 0.5f * wavelength, 2.0f * wavelength, -180.0f, centre);
    EXPECT_TRUE(std::isfinite(centre));
    // The sum is divided by about 360 wavelengths' worth of degrees.
    EXPECT_LT(std::fabs(centre), 180.0f / 360.0f * 4.0f * wavelength);
}

}  // namespace
}  // namespace flaron
