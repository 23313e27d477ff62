#include "dialogue/dialogue.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace flaron {
namespace {

TEST(Sweep, RowCountAndValues) {
    struct Case {
        float start, stop, step;
        std::vector<float> rows;
        const char* why;
    };
    const std::vector<Case> cases{
        {0.0f, 1.0f, 0.6f, {0.0f, 0.6f, 1.2f}, "last row 0.2 of a step beyond the stop"},
        {0.0f, 2.6f, 1.0f, {0.0f, 1.0f, 2.0f}, "2.6 + 1.4 in double lies just below 4"},
        {0.5f, 0.2f, -0.1f, {0.5f, 0.4f, 0.3f, 0.2f}, "downward"},
        {0.5f, 0.2f, 0.1f, {}, "stop behind the start: no rows"},
        {0.3f, 0.3f, 0.1f, {0.3f}, "start equal to stop: one row"},
        {8.0f, 10.0f, 0.5f, {8.0f, 8.5f, 9.0f, 9.5f, 10.0f}, "frequency sweep"},
    };
    for (const Case& c : cases) {
        const int count = sweepCount(c.start, c.stop, c.step);
        ASSERT_EQ(std::max(count, 0), static_cast<int>(c.rows.size())) << c.why;
        for (int row = 1; row <= count; ++row) {
            EXPECT_FLOAT_EQ(sweepValue(c.start, c.step, row),
                            c.rows[static_cast<std::size_t>(row - 1)])
                << c.why;
        }
    }
    // Eleven rows from 0 to 1 by 0.1, each formed from its index, not summed.
    ASSERT_EQ(sweepCount(0.0f, 1.0f, 0.1f), 11);
    EXPECT_EQ(sweepValue(0.0f, 0.1f, 11), 1.0f);
    EXPECT_EQ(sweepValue(0.0f, 0.1f, 4), static_cast<float>(3.0 * double(0.1f)));
    EXPECT_EQ(sweepCount(0.0f, 1.0f, 1e-30f), INT_MAX) << "saturates, never overflows";
}

}  // namespace
}  // namespace flaron
