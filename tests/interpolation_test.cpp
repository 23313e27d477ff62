/*
 * Checks two functions against values worked by hand: ALGIP, which interpolates between tabulated
 * nodes, and RELA, which takes the difference of two angles in degrees. The tests share no state,
 * and the case tables carry a reason that is printed when a case fails. ALGIP is held to a
 * tolerance away from the nodes but must match exactly at them, while RELA must match exactly
 * throughout.
 */
#include "classic/interpolation.hpp"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace flaron {
namespace {

TEST(Algip, LagrangeParabolaThroughThePoints) {
    const std::array<float, 3> nodes{0.04f, 0.08f, 0.12f};
    const std::array<float, 3> line{1.0f, 2.0f, 3.0f};
    const std::array<float, 3> parabola{1.0f, 4.0f, 9.0f};  // (x / 0.04)^2
    const int three = 3;
    struct Case {
        float xi;
        const std::array<float, 3>* values;
        double expected;
        double tolerance;
        const char* why;
    };
    const std::vector<Case> cases{
        {0.06f, &line, 1.5, 2e-7, "data on a line"},
        {0.16f, &line, 4.0, 1e-6, "extrapolated along the line"},
        {0.10f, &parabola, 6.25, 1e-6, "exact for a parabola"},
        {0.0f, &parabola, 0.0, 1e-6, "extrapolated parabola"},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ALGIP(c.xi, nodes.data(), c.values->data(), three), c.expected, c.tolerance)
            << c.why;
    }
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(ALGIP(nodes[k], nodes.data(), parabola.data(), three), parabola[k])
            << "a node returns its value exactly";
    }
}

TEST(Algip, DegenerateCounts) {
    const std::array<float, 1> node{0.3f};
    const std::array<float, 1> value{2.5f};
    const int one = 1;
    const int zero = 0;
    const int negative = -2;
    // The count decides here, not xi: one node gives its value even at 7.0, far from 0.3, and a
    // count below one gives 0 although the arrays hold an entry.
    EXPECT_EQ(ALGIP(7.0f, node.data(), value.data(), one), 2.5f);
    EXPECT_EQ(ALGIP(7.0f, node.data(), value.data(), zero), 0.0f);
    EXPECT_EQ(ALGIP(7.0f, node.data(), value.data(), negative), 0.0f);
}

TEST(Rela, SignedDifferenceWithinHalfATurn) {
    struct Case {
        float a, b, expected;
        const char* why;
    };
    // The expected values fit this rule: where the signs are opposite, 360 is added to the
    // negative angle, and a difference beyond 180 is brought back by 360. So -10 and 10 become 350
    // - 10 = 340, then -20, while 90 and -90 become 90 - 270 = -180, which stays.
    const std::vector<Case> cases{
        {170.0f, -170.0f, -20.0f, "crossing +-180 upwards"},
        {-170.0f, 170.0f, 20.0f, "crossing +-180 downwards"},
        {10.0f, 170.0f, -160.0f, "same side, plain difference"},
        {-179.0f, 179.0f, 2.0f, "opposite sides near the wrap"},
        {90.0f, -90.0f, -180.0f, "magnitude exactly 180 is not corrected"},
        {-90.0f, 90.0f, 180.0f, "magnitude exactly 180 is not corrected"},
        {0.0f, -170.0f, 170.0f, "a zero angle adds no 360"},
        {-10.0f, 10.0f, -20.0f, "opposite sides near zero"},
        {-30.0f, -170.0f, 140.0f, "both negative"},
        {179.0f, -1.0f, -180.0f, "lands on -180 after the shift"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RELA(c.a, c.b), c.expected) << c.a << " - " << c.b << ": " << c.why;
    }
}

}  // namespace
}  // namespace flaron
