// The statistics of a tolerance run's samples against hand-computed values
// and NumPy's: the percentiles of numpy.percentile's documented examples and
// its exact doubles where its interpolation rounds, the n - 1 standard
// deviation, the summary's NaN rule, and Wilson's interval with its exact
// ends.

#include "numeric/sample_statistics.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "case_name.hpp"

namespace flaron {
namespace {

// One row of the percentile table. The samples must already be in ascending order, since the test
// hands them to sortedPercentile as they stand, and q runs from 0 to 100, not from 0 to 1.
struct PercentileCase {
    std::vector<double> sorted;
    double q;
    double expected;  // exact: numpy.percentile's double
    const char* why;
};

class Percentiles : public ::testing::TestWithParam<PercentileCase> {};

// The rank is q / 100 * (n - 1), counted from 0. For {1, 2, 3, 4} and q = 5 it is 0.15, which
// gives 1 + 0.15 * (2 - 1) = 1.15. The comparison is exact on purpose: a formula equal on paper
// but rounded in another order fails the 95 % rows.
TEST_P(Percentiles, AreNumpysLinearInterpolationBitForBit) {
    const PercentileCase& c = GetParam();
    EXPECT_EQ(sortedPercentile(c.sorted, c.q), c.expected) << c.why;
}

const std::vector<PercentileCase> kPercentileCases{
    // numpy.percentile's documented a = [[10, 7, 4], [3, 2, 1]].
    {{1, 2, 3, 4, 7, 10}, 50, 3.5, "numpy's example, the whole array"},
    {{3, 10}, 50, 6.5, "numpy's example, axis 0, first column"},
    {{1, 4}, 50, 2.5, "numpy's example, axis 0, last column"},
    {{4, 7, 10}, 50, 7.0, "numpy's example, axis 1: an odd count takes the middle"},
    {{1, 2, 3, 4}, 5, 1.15, "below half-way: from the lower rank"},
    {{1, 2, 3, 4}, 95, 3.8499999999999996, "past half-way: back from the upper rank, rounded so"},
    {{0.1, 0.2, 0.3, 0.7}, 95, 0.6399999999999998, "a fraction's rounding as numpy's"},
    {{0.1, 0.2, 0.3, 0.7}, 5, 0.115, "a fraction below half-way"},
    {{1, 2, 3, 4}, 0, 1.0, "q = 0 is the lowest"},
    {{1, 2, 3, 4}, 100, 4.0, "q = 100 is the highest, no rank beyond"},
    {{-2.5}, 95, -2.5, "one value is every percentile"},
};

INSTANTIATE_TEST_SUITE_P(Each, Percentiles, ::testing::ValuesIn(kPercentileCases),
                         [](const ::testing::TestParamInfo<PercentileCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

TEST(SampleStatistics, TheStandardDeviationTakesTheNMinusOneDivisor) {
    // Population deviation 2 about a mean of 5; the sample's sqrt(32 / 7).
    const std::vector<double> values{2, 4, 4, 4, 5, 5, 7, 9};
    // The values sum to 40, so the mean of the eight is exactly 5. Their squared deviations sum to
    // 32, which the next check divides by 7, not 8.
    EXPECT_EQ(sampleMean(values), 5.0);
    EXPECT_DOUBLE_EQ(*sampleStandardDeviation(values), std::sqrt(32.0 / 7.0));
    // With one value the n - 1 divisor is 0, so the result is empty, not zero or NaN.
    EXPECT_EQ(sampleStandardDeviation(std::vector<double>{3.0}), std::nullopt) << "one value";
    EXPECT_EQ(sampleMean(std::vector<double>{}), std::nullopt);
    EXPECT_EQ(sortedPercentile(std::vector<double>{}, 50), std::nullopt);
}

// 1,000 values i / 10 + 1 / 3: a sum in turn gives a mean of
// 50.283333333333275; NumPy's pairwise sum gives these.
TEST(SampleStatistics, TheMeanAndDeviationAreNumpysBitForBit) {
    std::vector<double> values;
    values.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        // Multiplying by 0.1 is not the same as dividing by 10: 3 * 0.1 rounds to
        // 0.30000000000000004. The expected doubles below belong to this exact expression, so
        // rewriting it can change their last digits.
        values.push_back(double(i) * 0.1 + 1.0 / 3.0);
    }
    // A thousand values exceed one block of 128, so the pairwise sum has to split here; the
    // shorter spans below do not reach that path.
    EXPECT_EQ(sampleMean(values), 50.28333333333334);
    EXPECT_EQ(sampleStandardDeviation(values), 28.88194360957494);
    // Below 8 values, summed in turn, and within one block of 128.
    EXPECT_EQ(sampleMean(std::span(values).first(7)), 0.6333333333333334);
    EXPECT_EQ(sampleMean(std::span(values).first(100)), 5.283333333333334) << "in turn: ...335";
}

TEST(SampleStatistics, TheSummarySortsLeavesOutNaNAndKeepsBothEnds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The values are out of order and the NaN lies among them, so the summary must both drop it
    // and sort. What remains is 1, 2, 3, 4, whose percentiles are those of the table above.
    const std::vector<double> values{4, nan, 1, 3, 2};
    const SampleSummary summary = summariseSamples(values);
    EXPECT_EQ(summary.count, 4U) << "the sample without a figure is not counted";
    EXPECT_EQ(summary.mean, 2.5);
    EXPECT_DOUBLE_EQ(*summary.standardDeviation, std::sqrt(5.0 / 3.0));
    EXPECT_EQ(summary.percentile5, 1.15);
    EXPECT_EQ(summary.percentile50, 2.5);
    EXPECT_EQ(summary.percentile95, 3.8499999999999996);
    EXPECT_EQ(summary.lowest, 1.0);
    EXPECT_EQ(summary.highest, 4.0);
    // When nothing is left after the NaN is dropped, the figures are empty optionals, not NaN.
    const SampleSummary none = summariseSamples(std::vector<double>{nan});
    EXPECT_EQ(none.count, 0U);
    EXPECT_EQ(none.mean, std::nullopt);
    EXPECT_EQ(none.lowest, std::nullopt);
}

struct WilsonCase {
    std::size_t successes;
    std::size_t trials;
    double low;
    double high;
    const char* why;
};

class WilsonIntervals : public ::testing::TestWithParam<WilsonCase> {};

// Wilson's interval is not centred on the observed share: 8 of 10 gives a middle near 0.717,
// pulled from 0.8 towards one half.
TEST_P(WilsonIntervals, MeetTheScoreFormula) {
    const WilsonCase& c = GetParam();
    const std::optional<ProportionInterval> interval = wilsonInterval(c.successes, c.trials);
    ASSERT_TRUE(interval) << c.why;
    EXPECT_NEAR(interval->low, c.low, 1e-15) << c.why;
    EXPECT_NEAR(interval->high, c.high, 1e-15) << c.why;
    // These two bounds catch what the 1e-15 tolerance lets through. For 10 of 10, a high end of 1
    // - 2^-53 is near enough to 1 but fails to reach the share of exactly 1; for 0 of 10 the low
    // end may not rise above 0.
    EXPECT_LE(interval->low, double(c.successes) / double(c.trials)) << c.why;
    EXPECT_GE(interval->high, double(c.successes) / double(c.trials)) << c.why;
}

// (p + z^2/2n -+ z sqrt(p(1-p)/n + z^2/4n^2)) / (1 + z^2/n), by hand.
const std::vector<WilsonCase> kWilsonCases{
    {8, 10, 0.4901624715366418, 0.9433178485456248, "8 of 10: (0.490, 0.943)"},
    {0, 10, 0.0, 0.2775327998628892, "no success: the low end exactly 0"},
    {10, 10, 0.7224672001371107, 1.0, "every trial: the high end exactly 1, not 1 - 2^-53"},
    {950, 1000, 0.9346861797557492, 0.9618697376072513, "a yield of 95 % of 1,000 horns"},
};

INSTANTIATE_TEST_SUITE_P(Each, WilsonIntervals, ::testing::ValuesIn(kWilsonCases),
                         [](const ::testing::TestParamInfo<WilsonCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

// Without trials the share would be 0 / 0, so the answer is an empty optional.
TEST(WilsonInterval, HasNoneWithoutTrials) {
    EXPECT_EQ(wilsonInterval(0, 0), std::nullopt);
}

}  // namespace
}  // namespace flaron
