#include "classic/phase_centre.hpp"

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

TEST(Chpct, NoBeamwidthValueIsTakenAsItsMagnitude) {
    // The dialogue passes -180 unchanged when the tables give no 10 dB
    // beamwidth: the phase is then sampled out to 90 degrees and the sum is
    // divided by 360 (1 - cos 90).
    const float wavelength = 11.80285f / 10.0f;
    const float radius = 0.5f * wavelength;
    const float slant = 2.0f * wavelength;
    float negative = 0.0f;
    float positive = 1.0f;
    CHPCT(10.0f, radius, slant, -180.0f, negative);
    CHPCT(10.0f, radius, slant, 180.0f, positive);
    EXPECT_TRUE(std::isfinite(negative));
    EXPECT_EQ(negative, positive);
}

}  // namespace
}  // namespace flaron
