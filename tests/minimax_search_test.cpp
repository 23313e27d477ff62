// The epigraph search on problems whose answer is known: the least of
// several figures maximised, with constraints that bind or do not, from
// starts spread by the Sobol sequence.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "search/minimax.hpp"

namespace flaron::search {
namespace {

// Figures of x in [0, 1]^2: x0 and 1 - x0 (balanced at 0.5), and a bowl in
// x1 whose top is at 0.7.
Evaluation balanced(std::span<const double> x) {
    const double bowl = 1.0 - (x[1] - 0.7) * (x[1] - 0.7);
    return {.terms = {x[0], 1.0 - x[0], bowl},
            .termGradients = {{1.0, 0.0}, {-1.0, 0.0}, {0.0, -2.0 * (x[1] - 0.7)}},
            .constraints = {},
            .constraintGradients = {}};
}

// The same with the constraint x0 <= 0.3, which binds.
Evaluation bound(std::span<const double> x) {
    Evaluation at = balanced(x);
    at.constraints = {x[0] - 0.3};
    at.constraintGradients = {{1.0, 0.0}};
    return at;
}

const Box kUnitBox{{0.0, 0.0}, {1.0, 1.0}};

struct Case {
    Evaluation (*figures)(std::span<const double>);
    Algorithm algorithm;
    std::vector<double> start;
    double x0;     // where the least figure is largest
    double least;  // that figure
    const char* why;
};

class MinimaxSearch : public testing::TestWithParam<Case> {};

TEST_P(MinimaxSearch, FindsTheLargestLeastFigureWithinTheConstraints) {
    const Case& c = GetParam();
    const SearchResult result =
        searchFrom(c.figures, c.start, kUnitBox, {.algorithm = c.algorithm, .maxEvaluations = 200});
    EXPECT_TRUE(result.met()) << c.why;
    EXPECT_NEAR(result.x[0], c.x0, 1e-4) << c.why;
    EXPECT_NEAR(result.leastTerm, c.least, 1e-4) << c.why;
    EXPECT_LE(result.evaluations, 200u) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, MinimaxSearch,
    testing::Values(
        Case{balanced, Algorithm::Mma, {0.1, 0.1}, 0.5, 0.5, "balanced, MMA"},
        Case{balanced, Algorithm::Ccsaq, {0.9, 0.2}, 0.5, 0.5, "balanced, CCSAQ"},
        Case{bound, Algorithm::Mma, {0.1, 0.5}, 0.3, 0.3, "the constraint binds"},
        Case{bound, Algorithm::Ccsaq, {0.8, 0.5}, 0.3, 0.3, "from a start that breaks it"}));

TEST(MinimaxSearch, TakesTheSamePathEachTimeAndStopsAtItsEvaluations) {
    const std::vector<double> start{0.05, 0.95};
    const SearchResult first = searchFrom(bound, start, kUnitBox, {.maxEvaluations = 5});
    const SearchResult again = searchFrom(bound, start, kUnitBox, {.maxEvaluations = 5});
    EXPECT_EQ(first.x, again.x);
    EXPECT_EQ(first.evaluations, 5u);
    EXPECT_EQ(first.stop, Stop::Evaluations);
}

TEST(SobolStarts, SpreadInTheBoxTheSameForASeed) {
    const Box box{{1.0, -2.0, 10.0}, {2.0, 2.0, 10.5}};
    const auto starts = sobolStarts(box, 16, 3);
    ASSERT_EQ(starts.size(), 16u);
    EXPECT_EQ(starts, sobolStarts(box, 16, 3));
    EXPECT_NE(starts, sobolStarts(box, 16, 4));
    double lowest = 1.0;
    for (const auto& x : starts) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_GE(x[i], box.lower[i]);
            EXPECT_LT(x[i], box.upper[i]);
        }
        lowest = std::min(lowest, (x[0] - 1.0));
    }
    EXPECT_LT(lowest, 1.0 / 8.0) << "16 Sobol points leave no eighth of an axis empty";
}

}  // namespace
}  // namespace flaron::search
