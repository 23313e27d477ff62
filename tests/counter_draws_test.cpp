// The counter-based draws of a tolerance run: SplitMix64 against its
// published outputs, the chain of counters and its uniforms and normals
// pinned (the page and any other build must draw the same numbers; the
// normals against Python's statistics.NormalDist, an independent inverse),
// each draw independent of the order and of the draws before it, and the
// uniforms and normals distributed as they should be.

#include "numeric/counter_draws.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <set>
#include <vector>

#include "case_name.hpp"

namespace flaron {
namespace {

TEST(SplitMix64, GivesThePublishedOutputs) {
    EXPECT_EQ(splitMix64(0), 0xE220A8397B1DCDAFULL) << "the first output from state 0";
    // Seed 1234567: its first two outputs, the second from the state after
    // one step of the golden gamma.
    EXPECT_EQ(splitMix64(1234567), 6457827717110365317ULL);
    EXPECT_EQ(splitMix64(1234567 + 0x9E3779B97F4A7C15ULL), 3203168211198807973ULL);
}

struct PinnedDraw {
    DrawCounter counter;
    std::uint64_t bits;
    double uniform;  // exact
    double normal;   // Python's NormalDist().inv_cdf of the uniform
    const char* why;
};

class PinnedDraws : public ::testing::TestWithParam<PinnedDraw> {};

TEST_P(PinnedDraws, AreTheSameInEveryBuild) {
    const PinnedDraw& c = GetParam();
    EXPECT_EQ(counterBits(c.counter), c.bits) << c.why;
    EXPECT_EQ(counterUniform(c.counter), c.uniform) << c.why;
    EXPECT_NEAR(counterNormal(c.counter), c.normal, 4e-16 * std::max(1.0, std::fabs(c.normal)))
        << c.why;
}

const std::vector<PinnedDraw> kPinnedDraws{
    {{0, 0, 0, 0},
     0x2130748AAAC80268ULL,
     0.12964561829974752,
     -1.128067918623576,
     "every counter 0"},
    {{1, 1, 0, 0},
     0xC965D6348C188782ULL,
     0.7867101553239043,
     0.7950581290983632,
     "seed and sample 1"},
    {{2027, 17, 3, 122},
     0xD4298822F7DEDF4BULL,
     0.8287587247249307,
     0.9492714885923152,
     "a redraw of a later error"},
    {{UINT64_MAX, UINT64_MAX, 100, std::uint64_t{1} << 32U},
     0xEBFF79AA17872244ULL,
     0.9218669929755633,
     1.4177423049396167,
     "counters past 32 bits"},
};

INSTANTIATE_TEST_SUITE_P(Each, PinnedDraws, ::testing::ValuesIn(kPinnedDraws),
                         [](const ::testing::TestParamInfo<PinnedDraw>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

TEST(NormalQuantile, MeetsItsKnownValuesAndIsOddAboutOneHalf) {
    EXPECT_EQ(standardNormalQuantile(0.5), 0.0);
    EXPECT_NEAR(standardNormalQuantile(0.975), 1.959963984540054, 1e-15);
    EXPECT_NEAR(standardNormalQuantile(0.8413447460685429), 1.0, 1e-15) << "Phi(1)";
    // The extreme uniforms: finite, about 8.2 standard deviations out.
    const double smallest = std::ldexp(1.0, -53);
    EXPECT_NEAR(standardNormalQuantile(smallest), -8.2095361516013856, 1e-12);
    EXPECT_EQ(standardNormalQuantile(smallest), -standardNormalQuantile(1.0 - smallest));
}

// Each row changes one counter from a base: the draw differs.
TEST(CounterDraws, DependOnEveryCounter) {
    const DrawCounter base{7, 11, 0, 5};
    std::set<std::uint64_t> seen{counterBits(base)};
    for (DrawCounter changed :
         {DrawCounter{8, 11, 0, 5}, DrawCounter{7, 12, 0, 5}, DrawCounter{7, 11, 1, 5},
          DrawCounter{7, 11, 0, 6}, DrawCounter{11, 7, 0, 5}, DrawCounter{7, 11, 5, 0}}) {
        EXPECT_TRUE(seen.insert(counterBits(changed)).second)
            << changed.seed << " " << changed.sample << " " << changed.attempt << " "
            << changed.error << ": the same bits as another counter";
    }
}

// The draws of samples 1..200 taken forwards, backwards and interleaved
// with others are the same numbers: nothing carries between draws.
TEST(CounterDraws, AreTheSameInAnyOrder) {
    constexpr std::uint64_t kSamples = 200;
    std::vector<double> forwards;
    for (std::uint64_t k = 1; k <= kSamples; ++k) {
        forwards.push_back(counterNormal({42, k, 0, 3}));
    }
    for (std::uint64_t k = kSamples; k >= 1; --k) {
        (void)counterNormal({43, k, 1, 0});  // another run's draw between
        EXPECT_EQ(counterNormal({42, k, 0, 3}), forwards[k - 1]) << "sample " << k;
    }
}

// 100,000 draws: the uniforms' mean and variance (1/2, 1/12) and the
// normals' (0, 1) and tails, within about four standard errors; a
// counter chain that mixed its inputs poorly would fail these.
TEST(CounterDraws, AreDistributedAsTheyShouldBe) {
    constexpr std::uint64_t kDraws = 100'000;
    double uniformSum = 0.0;
    double uniformSquares = 0.0;
    double normalSum = 0.0;
    double normalSquares = 0.0;
    std::uint64_t beyond196 = 0;
    for (std::uint64_t i = 0; i < kDraws; ++i) {
        const DrawCounter counter{2027, i / 64, 0, i % 64};
        const double u = counterUniform(counter);
        ASSERT_GT(u, 0.0);
        ASSERT_LT(u, 1.0);
        uniformSum += u;
        uniformSquares += (u - 0.5) * (u - 0.5);
        const double z = counterNormal(counter);
        normalSum += z;
        normalSquares += z * z;
        beyond196 += std::fabs(z) > 1.959963984540054 ? 1U : 0U;
    }
    const double n = double(kDraws);
    EXPECT_NEAR(uniformSum / n, 0.5, 4.0 * std::sqrt(1.0 / 12.0 / n));
    EXPECT_NEAR(uniformSquares / n, 1.0 / 12.0, 4.0 * std::sqrt(1.0 / 180.0 / n));
    EXPECT_NEAR(normalSum / n, 0.0, 4.0 / std::sqrt(n));
    EXPECT_NEAR(normalSquares / n, 1.0, 4.0 * std::sqrt(2.0 / n));
    EXPECT_NEAR(double(beyond196) / n, 0.05, 4.0 * std::sqrt(0.05 * 0.95 / n));
}

}  // namespace
}  // namespace flaron
