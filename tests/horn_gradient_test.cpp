// The derivatives of the mode matching against central differences of the
// analysis itself, on a step, an iris and the worked example of a
// corrugated horn, at points where no mode is near its cut-off and no
// section's mode count changes within the difference step.

#include "modes/horn_gradient.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>
#include <ostream>
#include <vector>

#include "modes/coupling_slope.hpp"
#include "modes/mode_matching.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

using modes::Section;
using modes::Staircase;
constexpr double kLightMmGHz = 299.792458;
// The relative step of the central differences: their truncation error
// (h^2) and rounding (1e-16 / h) both lie near 1e-10 of a derivative.
constexpr double kRelativeStep = 1e-6;
// How close the differences and the derivatives must agree, relative to the
// largest derivative of the same outputs.
constexpr double kAgreement = 1e-6;

// The worked example of a corrugated horn: 61 slots, hyperbolic profile,
// 10.7 to 14.5 GHz.
std::vector<Section> workedExample() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 14.5;
    const double wavelength = kLightMmGHz / std::sqrt(10.7 * 14.5);
    inputs.apertureRadiusMm = 1.95 * wavelength;
    inputs.lengthMm = 60.0 * wavelength / 8.0;
    inputs.shape = profile::Shape::Hyperbolic;
    std::vector<Section> sections;
    for (const profile::ProfileSection& section :
         profile::profileSections(profile::designProfile(inputs))) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return sections;
}

struct GradientCase {
    std::vector<Section> sections;
    std::size_t modes;
    double frequencyGHz;
    const char* why;
};

[[maybe_unused]] void PrintTo(const GradientCase& c, std::ostream* out) {
    *out << c.why;
}

std::vector<std::size_t> countsOf(const Staircase& horn) {
    std::vector<std::size_t> counts;
    for (std::size_t i = 0; i < horn.sections().size(); ++i) {
        counts.push_back(horn.modeCount(i));
    }
    return counts;
}

// The solution with one parameter moved by `step` (mm), the mode counts
// checked unchanged.
modes::HornSolution movedSolution(const Staircase& horn, std::size_t modes, double frequencyGHz,
                                  std::size_t parameter, double step) {
    std::vector<Section> sections = horn.sections();
    const std::size_t count = sections.size();
    Section& moved = sections[parameter % count];
    (parameter < count ? moved.radius : moved.length) += step;
    const Staircase changed(sections, modes);
    EXPECT_EQ(countsOf(changed), countsOf(horn)) << "a mode count changes within the step";
    return modes::solveHorn(changed, frequencyGHz, modes::CascadeBuild::Portable);
}

// The step of a parameter: relative to its value, at least that of 1 mm.
double stepOf(const Staircase& horn, std::size_t parameter) {
    const std::size_t count = horn.sections().size();
    const Section& section = horn.sections()[parameter % count];
    return kRelativeStep * std::max(1.0, parameter < count ? section.radius : section.length);
}

class HornGradientTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(HornGradientTest, MatchesCentralDifferences) {
    const GradientCase& c = GetParam();
    const Staircase horn(c.sections, c.modes);
    const modes::HornGradient gradient = modes::solveHornWithGradient(
        horn, c.frequencyGHz, {.reflectedModes = horn.modeCount(0)}, modes::CascadeBuild::Portable);
    ASSERT_FALSE(gradient.nearCutOff) << "a mode lies near its cut-off";
    // The solution is the cascade's: its S11 from the same sweep, bit for
    // bit; its aperture waves to rounding.
    const modes::HornSolution nominal =
        modes::solveHorn(horn, c.frequencyGHz, modes::CascadeBuild::Portable);
    EXPECT_EQ(gradient.solution.reflected, nominal.reflected);
    ASSERT_EQ(gradient.solution.aperture.size(), nominal.aperture.size());
    for (std::size_t m = 0; m < nominal.aperture.size(); ++m) {
        EXPECT_NEAR(std::abs(gradient.solution.aperture[m] - nominal.aperture[m]), 0.0, 1e-13);
    }
    const auto parameters = Eigen::Index(2 * horn.sections().size());
    Eigen::MatrixXcd reflected(gradient.reflected.rows(), parameters);
    Eigen::MatrixXcd aperture(gradient.aperture.rows(), parameters);
    for (Eigen::Index p = 0; p < parameters; ++p) {
        const double h = stepOf(horn, std::size_t(p));
        const modes::HornSolution above =
            movedSolution(horn, c.modes, c.frequencyGHz, std::size_t(p), h);
        const modes::HornSolution below =
            movedSolution(horn, c.modes, c.frequencyGHz, std::size_t(p), -h);
        const auto difference = [&](const std::vector<std::complex<double>>& plus,
                                    const std::vector<std::complex<double>>& minus,
                                    Eigen::MatrixXcd& into) {
            for (Eigen::Index m = 0; m < into.rows(); ++m) {
                into(m, p) = (plus[std::size_t(m)] - minus[std::size_t(m)]) / (2.0 * h);
            }
        };
        difference(above.reflected, below.reflected, reflected);
        difference(above.aperture, below.aperture, aperture);
    }
    // S11 alone, every reflected wave, every aperture wave: each set
    // against its own largest derivative.
    const auto expectAgreement = [](const Eigen::MatrixXcd& derivatives,
                                    const Eigen::MatrixXcd& differences, const char* outputs) {
        const double largest = derivatives.cwiseAbs().maxCoeff();
        EXPECT_LE((derivatives - differences).cwiseAbs().maxCoeff(), kAgreement * largest)
            << outputs << ": largest " << largest;
    };
    expectAgreement(gradient.reflected.topRows(1), reflected.topRows(1), "S11");
    expectAgreement(gradient.reflected, reflected, "the reflected waves");
    expectAgreement(gradient.aperture, aperture, "the aperture waves");
}

// The module built for AVX2 and FMA (where it loads) gives the portable
// build's derivatives to rounding: its products round once (FMA).
TEST(HornGradient, BothBuildsAgree) {
    const Staircase horn(workedExample(), 30);
    const modes::HornGradient portable =
        modes::solveHornWithGradient(horn, 12.37, {}, modes::CascadeBuild::Portable);
    const modes::HornGradient fastest = modes::solveHornWithGradient(horn, 12.37);
    const double largest = portable.aperture.cwiseAbs().maxCoeff();
    EXPECT_LE((fastest.aperture - portable.aperture).cwiseAbs().maxCoeff(), 1e-9 * largest);
    EXPECT_LE((fastest.reflected - portable.reflected).cwiseAbs().maxCoeff(),
              1e-9 * portable.reflected.cwiseAbs().maxCoeff());
}

// The coupling's slope in the narrow radius against central differences
// of the coupling itself.
struct SlopeCase {
    double narrow;
    double wide;
    double relativeStep;  // of the fourth-order differences
    std::size_t wideModes;
    const char* why;
};

class CouplingSlopeTest : public ::testing::TestWithParam<SlopeCase> {};

TEST_P(CouplingSlopeTest, MatchesCentralDifferences) {
    const SlopeCase& c = GetParam();
    const std::vector<modes::CircularMode> all = modes::firstCircularModes(c.wideModes);
    const std::size_t narrowCount = c.wideModes / 2;
    const double h = c.relativeStep * c.narrow;
    const Eigen::MatrixXd slope =
        modes::stepCouplingSlope(all, c.narrow, narrowCount, c.wide, all.size());
    const auto coupling = [&](double offset) {
        return modes::stepCoupling(all, c.narrow + offset, narrowCount, c.wide, all.size());
    };
    const Eigen::MatrixXd difference =
        (8.0 * (coupling(h) - coupling(-h)) - (coupling(2.0 * h) - coupling(-2.0 * h))) /
        (12.0 * h);
    EXPECT_LE((slope - difference).cwiseAbs().maxCoeff(), kAgreement * slope.cwiseAbs().maxCoeff());
}

INSTANTIATE_TEST_SUITE_P(
    Steps, CouplingSlopeTest,
    ::testing::Values(
        SlopeCase{7.0, 11.0, 1e-4, 24, "no two cut-offs near: the closed forms alone"},
        SlopeCase{10.0 * 1.8411837813406593 / 5.331442773525033, 10.0, 1e-2, 6,
                  "TE11 of the narrow guide at the cut-off of TE12 of the wide: the slope "
                  "from either side of the 0 / 0 (the differences step over it, so only the "
                  "lowest modes, whose fifth derivatives are small)"}),
    [](const ::testing::TestParamInfo<SlopeCase>& row) {
        return "case" + std::to_string(row.index);
    });

INSTANTIATE_TEST_SUITE_P(
    Staircases, HornGradientTest,
    ::testing::Values(
        GradientCase{{{10.0, 15.0}, {16.0, 25.0}},
                     12,
                     12.0,
                     "a single widening step: both radii, both lengths"},
        GradientCase{{{16.0, 15.0}, {10.0, 25.0}}, 12, 12.0, "a single narrowing step"},
        GradientCase{{{12.0, 20.0}, {5.0, 1.5}, {12.0, 20.0}},
                     20,
                     10.0,
                     "a thin iris: a narrowing and a widening step close together"},
        GradientCase{workedExample(), 30, 12.37,
                     "the worked example near its centre frequency, 61 slots: every section "
                     "at least 0.07 from a cut-off"}),
    [](const ::testing::TestParamInfo<GradientCase>& row) {
        return "case" + std::to_string(row.index);
    });

}  // namespace
}  // namespace flaron
