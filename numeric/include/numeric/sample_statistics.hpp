#pragma once

// Statistics of a figure over the samples of a tolerance run, computed once
// from the gathered per-sample values in sample order: the same values give
// the same statistics bit for bit, however the samples were split between
// threads or machines (the per-sample values are what is merged, never
// partial sums).
//
// Conventions, as NumPy and pandas users expect them:
// - sums are NumPy's pairwise summation, so that the mean is numpy.mean's
//   bit for bit;
// - the standard deviation is the sample's, with the n - 1 divisor
//   (pandas' default; numpy.std(x, ddof=1), bit for bit), none below two
//   values;
// - a percentile interpolates linearly between the closest ranks (NumPy's
//   default, method "linear"): at q percent of n sorted values it lies at
//   the virtual index (q / 100) (n - 1), evaluated as numpy.percentile does;
// - a yield's 95 % interval is Wilson's score interval.

#include <cstddef>
#include <optional>
#include <span>

namespace flaron {

// The arithmetic mean, numpy.mean's of the values in the given order; none
// for no values.
std::optional<double> sampleMean(std::span<const double> values);

// The standard deviation with the n - 1 divisor, about the mean, as
// numpy.std(values, ddof=1); none below two values.
std::optional<double> sampleStandardDeviation(std::span<const double> values);

// The q-th percentile (0 <= q <= 100) of values sorted ascending, by linear
// interpolation between the closest ranks, as numpy.percentile(values, q)
// gives it bit for bit; none for no values.
std::optional<double> sortedPercentile(std::span<const double> sorted, double q);

// What a tolerance run gives of one figure over its samples. `worst` is the
// lowest or the highest value, as the figure's worst side is.
struct SampleSummary {
    std::size_t count = 0;
    std::optional<double> mean;
    std::optional<double> standardDeviation;
    std::optional<double> percentile5;
    std::optional<double> percentile50;
    std::optional<double> percentile95;
    std::optional<double> lowest;
    std::optional<double> highest;
};

// The summary of the values (any order; NaN values are not counted: a sample
// the model gave no figure for).
SampleSummary summariseSamples(std::span<const double> values);

// The 95 % Wilson score interval of a proportion of `successes` in `trials`
// (z the 97.5 % normal quantile): the bounds are exactly 0 with no success
// and 1 with no failure; none for no trials.
struct ProportionInterval {
    double low;
    double high;
};
constexpr double kNormalQuantile975 = 1.959963984540054;
std::optional<ProportionInterval> wilsonInterval(std::size_t successes, std::size_t trials);

}  // namespace flaron
