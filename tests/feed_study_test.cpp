// The feed for a prime-focus paraboloid: the rim and space loss of an f/D,
// horns designed to an edge illumination or taper re-evaluated from their
// own pattern, the best aperture efficiency against scans of the radius,
// and the marking of the best row.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <vector>

#include "classic/table_method.hpp"
#include "model/reflector_feed.hpp"
#include "study/feed/feed_rows.hpp"

namespace flaron {
namespace {

// The expected figures follow from edge = 2 atan(1 / (4 f/D)) and loss = -40 log10 cos(edge / 2).
// For f/D 0.5 the edge is 2 atan(0.5) = 53.1301 degrees; the squared cosine of half of it is 0.8,
// and -20 log10 0.8 = 1.9382 dB. The loss is taken at the computed edge, not the tabulated one, so
// an error in the angle shows in both checks.
TEST(FeedStudy, RimAndSpaceLossOfAnFOverD) {
    struct Case {
        float fOverD;
        double edgeDegrees;
        double spaceLossDb;
        const char* why;
    };
    for (const Case& c : std::vector<Case>{
             {0.25f, 90.0, 6.0206, "the focus in the aperture plane: half the rim distance"},
             {0.4f, 64.0108, 2.8642, "a common prime-focus dish"},
             {0.5f, 53.1301, 1.9382, "the classic 53.13 degree rim"},
             {1.0f, 28.0725, 0.5266, "a shallow dish loses little to the rim"},
         }) {
        const float edge = edgeAngleOfFOverD(c.fOverD);
        EXPECT_NEAR(edge, c.edgeDegrees, 1e-4) << c.why;
        EXPECT_NEAR(spaceLossDb(edge), c.spaceLossDb, 1e-4) << c.why;
    }
}

// The horn of each target, its feed figures re-evaluated from its own far
// field about its phase centre: the target within 0.001 dB.
TEST(FeedStudy, TargetRowsGiveTheirTargetFromThePattern) {
    struct Case {
        FeedInputs inputs;
        float s;
        const char* why;
    };
    for (const Case& c : std::vector<Case>{
             {{20.0f, 64.0108f, FeedTarget::EdgeIllumination, 11.0f}, 0.0f, "no phase error"},
             {{20.0f, 64.0108f, FeedTarget::EdgeIllumination, 11.0f}, 0.4f, "no cone"},
             {{12.0f, 53.1301f, FeedTarget::EdgeIllumination, 18.0f}, 0.2f, "a deep taper"},
             {{12.0f, 30.0f, FeedTarget::EdgeTaper, 10.0f}, 0.6f, "a narrow rim, large S"},
             {{8.0f, 85.0f, FeedTarget::EdgeTaper, 12.0f}, 0.1f, "a rim near 90 degrees"},
         }) {
        const FeedRow row = feedRow(c.inputs, c.s);
        // Fatal, because the next lines dereference the horn; a failure here ends the test and the
        // later cases do not run.
        ASSERT_TRUE(row.horn && row.horn->feed) << c.why;
        // Only the frequency and the two radii are taken over, so the figures below come from a
        // fresh integration and not from those stored in the row.
        const Horn horn{c.inputs.frequencyGHz, row.horn->apertureRadiusInches,
                        row.horn->slantRadiusInches};
        const FeedFigures again =
            reflectorFeed(horn, c.inputs.edgeAngleDegrees, row.horn->phaseCentreInches).value();
        // The two targets differ by the space loss: 11 dB of edge illumination at 64.0108 degrees,
        // where the loss is 2.8642 dB, asks the horn's own pattern for a taper of only 8.1358 dB.
        const double level =
            c.inputs.target == FeedTarget::EdgeTaper ? again.edgeTaperDb : again.edgeIlluminationDb;
        EXPECT_NEAR(level, c.inputs.targetDb, 1e-3) << c.why;
        // This difference depends on the rim angle alone, not on how closely the design met its
        // target, hence the far tighter tolerance.
        EXPECT_NEAR(again.edgeIlluminationDb - again.edgeTaperDb, row.spaceLossDb, 1e-9) << c.why;
        EXPECT_FALSE(row.best) << "only markBestFeed marks a row";
    }
}

// The factor (1 + cos 90) / 2 = 0.5 already exceeds the 5 dB asked for, whatever the radius. The
// row must still come back, with the reason in its edges and its S kept, but without a horn.
TEST(FeedStudy, NoHornHasATaperTheObliquityAloneExceeds) {
    // At a 90 degree rim the obliquity factor alone falls 6.02 dB.
    const FeedRow row = feedRow({10.0f, 90.0f, FeedTarget::EdgeTaper, 5.0f}, 0.2f);
    EXPECT_FALSE(row.horn);
    EXPECT_TRUE(row.edges.has(ModelEdge::NoFeedHorn));
    EXPECT_FLOAT_EQ(row.s, 0.2f);
}

// The best radius against 200-point scans: of the whole bracket (within
// 1e-6 of the best there) and of the radii within 2 % of it (none higher).
TEST(FeedStudy, BestRadiusBeatsScansOfTheBracketAndItsNeighbourhood) {
    struct Case {
        double edgeDegrees;
        float s;
        const char* why;
    };
    constexpr float kFrequency = 20.0f;
    for (const Case& c : std::vector<Case>{
             {64.0108, 0.0f, "f/D 0.4, no phase error"},
             {64.0108, 0.3f, "f/D 0.4, no cone"},
             {64.0108, 1.0f, "two peaks across the bracket: the higher one is found"},
             {53.1301, 0.6f, "f/D 0.5 with a large phase error"},
             {25.0, 0.5f, "a narrow rim: a larger horn"},
             {75.0, 0.8f, "a wide rim: a small horn"},
         }) {
        const std::optional<BestRadius> found = bestApertureRadius(c.s, kFrequency, c.edgeDegrees);
        ASSERT_TRUE(found) << c.why;
        EXPECT_EQ(found->end, BracketEnd::None) << c.why;
        const std::optional<double> best = found->radiusWavelengths;
        const std::optional<RadiusBracket> bracket = bestRadiusBracket(c.s, c.edgeDegrees);
        ASSERT_TRUE(best && bracket) << c.why;
        const double atBest = *apertureEfficiencyAt(c.s, kFrequency, c.edgeDegrees, *best);
        double bracketBest = 0.0;
        double nearBest = 0.0;
        for (int i = 0; i < 200; ++i) {
            // Dividing by 199 puts the first and last of the 200 points on the bracket's ends.
            const double across =
                bracket->smallest + (bracket->largest - bracket->smallest) * i / 199.0;
            // Runs from 0.98 to 1.02 of the best radius in steps of about 0.02 %, fine enough to
            // show a search that stopped just short of its peak.
            const double near = *best * (0.98 + 0.04 * i / 199.0);
            bracketBest = std::max(bracketBest,
                                   *apertureEfficiencyAt(c.s, kFrequency, c.edgeDegrees, across));
            nearBest =
                std::max(nearBest, *apertureEfficiencyAt(c.s, kFrequency, c.edgeDegrees, near));
        }
        // Guards against settling on the lower of two peaks. The check is one-sided because a scan
        // only samples the curve, so the found radius may rightly do better.
        EXPECT_GE(atBest, bracketBest - 1e-6) << c.why;
        EXPECT_GE(atBest, nearBest - 1e-6) << c.why;
        std::cout << c.why << ": " << atBest << " at " << *best << " wavelengths\n";
    }
}

TEST(FeedStudy, TheBestRowIsTheConeOfTheLargestApertureEfficiency) {
    // Rows differ only in S, the cone flag and the aperture efficiency; the other figures are
    // constant so that they cannot decide the choice. Without an efficiency the row has a horn but
    // no feed figures.
    const auto row = [](float s, bool cone, std::optional<double> efficiency) {
        FeedRow made;
        made.s = s;
        made.horn = DesignedFigures{1.0f, 2.0f,         cone,         std::nullopt,
                                    0.0f, std::nullopt, std::nullopt, std::nullopt};
        if (efficiency) {
            made.horn->feed = FeedFigures{10.0, 13.0, 0.8, 0.9, 1.0, *efficiency};
        }
        return made;
    };
    // Of the two cones with feed figures, 0.72 beats 0.70, so index 1 is expected; the last row
    // here checks that a cone without feed figures is skipped.
    std::vector<FeedRow> rows{row(0.0f, true, 0.70), row(0.1f, true, 0.72), row(0.2f, false, 0.75),
                              row(0.3f, true, std::nullopt)};
    rows.push_back(FeedRow{});  // a row with no horn
    EXPECT_EQ(markBestFeed(rows), 1U) << "the higher row that is no cone is passed over";
    // The returned index alone would not show a flag left on an earlier candidate, such as the
    // 0.70 row.
    EXPECT_EQ(std::count_if(rows.begin(), rows.end(), [](const FeedRow& r) { return r.best; }), 1);
    // With no eligible cone there is nothing to return, and the non-cone must stay unmarked even
    // though it holds the only efficiency.
    std::vector<FeedRow> none{row(0.2f, false, 0.75), FeedRow{}};
    EXPECT_FALSE(markBestFeed(none));
    EXPECT_FALSE(none[0].best);
}

}  // namespace
}  // namespace flaron
