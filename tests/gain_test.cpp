/*
 * Checks the gain CRNGN writes to its last argument, which is 20 log10(k a) less a loss
 * interpolated from a table over S. Ordinary horns are held to 0.05 dB and a grid point to 2e-5
 * dB, while degenerate inputs must end in infinities or NaN.
 */
#include "classic/gain.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace flaron {
namespace {

TEST(Crngn, GainOfUniformApertureLessTheGainLoss) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float frequency, radius, slant;
        double gain;
        const char* why;
    };
    const std::vector<Case> cases{
        {10.0f, 3.0f, 10.0f, 21.2, "S about 0.381, window 20..22"},
        {10.0f, 3.0f, inf, 22.5, "infinite slant radius: S = 0, loss 1.601 dB"},
        {10.0f, 3.0f, 4.0f, 14.5, "S about 0.953, window 48..50"},
        {10.0f, 3.0f, 3.5f, 12.6, "S about 1.09, extrapolated"},
    };
    for (const Case& c : cases) {
        float gain = 0.0f;
        CRNGN(c.frequency, c.radius, c.slant, gain);
        EXPECT_NEAR(gain, c.gain, 0.05) << c.why;
    }
    // 20 log10(k a) exactly less the table entry when S is on a grid point.
    float gain = 0.0f;
    CRNGN(10.0f, 3.0f, inf, gain);
    // Here k a is 30 / 1.878482 = 15.97, or 24.07 dB, and less 1.601 dB the gain is about 22.47
    // dB.
    const double ka = 3.0 * 10.0 / 1.878482;
    EXPECT_NEAR(gain, 20.0 * std::log10(ka) - 1.601, 2e-5);
}

TEST(Crngn, DegenerateInputsFollowIeeeArithmetic) {
    float gain = 0.0f;
    CRNGN(10.0f, 3.0f, 0.0f, gain);  // S infinite: last window extrapolated
    EXPECT_FALSE(std::isfinite(gain));
    CRNGN(0.0f, 3.0f, 10.0f, gain);
    EXPECT_FALSE(std::isfinite(gain));
    CRNGN(10.0f, 0.0f, 10.0f, gain);
    EXPECT_TRUE(std::isinf(gain) && gain < 0.0f) << "log of zero";
    // A negative frequency makes k a negative, and its logarithm is NaN.
    CRNGN(-10.0f, 3.0f, 10.0f, gain);
    EXPECT_TRUE(std::isnan(gain));
}

}  // namespace
}  // namespace flaron
