// One feed for a band: at one frequency with the feed at its phase centre
// it is the single frequency's best, with the focus free it does at least
// as well, its optimum holds against a fine grid of radius and focus about
// it, at balance a real wall's slots give the balanced figures, and a
// focus placed by hand (at a length, at a phase centre) sits where it is
// put and does no better than the free one.

#include "model/band_feed.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "model/feed_design.hpp"
#include "model/horn.hpp"
#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {

const float kRim = edgeAngleOfFOverD(0.38f);

BandFeedInputs oneFrequency(float frequency, FocusPlacement focus) {
    BandFeedInputs inputs;
    inputs.fMinGHz = frequency;
    inputs.fMaxGHz = frequency;
    inputs.edgeAngleDegrees = kRim;
    inputs.focus = focus;
    return inputs;
}

TEST(BandFeed, OneFrequencyAtThePhaseCentreIsTheSingleFrequencysBest) {
    for (const float s : {0.0f, 0.3f, 0.8f}) {
        const std::optional<BestRadius> single = bestApertureRadius(s, 11.7f, kRim);
        const std::optional<double> efficiency =
            apertureEfficiencyAt(s, 11.7f, kRim, single->radiusWavelengths);
        const std::optional<BandFeed> atCentre =
            bestBandFeed(oneFrequency(11.7f, FocusPlacement::PhaseCentre), s);
        ASSERT_TRUE(atCentre) << s;
        EXPECT_EQ(atCentre->radiusWavelengths, single->radiusWavelengths) << s;
        EXPECT_EQ(atCentre->worstEfficiency, *efficiency) << s;
        EXPECT_EQ(atCentre->focusInches, atCentre->horn.phaseCentre) << s;
        // Free to move the feed, the band does at least as well.
        const std::optional<BandFeed> free =
            bestBandFeed(oneFrequency(11.7f, FocusPlacement::Free), s);
        EXPECT_GE(free->worstEfficiency, *efficiency - 1e-9) << s;
    }
}

// The band's optimum against a grid about it: no radius within 3 % and no
// focus within a twentieth of a wavelength does better by 1e-4.
TEST(BandFeed, NoRadiusOrFocusNearTheOptimumDoesBetter) {
    BandFeedInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 12.75;
    inputs.points = 5;
    inputs.edgeAngleDegrees = kRim;
    const double wavelength = double(wavelengthInches(bandCentreGHz(inputs)));
    for (const BandCriterion criterion : {BandCriterion::Worst, BandCriterion::Mean}) {
        inputs.criterion = criterion;
        for (const float s : {0.0f, 0.4f, 0.8f}) {
            const std::optional<BandFeed> best = bestBandFeed(inputs, s);
            ASSERT_TRUE(best) << s;
            const double found =
                criterion == BandCriterion::Worst ? best->worstEfficiency : best->meanEfficiency;
            EXPECT_NEAR(bandCriterionAt(inputs, s, best->radiusWavelengths, best->focusInches),
                        found, 1e-12);
            double grid = 0.0;
            constexpr int kSide = 4;
            for (int i = -kSide; i <= kSide; ++i) {
                for (int j = -kSide; j <= kSide; ++j) {
                    const double radius = best->radiusWavelengths * (1.0 + 0.0075 * i);
                    const double focus = best->focusInches + 0.0125 * wavelength * j;
                    grid = std::max(grid, bandCriterionAt(inputs, s, radius, focus));
                }
            }
            EXPECT_LE(grid, found + 1e-4) << "S = " << s;
        }
    }
}

// The depth at which a slot, a radial line shorted at its bottom, resonates
// on a wall of radius ka: J1'(ka) Y1(kb) = Y1'(ka) J1(kb), b = a + d.
double resonantDepthWavelengths(double ka) {
    const auto prime = [](auto bessel, double x) {
        return 0.5 * (bessel(0.0, x) - bessel(2.0, x));
    };
    const auto j = [](double nu, double x) { return std::cyl_bessel_j(nu, x); };
    const auto y = [](double nu, double x) { return std::cyl_neumann(nu, x); };
    const auto mismatch = [&](double kd) {
        const double kb = ka + kd;
        return prime(j, ka) * y(1.0, kb) - prime(y, ka) * j(1.0, kb);
    };
    double low = 0.2 * std::numbers::pi;
    double high = 0.8 * std::numbers::pi;
    for (int step = 0; step < 100; ++step) {
        const double middle = 0.5 * (low + high);
        ((mismatch(low) < 0.0) == (mismatch(middle) < 0.0) ? low : high) = middle;
    }
    return 0.5 * (low + high) / (2.0 * std::numbers::pi);
}

TEST(BandFeed, SlotsAtBalanceOnALargeHornGiveTheBalancedFigures) {
    // A rim of 3.5 degrees asks for a horn of about ten wavelengths.
    BandFeedInputs balanced = oneFrequency(11.7f, FocusPlacement::PhaseCentre);
    balanced.edgeAngleDegrees = 3.5f;
    const float s = 0.2f;
    const std::optional<BandFeed> plain = bestBandFeed(balanced, s);
    ASSERT_TRUE(plain);
    ASSERT_GT(plain->radiusWavelengths, 8.0);
    const double ka = 2.0 * std::numbers::pi * plain->radiusWavelengths;
    BandFeedInputs slotted = balanced;
    slotted.slots =
        BandSlots{float(resonantDepthWavelengths(ka) * double(wavelengthInches(11.7f))), 0.8f};
    const std::optional<BandFeed> real =
        bandFeedOfRadius(slotted, s, plain->radiusWavelengths, std::nullopt);
    ASSERT_TRUE(real);
    const HybridFeedFigures& a = plain->centre.feed;
    const HybridFeedFigures& b = real->centre.feed;
    EXPECT_NEAR(b.apertureEfficiency, a.apertureEfficiency, 1e-4);
    EXPECT_NEAR(b.spilloverEfficiency, a.spilloverEfficiency, 1e-4);
    EXPECT_NEAR(b.illuminationEfficiency, a.illuminationEfficiency, 1e-4);
    EXPECT_NEAR(b.polarisationEfficiency, 1.0, 1e-4);
    EXPECT_NEAR(b.edgeTaperDb, a.edgeTaperDb, 1e-2);
}

TEST(BandFeed, TheRulesSlotDepthAtTheAperture) {
    // Section 8's worked aperture: 46.933 mm at fo = 1.02 fc of 10.7 to
    // 14.5 GHz, a slot 6.060 mm deep.
    const float aperture = float(46.933 / kMillimetresPerInch);
    EXPECT_NEAR(double(rulesApertureSlotDepthInches(10.7, 14.5, aperture)) * kMillimetresPerInch,
                6.060, 2e-3);
}

TEST(BandFeed, TheBestOfOneLengthIsTheBestAlongItsCone) {
    // Each radius of a horn of one length is the cone of that length
    // through it, from the rules' throat: S grows with the radius. The best
    // radius beats its neighbours, each at its own cone's S, at the best's
    // focus (and so at their own best focus too).
    BandFeedInputs inputs;
    inputs.fMinGHz = 17.7;
    inputs.fMaxGHz = 20.2;
    inputs.points = 5;
    inputs.edgeAngleDegrees = edgeAngleOfFOverD(0.42f);
    const double lambda = double(wavelengthInches(bandCentreGHz(inputs))) * kMillimetresPerInch;
    const double throat = 3.0 * (299.792458 / std::sqrt(17.7 * 20.2)) / (2.0 * std::numbers::pi);
    for (const double length : {30.0, 120.0}) {
        const std::optional<BandFeed> feed = bestBandFeedOfLength(inputs, length);
        ASSERT_TRUE(feed) << length;
        const double radius = feed->radiusWavelengths;
        const double aperture = radius * lambda;
        const double slant = aperture * std::hypot(length, aperture - throat) / (aperture - throat);
        EXPECT_NEAR(double(coneS(inputs, length, radius)),
                    aperture * aperture / (2.0 * lambda * slant), 1e-6)
            << "S of the cone, length " << length;
        for (const double off : {0.97, 0.99, 1.01, 1.03}) {
            const float s = coneS(inputs, length, off * radius);
            EXPECT_LE(bandCriterionAt(inputs, s, off * radius, double(feed->focusInches)),
                      feed->worstEfficiency + 1e-9)
                << "length " << length << ", radius x " << off;
        }
    }
    // No cone is narrower than its throat.
    EXPECT_TRUE(std::isnan(coneS(inputs, 60.0, 0.9 * throat / lambda)));
}

struct PlacedFocus {
    FocusPlacement placement;
    std::optional<double> phaseCentreGHz;
    double fixedInches;
    const char* why;
};

TEST(BandFeed, AFocusPlacedByHandSitsWhereItIsPutAndDoesNoBetterThanAFreeOne) {
    BandFeedInputs band;
    band.fMinGHz = 10.7;
    band.fMaxGHz = 12.75;
    band.points = 5;
    band.edgeAngleDegrees = kRim;
    const float s = 0.2f;
    const std::optional<BandFeed> free = bestBandFeed(band, s);
    ASSERT_TRUE(free);
    for (const PlacedFocus& c : std::vector<PlacedFocus>{
             {FocusPlacement::Fixed, std::nullopt, 0.0, "in the aperture plane"},
             {FocusPlacement::Fixed, std::nullopt, double(free->focusInches) + 0.3,
              "behind the free focus"},
             {FocusPlacement::PhaseCentre, 10.7, 0.0, "the phase centre at fmin"},
             {FocusPlacement::PhaseCentre, 12.75, 0.0, "the phase centre at fmax"},
         }) {
        BandFeedInputs placed = band;
        placed.focus = c.placement;
        placed.phaseCentreGHz = c.phaseCentreGHz;
        placed.fixedFocusInches = c.fixedInches;
        const std::optional<BandFeed> feed = bestBandFeed(placed, s);
        ASSERT_TRUE(feed) << c.why;
        const float expected =
            c.phaseCentreGHz
                ? phaseCentreInches(Horn{float(*c.phaseCentreGHz), feed->horn.apertureRadius,
                                         feed->horn.slantRadius})
                : float(c.fixedInches);
        EXPECT_EQ(feed->focusInches, expected) << c.why;
        EXPECT_NEAR(feed->worstEfficiency,
                    bandCriterionAt(placed, s, feed->radiusWavelengths, feed->focusInches), 1e-6)
            << c.why;
        EXPECT_LE(feed->worstEfficiency, free->worstEfficiency + 1e-6) << c.why;
    }
    // The phase centre at fc named is the phase centre of the band's centre.
    BandFeedInputs atCentre = band;
    atCentre.focus = FocusPlacement::PhaseCentre;
    const std::optional<BandFeed> unnamed = bestBandFeed(atCentre, s);
    atCentre.phaseCentreGHz = double(bandCentreGHz(band));
    const std::optional<BandFeed> named = bestBandFeed(atCentre, s);
    ASSERT_TRUE(unnamed && named);
    EXPECT_EQ(named->radiusWavelengths, unnamed->radiusWavelengths);
    EXPECT_EQ(named->focusInches, unnamed->focusInches);
}

}  // namespace
}  // namespace flaron
