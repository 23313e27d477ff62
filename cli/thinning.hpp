#pragma once

// Thinning of a long run of rows for a plot: of a bucket of consecutive
// rows only the first and last and, for each column, the rows of its least
// and greatest value and its first missing (NaN) value are kept, in their
// order. With the sweep variable growing row by row, a bucket is a narrow
// stretch of the x axis, so every curve keeps its extremes (its shape, as
// drawn) in a bounded number of rows.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace flaron::cli {

// Buckets a plot keeps at most, of a few rows each.
constexpr std::size_t kPlotBuckets = 4096;

// Moves the kept rows of `bucket` to the end of `kept` and empties it;
// valuesOf(row) gives the row's columns as an indexable of doubles.
template <class Row, class ValuesOf>
void keepExtremes(std::vector<Row>& bucket, std::vector<Row>& kept, ValuesOf&& valuesOf) {
    if (bucket.size() <= 2) {
        std::move(bucket.begin(), bucket.end(), std::back_inserter(kept));
        bucket.clear();
        return;
    }
    std::vector<std::size_t> chosen{0, bucket.size() - 1};
    const std::size_t columns = std::size(valuesOf(bucket.front()));
    for (std::size_t column = 0; column < columns; ++column) {
        std::optional<std::size_t> least;
        std::optional<std::size_t> greatest;
        std::optional<std::size_t> missing;
        for (std::size_t i = 0; i < bucket.size(); ++i) {
            const double value = valuesOf(bucket[i])[column];
            if (std::isnan(value)) {
                missing = missing.value_or(i);
                continue;
            }
            if (!least || value < valuesOf(bucket[*least])[column]) {
                least = i;
            }
            if (!greatest || value > valuesOf(bucket[*greatest])[column]) {
                greatest = i;
            }
        }
        for (const std::optional<std::size_t>& row : {least, greatest, missing}) {
            if (row) {
                chosen.push_back(*row);
            }
        }
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    for (const std::size_t i : chosen) {
        kept.push_back(std::move(bucket[i]));
    }
    bucket.clear();
}

// Rows a bucket gathers for about `expectedRows` rows in all.
inline std::size_t bucketRowsFor(std::size_t expectedRows) {
    return std::max<std::size_t>(1, (expectedRows + kPlotBuckets - 1) / kPlotBuckets);
}

}  // namespace flaron::cli
