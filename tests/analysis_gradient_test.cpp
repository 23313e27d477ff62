// The gradients of the whole horn's figures (return loss, cross-polar peak,
// directivity, a dish's edge taper and efficiencies) against central
// differences of the figures as the far field and the feed's code give
// them, at points where no mode is near its cut-off and no mode count
// changes within the step.

#include "model/analysis_gradient.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "model/hybrid_feed.hpp"
#include "modes/aperture_radiation.hpp"
#include "modes/horn_gradient.hpp"
#include "modes/mode_matching.hpp"
#include "numeric/minimiser.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

using modes::Section;
using modes::Staircase;
// The speed of light in mm times GHz, so dividing it by a frequency in GHz gives a wavelength in
// mm: at 12 GHz, 24.98 mm.
constexpr double kLightMmGHz = 299.792458;
constexpr double kPi = 3.14159265358979323846;
// The relative step of the differences: the cross-polar peak at each end
// is found to about 1e-13 of its level, so that its difference is good to
// about 1e-8 of a slope.
constexpr double kRelativeStep = 1e-5;
// The error allowed in a slope, as a fraction of the largest slope of the same figure.
constexpr double kAgreement = 1e-6;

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

// The figures of a horn, each as its own code computes it, the cross-polar
// peak searched afresh near `peakDegrees` to 1e-10 radians.
struct Figures {
    double returnLossDb;
    double directivityDbi;
    double crossPolarDb;
    HybridFeedFigures feed;
};

// Solves the horn from its sections afresh on each call, so that a moved radius or length acts on
// every figure through the mode amplitudes as well as through the aperture. `peakDegrees` only
// places the search for the cross-polar peak.
Figures figuresOf(const std::vector<Section>& sections, std::size_t modes, double frequencyGHz,
                  const DishFeed& dish, double peakDegrees) {
    const Staircase horn(sections, modes);
    // The parameter `modes` does not hide the namespace here, because a name before :: is looked
    // up only among namespaces and types.
    const modes::HornSolution solution = modes::solveHorn(horn, frequencyGHz);
    const double k = modes::wavenumberPerMm(frequencyGHz);
    std::vector<modes::ApertureWave> waves;
    for (std::size_t i = 0; i < solution.aperture.size(); ++i) {
        // Amplitudes pair with modes by index, so both lists must keep the same order.
        waves.push_back({horn.modes()[i], solution.aperture[i]});
    }
    const modes::ApertureModesPattern pattern(horn.sections().back().radius, k, waves);
    const double axis = std::abs(pattern.axisField().a);
    const double peak = peakDegrees * kPi / 180.0;
    // The window is 0.1 degrees to either side of the given peak, cut off at 90 degrees. A peak at
    // that bound is sought from 89.9 to 90 degrees and the search closes on the end. A step that
    // moved the peak out of the window would spoil the difference.
    const SearchPoint cross = goldenSectionMaximum(
        [&](double theta) {
            const HybridField at = pattern.field(theta);
            // Cross-polar field is half the difference of the two components, taken relative to
            // the field on the axis.
            return std::abs((at.a - at.b) / 2.0) / axis;
        },
        Bracket{peak - 0.1 * kPi / 180.0, std::min(peak + 0.1 * kPi / 180.0, kPi / 2.0)},
        [](double low, double high) { return high - low <= 1e-10; });
    // The feed's code takes the angle in radians and the focus in wavelengths: 5 mm at 12 GHz is
    // 0.200.
    const HybridFeedFigures feed = hybridFeedFigures(pattern, dish.edgeAngleDegrees * kPi / 180.0,
                                                     dish.focusMm * frequencyGHz / kLightMmGHz);
    // Reflection and cross-polar level are field ratios and take 20 log10; directivity is a power
    // ratio and takes 10. The minus sign makes return loss positive: a reflection of 0.1 is 20 dB.
    return {-20.0 * std::log10(std::abs(solution.s11())),
            10.0 * std::log10(pattern.axisDirectivity()), 20.0 * std::log10(cross.value), feed};
}

struct FigureCase {
    // Ordered from throat to aperture: the last section's radius is taken as the aperture's.
    std::vector<Section> sections;
    std::size_t modes;
    double frequencyGHz;
    DishFeed dish;
    bool crossPolarAtBound;
    const char* why;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, and would
// otherwise dump the struct's bytes.
[[maybe_unused]] void PrintTo(const FigureCase& c, std::ostream* out) {
    *out << c.why;
}

class AnalysisGradientTest : public ::testing::TestWithParam<FigureCase> {};

// Errors are measured against the largest slope of the figure, not each against its own, so a
// slope near zero need not agree to a relative 1e-6. With a largest slope of 2, every entry may be
// off by 2e-6.
void expectAgreement(const std::vector<double>& slope, const std::vector<double>& difference,
                     const char* figure) {
    double largest = 0.0;
    double error = 0.0;
    for (std::size_t p = 0; p < slope.size(); ++p) {
        largest = std::max(largest, std::fabs(slope[p]));
        error = std::max(error, std::fabs(slope[p] - difference[p]));
    }
    EXPECT_LE(error, kAgreement * largest) << figure << ": largest slope " << largest;
}

TEST_P(AnalysisGradientTest, MatchesCentralDifferences) {
    const FigureCase& c = GetParam();
    const Staircase horn(c.sections, c.modes);
    const std::optional<AnalysisGradient> gradient =
        analysisGradientAt(horn, c.frequencyGHz, c.dish);
    ASSERT_TRUE(gradient);
    ASSERT_FALSE(gradient->nearCutOff);
    // Whether the peak lies inside the search range or at its bound decides which kind of slope
    // the case exercises, so a peak of the other kind stops the test.
    ASSERT_EQ(gradient->crossPolar.atSearchBound, c.crossPolarAtBound);
    ASSERT_TRUE(gradient->dish);
    const std::size_t count = horn.sections().size();
    // The figures, each with its slope from the gradient and where the
    // differences read it.
    struct Figure {
        const char* name;
        // Points into `gradient`, which must outlive the table of figures.
        const std::vector<double>* slope;
        double (*of)(const Figures&);
        std::vector<double> differences{};
    };
    const DishFigureSlopes& dishSlopes = *gradient->dish;
    std::vector<Figure> figures{
        {"return loss", &gradient->returnLossDb.slope,
         [](const Figures& f) { return f.returnLossDb; }},
        {"directivity", &gradient->directivityDbi.slope,
         [](const Figures& f) { return f.directivityDbi; }},
        {"cross-polar peak", &gradient->crossPolarSlope,
         [](const Figures& f) { return f.crossPolarDb; }},
        {"edge taper", &dishSlopes.edgeTaperDb.slope,
         [](const Figures& f) { return f.feed.edgeTaperDb; }},
        {"spillover", &dishSlopes.spilloverEfficiency.slope,
         [](const Figures& f) { return f.feed.spilloverEfficiency; }},
        {"polarisation efficiency", &dishSlopes.polarisationEfficiency.slope,
         [](const Figures& f) { return f.feed.polarisationEfficiency; }},
        {"illumination efficiency", &dishSlopes.illuminationEfficiency.slope,
         [](const Figures& f) { return f.feed.illuminationEfficiency; }},
        {"phase efficiency", &dishSlopes.phaseEfficiency.slope,
         [](const Figures& f) { return f.feed.phaseEfficiency; }},
        {"aperture efficiency", &dishSlopes.apertureEfficiency.slope,
         [](const Figures& f) { return f.feed.apertureEfficiency; }},
    };
    // Parameters run through all radii, then all lengths, the order of the slopes: with three
    // sections, p = 4 is the length of the second.
    for (std::size_t p = 0; p < 2 * count; ++p) {
        // A fresh copy each time, so that one dimension alone is displaced.
        std::vector<Section> sections = horn.sections();
        double& moved = p < count ? sections[p].radius : sections[p - count].length;
        // Relative to the dimension but never below 1e-5 mm: a radius of 10 mm moves by 1e-4 mm.
        const double h = kRelativeStep * std::max(1.0, moved);
        moved += h;
        const Figures above =
            figuresOf(sections, c.modes, c.frequencyGHz, c.dish, gradient->crossPolar.thetaDegrees);
        // Back by two steps, since `moved` already stands one step above: 10.0001 becomes 9.9999.
        moved -= 2.0 * h;
        const Figures below =
            figuresOf(sections, c.modes, c.frequencyGHz, c.dish, gradient->crossPolar.thetaDegrees);
        for (Figure& figure : figures) {
            figure.differences.push_back((figure.of(above) - figure.of(below)) / (2.0 * h));
        }
    }
    for (const Figure& figure : figures) {
        expectAgreement(*figure.slope, figure.differences, figure.name);
    }
}

// In the last case ka is 2.01 and 2.14 at 12 GHz, between the cut-offs of TE11 (1.841) and TM01
// (2.405), so one mode propagates and the rest decay.
INSTANTIATE_TEST_SUITE_P(
    Horns, AnalysisGradientTest,
    ::testing::Values(
        FigureCase{{{10.0, 20.0}, {14.0, 8.0}, {24.0, 60.0}},
                   16,
                   12.0,
                   {60.0, 5.0},
                   false,
                   "a stepped horn of two steps: its aperture radius's own part of every "
                   "figure, a focus ahead of the aperture"},
        FigureCase{workedExample(),
                   30,
                   12.37,
                   {70.0, -20.0},
                   false,
                   "the worked example, 61 slots, a dish of 70 degrees about a focus 20 mm "
                   "ahead"},
        FigureCase{
            {{8.0, 20.0}, {8.51, 30.0}},
            12,
            12.0,
            {80.0, 10.0},
            true,
            "a small open guide whose cross-polar level still rises at 90 degrees: "
            "the slope of the level at the search's bound, a focus behind the aperture (at the "
            "aperture the flat phase front has no phase-efficiency slope)"}),
    [](const ::testing::TestParamInfo<FigureCase>& row) {
        // Test names must be unique and hold only letters, digits and underscores, which rules out
        // the `why` text.
        return "case" + std::to_string(row.index);
    });

}  // namespace
}  // namespace flaron
