// The first-order tolerance estimate: each machining error moves the
// sections as a machined sample's does (a depth the slot's floor, a width
// the slot against its tooth, a radius the whole period, the length every
// section in proportion), a uniform error counts with T / sqrt(3), and the
// standard deviations agree with a Monte Carlo run's for small tolerances.

#include "model/linear_tolerance.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "model/analysis_gradient.hpp"
#include "model/horn_analysis.hpp"
#include "model/tolerance_run.hpp"
#include "modes/horn_gradient.hpp"
#include "numeric/sample_statistics.hpp"

namespace flaron {
namespace {

// 11 to 13 GHz, a 30 mm aperture on a 160 mm cone; a few modes keep each
// row a millisecond or two.
profile::HornProfile smallProfile() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 11.0;
    inputs.fMaxGHz = 13.0;
    inputs.apertureRadiusMm = 30.0;
    inputs.slantRadiusMm = 160.0;
    return profile::designProfile(inputs);
}

// One error and the sections it moves by 1 mm (unmerged, input guide 0):
// radius and length changes expected at the named sections, none elsewhere.
struct MovedSection {
    std::size_t section;
    double radius;
    double length;
};

struct SlopeCase {
    MachiningErrorSlot error;
    std::vector<MovedSection> moved;
    const char* why;
};

class ErrorMovesSections : public testing::TestWithParam<SlopeCase> {};

TEST_P(ErrorMovesSections, AsASampleAppliesIt) {
    const SlopeCase& c = GetParam();
    const NominalHorn horn = smallProfile();
    const std::vector<modes::Section> slopes = sectionSlopes(horn, c.error);
    const std::vector<modes::Section> nominal = nominalSections(horn);
    ASSERT_EQ(slopes.size(), nominal.size());
    std::vector<modes::Section> expected(nominal.size(), {0.0, 0.0});
    for (const MovedSection& moved : c.moved) {
        expected[moved.section] = {moved.radius, moved.length};
    }
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        EXPECT_NEAR(slopes[i].radius, expected[i].radius, 1e-12) << c.why << ", section " << i;
        EXPECT_NEAR(slopes[i].length, expected[i].length, 1e-12) << c.why << ", section " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorMovesSections,
    testing::Values(
        SlopeCase{{MachiningError::Depth, 3}, {{7, 1.0, 0.0}}, "a depth moves its slot's floor"},
        SlopeCase{{MachiningError::Width, 3},
                  {{7, 0.0, 1.0}, {8, 0.0, -1.0}},
                  "a width widens the slot and thins its tooth, the pitch kept"},
        SlopeCase{{MachiningError::Radius, 0},
                  {{1, 1.0, 0.0}, {2, 1.0, 0.0}},
                  "a tooth's radius moves its slot's floor too (the depth is cut from the tip)"}));

TEST(ErrorMovesSections, TheLengthSpreadsOverEverySectionInProportion) {
    const NominalHorn horn = smallProfile();
    const std::vector<modes::Section> nominal = nominalSections(horn);
    const double total = std::accumulate(
        nominal.begin(), nominal.end(), 0.0,
        [](double sum, const modes::Section& section) { return sum + section.length; });
    const std::vector<modes::Section> slopes = sectionSlopes(horn, {MachiningError::Length, 0});
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        EXPECT_EQ(slopes[i].radius, 0.0) << i;
        EXPECT_NEAR(slopes[i].length, nominal[i].length / total, 1e-14) << i;
    }
}

struct SigmaCase {
    ErrorDistribution distribution;
    double expected;  // of a 0.03 mm width tolerance
    const char* why;
};

class ErrorSpread : public testing::TestWithParam<SigmaCase> {};

TEST_P(ErrorSpread, IsTheDistributionsStandardDeviation) {
    const SigmaCase& c = GetParam();
    const MachiningTolerances tolerances{.widthMm = 0.03, .distribution = c.distribution};
    EXPECT_DOUBLE_EQ(errorStandardDeviationMm(tolerances, MachiningError::Width), c.expected)
        << c.why;
    EXPECT_EQ(errorStandardDeviationMm(tolerances, MachiningError::Depth), 0.0) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ErrorSpread,
    testing::Values(SigmaCase{ErrorDistribution::Normal, 0.03, "a normal tolerance is one sigma"},
                    SigmaCase{ErrorDistribution::Uniform, 0.03 / std::sqrt(3.0),
                              "a uniform one's half-width over sqrt(3)"}));

TEST(ErrorSlopes, MergedSectionsTakeTheirPartsLengthsAndRefuseASplit) {
    // Sections 1 and 2 share a radius: the staircase merges them.
    const std::vector<modes::Section> sections{{8.0, 10.0}, {12.0, 5.0}, {12.0, 7.0}, {15.0, 4.0}};
    const modes::Staircase staircase(sections, 12);
    ASSERT_EQ(staircase.sections().size(), 3U);
    const ErrorSlopes lengthOnly = errorSlopes(sections, {.lengthMm = 0.1});
    ASSERT_FALSE(lengthOnly.splitSection);
    ASSERT_EQ(lengthOnly.errors.size(), 1U);
    EXPECT_NEAR(lengthOnly.errors[0].perMm[modes::lengthParameter(staircase, 1)], 12.0 / 26.0,
                1e-15);
    EXPECT_EQ(lengthOnly.errors[0].perMm[modes::radiusParameter(1)], 0.0);
    const ErrorSlopes radii = errorSlopes(sections, {.radiusMm = 0.1});
    EXPECT_TRUE(radii.errors.empty());
    ASSERT_TRUE(radii.splitSection);
    EXPECT_EQ(*radii.splitSection, 1U);
}

// The Monte Carlo run's sample standard deviation of each figure over the
// samples at one frequency.
double sampleSpread(const std::vector<SampleFigures>& samples, std::size_t frequency,
                    std::vector<double> SampleFigures::*figure) {
    std::vector<double> values;
    values.reserve(samples.size());
    for (const SampleFigures& sample : samples) {
        values.push_back((sample.*figure)[frequency]);
    }
    return *sampleStandardDeviation(values);
}

TEST(LinearEstimate, AgreesWithMonteCarloForSmallTolerancesAndSaysItIsLinear) {
    // 0.005 wavelengths at 12 GHz on every error; 400 samples hold the
    // sample standard deviation to about 3.5 % (1 / sqrt(2 n)). At 48
    // modes the analysis has converged far enough that the mode counts the
    // errors change (through the widest radius) move the figures by less
    // than the errors do; at 24 they double the samples' spread, which the
    // slopes, taken with the mode sets held, do not see.
    const double tolerance = 0.005 * 299.792458 / 12.0;
    const ToleranceRun run{smallProfile(),
                           {tolerance, tolerance, tolerance, tolerance, ErrorDistribution::Normal},
                           5,
                           {11.5, 12.0},
                           48};
    const std::vector<SampleFigures> samples = runSamples(run, 1, 400, 5);
    const modes::Staircase staircase(nominalSections(run.horn), run.modes);
    const ErrorSlopes slopes = errorSlopes(run.horn, run.tolerances);
    ASSERT_FALSE(slopes.splitSection);
    ASSERT_EQ(slopes.errors.size(), 1 + 3 * std::get<profile::HornProfile>(run.horn).slots.size());
    const SampleFigures nominal = sampleFigures(run, 0);
    for (std::size_t f = 0; f < run.frequenciesGHz.size(); ++f) {
        const LinearEstimate estimate =
            linearEstimateAt(run.horn, staircase, run.modes, slopes.errors, run.frequenciesGHz[f]);
        const std::string at = std::to_string(run.frequenciesGHz[f]) + " GHz";
        EXPECT_NEAR(estimate.returnLossDb.value, nominal.returnLossDb[f], 1e-8) << at;
        EXPECT_NEAR(estimate.crossPolarDb.value, nominal.crossPolarDb[f], 1e-8) << at;
        EXPECT_TRUE(estimate.returnLossDb.linear) << at;
        EXPECT_TRUE(estimate.crossPolarDb.linear) << at;
        const double returnLoss = sampleSpread(samples, f, &SampleFigures::returnLossDb);
        const double crossPolar = sampleSpread(samples, f, &SampleFigures::crossPolarDb);
        EXPECT_NEAR(estimate.returnLossDb.standardDeviation, returnLoss, 0.1 * returnLoss) << at;
        EXPECT_NEAR(estimate.crossPolarDb.standardDeviation, crossPolar, 0.1 * crossPolar) << at;
    }
}

// The return loss of the horn with one error of e mm, by the analysis.
double returnLossWith(const NominalHorn& horn, MachiningErrorSlot error, double e,
                      std::size_t modesInWidest, double frequencyGHz) {
    const std::vector<MachiningErrorSlot> errors{error};
    const std::vector<double> values{e};
    const std::vector<modes::Section> sections = *sectionsWithErrors(horn, errors, values);
    const HornAnalysis analysis(sections, modesInWidest, {});
    return analysis.at(frequencyGHz, false).figures->returnLossDb;
}

class ChainedSlope : public testing::TestWithParam<SlopeCase> {};

TEST_P(ChainedSlope, IsTheAnalysisCentralDifferenceInThatError) {
    const SlopeCase& c = GetParam();
    const NominalHorn horn = smallProfile();
    constexpr std::size_t kModes = 24;
    constexpr double kFrequencyGHz = 12.0;
    const ErrorSlopes slopes = errorSlopes(horn, {0.1, 0.1, 0.1, 0.1, ErrorDistribution::Normal});
    const modes::Staircase staircase(nominalSections(horn), kModes);
    const std::optional<AnalysisGradient> gradient = analysisGradientAt(staircase, kFrequencyGHz);
    ASSERT_TRUE(gradient);
    const auto error = std::find_if(
        slopes.errors.begin(), slopes.errors.end(), [&](const ErrorParameterSlopes& slope) {
            return slope.error.error == c.error.error && slope.error.element == c.error.element;
        });
    ASSERT_NE(error, slopes.errors.end()) << c.why;
    double chained = 0.0;
    for (std::size_t p = 0; p < error->perMm.size(); ++p) {
        chained += gradient->returnLossDb.slope[p] * error->perMm[p];
    }
    // A step small enough that no mode count changes, large enough that
    // rounding stays below the tolerance.
    constexpr double kStepMm = 1e-4;
    const double difference = (returnLossWith(horn, c.error, kStepMm, kModes, kFrequencyGHz) -
                               returnLossWith(horn, c.error, -kStepMm, kModes, kFrequencyGHz)) /
                              (2.0 * kStepMm);
    EXPECT_NEAR(chained, difference, 1e-4 * std::abs(difference) + 1e-6) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ChainedSlope,
    testing::Values(SlopeCase{{MachiningError::Length, 0}, {}, "the overall length"},
                    SlopeCase{{MachiningError::Depth, 6}, {}, "a converter slot's depth"},
                    SlopeCase{{MachiningError::Width, 9}, {}, "a slot's width"},
                    SlopeCase{{MachiningError::Radius, 13}, {}, "a tooth's radius"},
                    SlopeCase{{MachiningError::Depth, 30}, {}, "a slot near the aperture"}));

}  // namespace
}  // namespace flaron
