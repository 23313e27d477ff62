// The horn layer's figures beyond the tables: the pattern at a list of
// angles, reflector feed figures, the Gaussian-beam equivalent and the
// cone's geometry, with their error value for a horn that is no cone.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <numbers>
#include <optional>
#include <vector>

#include "model/gaussian_beam.hpp"
#include "model/radiation_pattern.hpp"
#include "model/reflector_feed.hpp"
#include "pattern/beamwidth_at_level.hpp"

namespace flaron {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The horn of aperture radius `radius` wavelengths and phase deviation S at 10 GHz.
Horn hornOf(double radius, double s) {
    const double wavelength = 11.80285 / 10.0;
    const double a = radius * wavelength;
    const float slant = s == 0.0 ? kInfinity : static_cast<float>(a * a / (2.0 * wavelength * s));
    return {10.0f, static_cast<float>(a), slant};
}

TEST(HornModel, FiguresOfTheApertureNeedAnApertureAndTheGeometryACone) {
    struct Case {
        Horn horn;
        std::optional<HornError> apertureError;  // pattern, Gaussian beam, feed
        HornError coneError;                     // flare angle and apex distance
        const char* why;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Case> cases{
        {{0.0f, 3.0f, 10.0f},
         HornError::NotPositiveFrequency,
         HornError::NotPositiveFrequency,
         "no frequency"},
        {{nan, 3.0f, 10.0f},
         HornError::NotPositiveFrequency,
         HornError::NotPositiveFrequency,
         "frequency not a number"},
        {{10.0f, 0.0f, 10.0f},
         HornError::NotPositiveAperture,
         HornError::NotPositiveAperture,
         "no aperture"},
        {{10.0f, kInfinity, kInfinity},
         HornError::NotPositiveAperture,
         HornError::NotPositiveAperture,
         "infinite aperture"},
        {{10.0f, 3.0f, 0.0f},
         HornError::NotPositiveSlant,
         HornError::NotPositiveSlant,
         "R = 0: no phase lag is defined"},
        {{10.0f, 3.0f, nan},
         HornError::NotPositiveSlant,
         HornError::NotPositiveSlant,
         "R not a number"},
        {{10.0f, 3.0f, 3.0f},
         std::nullopt,
         HornError::NotACone,
         "R = a: a flat disc, yet its aperture field radiates"},
        {{10.0f, 3.0f, 2.0f},
         std::nullopt,
         HornError::NotACone,
         "R < a: no cone, but the aperture model holds"},
    };
    const std::vector<double> angles{0.0, 10.0};
    for (const Case& c : cases) {
        EXPECT_EQ(coneGeometry(c.horn).error(), c.coneError) << c.why;
        EXPECT_FALSE(describe(c.coneError).empty());
        if (c.apertureError) {
            EXPECT_EQ(radiationPattern(c.horn, angles).error(), *c.apertureError) << c.why;
            EXPECT_EQ(reflectorFeed(c.horn, 60.0).error(), *c.apertureError) << c.why;
            EXPECT_EQ(gaussianBeam(c.horn).error(), *c.apertureError) << c.why;
        } else {
            EXPECT_TRUE(radiationPattern(c.horn, angles)) << c.why;
            EXPECT_TRUE(reflectorFeed(c.horn, 60.0)) << c.why;
            EXPECT_TRUE(gaussianBeam(c.horn)) << c.why;
        }
    }
    for (const double edge : {0.0, -5.0, 180.5, std::nan("")}) {
        EXPECT_EQ(reflectorFeed(hornOf(3.0, 0.2), edge).error(), HornError::EdgeAngleOutOfRange)
            << edge;
    }
}

// The far field is integrated only where its quadrature resolves it over
// the whole sphere (k a + 4 pi S within the largest rule): beyond, a figure
// taken from it would be aliased, so there is none.
TEST(HornModel, FarFieldFiguresNeedAFarFieldTheQuadratureResolves) {
    struct Case {
        double radius;
        double s;
        bool resolved;
        const char* why;
    };
    const std::vector<Case> cases{
        {258.0, 0.0, true, "k a = 1621 on a flat phase front"},
        {260.0, 0.0, false, "k a = 1634"},
        {50.0, 100.0, true, "the largest S, k a + 4 pi S = 1571"},
        {60.0, 100.0, false, "the largest S, k a + 4 pi S = 1634"},
    };
    const std::vector<double> angles{0.0, 10.0};
    for (const Case& c : cases) {
        const Horn horn = hornOf(c.radius, c.s);
        EXPECT_EQ(!checkFarField(horn), c.resolved) << c.why;
        if (!c.resolved) {
            EXPECT_EQ(radiationPattern(horn, angles).error(), HornError::FarFieldUnresolved)
                << c.why;
            EXPECT_EQ(reflectorFeed(horn, 60.0).error(), HornError::FarFieldUnresolved) << c.why;
        }
    }
}

TEST(HornModel, ApertureBelowCutOffOfTheHybridMode) {
    // k a = 2.405 is the cut-off of the balanced hybrid mode: a = 0.3828 lambda.
    EXPECT_NEAR(kCutOffRadiusWavelengths, 0.38274, 1e-5);
    EXPECT_TRUE(isBelowCutOff(hornOf(0.2, 0.0)));
    EXPECT_TRUE(isBelowCutOff(hornOf(0.38, 0.0)));
    EXPECT_FALSE(isBelowCutOff(hornOf(0.3830, 0.0)));
    EXPECT_FALSE(isBelowCutOff(hornOf(3.0, 0.5)));
}

TEST(HornModel, PatternPointsOnTheAxisStraightBackAndBetween) {
    const std::vector<double> angles{0.0, 5.0, 20.0, 90.0, 180.0};
    const HornResult<RadiationPattern> pattern = radiationPattern(hornOf(5.0, 0.3), angles);
    ASSERT_TRUE(pattern);
    const std::vector<PatternPoint>& points = pattern->points;
    EXPECT_EQ(points[0].levelDb, 0.0);
    EXPECT_EQ(points[0].directivityDbi, pattern->axisDirectivityDbi);
    EXPECT_EQ(*points[0].phaseAboutCentreDegrees, 0.0);
    for (const PatternPoint& point : points) {
        if (point.phaseDegrees) {
            EXPECT_GT(*point.phaseDegrees, -180.0);
            EXPECT_LE(*point.phaseDegrees, 180.0);
            EXPECT_GT(*point.phaseAboutCentreDegrees, -180.0);
            EXPECT_LE(*point.phaseAboutCentreDegrees, 180.0);
            EXPECT_NEAR(point.directivityDbi - pattern->axisDirectivityDbi, point.levelDb, 1e-9);
        }
    }
    // Straight back the obliquity factor leaves no field at all.
    EXPECT_EQ(points[4].levelDb, -INFINITY);
    EXPECT_EQ(points[4].directivityDbi, -INFINITY);
    EXPECT_FALSE(points[4].phaseDegrees.has_value());
    // About its phase centre the main beam's phase is nearly flat.
    EXPECT_LT(std::fabs(*points[1].phaseAboutCentreDegrees), 5.0);
    EXPECT_EQ(wrapDegrees(180.0), 180.0);
    EXPECT_EQ(wrapDegrees(-180.0), 180.0);
    EXPECT_EQ(wrapDegrees(540.0 + 1.0), -179.0);
}

// D = 6 cos^2 theta over the front hemisphere (the integral of D sin theta is
// 2) integrates by hand: spillover 1 - cos^3 theta_e, and the integral of
// sqrt(D) tan(theta/2) is sqrt(6) (2 - 2/(1+W) - ln(1+W)), W = tan^2(theta_e/2).
TEST(FeedFigures, AgreeWithAPatternIntegratedByHand) {
    const auto directivity = [](double theta) {
        return theta < kPi / 2.0 ? 6.0 * std::cos(theta) * std::cos(theta) : 0.0;
    };
    const auto pattern = [&](double theta) {
        return std::pair<double, double>{directivity(theta), 0.7};
    };
    for (const double edgeDegrees : {30.0, 60.0, 85.0}) {
        const double edge = edgeDegrees * kPi / 180.0;
        const FeedFigures figures = feedFiguresOf(pattern, edge, 8);
        const double w = std::tan(edge / 2.0) * std::tan(edge / 2.0);
        const double field = std::sqrt(6.0) * (2.0 - 2.0 / (1.0 + w) - std::log(1.0 + w));
        const double cotangent = 1.0 / std::tan(edge / 2.0);
        const double spillover = 1.0 - std::pow(std::cos(edge), 3.0);
        const double aperture = cotangent * cotangent * field * field;
        EXPECT_NEAR(figures.spilloverEfficiency, spillover, 1e-12) << edgeDegrees;
        EXPECT_NEAR(figures.apertureEfficiency, aperture, 1e-12) << edgeDegrees;
        EXPECT_NEAR(figures.illuminationEfficiency, aperture / spillover, 1e-12) << edgeDegrees;
        EXPECT_NEAR(figures.phaseEfficiency, 1.0, 1e-12) << "a constant phase costs nothing";
        EXPECT_NEAR(figures.edgeTaperDb, -20.0 * std::log10(std::cos(edge)), 1e-12);
        EXPECT_NEAR(figures.edgeIlluminationDb - figures.edgeTaperDb,
                    -40.0 * std::log10(std::cos(edge / 2.0)), 1e-12);
    }
}

TEST(FeedFigures, LimitsOfATinyAndOfAFullRim) {
    const Horn horn = hornOf(3.0, 0.2);
    const FeedFigures tiny = reflectorFeed(horn, 0.01).value();
    EXPECT_LT(tiny.spilloverEfficiency, 1e-4);
    EXPECT_NEAR(tiny.illuminationEfficiency, 1.0, 1e-6) << "uniform over a tiny rim";
    EXPECT_NEAR(tiny.phaseEfficiency, 1.0, 1e-6);
    EXPECT_LT(tiny.apertureEfficiency, 1e-4);
    const FeedFigures full = reflectorFeed(horn, 180.0).value();
    EXPECT_NEAR(full.spilloverEfficiency, 1.0, 1e-9) << "the whole sphere";
    EXPECT_NEAR(full.apertureEfficiency, 0.0, 1e-12) << "a flat plate";
}

// A horn designed to an 11 dB feed taper at the rim: the classic optimum of
// about 0.8 aperture efficiency, falling as the rim widens.
TEST(FeedFigures, ElevenDecibelTaperGivesTheClassicEfficiency) {
    struct Case {
        double s, edgeDegrees, taperDb, efficiency, tolerance;
    };
    for (const Case& c : {Case{0.05, 35.0, 11.0, 0.81, 0.015}, Case{0.05, 62.0, 11.0, 0.71, 0.03},
                          // A larger phase error costs a few per cent.
                          Case{0.3, 35.0, 10.0, 0.75, 0.05}, Case{0.3, 35.0, 12.0, 0.75, 0.05}}) {
        const std::optional<double> radius =
            apertureRadiusForBeamwidth(c.s, 2.0 * c.edgeDegrees, c.taperDb);
        ASSERT_TRUE(radius.has_value());
        const FeedFigures figures = reflectorFeed(hornOf(*radius, c.s), c.edgeDegrees).value();
        EXPECT_NEAR(figures.edgeTaperDb, c.taperDb, 0.002);
        EXPECT_NEAR(figures.apertureEfficiency, c.efficiency, c.tolerance)
            << "S " << c.s << ", rim " << c.edgeDegrees;
        std::cout << "  S " << c.s << ", " << c.taperDb << " dB at " << c.edgeDegrees
                  << " deg (a = " << *radius << " lambda): spillover "
                  << figures.spilloverEfficiency << ", illumination "
                  << figures.illuminationEfficiency << ", phase " << figures.phaseEfficiency
                  << ", aperture " << figures.apertureEfficiency << ", edge illumination "
                  << figures.edgeIlluminationDb << " dB\n";
    }
}

// A 2 lambda horn with no phase error has its first null at about 31 deg,
// inside a 35 deg rim. |E| has a kink there; split at the null, the
// illumination and phase efficiencies hold to 1e-6 of an independent check;
// unsplit, each was off by about 1e-4 (0.342157 and 0.722526).
TEST(FeedFigures, EfficienciesHoldAcrossANullInsideTheRim) {
    const FeedFigures figures = reflectorFeed(hornOf(2.0, 0.0), 35.0).value();
    EXPECT_NEAR(figures.illuminationEfficiency, 0.342234, 1e-6);
    EXPECT_NEAR(figures.phaseEfficiency, 0.722364, 1e-6);
    EXPECT_NEAR(figures.apertureEfficiency, 0.246321, 1e-6);
}

TEST(GaussianBeam, WaistAndItsPlaceFollowTheCurvatureOfTheAperture) {
    const Horn flat = hornOf(4.0, 0.0);
    const GaussianBeam atAperture = gaussianBeam(flat).value();
    EXPECT_DOUBLE_EQ(atAperture.waistRadiusInches, 0.6435 * flat.apertureRadiusInches);
    EXPECT_EQ(atAperture.waistBehindApertureInches, 0.0);
    for (const double s : {0.1, 0.4, 1.0}) {
        const Horn horn = hornOf(4.0, s);
        const GaussianBeam beam = gaussianBeam(horn).value();
        // pi w_ap^2 / (lambda R) = 2 pi 0.6435^2 S
        const double squared = std::pow(2.0 * kPi * 0.6435 * 0.6435 * s, 2.0);
        EXPECT_NEAR(beam.waistRadiusInches,
                    0.6435 * horn.apertureRadiusInches / std::sqrt(1.0 + squared), 1e-6);
        EXPECT_NEAR(beam.waistBehindApertureInches,
                    horn.slantRadiusInches * squared / (1.0 + squared), 1e-5);
        const double wavelength = 11.80285 / 10.0;
        EXPECT_NEAR(beam.farFieldHalfAngleDegrees,
                    wavelength / (kPi * beam.waistRadiusInches) * 180.0 / kPi, 1e-5);
        EXPECT_EQ(beam.coupling, 0.98);
    }
}

TEST(ConeGeometry, FlareAndApexDistance) {
    const ConeGeometry flat = coneGeometry({10.0f, 3.0f, kInfinity}).value();
    EXPECT_EQ(flat.semiFlareDegrees, 0.0);
    EXPECT_EQ(flat.apexToApertureInches, INFINITY);
    const ConeGeometry cone = coneGeometry({10.0f, 3.0f, 6.0f}).value();
    EXPECT_NEAR(cone.semiFlareDegrees, 30.0, 1e-12);
    EXPECT_NEAR(cone.apexToApertureInches, 3.0 * std::sqrt(3.0), 1e-12);
}

}  // namespace
}  // namespace flaron
