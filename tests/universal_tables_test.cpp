/*
 * Checks the lookups of beamwidth parameter and gain loss against S, first at chosen points and
 * then entry by entry against the integral that defines the tables. The spot checks cover grid
 * points, interpolation, extrapolation and inputs such as NaN and infinity. For the full check,
 * compositeRule supplies nodes and weights, ApertureIntegral samples the aperture field on them,
 * and crossing searches for the u at which the pattern has fallen by a given level. The results
 * are compared with the stored entries, so an edited table value fails even if no lookup case
 * touches it.
 */
#include "classic/universal_tables.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <cstdio>
#include <limits>
#include <vector>

namespace flaron {
namespace {

TEST(UniversalTables, LookupsAtGridPointsAndBetween) {
    struct Case {
        float s;
        std::array<double, 4> u;
        double gainLossDb;
        double tolerance;
        const char* why;
    };
    // Tolerances are relative and widen from stored entries to interpolated and extrapolated
    // values. The beamwidth tables step by 0.04 in S, so 0.5 falls between entries 13 (0.48) and
    // 14 (0.52); gain loss steps by 0.02, so 0.5 is exactly entry 26.
    const std::vector<Case> cases{
        {0.0f, {2.077948, 2.87668, 3.597773, 4.671149}, 1.601, 1e-6, "first entries"},
        {1.0f, {5.598391, 7.420911, 9.470125, 13.770584}, 10.288, 2e-6, "last entries"},
        {0.5f, {2.34, 3.41, 4.80, 7.82}, 3.855, 6e-3, "window 13..15; gain loss on a node"},
        {0.95f, {5.14, 6.85, 8.93, 13.2}, 9.57, 1.5e-2, "last window, interpolated"},
        {1.2f, {7.21, 10.4, 11.15, 15.8}, 12.9, 5e-2, "beyond the tables: extrapolated"},
    };
    for (const Case& c : cases) {
        for (int level = 1; level <= kLevelCount; ++level) {
            EXPECT_NEAR(beamwidthParameter(c.s, level), c.u[static_cast<std::size_t>(level - 1)],
                        c.tolerance * c.u[static_cast<std::size_t>(level - 1)])
                << "S = " << c.s << ", level index " << level << ": " << c.why;
        }
        EXPECT_NEAR(gainLoss(c.s), c.gainLossDb, c.tolerance * c.gainLossDb)
            << "S = " << c.s << ": " << c.why;
    }
    // Compared exactly: 0.48 is twelve steps of 0.04, entry 13, and interpolating there must add
    // no rounding of its own.
    EXPECT_EQ(beamwidthParameter(0.48f, 3), 4.657804f) << "a grid point returns its entry";
    EXPECT_EQ(gainLoss(0.5f), 3.855f);
}

// A tenth of the 0.02 step is 0.002, so the window moves on at S = 0.018 and not at 0.02. The two
// samples lie on either side of that switch, where the loss must stay near 1.60 dB and still rise.
TEST(UniversalTables, GainLossWindowStartsATenthOfAStepEarly) {
    const float below = gainLoss(0.017f);  // entries 1..3
    const float above = gainLoss(0.019f);  // entries 2..4
    EXPECT_NEAR(below, 1.60, 0.01);
    EXPECT_NEAR(above, 1.60, 0.01);
    EXPECT_GT(above, below);
}

TEST(UniversalTables, LookupsNeverLeaveTheirTables) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Converting NaN, an infinity or 1e30 to an integer is undefined, so the index must be limited
    // before the conversion. The value 3.0 converts well but lies 75 beamwidth steps out, where
    // the tables end at S = 1.
    for (const float s : {-0.5f, -1e30f, nan, inf, -inf, 1e30f, 3.0f}) {
        // Only the absence of an out-of-bounds read (checked under the
        // sanitizers) and of undefined conversions is required here.
        for (int level = 1; level <= kLevelCount; ++level) {
            (void)beamwidthParameter(s, level);
        }
        (void)gainLoss(s);
    }
    // A negative S extrapolates the first window; the curves are even in S.
    EXPECT_NEAR(beamwidthParameter(-0.04f, 3), 3.602028, 1e-3);
    // NaN must come out as NaN, not as a plausible loss from whichever window was picked.
    EXPECT_TRUE(std::isnan(gainLoss(nan)));
}

TEST(UniversalTables, ObliquityLoss) {
    EXPECT_EQ(obliquityLoss(0.0f), 0.0f);
    EXPECT_NEAR(obliquityLoss(12.0f), 0.0238, 1e-4);
    EXPECT_NEAR(obliquityLoss(30.0f), 0.1493, 1e-4);
}

// --- The tables against their definitions -----------------------------------
//
// P(u) = int_0^1 J0(2.4048254 x) exp(-j 2 pi S x^2) J0(u x) x dx, computed
// here in double precision with a composite Gauss-Legendre rule built in the
// test, independently of the production quadrature and Bessel code.

struct DoubleRule {
    // Nodes and weights are parallel: weights[i] belongs to nodes[i]. The nodes lie strictly
    // between 0 and 1.
    std::vector<double> nodes;
    std::vector<double> weights;
};

// Finds the Gauss-Legendre points on -1 to 1 by Newton's method, then copies them, scaled, into
// each of the equal panels of 0 to 1. With 16 points and 8 panels this makes 128 nodes.
DoubleRule compositeRule(int points, int panels) {
    std::vector<double> x;
    std::vector<double> w;
    for (int i = 1; i <= points; ++i) {
        // The cosine is a close estimate of the i-th root, counted from the largest, so Newton's
        // method settles on a different root for each i.
        double root = std::cos(M_PI * (i - 0.25) / (points + 0.5));
        double derivative = 0.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            // The recurrence climbs through the Legendre polynomials; at its end p1 is the one of
            // degree points and p0 the one below, which is what the derivative formula needs.
            double p0 = 1.0;
            double p1 = root;
            for (int k = 2; k <= points; ++k) {
                const double p2 = ((2.0 * k - 1.0) * root * p1 - (k - 1.0) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            derivative = points * (root * p1 - p0) / (root * root - 1.0);
            root -= p1 / derivative;
        }
        x.push_back(root);
        w.push_back(2.0 / ((1.0 - root * root) * derivative * derivative));
    }
    DoubleRule rule;
    for (int panel = 0; panel < panels; ++panel) {
        // Panel 3 of 8, for example, starts at 0.375 with half-width 0.0625 and so covers 0.375 to
        // 0.5. The weights shrink by the same half-width, which keeps their total at 1.
        const double low = double(panel) / panels;
        const double half = 0.5 / panels;
        for (std::size_t i = 0; i < x.size(); ++i) {
            rule.nodes.push_back(low + half * (1.0 + x[i]));
            rule.weights.push_back(half * w[i]);
        }
    }
    return rule;
}

class ApertureIntegral {
public:
    // The field is sampled once here, so each later magnitude only has to evaluate the kernel. The
    // rule is kept by reference and must outlive this object.
    ApertureIntegral(const DoubleRule& rule, double phaseDeviation) : rule_(rule) {
        for (const double x : rule.nodes) {
            // The stored sample already includes the factor x of the integrand. 2.4048254 is the
            // first zero of J0, so the field vanishes at the rim x = 1, where the phase has lagged
            // by phaseDeviation whole cycles.
            field_.push_back(std::cyl_bessel_j(0.0, 2.4048254 * x) *
                             std::polar(1.0, -2.0 * M_PI * phaseDeviation * x * x) * x);
        }
    }
    double magnitude(double u) const {
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < field_.size(); ++i) {
            const double kernel = u == 0.0 ? 1.0 : std::cyl_bessel_j(0.0, u * rule_.nodes[i]);
            sum += rule_.weights[i] * kernel * field_[i];
        }
        return std::abs(sum);
    }
    // 2 |int f x dx|^2 / int |f|^2 x dx
    double efficiency() const {
        double power = 0.0;
        for (std::size_t i = 0; i < field_.size(); ++i) {
            // The squared sample holds x twice, so one is divided out to leave |f|^2 x. No node is
            // 0, so the division is defined. A uniform field would give 2 (1/2)^2 / (1/2) = 1, the
            // full efficiency.
            power += rule_.weights[i] * std::norm(field_[i]) / rule_.nodes[i];
        }
        const double onAxis = magnitude(0.0);
        return 2.0 * onAxis * onAxis / power;
    }

private:
    const DoubleRule& rule_;
    std::vector<std::complex<double>> field_;
};

// Smallest u > 0 at which the pattern is levelDb below the axis: scan, then
// bisect.
double crossing(const ApertureIntegral& pattern, double levelDb) {
    // The level is turned into an amplitude ratio, hence the 20: 20 dB down is a tenth of the axis
    // value.
    const double target = pattern.magnitude(0.0) * std::pow(10.0, -levelDb / 20.0);
    double low = 0.0;
    double high = 0.05;
    // Walking outward from the axis in small steps brackets the first crossing, not one on a later
    // lobe. On leaving the loop the pattern is above the target at low and no longer above it at
    // high.
    while (pattern.magnitude(high) > target) {
        low = high;
        high += 0.05;
    }
    // Sixty halvings of a 0.05 bracket go below the resolution of a double, so the search adds no
    // error that matters.
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (low + high);
        (pattern.magnitude(mid) > target ? low : high) = mid;
    }
    return 0.5 * (low + high);
}

TEST(UniversalTables, EveryEntryMatchesItsDefiningIntegral) {
    const DoubleRule rule = compositeRule(16, 8);
    // The first two levels are exactly half power and half amplitude, 3.0103 and 6.0206 dB; with
    // rounded 3 and 6 dB the crossings would shift.
    const std::array<double, 4> crossingLevels{10.0 * std::log10(2.0), 20.0 * std::log10(2.0), 10.0,
                                               20.0};
    double worstU = 0.0;
    int worstEntry = 0;
    int worstLevel = 0;
    for (int entry = 1; entry <= kBeamwidthEntries; ++entry) {
        const ApertureIntegral pattern(rule, 0.04 * (entry - 1));
        for (int level = 1; level <= kLevelCount; ++level) {
            const double expected =
                crossing(pattern, crossingLevels[static_cast<std::size_t>(level - 1)]);
            // Levels and entries count from 1 in the test and in its messages, while the arrays
            // count from 0.
            const float held = beamwidthTables()[static_cast<std::size_t>(level - 1)]
                                                [static_cast<std::size_t>(entry - 1)];
            const double deviation = std::fabs(held - expected);
            EXPECT_LT(deviation, 2.5e-4) << "entry " << entry << ", level index " << level
                                         << ": held " << held << ", defined " << expected;
            // The worst entry is kept only for the printed line, which shows how much of the
            // tolerance is used even when the test passes.
            if (deviation > worstU) {
                worstU = deviation;
                worstEntry = entry;
                worstLevel = level;
            }
        }
    }
    std::printf("worst beamwidth entry: %d of level index %d, off by %.3g in u\n", worstEntry,
                worstLevel, worstU);

    double worstDb = 0.0;
    int worstLossEntry = 0;
    for (int entry = 1; entry <= kGainLossEntries; ++entry) {
        const ApertureIntegral pattern(rule, 0.02 * (entry - 1));
        // Efficiency is a power ratio, so the factor is 10 and the sign makes the loss positive:
        // about 0.692 at S = 0 gives the first entry, 1.601 dB.
        const double expected = -10.0 * std::log10(pattern.efficiency());
        const float held = gainLossTable()[static_cast<std::size_t>(entry - 1)];
        const double deviation = std::fabs(held - expected);
        EXPECT_LT(deviation, 6e-4)
            << "gain-loss entry " << entry << ": held " << held << ", defined " << expected;
        if (deviation > worstDb) {
            worstDb = deviation;
            worstLossEntry = entry;
        }
    }
    std::printf("worst gain-loss entry: %d, off by %.3g dB\n", worstLossEntry, worstDb);
}

}  // namespace
}  // namespace flaron
