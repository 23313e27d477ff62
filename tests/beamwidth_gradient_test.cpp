// The slope of the mean of the E- and H-plane beamwidths at a level, by the
// implicit function theorem at each plane's crossing, against central
// differences of the beamwidth found afresh (each plane's crossing bisected
// to 1e-13 radians) as every section's radius and length moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "case_name.hpp"
#include "model/analysis_gradient.hpp"
#include "modes/aperture_radiation.hpp"
#include "modes/mode_matching.hpp"
#include "pattern/hybrid_figures.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

using modes::Section;
// Checks the value and slopes that analysisGradientAt reports for the mean beamwidth of three
// horns. Each case takes the gradient once, then moves one radius or length at a time and calls
// meanBeamwidth, which solves the horn from scratch, builds a pattern from its aperture waves and
// has bisectedHalfWidth find the crossing in each plane. The slope vector holds all radii first
// and then all lengths, in the order of horn.sections(), and the moved copies start from that same
// list.
constexpr double kPi = 3.14159265358979323846;
// The differences' relative step, and the agreement asked of the largest
// error against the largest component: the crossing's level slope is
// itself a difference 1e-6 radians wide, good to about 1e-9 of it.
constexpr double kRelativeStep = 1e-5;
constexpr double kAgreement = 1e-6;

std::vector<Section> smallCone() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 11.0;
    inputs.fMaxGHz = 13.0;
    inputs.apertureRadiusMm = 40.0;
    inputs.slantRadiusMm = 160.0;
    std::vector<Section> sections;
    for (const profile::ProfileSection& section :
         profile::profileSections(profile::designProfile(inputs))) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return modes::mergedSections(sections);
}

// One plane's half-width where its level falls to -levelDb, bisected from
// the beamwidth search's bracket.
double bisectedHalfWidth(const TwoPlanePattern& pattern, PatternPlane plane, double levelDb) {
    // Both planes are scaled by a on the axis, though the E plane reads a and the H plane reads b
    // off it.
    const double axis = std::abs(pattern.axisField().a);
    const auto below = [&](double theta) {
        const HybridField at = pattern.field(theta);
        return 20.0 * std::log10(std::abs(plane == PatternPlane::E ? at.a : at.b) / axis) + levelDb;
    };
    // The dereference needs a crossing to exist at this level. The search gives a full width in
    // degrees, and its result only centres the bracket, so its own tolerance does not reach the
    // answer.
    const double found = *planeBeamwidth(pattern, plane, levelDb) / 2.0 * kPi / 180.0;
    double low = found - 0.2 * kPi / 180.0;
    double high = found + 0.2 * kPi / 180.0;
    // Low stays above the level and high at or below it. The bracket starts 0.4 degrees wide,
    // about 0.007 radians, so some 37 halvings bring it under 1e-13.
    while (high - low > 1e-13) {
        const double middle = (low + high) / 2.0;
        (below(middle) > 0.0 ? low : high) = middle;
    }
    return (low + high) / 2.0;
}

double meanBeamwidth(const std::vector<Section>& sections, std::size_t modes, double frequencyGHz,
                     double levelDb) {
    const modes::Staircase horn(sections, modes);
    const modes::HornSolution solution = modes::solveHorn(horn, frequencyGHz);
    std::vector<modes::ApertureWave> waves;
    for (std::size_t i = 0; i < solution.aperture.size(); ++i) {
        waves.push_back({horn.modes()[i], solution.aperture[i]});
    }
    const modes::ApertureModesPattern pattern(horn.sections().back().radius,
                                              modes::wavenumberPerMm(frequencyGHz), waves);
    // The sum of the two half-widths is already the mean of the two full widths: (2E + 2H) / 2 = E
    // + H.
    return (bisectedHalfWidth(pattern, PatternPlane::E, levelDb) +
            bisectedHalfWidth(pattern, PatternPlane::H, levelDb)) *
           180.0 / kPi;
}

struct BeamwidthCase {
    std::vector<Section> sections;
    std::size_t modes;
    double frequencyGHz;
    double levelDb;
    const char* why;
};

[[maybe_unused]] void PrintTo(const BeamwidthCase& c, std::ostream* out) {
    *out << c.why;
}

class BeamwidthGradientTest : public ::testing::TestWithParam<BeamwidthCase> {};

TEST_P(BeamwidthGradientTest, MatchesCentralDifferences) {
    const BeamwidthCase& c = GetParam();
    const modes::Staircase horn(c.sections, c.modes);
    const std::optional<AnalysisGradient> gradient =
        analysisGradientAt(horn, c.frequencyGHz, {}, c.levelDb);
    ASSERT_TRUE(gradient && gradient->meanBeamwidthDeg);
    ASSERT_FALSE(gradient->nearCutOff);
    EXPECT_NEAR(gradient->meanBeamwidthDeg->value,
                meanBeamwidth(horn.sections(), c.modes, c.frequencyGHz, c.levelDb), 1e-9);
    const std::vector<double>& slope = gradient->meanBeamwidthDeg->slope;
    const std::size_t count = horn.sections().size();
    ASSERT_EQ(slope.size(), 2 * count);
    double largest = 0.0;
    double error = 0.0;
    for (std::size_t p = 0; p < 2 * count; ++p) {
        std::vector<Section> sections = horn.sections();
        // With three sections, p = 0 to 2 move the radii and p = 4 moves sections[1].length.
        double& moved = p < count ? sections[p].radius : sections[p - count].length;
        // The floor of 1 keeps the step from vanishing with a small dimension: a radius of 14 mm
        // moves by 1.4e-4 mm, one of 0.5 mm by 1e-5 mm.
        const double h = kRelativeStep * std::max(1.0, moved);
        moved += h;
        const double above = meanBeamwidth(sections, c.modes, c.frequencyGHz, c.levelDb);
        // From +h, taking off 2h lands at -h. Nothing is put back, since each pass works on a
        // fresh copy.
        moved -= 2.0 * h;
        const double below = meanBeamwidth(sections, c.modes, c.frequencyGHz, c.levelDb);
        largest = std::max(largest, std::fabs(slope[p]));
        error = std::max(error, std::fabs(slope[p] - (above - below) / (2.0 * h)));
    }
    // The worst error is held against the largest slope, not against its own component, since a
    // slope near zero would be swamped by the rounding of the differences.
    EXPECT_LE(error, kAgreement * largest) << "largest slope " << largest << " deg/mm";
}

INSTANTIATE_TEST_SUITE_P(
    Horns, BeamwidthGradientTest,
    ::testing::Values(
        BeamwidthCase{{{10.0, 20.0}, {14.0, 8.0}, {24.0, 60.0}},
                      16,
                      12.0,
                      10.0,
                      "a stepped horn whose E and H planes differ: both crossings move, and "
                      "the aperture radius's own part"},
        BeamwidthCase{smallCone(), 20, 12.0, 10.0,
                      "a corrugated cone of 36 slots at its centre frequency, 10 dB"},
        BeamwidthCase{smallCone(), 20, 12.8, 20.0,
                      "the same cone near its band's top at 20 dB, further down the lobe"}),
    [](const ::testing::TestParamInfo<BeamwidthCase>& row) {
        // The cut to 40 characters could make two reasons alike, but the index that caseName puts
        // first keeps the names distinct.
        return testing::caseName(row.index, row.param.why).substr(0, 40);
    });

}  // namespace
}  // namespace flaron
