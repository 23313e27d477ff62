// The shared-value pattern sampler and the phase centre built on it against
// the plain evaluation, one CCH11 call per sample: every float must be the
// same, bit for bit, over random horns, angles and beamwidths.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "numeric/interpolation.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "pattern/aperture_pattern.hpp"
#include "pattern/phase_centre.hpp"

namespace flaron {
namespace {

// The phase centre as it was first written: five CCH11 calls, each
// integrating afresh.
float plainPhaseCentre(float F, float a, float R, float BW) {
    const float step = single(double(kRadiansPerDegree) * BW / 8.0f);
    float amplitude = 0.0f;
    float previousPhase = 0.0f;
    const float onAxis = 0.0f;
    CCH11(F, a, R, onAxis, amplitude, previousPhase);
    float phaseChange = 0.0f;
    for (int i = 1; i <= 4; ++i) {
        const float theta = single(double(i) * step);
        float phase = 0.0f;
        CCH11(F, a, R, theta, amplitude, phase);
        phaseChange = single(double(phaseChange) + RELA(phase, previousPhase));
        previousPhase = phase;
    }
    const double edgeAngle = double(kRadiansPerDegree) * BW / 2.0f;
    const float wavelengths = single(double(phaseChange) / ((1.0 - std::cos(edgeAngle)) * 360.0f));
    return single(double(wavelengths) * wavelengthInches(F));
}

std::uint32_t bits(float value) {
    return std::bit_cast<std::uint32_t>(value);
}

// A random horn: S from 0 to 2 (exactly 0, R infinite, one time in ten).
struct RandomHorn {
    float frequency, aperture, slant;
};
RandomHorn randomHorn(std::mt19937_64& random) {
    std::uniform_real_distribution<float> frequency(0.5f, 50.0f);
    std::uniform_real_distribution<float> aperture(0.2f, 20.0f);
    std::uniform_real_distribution<float> deviation(0.0f, 2.0f);
    RandomHorn horn{frequency(random), aperture(random), std::numeric_limits<float>::infinity()};
    if (random() % 10 != 0) {
        const float s = deviation(random);
        horn.slant = single(double(horn.aperture) * horn.aperture /
                            (2.0 * wavelengthInches(horn.frequency) * s));
    }
    return horn;
}

TEST(FastPattern, SamplerIsCch11BitForBit) {
    std::mt19937_64 random(20261215);
    std::uniform_real_distribution<float> angle(0.0f, 3.1415927f);
    for (int n = 0; n < 100000; ++n) {
        const RandomHorn horn = randomHorn(random);
        // On the axis, in the main beam, at and beyond nulls, out to 180 degrees.
        const float theta = n % 7 == 0 ? 0.0f : angle(random);
        float amplitude = 0.0f;
        float phase = 0.0f;
        CCH11(horn.frequency, horn.aperture, horn.slant, theta, amplitude, phase);
        const ApertureSample sample =
            AperturePatternSampler(horn.frequency, horn.aperture, horn.slant).at(theta);
        ASSERT_EQ(bits(sample.amplitudeDb), bits(amplitude))
            << "F " << horn.frequency << " a " << horn.aperture << " R " << horn.slant << " theta "
            << theta;
        ASSERT_EQ(bits(sample.phaseDegrees), bits(phase))
            << "F " << horn.frequency << " a " << horn.aperture << " R " << horn.slant << " theta "
            << theta;
    }
}

TEST(FastPattern, PhaseCentreIsThePlainFitBitForBit) {
    std::mt19937_64 random(4711);
    std::uniform_real_distribution<float> beamwidth(0.5f, 300.0f);
    for (int n = 0; n < 100000; ++n) {
        const RandomHorn horn = randomHorn(random);
        // The no-beamwidth value -180 as the dialogue passes it, and widths
        // whose samples pass the first nulls of large horns.
        const float width = n % 20 == 0 ? -180.0f : beamwidth(random);
        float centre = 0.0f;
        CHPCT(horn.frequency, horn.aperture, horn.slant, width, centre);
        ASSERT_EQ(bits(centre),
                  bits(plainPhaseCentre(horn.frequency, horn.aperture, horn.slant, width)))
            << "F " << horn.frequency << " a " << horn.aperture << " R " << horn.slant << " BW "
            << width;
    }
}

}  // namespace
}  // namespace flaron
