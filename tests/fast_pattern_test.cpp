// The shared-value pattern sampler and the phase centre built on it against
// the plain evaluation, one CCH11 call per sample: every float must be the
// same, bit for bit, over random horns, angles and beamwidths. A quarter of
// the horns are degenerate (negative, zero, huge, infinite or NaN radii and
// S of any sign and size), since the dialogue evaluates such rows as the
// arithmetic gives them.

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "classic/aperture_pattern.hpp"
#include "classic/interpolation.hpp"
#include "classic/phase_centre.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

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

// The bits of a float, with every NaN as one canonical NaN. IEEE arithmetic
// leaves the sign and payload of a NaN result open (a negation or a product
// may carry either operand's), the compiler need not keep them, and no output
// shows them: every NaN is printed as NaN. Everything else must match bit
// for bit, signed zeros and infinities included.
std::uint32_t bits(float value) {
    if (std::isnan(value)) {
        return std::bit_cast<std::uint32_t>(std::numeric_limits<float>::quiet_NaN());
    }
    return std::bit_cast<std::uint32_t>(value);
}

// A random horn: S from 0 to 2 (exactly 0, R infinite, one time in ten).
struct RandomHorn {
    float frequency, aperture, slant;
};
RandomHorn ordinaryHorn(std::mt19937_64& random) {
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

// A value of either sign from a wide spread of magnitudes, or one of the
// values where IEEE arithmetic is special.
float degenerateValue(std::mt19937_64& random) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    constexpr std::array<float, 8> kSpecial{0.0f,
                                            -0.0f,
                                            kInf,
                                            -kInf,
                                            std::numeric_limits<float>::quiet_NaN(),
                                            std::numeric_limits<float>::max(),
                                            std::numeric_limits<float>::denorm_min(),
                                            1e-30f};
    if (random() % 4 == 0) {
        return kSpecial[random() % kSpecial.size()];
    }
    std::uniform_real_distribution<float> exponent(-6.0f, 12.0f);
    const float magnitude = std::pow(10.0f, exponent(random));
    return random() % 2 == 0 ? magnitude : -magnitude;
}

// A horn far outside the tables, as the dialogue's sweeps can make one:
// negative, zero, huge, infinite or NaN radii, S of any sign and size,
// and now and then a frequency of the same kind.
RandomHorn degenerateHorn(std::mt19937_64& random) {
    std::uniform_real_distribution<float> frequency(0.5f, 50.0f);
    RandomHorn horn{frequency(random), degenerateValue(random), degenerateValue(random)};
    if (random() % 8 == 0) {
        horn.frequency = degenerateValue(random);
    }
    return horn;
}

// Three horns in four are ordinary; the fourth is degenerate.
RandomHorn randomHorn(std::mt19937_64& random) {
    return random() % 4 == 0 ? degenerateHorn(random) : ordinaryHorn(random);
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
        float width = n % 20 == 0 ? -180.0f : beamwidth(random);
        if (n % 20 == 1) {
            width = degenerateValue(random);  // any beamwidth, NaN and infinities too
        }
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
