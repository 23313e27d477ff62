// The machined horns of a tolerance run: zero tolerances give the nominal
// horn exactly, sample 0 is always the nominal horn, a sample's horn
// depends on (seed, sample) alone whatever order the samples are drawn in,
// each kind of error lands where it should and within a uniform's
// half-width (and with a normal's spread), and a non-physical draw is drawn
// again, counted, and refused after the last redraw (checked against the
// errors recomputed here from the draws themselves).

#include "model/machined_horn.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

constexpr double kLightMmGHz = 299.792458;

// The primer's worked example: 61 slots, hyperbolic profile, 60 pitches.
profile::HornProfile workedExample() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 14.5;
    const double wavelength = kLightMmGHz / std::sqrt(10.7 * 14.5);
    inputs.apertureRadiusMm = 1.95 * wavelength;
    inputs.lengthMm = 60.0 * wavelength / 8.0;
    inputs.shape = profile::Shape::Hyperbolic;
    return profile::designProfile(inputs);
}

const profile::HornProfile kProfile = workedExample();
const std::vector<modes::Section> kSections{{11.5, 12.0}, {14.0, 2.4}, {12.0, 0.6}, {20.0, 30.0}};

void expectSameSections(const std::vector<modes::Section>& a, const std::vector<modes::Section>& b,
                        const std::string& what) {
    ASSERT_EQ(a.size(), b.size()) << what;
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].radius, b[i].radius) << what << ", section " << i;
        EXPECT_EQ(a[i].length, b[i].length) << what << ", section " << i;
    }
}

struct NominalCase {
    NominalHorn horn;
    MachiningTolerances tolerances;
    const char* why;
};

[[maybe_unused]] void PrintTo(const NominalCase& c, std::ostream* out) {
    *out << c.why;
}

class NominalHorns : public ::testing::TestWithParam<NominalCase> {};

TEST_P(NominalHorns, AreDrawnExactlyWhereNoErrorCanMoveThem) {
    const NominalCase& c = GetParam();
    const std::vector<modes::Section> nominal = nominalSections(c.horn);
    for (std::uint64_t sample = 0; sample <= 20; ++sample) {
        const std::optional<MachinedHorn> machined = machinedHorn(c.horn, c.tolerances, 9, sample);
        ASSERT_TRUE(machined) << c.why;
        EXPECT_EQ(machined->redraws, 0U) << c.why;
        expectSameSections(machined->sections, nominal,
                           std::string(c.why) + ", sample " + std::to_string(sample));
    }
}

const MachiningTolerances kNone{};
const MachiningTolerances kNoneUniform{.distribution = ErrorDistribution::Uniform};

const std::vector<NominalCase> kNominalCases{
    {kProfile, kNone, "a profile, zero normal tolerances"},
    {kProfile, kNoneUniform, "a profile, zero uniform tolerances"},
    {kSections, kNone, "sections, zero tolerances"},
    // The depth and width tolerances need slots, which sections do not mark.
    {kSections, {.depthMm = 0.5, .widthMm = 0.5}, "sections, depth and width tolerances"},
};

INSTANTIATE_TEST_SUITE_P(Each, NominalHorns, ::testing::ValuesIn(kNominalCases),
                         [](const ::testing::TestParamInfo<NominalCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

TEST(MachinedHorn, TheNominalSectionsAreTheProfilesAsTheAnalysisBuildsThem) {
    const std::vector<profile::ProfileSection> drawn = profile::profileSections(kProfile);
    const std::vector<modes::Section> nominal = nominalSections(kProfile);
    ASSERT_EQ(nominal.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_EQ(nominal[i].radius, drawn[i].radiusMm);
        EXPECT_EQ(nominal[i].length, drawn[i].lengthMm);
    }
}

const MachiningTolerances kAll{.depthMm = 0.05, .widthMm = 0.03, .radiusMm = 0.04, .lengthMm = 0.1};

TEST(MachinedHorn, SampleZeroIsTheNominalHornWhateverTheTolerances) {
    expectSameSections(machinedHorn(kProfile, kAll, 5, 0)->sections, nominalSections(kProfile),
                       "the profile");
    expectSameSections(machinedHorn(kSections, kAll, 5, 0)->sections, kSections, "sections");
}

TEST(MachinedHorn, ASamplesHornDependsOnItsSeedAndIndexAloneInAnyOrder) {
    constexpr std::uint64_t kSamples = 40;
    std::vector<std::vector<modes::Section>> forwards;
    for (std::uint64_t k = 1; k <= kSamples; ++k) {
        forwards.push_back(machinedHorn(kProfile, kAll, 77, k)->sections);
    }
    // Backwards, every other one, with another seed's draws between.
    for (std::uint64_t k = kSamples; k >= 1; k -= 2) {
        (void)machinedHorn(kProfile, kAll, 78, k);
        expectSameSections(machinedHorn(kProfile, kAll, 77, k)->sections, forwards[k - 1],
                           "sample " + std::to_string(k));
    }
    EXPECT_NE(forwards[0][5].radius, forwards[1][5].radius) << "samples 1 and 2 differ";
    EXPECT_NE(machinedHorn(kProfile, kAll, 78, 1)->sections[5].radius, forwards[0][5].radius)
        << "another seed, another horn";
}

// What one kind of error moves, measured on the machined sections against
// the nominal ones: one value per slot (or section, or the whole horn).
using Deviations = std::function<std::vector<double>(const std::vector<modes::Section>& machined,
                                                     const std::vector<modes::Section>& nominal)>;

// The slot of period i is section 1 + 2i, its tooth 2 + 2i.
std::vector<double> depthDeviations(const std::vector<modes::Section>& m,
                                    const std::vector<modes::Section>& n) {
    std::vector<double> out;
    for (std::size_t s = 1; s + 1 < m.size(); s += 2) {
        out.push_back((m[s].radius - m[s + 1].radius) - (n[s].radius - n[s + 1].radius));
    }
    return out;
}
std::vector<double> widthDeviations(const std::vector<modes::Section>& m,
                                    const std::vector<modes::Section>& n) {
    std::vector<double> out;
    for (std::size_t s = 1; s + 1 < m.size(); s += 2) {
        // The pitch stays: what the slot gains, the tooth loses.
        EXPECT_NEAR(m[s].length + m[s + 1].length, n[s].length + n[s + 1].length, 1e-12);
        out.push_back(m[s].length - n[s].length);
    }
    return out;
}
std::vector<double> toothRadiusDeviations(const std::vector<modes::Section>& m,
                                          const std::vector<modes::Section>& n) {
    std::vector<double> out;
    for (std::size_t s = 1; s + 1 < m.size(); s += 2) {
        // The depth is cut from the tip: the slot's bottom moves with it.
        EXPECT_NEAR(m[s].radius - m[s + 1].radius, n[s].radius - n[s + 1].radius, 1e-12);
        out.push_back(m[s + 1].radius - n[s + 1].radius);
    }
    return out;
}
std::vector<double> sectionRadiusDeviations(const std::vector<modes::Section>& m,
                                            const std::vector<modes::Section>& n) {
    std::vector<double> out;
    for (std::size_t s = 0; s < m.size(); ++s) {
        out.push_back(m[s].radius - n[s].radius);
    }
    return out;
}
std::vector<double> lengthDeviation(const std::vector<modes::Section>& m,
                                    const std::vector<modes::Section>& n) {
    double machined = 0.0;
    double nominal = 0.0;
    for (std::size_t s = 0; s < m.size(); ++s) {
        machined += m[s].length;
        nominal += n[s].length;
        // Spread in proportion: every section scaled alike.
        EXPECT_NEAR(m[s].length / n[s].length, m[0].length / n[0].length, 1e-14);
        EXPECT_EQ(m[s].radius, n[s].radius);
    }
    return {machined - nominal};
}

struct ErrorCase {
    NominalHorn horn;
    MachiningTolerances tolerances;
    Deviations deviations;
    double toleranceMm;
    const char* why;
};

[[maybe_unused]] void PrintTo(const ErrorCase& c, std::ostream* out) {
    *out << c.why;
}

class MachiningErrors : public ::testing::TestWithParam<ErrorCase> {};

// 300 samples: a uniform error stays within +-T and reaches near both
// ends; a normal one has a standard deviation of T (within 10 %).
TEST_P(MachiningErrors, LandWhereTheyShouldWithTheirDistributionsSpread) {
    const ErrorCase& c = GetParam();
    const std::vector<modes::Section> nominal = nominalSections(c.horn);
    const double t = c.toleranceMm;
    for (const ErrorDistribution distribution :
         {ErrorDistribution::Uniform, ErrorDistribution::Normal}) {
        MachiningTolerances tolerances = c.tolerances;
        tolerances.distribution = distribution;
        const bool uniform = distribution == ErrorDistribution::Uniform;
        double largest = 0.0;
        double squares = 0.0;
        std::size_t count = 0;
        for (std::uint64_t k = 1; k <= 300; ++k) {
            const std::optional<MachinedHorn> machined = machinedHorn(c.horn, tolerances, 3, k);
            ASSERT_TRUE(machined) << c.why;
            for (const double deviation : c.deviations(machined->sections, nominal)) {
                if (uniform) {
                    ASSERT_LE(std::fabs(deviation), t * (1.0 + 1e-9)) << c.why << ", sample " << k;
                }
                largest = std::max(largest, std::fabs(deviation));
                squares += deviation * deviation;
                ++count;
            }
        }
        if (uniform) {
            EXPECT_GT(largest, 0.97 * t) << c.why << ": the errors reach the half-width";
        } else {
            EXPECT_NEAR(std::sqrt(squares / double(count)), t, 0.1 * t) << c.why;
        }
    }
}

const std::vector<ErrorCase> kErrorCases{
    {kProfile, {.depthMm = 0.05}, depthDeviations, 0.05, "a profile's slot depths"},
    {kProfile, {.widthMm = 0.03}, widthDeviations, 0.03, "a profile's slot widths"},
    {kProfile, {.radiusMm = 0.04}, toothRadiusDeviations, 0.04, "a profile's tooth radii"},
    {kProfile, {.lengthMm = 0.1}, lengthDeviation, 0.1, "a profile's overall length"},
    {kSections, {.radiusMm = 0.04}, sectionRadiusDeviations, 0.04, "every section's radius"},
    {kSections, {.lengthMm = 0.1}, lengthDeviation, 0.1, "a staircase's overall length"},
};

INSTANTIATE_TEST_SUITE_P(Each, MachiningErrors, ::testing::ValuesIn(kErrorCases),
                         [](const ::testing::TestParamInfo<ErrorCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

// Whether the draws of (sample, attempt) break the horn, recomputed from the
// draws and the nominal slots; each row moves one kind of error only.
using BreaksAt =
    std::function<bool(const MachiningTolerances&, std::uint64_t sample, std::uint64_t attempt)>;

constexpr std::uint64_t kSeed = 2027;

double drawn(const MachiningTolerances& t, double tolerance, std::uint64_t sample,
             std::uint64_t attempt, MachiningError error, std::size_t slot) {
    return machiningError(tolerance, t.distribution, kSeed, sample, attempt,
                          machiningErrorIndex(error, slot));
}

bool someDepthBelowZero(const MachiningTolerances& t, std::uint64_t sample, std::uint64_t attempt) {
    for (std::size_t i = 0; i < kProfile.slots.size(); ++i) {
        const double error = drawn(t, t.depthMm, sample, attempt, MachiningError::Depth, i);
        if (kProfile.slots[i].depthMm + error < 0.0) {
            return true;
        }
    }
    return false;
}

bool someSlotOrToothTooThin(const MachiningTolerances& t, std::uint64_t sample,
                            std::uint64_t attempt) {
    const double thinnest = 0.01 * kProfile.frame.wavelengthCMm;
    for (std::size_t i = 0; i < kProfile.slots.size(); ++i) {
        const double error = drawn(t, t.widthMm, sample, attempt, MachiningError::Width, i);
        if (kProfile.slots[i].toothWidthMm - error < thinnest ||
            kProfile.slots[i].slotWidthMm + error < thinnest) {
            return true;
        }
    }
    return false;
}

struct RedrawCase {
    MachiningTolerances tolerances;
    BreaksAt breaks;
    bool someRedrawn;
    bool someRefused;
    const char* why;
};

[[maybe_unused]] void PrintTo(const RedrawCase& c, std::ostream* out) {
    *out << c.why;
}

class Redraws : public ::testing::TestWithParam<RedrawCase> {};

TEST_P(Redraws, AreTheFirstAttemptThatHoldsCountedOrTheSampleRefused) {
    const RedrawCase& c = GetParam();
    std::size_t redrawn = 0;
    std::size_t refused = 0;
    for (std::uint64_t k = 1; k <= 60; ++k) {
        const std::optional<MachinedHorn> machined = machinedHorn(kProfile, c.tolerances, kSeed, k);
        std::uint64_t holds = 0;
        while (holds <= kMostRedraws && c.breaks(c.tolerances, k, holds)) {
            ++holds;
        }
        if (holds > kMostRedraws) {
            EXPECT_FALSE(machined) << c.why << ", sample " << k << ": every attempt breaks";
            ++refused;
            continue;
        }
        ASSERT_TRUE(machined) << c.why << ", sample " << k;
        EXPECT_EQ(machined->redraws, holds) << c.why << ", sample " << k;
        redrawn += holds > 0 ? 1U : 0U;
    }
    EXPECT_EQ(redrawn > 0, c.someRedrawn) << c.why << ": " << redrawn << " redrawn";
    EXPECT_EQ(refused > 0, c.someRefused) << c.why << ": " << refused << " refused";
}

const std::vector<RedrawCase> kRedrawCases{
    // The aperture slot is about 6 mm deep: a 2.5 mm deviation puts some
    // slot of 61 below zero at about one draw in two.
    {{.depthMm = 2.5}, someDepthBelowZero, true, false, "a depth below zero"},
    // Teeth of 0.60 mm and slots of 2.41 mm against 0.24 mm, the thinnest.
    {{.widthMm = 0.15},
     someSlotOrToothTooThin,
     true,
     false,
     "a tooth thinner than 1 % of lambda_c"},
    // Past 0.36 mm a tooth is too thin: 1.4 % of the draws for each tooth.
    {{.widthMm = 0.37, .distribution = ErrorDistribution::Uniform},
     someSlotOrToothTooThin,
     true,
     false,
     "a uniform width error past the tooth's margin"},
    // Every draw breaks: each sample exhausts its redraws.
    {{.depthMm = 12.0}, someDepthBelowZero, false, true, "depths refused after the last redraw"},
};

INSTANTIATE_TEST_SUITE_P(Each, Redraws, ::testing::ValuesIn(kRedrawCases),
                         [](const ::testing::TestParamInfo<RedrawCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

}  // namespace
}  // namespace flaron
