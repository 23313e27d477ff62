// The hybrid mode of a wall with slots of fixed depth, and its far field:
// the limits of the mode, the reactance against its large-radius form and
// its resonance, the cross-polar field against its closed form, which plane
// widens, the worked sweep of a Ku-band horn, and the balanced mode against
// the model's own far field.

#include "pattern/hybrid_mode.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "model/hybrid_feed.hpp"
#include "model/reflector_feed.hpp"
#include "pattern/far_field.hpp"
#include "pattern/hybrid_far_field.hpp"
#include "pattern/hybrid_figures.hpp"

namespace flaron {
namespace {

constexpr double kPi = std::numbers::pi;

HybridMode solved(double ka, double reactance) {
    const HybridModeSolution solution = hybridMode(ka, reactance);
    EXPECT_TRUE(solution.mode.has_value()) << "ka " << ka << ", X " << reactance;
    return solution.mode.value_or(HybridMode{});
}

TEST(HybridMode, LimitsOfTheMode) {
    const double ka = 2.0 * kPi * 3.0;
    const HybridMode te = solved(ka, -1e-7);
    EXPECT_NEAR(te.u, kTe11RootU, 1e-4) << "X -> 0-: TE11";
    EXPECT_GT(te.hybridFactor, 1e4);
    const HybridMode tm = solved(ka, 1e-7);
    EXPECT_NEAR(tm.u, kTm11RootU, 1e-4) << "X -> 0+: TM11";
    EXPECT_LT(tm.hybridFactor, 1e-4);
    EXPECT_NEAR(solved(ka, 1e12).hybridFactor, 1.0, 1e-9) << "X -> infinity: balanced";
    EXPECT_FALSE(hybridMode(ka, 0.0).mode) << "a smooth wall has no hybrid mode";
    struct Case {
        double radiusWavelengths;
        double u;
    };
    for (const Case& c : std::vector<Case>{{1.0, 2.3734}, {1.95, 2.3968}, {4.0, 2.4029}}) {
        EXPECT_NEAR(solved(2.0 * kPi * c.radiusWavelengths, INFINITY).u, c.u, 1e-4)
            << c.radiusWavelengths << " wavelengths, balanced";
    }
    EXPECT_EQ(hybridMode(1.5, 100.0).error, HybridModeError::BelowCutOff);
}

TEST(HybridMode, ReactanceOfTheSlots) {
    for (const double kd : {kPi / 4.0, 3.0 * kPi / 4.0}) {
        const double largeRadius = 0.8 * std::tan(kd);
        EXPECT_NEAR(wallReactance(200.0, kd, 0.8) / largeRadius, 1.0, 0.01) << kd;
    }
    // The denominator vanishes at the shorted radial line's resonance; the
    // curvature-corrected quarter wave kappa lambda / 4 lies within the
    // 0.2 % of kappa's fit of it, where tan(kd) is already beyond 250 (and
    // beyond 1e3 where the fit is closer, as at ka = 8 and 12.25).
    for (const double ka : {3.0, 8.0, 12.25, 20.0}) {
        const auto denominator = [ka](double kd) {
            const double kb = ka + kd;
            const double j1Prime = ::j0(ka) - ::j1(ka) / ka;
            const double y1Prime = ::y0(ka) - ::y1(ka) / ka;
            return j1Prime * ::y1(kb) - y1Prime * ::j1(kb);
        };
        double low = 0.3 * kPi;
        double high = 0.8 * kPi;
        for (int step = 0; step < 100; ++step) {
            const double middle = (low + high) / 2.0;
            (denominator(low) * denominator(middle) <= 0.0 ? high : low) = middle;
        }
        EXPECT_GT(std::fabs(wallReactance(ka, (low + high) / 2.0, 0.8)), 1e9) << ka;
        const double kappa = std::exp(1.0 / (2.114 * std::pow(ka, 1.134)));
        const double atQuarterWave = std::fabs(wallReactance(ka, kappa * kPi / 2.0, 0.8));
        EXPECT_GT(atQuarterWave, ka == 8.0 || ka == 12.25 ? 1e3 : 250.0) << ka;
    }
    EXPECT_FALSE(slotsPastHalfWave(20.0, 0.9 * kPi));
    EXPECT_TRUE(slotsPastHalfWave(20.0, 1.1 * kPi));
    EXPECT_EQ(hybridModeOfSlots(20.0, 1.1 * kPi, 0.8).error, HybridModeError::PastHalfWave);
}

TEST(HybridFarField, BalancedModeIsTheModelsFarFieldAndHasNoCrossPolarField) {
    for (const double s : {0.0, 0.3, 0.8}) {
        const HybridFarField hybrid(3.0, s, HybridMode{kBalancedApertureU, 1.0, 1.0});
        const FarFieldPattern model(3.0, s);
        const double axis = std::abs(model.axisField());
        for (int degrees = 0; degrees <= 180; ++degrees) {
            const double theta = degrees * kPi / 180.0;
            const HybridField at = hybrid.field(theta);
            EXPECT_LE(std::abs(at.a - model.field(theta)) / axis, 1e-10) << s << " " << degrees;
            EXPECT_LE(std::abs(at.b - model.field(theta)) / axis, 1e-10) << s << " " << degrees;
        }
    }
    const double ka = 2.0 * kPi * 5.0;
    const HybridFarField balanced(5.0, 0.2, solved(ka, INFINITY));
    EXPECT_LT(crossPolarPeak(balanced).levelDb, -150.0);
}

// The balanced mode's feed figures are the model's, and its polarisation
// efficiency is 1; unbalanced, the polarisation efficiency falls below 1.
TEST(HybridFarField, BalancedFeedFiguresAreTheModelsOwn) {
    const Horn horn{12.0f, 3.0f, 10.0f};
    const double wavelength = wavelengthOf(horn);
    const float centre = phaseCentreInches(horn);
    const HybridFarField balanced(apertureInWavelengths(horn), phaseDeviationOf(horn),
                                  HybridMode{kBalancedApertureU, 1.0, 1.0});
    const double edge = 40.0 * kPi / 180.0;
    const HybridFeedFigures hybrid = hybridFeedFigures(balanced, edge, centre / wavelength);
    const FeedFigures model = reflectorFeed(horn, 40.0, centre).value();
    EXPECT_NEAR(hybrid.edgeTaperDb, model.edgeTaperDb, 1e-9);
    EXPECT_NEAR(hybrid.spilloverEfficiency, model.spilloverEfficiency, 1e-6);
    EXPECT_NEAR(hybrid.polarisationEfficiency, 1.0, 1e-9);
    EXPECT_NEAR(hybrid.illuminationEfficiency, model.illuminationEfficiency, 1e-6);
    EXPECT_NEAR(hybrid.phaseEfficiency, model.phaseEfficiency, 1e-6);
    EXPECT_NEAR(hybrid.apertureEfficiency, model.apertureEfficiency, 1e-6);
    const HybridFarField unbalanced(apertureInWavelengths(horn), phaseDeviationOf(horn),
                                    HybridMode{kBalancedApertureU, 1.0, 0.8});
    EXPECT_LT(hybridFeedFigures(unbalanced, edge, centre / wavelength).polarisationEfficiency,
              0.999);
}

// S = 0 and a = 10 wavelengths: the peak in the 45 degree plane is close to
// 20 log10 |(Lambda - 1) / (Lambda + 1)| - 11.6 dB at k a sin(theta) = 3.68.
TEST(HybridFarField, CrossPolarPeakAgainstItsClosedForm) {
    const double ka = 2.0 * kPi * 10.0;
    const HybridMode balanced = solved(ka, INFINITY);
    for (const double lambda : {0.9, 0.95, 1.05, 1.1}) {
        const HybridFarField pattern(10.0, 0.0, HybridMode{balanced.u, balanced.betaOverK, lambda});
        const CrossPolarPeak peak = crossPolarPeak(pattern);
        EXPECT_NEAR(peak.levelDb,
                    20.0 * std::log10(std::fabs((lambda - 1.0) / (lambda + 1.0))) - 11.6, 0.3)
            << lambda;
        EXPECT_NEAR(ka * std::sin(peak.thetaDegrees * kPi / 180.0), 3.68, 0.05) << lambda;
        const double e = *planeBeamwidth(pattern, PatternPlane::E, 10.0);
        const double h = *planeBeamwidth(pattern, PatternPlane::H, 10.0);
        EXPECT_EQ(e > h, lambda < 1.0) << "below balance the E plane is the wider, above it the H";
    }
    const HybridFarField even(10.0, 0.0, balanced);
    EXPECT_NEAR(*planeBeamwidth(even, PatternPlane::E, 10.0),
                *planeBeamwidth(even, PatternPlane::H, 10.0), 1e-6);
}

// The Ku-band horn of the corrugation rules' worked example: a = 46.93 mm,
// S = 0, slots 6.058 mm deep and 0.8 of the pitch wide, fc = 12.456 GHz.
TEST(HybridFarField, TheWorkedSweepOfAKuBandHorn) {
    struct Case {
        double frequencyOverFc;
        double lambda;
        double peakDb;
    };
    for (const Case& c :
         std::vector<Case>{{0.859, 0.908, -37.9}, {1.000, 0.990, -57.8}, {1.164, 1.061, -42.7}}) {
        const double wavelength = 299.792458 / (12.456 * c.frequencyOverFc);
        const double k = 2.0 * kPi / wavelength;
        const HybridModeSolution solution = hybridModeOfSlots(k * 46.93, k * 6.058, 0.8);
        ASSERT_TRUE(solution.mode) << c.frequencyOverFc;
        EXPECT_NEAR(solution.mode->hybridFactor, c.lambda, 0.002) << c.frequencyOverFc;
        const HybridFarField pattern(46.93 / wavelength, 0.0, *solution.mode);
        EXPECT_NEAR(crossPolarPeak(pattern).levelDb, c.peakDb, 0.5) << c.frequencyOverFc;
    }
}

}  // namespace
}  // namespace flaron
