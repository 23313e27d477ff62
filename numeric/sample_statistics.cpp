#include "numeric/sample_statistics.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace flaron {
namespace {

// NumPy's pairwise summation of float64 (numpy.sum, and so numpy.mean and
// numpy.std): fewer than 8 values in turn; up to 128 in eight running sums
// over interleaved values, joined as a tree, then the rest in turn; more,
// split near the half at a multiple of 8. Its rounding error grows as
// log n, not n, and its sum is NumPy's bit for bit.
double pairwiseSum(std::span<const double> values) {
    constexpr std::size_t kUnroll = 8;
    constexpr std::size_t kBlock = 128;
    const std::size_t n = values.size();
    if (n < kUnroll) {
        double sum = 0.0;
        for (const double value : values) {
            sum += value;
        }
        return sum;
    }
    if (n <= kBlock) {
        std::array<double, kUnroll> partial{};
        std::copy_n(values.begin(), kUnroll, partial.begin());
        std::size_t i = kUnroll;
        for (; i < n - n % kUnroll; i += kUnroll) {
            for (std::size_t j = 0; j < kUnroll; ++j) {
                partial[j] += values[i + j];
            }
        }
        double sum = ((partial[0] + partial[1]) + (partial[2] + partial[3])) +
                     ((partial[4] + partial[5]) + (partial[6] + partial[7]));
        for (; i < n; ++i) {
            sum += values[i];
        }
        return sum;
    }
    std::size_t half = n / 2;
    half -= half % kUnroll;
    return pairwiseSum(values.first(half)) + pairwiseSum(values.subspan(half));
}

}  // namespace

std::optional<double> sampleMean(std::span<const double> values) {
    if (values.empty()) {
        return std::nullopt;
    }
    return pairwiseSum(values) / double(values.size());
}

std::optional<double> sampleStandardDeviation(std::span<const double> values) {
    if (values.size() < 2) {
        return std::nullopt;
    }
    const double mean = *sampleMean(values);
    std::vector<double> squares;
    squares.reserve(values.size());
    for (const double value : values) {
        squares.push_back((value - mean) * (value - mean));
    }
    return std::sqrt(pairwiseSum(squares) / double(values.size() - 1));
}

std::optional<double> sortedPercentile(std::span<const double> sorted, double q) {
    if (sorted.empty()) {
        return std::nullopt;
    }
    // NumPy's virtual index and its interpolation: from the lower value
    // below the half-way point, back from the upper one at or above it, so
    // that the ends are met exactly and the result never leaves the pair.
    const double index = (q / 100.0) * double(sorted.size() - 1);
    const double below = std::floor(index);
    const auto lower = std::size_t(below);
    const std::size_t upper = std::min(lower + 1, sorted.size() - 1);
    const double t = index - below;
    const double a = sorted[lower];
    const double b = sorted[upper];
    const double difference = b - a;
    return t >= 0.5 ? b - difference * (1.0 - t) : a + difference * t;
}

SampleSummary summariseSamples(std::span<const double> values) {
    std::vector<double> kept;
    kept.reserve(values.size());
    for (const double value : values) {
        if (!std::isnan(value)) {
            kept.push_back(value);
        }
    }
    SampleSummary summary;
    summary.count = kept.size();
    summary.mean = sampleMean(kept);
    summary.standardDeviation = sampleStandardDeviation(kept);
    std::sort(kept.begin(), kept.end());
    summary.percentile5 = sortedPercentile(kept, 5.0);
    summary.percentile50 = sortedPercentile(kept, 50.0);
    summary.percentile95 = sortedPercentile(kept, 95.0);
    if (!kept.empty()) {
        summary.lowest = kept.front();
        summary.highest = kept.back();
    }
    return summary;
}

std::optional<ProportionInterval> wilsonInterval(std::size_t successes, std::size_t trials) {
    if (trials == 0) {
        return std::nullopt;
    }
    const double n = double(trials);
    const double p = double(successes) / n;
    const double z2 = kNormalQuantile975 * kNormalQuantile975;
    const double denominator = 1.0 + z2 / n;
    const double centre = (p + z2 / (2.0 * n)) / denominator;
    const double half =
        kNormalQuantile975 / denominator * std::sqrt(p * (1.0 - p) / n + z2 / (4.0 * n * n));
    return ProportionInterval{successes == 0 ? 0.0 : std::max(0.0, centre - half),
                              successes == trials ? 1.0 : std::min(1.0, centre + half)};
}

}  // namespace flaron
