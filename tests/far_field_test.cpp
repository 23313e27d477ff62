// The double-precision far field against an independent high-order
// evaluation, and its directivity against the tables' gain.

#include "pattern/far_field.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <iostream>
#include <limits>
#include <numbers>
#include <thread>
#include <vector>

#include "classic/universal_tables.hpp"
#include "numeric/gauss_legendre_rule.hpp"

namespace flaron {
namespace {

constexpr double kPi = std::numbers::pi;

// P(u) by panels (32 unless asked) of the 32-point rule with the standard
// library's cyl_bessel_j: a far higher order than the engine uses, and
// another J0.
class ReferenceIntegral {
public:
    explicit ReferenceIntegral(double s, int panels = 32) {
        const GaussLegendreRule rule = gaussLegendreRule(kOrder);
        const double width = 1.0 / panels;
        for (int panel = 0; panel < panels; ++panel) {
            for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
                const double x = (panel + 0.5 + 0.5 * rule.nodes[i]) * width;
                nodes_.push_back(x);
                weights_.push_back(0.5 * width * rule.weights[i] * x *
                                   std::cyl_bessel_j(0.0, 2.4048255576957728 * x) *
                                   std::polar(1.0, -2.0 * kPi * s * x * x));
            }
        }
    }
    std::complex<double> at(double u) const {
        std::complex<double> sum = 0.0;
        for (std::size_t i = 0; i < nodes_.size(); ++i) {
            sum += weights_[i] * std::cyl_bessel_j(0.0, u * nodes_[i]);
        }
        return sum;
    }

private:
    static constexpr int kOrder = 32;
    std::vector<double> nodes_;
    std::vector<std::complex<double>> weights_;
};

double phaseDifferenceDegrees(std::complex<double> a, std::complex<double> b) {
    return std::abs(std::arg(a / b)) * 180.0 / kPi;
}

TEST(FarField, LevelAndPhaseAgreeWithAHighOrderReferenceOverAGridOfHorns) {
    double worstMainDb = 0.0;
    double worstSidelobeDb = 0.0;
    double worstPhase = 0.0;
    for (const double radius : {0.5, 2.0, 5.0, 10.0, 20.0}) {
        for (const double s : {0.0, 0.25, 0.5, 0.75, 1.0}) {
            const FarFieldPattern pattern(radius, s);
            const ReferenceIntegral reference(s);
            const std::complex<double> axis = reference.at(0.0);
            for (int step = 0; step < 360; ++step) {  // 0 to 179.5 degrees
                const double theta = step * kPi / 360.0;
                const double u = 2.0 * kPi * radius * std::sin(theta);
                const std::complex<double> expected =
                    (1.0 + std::cos(theta)) / 2.0 * reference.at(u);
                const double expectedDb = 20.0 * std::log10(std::abs(expected / axis));
                const double levelError = std::fabs(pattern.levelDb(theta) - expectedDb);
                const std::string where = "a " + std::to_string(radius) + " lambda, S " +
                                          std::to_string(s) + ", theta " +
                                          std::to_string(step * 0.5);
                if (expectedDb > -40.0) {
                    EXPECT_LT(levelError, 0.01) << where;
                    const double phaseError =
                        phaseDifferenceDegrees(pattern.field(theta), expected);
                    EXPECT_LT(phaseError, 0.1) << where;
                    worstMainDb = std::max(worstMainDb, levelError);
                    worstPhase = std::max(worstPhase, phaseError);
                } else if (expectedDb > -60.0) {
                    EXPECT_LT(levelError, 0.1) << where;
                    worstSidelobeDb = std::max(worstSidelobeDb, levelError);
                }
            }
        }
    }
    std::cout << "  worst level error above -40 dB " << worstMainDb << " dB, -40 to -60 dB "
              << worstSidelobeDb << " dB; worst phase error " << worstPhase << " deg\n";
}

// At the edge of what the largest rule resolves (k a + 4 pi S at its most),
// the field over the whole sphere is still that of the reference; the range
// is what the horn layer lets the far field be asked for.
TEST(FarField, HornsAtTheEdgeOfTheResolvedRangeAreStillExact) {
    const double sweep = ApertureIntegral::largestResolvedSweep();
    for (const double s : {0.0, 40.0, 120.0}) {
        const double radius = (sweep - 4.0 * kPi * s) / (2.0 * kPi) * (1.0 - 1e-12);
        ASSERT_TRUE(isFarFieldResolved(radius, s)) << s;
        EXPECT_FALSE(isFarFieldResolved(radius * 1.001 + 1e-3, s)) << s;
        const FarFieldPattern pattern(radius, s);
        const ReferenceIntegral reference(s, 96);
        const double axis = std::abs(reference.at(0.0));
        double worst = 0.0;
        for (double theta = 0.0; theta <= kPi / 2.0; theta += 0.01) {
            const double u = 2.0 * kPi * radius * std::sin(theta);
            const std::complex<double> expected = (1.0 + std::cos(theta)) / 2.0 * reference.at(u);
            worst = std::max(worst, std::abs(pattern.field(theta) - expected) / axis);
        }
        std::cout << "  S = " << s << ": worst " << worst << "\n";
        EXPECT_LT(worst, 1e-11) << "S = " << s << ", a = " << radius << " wavelengths";
    }
}

// The quadrature order is bounded for every u and S, huge and non-finite
// ones too: it once overflowed an int (undefined behaviour, then an abort).
TEST(FarField, QuadratureOrderIsBoundedForAnyArgument) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    for (const double u : {0.0, 10.0, 1e6, 1e12, 3e38, kInf, std::nan("")}) {
        for (const double s : {0.0, 0.5, 4e8, kInf, std::nan("")}) {
            const int order = ApertureIntegral::orderFor(u, s);
            EXPECT_GE(order, 24) << u << " " << s;
            EXPECT_LE(order, kMostGaussLegendreOrder) << u << " " << s;
        }
    }
    EXPECT_EQ(ApertureIntegral::orderFor(0.0, 0.0), 24);
}

// Rules are made on first use; threads asking for the same orders at once
// all get the one rule, whole.
TEST(GaussLegendreRules, ThreadsAskingAtOnceGetOneWholeRule) {
    constexpr int kThreads = 8;
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    std::vector<double> sums(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &sums] {
            for (int order = 100; order <= 164; ++order) {
                const GaussLegendreRule rule = gaussLegendreRule(order);
                for (const double weight : rule.weights) {
                    sums[static_cast<std::size_t>(t)] += weight;
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (const double sum : sums) {
        EXPECT_NEAR(sum, 2.0 * 65, 1e-9) << "each rule's weights sum to 2";
    }
}

TEST(FarField, StraightBackTheFieldIsZero) {
    const FarFieldPattern pattern(3.0, 0.3);
    EXPECT_EQ(pattern.field(kPi), std::complex<double>(0.0));
    EXPECT_EQ(pattern.levelDb(kPi), -INFINITY);
    EXPECT_EQ(pattern.levelDb(0.0), 0.0);
}

// Axis directivity from the integral over the sphere against the tables'
// gain 20 log10(k a) - gain loss(S).
TEST(FarField, AxisDirectivityAgreesWithTheTablesGain) {
    struct Case {
        double radius, s, tolerance;
        const char* why;
    };
    const std::vector<Case> cases{
        {3.0, 0.0, 0.01, "tables' range"},       {3.0, 0.25, 0.01, "tables' range"},
        {3.0, 0.5, 0.01, "tables' range"},       {5.0, 0.0, 0.01, "tables' range"},
        {5.0, 0.25, 0.01, "tables' range"},      {5.0, 0.5, 0.01, "tables' range"},
        {10.0, 0.0, 0.01, "tables' range"},      {10.0, 0.25, 0.01, "tables' range"},
        {10.0, 0.5, 0.01, "tables' range"},      {2.0, 0.5, 0.03, "small horn: obliquity matters"},
        {2.0, 1.0, 0.12, "small horn, large S"},
    };
    for (const Case& c : cases) {
        const FarFieldPattern pattern(c.radius, c.s);
        const double directivityDb = 10.0 * std::log10(pattern.directivity(0.0));
        const double gainDb =
            20.0 * std::log10(2.0 * kPi * c.radius) - gainLoss(static_cast<float>(c.s));
        EXPECT_NEAR(directivityDb, gainDb, c.tolerance)
            << "a " << c.radius << " lambda, S " << c.s << ": " << c.why;
        std::cout << "  a " << c.radius << " lambda, S " << c.s << ": directivity - gain "
                  << directivityDb - gainDb << " dB\n";
    }
}

// The sphere integral has converged: twice the panels and order change it
// by far less than the tolerance of the directivity.
TEST(FarField, RadiatedPowerHasConverged) {
    for (const double radius : {0.5, 3.0, 10.0, 20.0}) {
        for (const double s : {0.0, 0.5, 1.0}) {
            const FarFieldPattern pattern(radius, s);
            const int panels = 8 + static_cast<int>(2.0 * kPi * radius);
            const double fine = integrateGaussLegendre(
                [&](double theta) { return std::norm(pattern.field(theta)) * std::sin(theta); },
                0.0, kPi, 32, panels);
            EXPECT_NEAR(pattern.radiatedPower() / fine, 1.0, 1e-6)
                << "a " << radius << " lambda, S " << s;
        }
    }
}

}  // namespace
}  // namespace flaron
