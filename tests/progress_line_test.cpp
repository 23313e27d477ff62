// A search's progress figures as the terminal's line shows them: the stage
// first, each figure by its name in words with its unit, a count and its
// total as one, a figure without a value left out.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cli/study_output.hpp"

namespace flaron::cli {
namespace {

struct LineCase {
    const char* figures;  // the JSON object the study sends
    const char* line;
    const char* why;
};

class ProgressLine : public testing::TestWithParam<LineCase> {};

TEST_P(ProgressLine, ReadsAsWords) {
    const LineCase& c = GetParam();
    EXPECT_EQ(progressLine(nlohmann::ordered_json::parse(c.figures)), c.line) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ProgressLine,
    testing::Values(LineCase{R"({"stage": "search", "start": 2, "starts": 4, "evaluation": 37})",
                             "search, start 2 of 4, evaluation 37", "a count and its total as one"},
                    LineCase{R"({"stage": "verification", "return_loss_margin_db": 1.23456,
                     "elapsed_s": 12.5})",
                             "verification, return loss margin 1.235 dB, elapsed 12.5 s",
                             "units from the names' suffixes, four digits"},
                    LineCase{R"({"stage": "re-search", "least_figure": null, "analyses": 120})",
                             "re-search, analyses 120", "a figure not yet known is left out"},
                    LineCase{R"({"evaluation": 3, "start": 1})", "evaluation 3, start 1",
                             "a count without its total stands alone"}));

}  // namespace
}  // namespace flaron::cli
