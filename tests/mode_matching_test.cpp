// The whole horn by mode matching against what must hold for any lossless
// staircase (power, reciprocity, the limits of a step), against the closed
// forms of an iris and an open guide, and against the worked example of a
// corrugated horn computed independently.

#include "modes/mode_matching.hpp"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <ostream>
#include <vector>

#include "case_name.hpp"
#include "model/horn_analysis.hpp"
#include "modes/aperture_radiation.hpp"
#include "numeric/row_stop.hpp"
#include "pattern/hybrid_figures.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

using modes::Section;
using modes::Staircase;
constexpr double kPi = std::numbers::pi;
constexpr double kLightMmGHz = 299.792458;

double frequencyOfKa(double ka, double radiusMm) {
    return ka * kLightMmGHz / (2.0 * kPi * radiusMm);
}

// The propagating modes of a section at wavenumber k.
std::size_t propagating(const Staircase& horn, std::size_t section, double k) {
    std::size_t count = 0;
    while (count < horn.modeCount(section) &&
           horn.modes()[count].chi / horn.sections()[section].radius < k) {
        ++count;
    }
    return count;
}

struct StaircaseCase {
    std::vector<Section> sections;
    std::size_t modes;
    double frequencyGHz;
    const char* why;
};

[[maybe_unused]] void PrintTo(const StaircaseCase& c, std::ostream* out) {
    *out << c.why;
}

class LosslessStaircase : public ::testing::TestWithParam<StaircaseCase> {};

// |S11|^2 + |S21|^2 over the propagating modes is 1 for each propagating
// mode in, and S is symmetric (evanescent modes and all).
TEST_P(LosslessStaircase, ConservesPowerAndIsReciprocal) {
    const StaircaseCase& c = GetParam();
    const Staircase horn(c.sections, c.modes);
    const modes::Scattering s = modes::hornScattering(horn, c.frequencyGHz);
    const double k = modes::wavenumberPerMm(c.frequencyGHz);
    const std::size_t in = propagating(horn, 0, k);
    const std::size_t out = propagating(horn, horn.sections().size() - 1, k);
    ASSERT_GE(in, 1U) << c.why;
    for (std::size_t m = 0; m < in; ++m) {
        double power = 0.0;
        for (std::size_t n = 0; n < in; ++n) {
            power += std::norm(s.s11(Eigen::Index(n), Eigen::Index(m)));
        }
        for (std::size_t n = 0; n < out; ++n) {
            power += std::norm(s.s21(Eigen::Index(n), Eigen::Index(m)));
        }
        EXPECT_NEAR(power, 1.0, 1e-12) << c.why << ", mode " << m;
    }
    const double scale = 1.0 + s.s21.cwiseAbs().maxCoeff();
    EXPECT_LT((s.s11 - s.s11.transpose()).cwiseAbs().maxCoeff(), 1e-12 * scale) << c.why;
    EXPECT_LT((s.s22 - s.s22.transpose()).cwiseAbs().maxCoeff(), 1e-12 * scale) << c.why;
    EXPECT_LT((s.s21 - s.s12.transpose()).cwiseAbs().maxCoeff(), 1e-12 * scale) << c.why;
    // The cascade the rows use gives the same S11 and aperture waves.
    const modes::HornSolution solution = modes::solveHorn(horn, c.frequencyGHz);
    EXPECT_LT(std::abs(solution.s11() - s.s11(0, 0)), 1e-12) << c.why;
    for (std::size_t n = 0; n < out; ++n) {
        EXPECT_LT(std::abs(solution.aperture[n] - s.s21(Eigen::Index(n), 0)), 1e-12) << c.why;
    }
}

const std::vector<StaircaseCase> kStaircases{
    {{{10.0, 5.0}, {16.0, 8.0}}, 30, frequencyOfKa(2.6, 10.0), "a step up"},
    {{{16.0, 5.0}, {10.0, 8.0}}, 30, frequencyOfKa(2.6, 10.0), "a step down"},
    {{{10.0, 2.0}, {5.0, 1.0}, {10.0, 3.0}}, 24, frequencyOfKa(2.5, 10.0), "an iris"},
    {{{8.0, 6.0}, {14.0, 2.4}, {8.5, 0.6}, {14.2, 2.4}, {9.0, 0.6}, {20.0, 10.0}},
     40,
     frequencyOfKa(5.5, 20.0),
     "slots and a wide aperture guide, several modes propagating there"},
};
INSTANTIATE_TEST_SUITE_P(EachStaircase, LosslessStaircase, ::testing::ValuesIn(kStaircases),
                         [](const ::testing::TestParamInfo<StaircaseCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

TEST(ModeMatching, EqualRadiiPassEverythingAndASmallStepReflectsInProportion) {
    const std::vector<modes::CircularMode> first = modes::firstCircularModes(12);
    const Eigen::MatrixXd same = modes::stepCoupling(first, 7.0, 12, 7.0, 12);
    EXPECT_LT((same - Eigen::MatrixXd::Identity(12, 12)).cwiseAbs().maxCoeff(), 1e-13);
    const double f = frequencyOfKa(2.5, 10.0);
    const std::vector<Section> unbroken{{10.0, 3.0}, {10.0, 4.0}};
    EXPECT_EQ(std::abs(modes::solveHorn(Staircase(unbroken, 20), f).s11()), 0.0);
    const auto reflection = [&](double step) {
        const std::vector<Section> sections{{10.0, 3.0}, {10.0 * (1.0 + step), 4.0}};
        return std::abs(modes::solveHorn(Staircase(sections, 40), f).s11());
    };
    const double small = reflection(1e-4);
    EXPECT_GT(small, 0.0);
    EXPECT_NEAR(reflection(2e-4) / small, 2.0, 0.005);
    EXPECT_NEAR(reflection(4e-4) / small, 4.0, 0.01);
}

// A thin iris of radius r0 in a guide of radius R: its shunt susceptance
// B/Y0 from S11 = -jB / (2 + jB) at the iris.
double irisSusceptance(double ratio, std::size_t modes) {
    const double radius = 10.0;
    const std::vector<Section> sections{{radius, 0.0}, {ratio * radius, 1e-9}, {radius, 0.0}};
    const std::complex<double> s11 =
        modes::solveHorn(Staircase(sections, modes), frequencyOfKa(2.5, radius)).s11();
    return (-2.0 * s11 / (1.0 + s11)).imag();
}

TEST(ModeMatching, AThinIrisConvergesWithOneCutOffForAllAndTendsToBethesSmallHole) {
    // With every section's modes below one cut-off, the susceptance is
    // held from 20 modes on as the modes double.
    const double most = irisSusceptance(0.5, 160);
    for (const std::size_t modes : {20U, 40U, 80U}) {
        EXPECT_NEAR(irisSusceptance(0.5, modes) / most, 1.0, 0.01) << modes << " modes";
    }
    // Bethe: B/Y0 = -1.1249 R^2 / (beta r0^3) as r0/R goes to 0. The
    // smaller the hole, the fewer modes it keeps of those of the guide, so
    // that at r0/R = 0.08 the figure swings with N about its mean.
    const double radius = 10.0;
    const double k = 2.5 / radius;
    const double beta = std::sqrt(k * k - std::pow(1.8411837813406593 / radius, 2));
    const auto ofBethe = [&](double ratio, std::size_t modes) {
        const double r0 = ratio * radius;
        return irisSusceptance(ratio, modes) / (-1.1249 * radius * radius / (beta * r0 * r0 * r0));
    };
    EXPECT_LT(ofBethe(0.2, 160), ofBethe(0.1, 160));
    double mean = 0.0;
    for (std::size_t modes = 100; modes <= 240; modes += 20) {
        mean += ofBethe(0.08, modes) / 8.0;
    }
    EXPECT_NEAR(mean, 0.98, 0.01);
}

// TE11 alone at the aperture of an open guide of radius a.
modes::ApertureModesPattern openGuide(double ka) {
    return {ka, 1.0, {{modes::firstCircularModes(1).front(), {1.0, 0.0}}}};
}

TEST(ModeMatching, AnOpenGuidesTe11GivesTheClosedFormPlanesAndTendsToItsEfficiency) {
    const double chi = 1.8411837813406593;
    const double ka = 4.0;
    const double betaOverK = std::sqrt(1.0 - chi * chi / (ka * ka));
    const modes::ApertureModesPattern pattern = openGuide(ka);
    const HybridField axis = pattern.axisField();
    for (const double degrees : {5.0, 20.0, 27.4, 45.0, 80.0, 120.0}) {
        const double theta = degrees * kPi / 180.0;
        const double x = ka * std::sin(theta);
        const double j1Prime = ::j0(x) - ::j1(x) / x;
        const double ePlane =
            (1.0 + betaOverK * std::cos(theta)) / (1.0 + betaOverK) * 2.0 * ::j1(x) / x;
        const double hPlane = (std::cos(theta) + betaOverK) / (1.0 + betaOverK) * 2.0 * j1Prime /
                              (1.0 - (x / chi) * (x / chi));
        const HybridField at = pattern.field(theta);
        EXPECT_NEAR(std::abs(at.a / axis.a), std::fabs(ePlane), 1e-12) << degrees;
        EXPECT_NEAR(std::abs(at.b / axis.b), std::fabs(hPlane), 1e-12) << degrees;
    }
    // The aperture efficiency D / (k a)^2 falls toward 2 / (chi'^2 - 1).
    const double limit = 2.0 / (chi * chi - 1.0);
    double previous = 1.0;
    for (const double wide : {10.0, 20.0, 40.0, 80.0}) {
        const double efficiency = openGuide(wide).axisDirectivity() / (wide * wide);
        EXPECT_LT(efficiency, previous) << wide;
        EXPECT_GT(efficiency, limit) << wide;
        previous = efficiency;
    }
    EXPECT_NEAR(previous, limit, 0.003);
}

// The phase centre's fit and its resolution: an aperture whose modes are
// all in phase radiates a flat phase front, its centre exactly at the
// aperture, and the fit's rounding noise (about 1e-14 wavelengths) is 0; a
// mode in quadrature bends the front, a real distance the fit keeps.
struct PhaseCentreCase {
    double ka;
    std::complex<double> tm11;  // TM11's amplitude beside TE11's 1
    bool atTheAperture;
    const char* why;
};

[[maybe_unused]] void PrintTo(const PhaseCentreCase& c, std::ostream* out) {
    *out << c.why;
}

class PhaseCentreFitOf : public ::testing::TestWithParam<PhaseCentreCase> {};

TEST_P(PhaseCentreFitOf, ResolvesADistanceAndNotItsRoundingNoise) {
    const PhaseCentreCase& c = GetParam();
    const std::vector<modes::CircularMode> modes = modes::firstCircularModes(2);
    std::vector<modes::ApertureWave> waves{{modes[0], {1.0, 0.0}}};
    if (c.tm11 != 0.0) {
        ASSERT_EQ(modes[1].kind, modes::ModeKind::TM);
        waves.push_back({modes[1], c.tm11});
    }
    // Lengths in wavelengths: the wavenumber is 2 pi.
    const modes::ApertureModesPattern pattern(c.ka / (2.0 * kPi), 2.0 * kPi, waves);
    const std::optional<PhaseCentreFit> fit = planesPhaseCentre(pattern, 10.0);
    ASSERT_TRUE(fit) << c.why;
    // Far below any distance an engineer measures, a millionth of a wave.
    EXPECT_GT(fit->resolutionWavelengths, 0.0) << c.why;
    EXPECT_LT(fit->resolutionWavelengths, 1e-11) << c.why;
    if (c.atTheAperture) {
        EXPECT_LE(std::fabs(fit->wavelengths), fit->resolutionWavelengths) << c.why;
        EXPECT_EQ(fit->resolved(), 0.0) << c.why << ": fitted " << fit->wavelengths;
    } else {
        EXPECT_GT(std::fabs(fit->wavelengths), 1e4 * fit->resolutionWavelengths) << c.why;
        EXPECT_EQ(fit->resolved(), fit->wavelengths) << c.why;
    }
}

const std::vector<PhaseCentreCase> kPhaseCentreCases{
    {4.0, 0.0, true, "an open guide of 0.64 wavelengths: TE11 alone"},
    {10.0, 0.0, true, "an open guide of 1.6 wavelengths"},
    {40.0, 0.0, true, "an open guide of 6.4 wavelengths: longer sums, more rounding"},
    {5.0, {0.4, 0.0}, true, "TM11 in phase with TE11: the front stays flat"},
    {5.0, {0.0, 0.4}, false, "TM11 in quadrature: the front bends, the centre moves"},
    {5.0,
     {0.0, 1e-6},
     false,
     "a whisper of TM11 in quadrature: a centre of 7e-7 wavelengths, kept"},
};

INSTANTIATE_TEST_SUITE_P(EachAperture, PhaseCentreFitOf, ::testing::ValuesIn(kPhaseCentreCases),
                         [](const ::testing::TestParamInfo<PhaseCentreCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

// A smooth conical horn of aperture d and slant length l = d^2 / (3 lambda)
// (the optimum horn), cut into steps of a twentieth of a wavelength: its
// gain follows the optimum-horn curve, 51 % aperture efficiency.
TEST(ModeMatching, ASmoothConeFollowsTheOptimumHornCurve) {
    const double lambda = 10.0;
    for (const double diameterInWavelengths : {4.0, 6.0}) {
        const double aperture = diameterInWavelengths * lambda / 2.0;
        const double slant = 4.0 * aperture * aperture / (3.0 * lambda);
        const double input = 0.35 * lambda;
        const double length = (aperture - input) / std::tan(std::asin(aperture / slant));
        const auto steps = static_cast<std::size_t>(std::ceil(length / (lambda / 20.0)));
        std::vector<Section> sections{{input, lambda}};
        for (std::size_t i = 0; i < steps; ++i) {
            const double z = (double(i) + 0.5) * length / double(steps);
            sections.push_back({input + (aperture - input) * z / length, length / double(steps)});
        }
        const HornAnalysis analysis(sections, 60, {});
        const AnalysisRow row = analysis.at(kLightMmGHz / lambda, false);
        ASSERT_TRUE(row.figures);
        const double optimum = 10.0 * std::log10(0.51 * std::pow(kPi * diameterInWavelengths, 2.0));
        EXPECT_NEAR(row.figures->directivityDbi, optimum, 0.3) << diameterInWavelengths;
    }
}

// The primer's worked example: 61 slots, hyperbolic profile, at fc.
std::vector<Section> workedExample() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 14.5;
    const double wavelength = kLightMmGHz / std::sqrt(10.7 * 14.5);
    inputs.apertureRadiusMm = 1.95 * wavelength;
    inputs.lengthMm = 60.0 * wavelength / 8.0;
    inputs.shape = profile::Shape::Hyperbolic;
    std::vector<Section> sections;
    for (const profile::ProfileSection& section :
         profile::profileSections(profile::designProfile(inputs))) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return sections;
}

TEST(ModeMatching, TheWorkedExampleAtItsCentreFrequency) {
    // Return loss 29.11 dB at 60 modes and 28.84 at 120 (28.83 at 200): the
    // figures of an independent implementation; 120 modes only where the
    // build is optimised.
    struct Expected {
        std::size_t modes;
        double returnLossDb;
    };
    std::vector<Expected> expected{{60, 29.11}};
#ifdef NDEBUG
    expected.push_back({120, 28.84});
#endif
    const std::vector<Section> sections = workedExample();
    for (const Expected& e : expected) {
        const HornAnalysis analysis(sections, e.modes, {.levelsDb = {10.0}});
        const AnalysisRow row = analysis.at(std::sqrt(10.7 * 14.5), false);
        ASSERT_TRUE(row.figures);
        const AnalysisFigures& f = *row.figures;
        EXPECT_NEAR(f.returnLossDb, e.returnLossDb, 0.01) << e.modes;
        EXPECT_NEAR(f.directivityDbi, 19.79, 0.01) << "the published full-wave figure is 19.78";
        const std::array<double, 4> amplitudes{0.885, 0.411, 0.179, 0.106};
        for (std::size_t m = 0; m < amplitudes.size(); ++m) {
            EXPECT_NEAR(std::sqrt(*f.modePowers[m]), amplitudes[m], 0.002) << m;
        }
    }
}

// A horn whose aperture guide of radius `aperture` ends a short flare
// from a 10 mm input guide.
std::vector<Section> steppedHorn(double aperture) {
    return {{10.0, 20.0}, {aperture, 60.0}};
}

// The README's horn (11 to 13 GHz, 73.9759 mm aperture, 365.0815 mm slant
// radius) with its aperture guide of radius `aperture`.
std::vector<Section> readmeHorn(double aperture) {
    static const std::vector<Section> kDrawn = [] {
        profile::ProfileInputs inputs;
        inputs.fMinGHz = 11.0;
        inputs.fMaxGHz = 13.0;
        inputs.apertureRadiusMm = 73.9759;
        inputs.slantRadiusMm = 365.0815;
        std::vector<Section> sections;
        for (const profile::ProfileSection& section :
             profile::profileSections(profile::designProfile(inputs))) {
            sections.push_back({section.radiusMm, section.lengthMm});
        }
        return sections;
    }();
    std::vector<Section> sections = kDrawn;
    sections.back().radius = aperture;
    return sections;
}

struct CutOffCase {
    std::vector<Section> (*horn)(double aperture);
    std::size_t mode;  // in cut-off order: 0 TE11, 1 TM11, 2 TE12, 3 TM12, ...
    double frequencyGHz;
    // Where the mode lies, as beta^2 / k^2 at the aperture: 0, its cut-off,
    // where two aperture radii 1.4e-14 mm apart put it either side; or an
    // edge of the blend, +-0.0025 (|beta| / k = 0.05), with the two radii
    // either side of the edge by 1e-9 of it.
    double squaredBetaOverK;
    std::size_t modes;
    const char* why;
};

[[maybe_unused]] void PrintTo(const CutOffCase& c, std::ostream* out) {
    *out << c.why;
}

class ApertureModeAtCutOff : public ::testing::TestWithParam<CutOffCase> {};

// The figures do not move where the aperture mode changes its kind or its
// form of radiation: they are continuous through the cut-off and through
// both ends of the blend.
TEST_P(ApertureModeAtCutOff, LeavesEveryFigureWhereItWas) {
    const CutOffCase& c = GetParam();
    const modes::CircularMode mode = modes::firstCircularModes(c.mode + 1).back();
    const double k = modes::wavenumberPerMm(c.frequencyGHz);
    // The radius of the aperture at which the mode has beta^2 / k^2 = q.
    const auto radiusAt = [&](double q) { return mode.chi / (k * std::sqrt(1.0 - q)); };
    std::array<double, 2> radii{radiusAt(c.squaredBetaOverK * (1.0 - 1e-9)),
                                radiusAt(c.squaredBetaOverK * (1.0 + 1e-9))};
    if (c.squaredBetaOverK == 0.0) {
        // The narrowest radius at which the cascade's arithmetic has the
        // mode propagate (beta above 0), and one at least 1.4e-14 mm
        // narrower where it is evanescent (beta exactly 0 between them).
        const auto beta = [&](double radius) {
            return modes::propagationConstant(k, mode.chi / radius);
        };
        double wider = radiusAt(0.0) - 1e-13;
        while (!(beta(wider).real() > 0.0)) {
            wider = std::nextafter(wider, 1e9);
        }
        double narrower = wider - 1.4e-14;
        while (!(beta(narrower).imag() < 0.0)) {
            narrower = std::nextafter(narrower, 0.0);
        }
        ASSERT_LT(wider - narrower, 3e-14) << c.why;
        radii = {narrower, wider};
    }
    std::array<AnalysisFigures, 2> sides;
    for (std::size_t side = 0; side < 2; ++side) {
        const HornAnalysis analysis(c.horn(radii[side]), c.modes, {.levelsDb = {3.0}});
        const AnalysisRow row = analysis.at(c.frequencyGHz, false);
        ASSERT_TRUE(row.figures) << c.why << ", side " << side;
        sides[side] = *row.figures;
    }
    const auto& [below, above] = sides;
    EXPECT_NEAR(below.returnLossDb, above.returnLossDb, 1e-6) << c.why;
    EXPECT_NEAR(below.directivityDbi, above.directivityDbi, 1e-6) << c.why;
    EXPECT_NEAR(below.crossPolar.levelDb, above.crossPolar.levelDb, 1e-6) << c.why;
    ASSERT_TRUE(below.beamwidthsE[0] && above.beamwidthsE[0] && below.beamwidthsH[0] &&
                above.beamwidthsH[0])
        << c.why;
    EXPECT_NEAR(*below.beamwidthsE[0], *above.beamwidthsE[0], 1e-6) << c.why;
    EXPECT_NEAR(*below.beamwidthsH[0], *above.beamwidthsH[0], 1e-6) << c.why;
    // Rows with the mode inside the blend are flagged, and only those.
    if (c.squaredBetaOverK != 0.0) {
        EXPECT_NE(below.apertureNearCutOff, above.apertureNearCutOff) << c.why;
    } else {
        EXPECT_TRUE(below.apertureNearCutOff && above.apertureNearCutOff) << c.why;
    }
}

const std::vector<CutOffCase> kCutOffCases{
    {steppedHorn, 3, 12.0, 0.0, 60,
     "TM12 across its cut-off: its H-field term b over root z was unbounded just above it"},
    {steppedHorn, 4, 12.0, 0.0, 60,
     "TE13 across its cut-off: the evanescent mode was dropped just below it"},
    {steppedHorn, 3, 12.0, 0.0025, 60,
     "TM12 where the blend hands the propagating mode to the open guide's form"},
    {steppedHorn, 3, 12.0, -0.0025, 60, "TM12 where the evanescent mode's share ends"},
    {readmeHorn, 10, 11.62, 0.0, 60,
     "the README horn across TE16's cut-off, where its cross-polar level jumped 0.8 dB"},
};
INSTANTIATE_TEST_SUITE_P(EachMode, ApertureModeAtCutOff, ::testing::ValuesIn(kCutOffCases),
                         [](const ::testing::TestParamInfo<CutOffCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

TEST(ModeMatching, AModeAtItsCutOffInsideTheHornGivesNoFigures) {
    const double k = modes::wavenumberPerMm(12.0);
    const double te11 = modes::firstCircularModes(1).front().chi;
    const double tm11 = modes::firstCircularModes(2).back().chi;
    // The input guide one ulp above its TE11 cut-off at 12 GHz: in the
    // cascade's arithmetic beta is 0 and a wave of unit power would need an
    // infinite field. Two ulps above it is solved, with all but total
    // reflection.
    double atCutOff = std::nextafter(te11 / k, 0.0);
    while (!(inputCutOffGHz(atCutOff) < 12.0)) {
        atCutOff = std::nextafter(atCutOff, 1e9);
    }
    ASSERT_EQ(modes::propagationConstant(k, te11 / atCutOff), 0.0);
    const std::vector<Section> justAbove{{atCutOff, 10.0}, {20.0, 30.0}};
    const AnalysisRow input = HornAnalysis(justAbove, 60, {}).at(12.0, true);
    EXPECT_FALSE(input.inputCutOff);
    EXPECT_TRUE(input.noSolution);
    EXPECT_FALSE(input.figures);
    const std::vector<Section> further{{std::nextafter(atCutOff, 1e9), 10.0}, {20.0, 30.0}};
    const AnalysisRow above = HornAnalysis(further, 60, {}).at(12.0, true);
    ASSERT_TRUE(above.figures);
    EXPECT_FALSE(above.noSolution);
    EXPECT_LT(above.figures->returnLossDb, 1e-5);
    // TM11 exactly at its cut-off in a section between the input and the
    // aperture: z = 0 there.
    const std::vector<Section> inside{{10.0, 10.0}, {tm11 / k, 10.0}, {30.0, 30.0}};
    ASSERT_EQ(modes::propagationConstant(k, tm11 / inside[1].radius), 0.0);
    const AnalysisRow middle = HornAnalysis(inside, 60, {}).at(12.0, false);
    EXPECT_TRUE(middle.noSolution);
    EXPECT_FALSE(middle.figures);
}

struct ConvergenceCase {
    std::complex<double> s11;     // at N modes
    std::complex<double> coarse;  // at 3N/4
    bool converged;
    const char* why;
};

[[maybe_unused]] void PrintTo(const ConvergenceCase& c, std::ostream* out) {
    *out << c.why;
}

// S11 of a given return loss in dB and phase in radians.
std::complex<double> reflection(double returnLossDb, double phase = 0.0) {
    return std::polar(std::pow(10.0, -returnLossDb / 20.0), phase);
}

class ConvergenceRule : public ::testing::TestWithParam<ConvergenceCase> {};

TEST_P(ConvergenceRule, HoldsS11ToTheMatchThatMatters) {
    const ConvergenceCase& c = GetParam();
    EXPECT_EQ(convergedBetween(c.s11, c.coarse), c.converged) << c.why;
}

const std::vector<ConvergenceCase> kConvergenceCases{
    {0.0, 0.0, true, "a uniform guide: no reflection at either count, infinite return loss"},
    {reflection(44.0), reflection(41.0), true,
     "41 to 44 dB: 3 dB there is 0.0026 of |S11|, converged"},
    {reflection(28.0), reflection(28.6), false,
     "below 30 dB the return loss holds to 0.5 dB (|S11| moves by 0.0026 only)"},
    {reflection(30.2), reflection(29.5), false, "30.2 dB at N but 29.5 at 3N/4: one is below 30"},
    {reflection(28.0), reflection(28.4), true, "0.4 dB below 30 dB"},
    {reflection(35.0), reflection(31.0), false, "above 30 dB but |S11| moves by 0.0104"},
    {reflection(10.0), reflection(10.4), false,
     "a deep mismatch: 0.4 dB is 0.0144 of |S11|, more than 0.005"},
    {reflection(20.0, 0.0), reflection(20.0, 1.0), true, "only the phase of S11 moves"},
    {reflection(25.0), {std::nan(""), 0.0}, false, "the coarser solution not a number"},
};
INSTANTIATE_TEST_SUITE_P(EachPair, ConvergenceRule, ::testing::ValuesIn(kConvergenceCases),
                         [](const ::testing::TestParamInfo<ConvergenceCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

TEST(ModeMatching, AUniformGuideIsConvergedByTheCheck) {
    const std::vector<Section> uniform{{12.0, 50.0}};
    const HornAnalysis analysis(uniform, 20, {.levelsDb = {10.0}, .checkConvergence = true});
    const AnalysisRow row = analysis.at(12.0, false);
    ASSERT_TRUE(row.figures);
    EXPECT_EQ(row.figures->returnLossDb, std::numeric_limits<double>::infinity());
    EXPECT_EQ(row.figures->converged, std::optional<bool>(true));
}

TEST(ModeMatching, TheProcessorsBuildsOfTheCascadeAgree) {
    const std::vector<Section> sections = workedExample();
    const Staircase horn(sections, 30);
    const double f = 11.2;
    const modes::HornSolution fastest = modes::solveHorn(horn, f);
    const modes::HornSolution portable = modes::solveHorn(horn, f, modes::CascadeBuild::Portable);
    EXPECT_LT(std::abs(fastest.s11() - portable.s11()), 1e-12);
    for (std::size_t n = 0; n < fastest.aperture.size(); ++n) {
        EXPECT_LT(std::abs(fastest.aperture[n] - portable.aperture[n]), 1e-12) << n;
    }
}

// A row told to stop (Ctrl-C in Python while a long horn's row is under
// way) ends inside its cascade, in either build, and a flag left down
// changes nothing.
TEST(ModeMatching, ACascadeToldToStopEndsInEitherBuild) {
    struct Case {
        modes::CascadeBuild build;
        const char* why;
    };
    const std::vector<Case> cases{
        {modes::CascadeBuild::Fastest, "the module where the processor has AVX2 and FMA"},
        {modes::CascadeBuild::Portable, "the program's own build"},
    };
    const Staircase horn(workedExample(), 30);
    const double f = 11.2;
    for (const Case& c : cases) {
        const modes::HornSolution alone = modes::solveHorn(horn, f, c.build);
        std::atomic<bool> stop{false};
        const RowStopScope told(&stop);
        EXPECT_EQ(modes::solveHorn(horn, f, c.build).s11(), alone.s11()) << c.why;
        stop = true;
        EXPECT_THROW(modes::solveHorn(horn, f, c.build), RowStopped) << c.why;
    }
}

}  // namespace
}  // namespace flaron
