// The spherical-wave expansion of a TE11-fed horn's far field: the exact
// coefficients of the two elementary sources, and the far field of real
// horns rebuilt from their coefficients with the power they carry.

#include "pattern/spherical_waves.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <functional>
#include <memory>
#include <numbers>
#include <string>

#include "pattern/far_field.hpp"
#include "pattern/hybrid_far_field.hpp"

namespace flaron {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;

// Elementary x-polarised sources of one n, each radiating 4 pi W. An
// x-directed electric dipole radiates A = c cos(theta), B = c (TM, s = 2)
// and a y-directed magnetic dipole A = c, B = c cos(theta) (TE, s = 1),
// c^2 = 3/2; the n = 2 fields A = c cos(theta), B = c cos(2 theta) (TE) and
// A = c cos(2 theta), B = c cos(theta) (TM), c^2 = 5/2. Worked by hand
// from the far-field functions: Q'_2,+-1,1 = +-i/sqrt 2, Q'_1,+-1,1 =
// i/sqrt 2, Q'_1,+-1,2 = 1/sqrt 2 and Q'_2,+-1,2 = +-1/sqrt 2, nothing
// else; the step from i to 1 is the (-i)^n of the functions.
struct ElementaryCase {
    std::string name;
    HybridField (*field)(double theta);
    std::size_t n;
    WavePair minusOne;  // Q'_1,-1,n and Q'_2,-1,n
    WavePair plusOne;
};

class ElementaryWaves : public testing::TestWithParam<ElementaryCase> {};

TEST_P(ElementaryWaves, HaveTheirHandWorkedCoefficientsAndNoOthers) {
    const ElementaryCase& row = GetParam();
    const SphericalWaves waves = sphericalWavesOf(row.field, 6);
    for (std::size_t n = 1; n <= waves.nMax; ++n) {
        for (std::size_t s = 0; s < 2; ++s) {
            const Complex minus = n == row.n ? row.minusOne[s] : 0.0;
            const Complex plus = n == row.n ? row.plusOne[s] : 0.0;
            EXPECT_LT(std::abs(waves.minusOne[n - 1][s] - minus), 1e-14)
                << "n=" << n << " s=" << s + 1;
            EXPECT_LT(std::abs(waves.plusOne[n - 1][s] - plus), 1e-14)
                << "n=" << n << " s=" << s + 1;
        }
    }
    EXPECT_NEAR(blockPower(waves), 0.5, 1e-14);
}

const double kDipole = std::sqrt(1.5);
const double kQuadrupole = std::sqrt(2.5);
const Complex kHalfI{0.0, 1.0 / std::sqrt(2.0)};
const Complex kHalf{1.0 / std::sqrt(2.0), 0.0};
INSTANTIATE_TEST_SUITE_P(
    Rows, ElementaryWaves,
    testing::Values(
        // TM only, and the sign of m shows in Q'_2 through (-m/|m|)^m and B's e^{-+i phi}.
        ElementaryCase{"ElectricDipoleIsTmWithOppositeSigns",
                       [](double theta) {
                           return HybridField{kDipole * std::cos(theta), kDipole};
                       },
                       1,
                       {0.0, -kHalfI},
                       {0.0, kHalfI}},
        // TE only, with equal coefficients for m = -1 and +1.
        ElementaryCase{"MagneticDipoleIsTeWithEqualSigns",
                       [](double theta) {
                           return HybridField{kDipole, kDipole * std::cos(theta)};
                       },
                       1,
                       {kHalfI, 0.0},
                       {kHalfI, 0.0}},
        // n = 2: a quarter turn of phase from n = 1, for TE and TM alike.
        ElementaryCase{"TeOfSecondOrder",
                       [](double theta) {
                           return HybridField{kQuadrupole * std::cos(theta),
                                              kQuadrupole * std::cos(2.0 * theta)};
                       },
                       2,
                       {kHalf, 0.0},
                       {kHalf, 0.0}},
        ElementaryCase{"TmOfSecondOrder",
                       [](double theta) {
                           return HybridField{kQuadrupole * std::cos(2.0 * theta),
                                              kQuadrupole * std::cos(theta)};
                       },
                       2,
                       {0.0, -kHalf},
                       {0.0, kHalf}}),
    [](const testing::TestParamInfo<ElementaryCase>& row) { return row.param.name; });

// Real horns: the balanced model's field and unbalanced hybrid modes, from
// small to large apertures, flat and strongly curved phase fronts.
struct HornCase {
    std::string name;
    double radiusWavelengths;
    double phaseDeviation;
    double wallReactance;  // of the slotted wall; 0: the balanced model's field
    // How closely NMAX = ceil(k a) + 10 holds the field, of its peak, and the
    // power, of 4 pi W: the truncation leaves about 1e-6 of the peak at
    // a = 5 wavelengths and grows slowly past it.
    double fieldTolerance = 1e-6;
    double powerTolerance = 1e-10;
};

class HornWaves : public testing::TestWithParam<HornCase> {};

TEST_P(HornWaves, RebuildTheFarFieldWithinAMillionthOfThePeakAndCarryItsPower) {
    const HornCase& row = GetParam();
    std::function<HybridField(double)> field;
    std::unique_ptr<FarFieldPattern> balanced;
    std::unique_ptr<HybridFarField> hybrid;
    if (row.wallReactance == 0.0) {
        balanced = std::make_unique<FarFieldPattern>(row.radiusWavelengths, row.phaseDeviation);
        const double scale = std::sqrt(2.0 / balanced->radiatedPower());
        field = [&balanced, scale](double theta) {
            const Complex e = balanced->field(theta) * scale;
            return HybridField{e, e};
        };
    } else {
        const double ka = 2.0 * kPi * row.radiusWavelengths;
        const HybridModeSolution solution = hybridMode(ka, row.wallReactance);
        ASSERT_TRUE(solution.mode.has_value());
        ASSERT_GT(std::abs(solution.mode->hybridFactor - 1.0), 0.1);
        hybrid = std::make_unique<HybridFarField>(row.radiusWavelengths, row.phaseDeviation,
                                                  *solution.mode);
        const double scale = 2.0 / std::sqrt(hybrid->radiatedPower());
        field = [&hybrid, scale](double theta) {
            const HybridField at = hybrid->field(theta);
            return HybridField{at.a * scale, at.b * scale};
        };
    }
    const std::size_t nMax = sphericalModesFor(2.0 * kPi * row.radiusWavelengths);
    const SphericalWaves waves = sphericalWavesOf(field, nMax);
    EXPECT_NEAR(2.0 * blockPower(waves), 1.0, row.powerTolerance);
    const double peak = std::abs(field(0.0).a);
    double worst = 0.0;
    for (const double phiDegrees : {0.0, 45.0, 90.0, 137.0}) {
        const double phi = phiDegrees * kPi / 180.0;
        for (int i = 0; i <= 360; ++i) {
            const double theta = double(i) * 0.5 * kPi / 180.0;
            const HybridField at = field(theta);
            const std::array<Complex, 2> rebuilt = farFieldOfWaves(waves, theta, phi);
            worst = std::max({worst, std::abs(rebuilt[0] - at.a * std::cos(phi)),
                              std::abs(rebuilt[1] + at.b * std::sin(phi))});
        }
    }
    EXPECT_LT(worst, row.fieldTolerance * peak);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HornWaves,
    testing::Values(
        // The smallest horns: NMAX is mostly the ten modes beyond k a.
        HornCase{"SmallBalanced", 0.8, 0.05, 0.0},
        // A mid-size horn with a strongly curved phase front.
        HornCase{"MidBalancedCurved", 4.0, 0.6, 0.0},
        // The largest aperture the 1e-6 bound holds for at NMAX = ceil(k a) + 10.
        HornCase{"FiveWavelengthsFlat", 5.0, 0.02, 0.0},
        // A large flat aperture: NMAX past one rule of the largest order, so
        // panels of it; ten modes beyond k a truncate at 9e-6 of the peak.
        HornCase{"LargeBalancedFlat", 45.0, 0.02, 0.0, 1.5e-5, 2e-9},
        // Unbalanced modes: A and B differ, so both m = +-1 and both s carry power.
        HornCase{"ShallowSlots", 2.0, 0.3, 0.4}, HornCase{"CapacitiveWall", 2.0, 0.3, -0.3}),
    [](const testing::TestParamInfo<HornCase>& row) { return row.param.name; });

TEST(SphericalModes, KeepTenModesBeyondKa) {
    EXPECT_EQ(sphericalModesFor(12.0), 22u);
    EXPECT_EQ(sphericalModesFor(12.01), 23u);
}

}  // namespace
}  // namespace flaron
