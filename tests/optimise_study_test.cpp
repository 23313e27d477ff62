// The optimiser end to end through the study API, on a short cone at few
// modes: the verified horn meets its goals and is better than the start,
// the same inputs take the same path, and what it refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "optimise_runs.hpp"
#include "study/flaron.hpp"

namespace flaron {
namespace {

using testing_optimise::Given;
using testing_optimise::runOf;
using testing_optimise::smallCone;
using KeptSummary = testing_optimise::KeptRun;

TEST(OptimiseStudy, TheVerifiedHornMeetsGoalsTheStartMisses) {
    const KeptSummary run = runOf(smallCone({}));
    EXPECT_TRUE(run.summary["met"].get<bool>()) << run.summary.dump();
    EXPECT_GE(run.summary["worst_return_loss_db"].get<double>(), 30.0);
    EXPECT_LE(run.summary["worst_xpol_peak_db"].get<double>(), -40.0);
    EXPECT_EQ(run.rows.size(), 401U) << "the band's 201 frequencies and their midpoints";
    // The start cone holds neither limit over the band (29.9 dB at 11 GHz).
    const std::size_t startReturnLoss = 6;
    EXPECT_EQ(run.columns[startReturnLoss].name, "start_return_loss_db");
    EXPECT_LT(std::get<double>(run.rows.front()[startReturnLoss]), 30.0);
    // At 20 modes the rows are told as not converged (their |S11| moves by
    // more than 0.005 at 27), but none says the horn misses its goals.
    for (const std::string& warning : run.warnings) {
        EXPECT_EQ(warning.find("misses its goals"), std::string::npos) << warning;
    }
    EXPECT_NE(run.warnings.front().find("|S11| moves by more than 0.005"), std::string::npos);
}

TEST(OptimiseStudy, TheSameInputsTakeTheSamePath) {
    const KeptSummary first = runOf(smallCone({{"starts", "2"}, {"max-analyses", "150"}}));
    const KeptSummary again = runOf(smallCone({{"starts", "2"}, {"max-analyses", "150"}}));
    EXPECT_EQ(first.summary["profile_options"], again.summary["profile_options"]);
    EXPECT_EQ(first.rows, again.rows);
    EXPECT_LE(first.summary["analyses"].get<std::size_t>(), 150U)
        << "the bound holds the searches, the one after a miss included";
}

// --vary holds every other option at the start's value, whatever the
// discrete choices tried; the body's limits hold the result.
TEST(OptimiseStudy, HoldsWhatItIsNotToVary) {
    const KeptSummary run = runOf(smallCone({{"vary", "aperture,slant"},
                                             {"converter", "variable-depth"},
                                             {"max-length", "140"},
                                             {"max-analyses", "120"}}));
    const std::string options = run.summary["profile_options"].get<std::string>();
    EXPECT_NE(options.find("--first-depth 0.42 --slot-ratio 0.8 "), std::string::npos) << options;
    EXPECT_EQ(options.find("variable-width"), std::string::npos) << options;
    EXPECT_EQ(options.find("--fo-factor"), std::string::npos) << options;
}

// A time limit that ends the search: the best horn found by then is still
// verified and reported, and the run says it was cut short; with time to
// spare it says nothing of it.
struct TimeLimitCase {
    std::string seconds;
    bool cut;
    std::string why;
};

class OptimiseTimeLimit : public testing::TestWithParam<TimeLimitCase> {};

TEST_P(OptimiseTimeLimit, IsToldWhereItEndsTheSearch) {
    const TimeLimitCase& c = GetParam();
    const KeptSummary run = runOf(smallCone({{"starts", "4"}, {"time-limit", c.seconds}}));
    EXPECT_EQ(run.rows.size(), 401U) << "the horn so far is verified: " << c.why;
    EXPECT_EQ(run.summary["time_limited"].get<bool>(), c.cut) << c.why;
    const bool warned = std::any_of(run.warnings.begin(), run.warnings.end(), [](const auto& text) {
        return text.find("ended at its time limit") != std::string::npos;
    });
    EXPECT_EQ(warned, c.cut) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OptimiseTimeLimit,
    testing::Values(TimeLimitCase{"0.001", true, "a millisecond: the first search is cut short"},
                    TimeLimitCase{"1000", false, "far more than the searches take"}));

struct Refusal {
    Given given;
    std::string message;
};

class OptimiseRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(OptimiseRefuses, NamingTheOption) {
    const Refusal& c = GetParam();
    try {
        runOf(smallCone(c.given));
        ADD_FAILURE() << c.message << ": not refused";
    } catch (const InputError& error) {
        EXPECT_EQ(inputErrorMessage(error, Spelling::CommandLine), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, OptimiseRefuses,
    testing::Values(
        Refusal{{{"starts", "-1"}}, "--starts: '-1' is not a whole number in [0, 64]"},
        Refusal{{{"points", "1"}}, "--points: '1' is not a whole number in [2, 201]"},
        Refusal{{{"time-limit", "0"}}, "--time-limit: 0 is not above 0"},
        Refusal{{{"return-loss", "0"}}, "--return-loss: 0 dB is outside (0, 100]"},
        Refusal{{{"criterion", "best"}}, "--criterion: 'best' is neither worst nor mean"},
        Refusal{{{"vary", "aperture,gamma"}},
                "--vary: 'gamma' is none of this start's options to vary: aperture, "
                "slant, fo-factor, first-depth, slot-ratio and converter-slots"},
        Refusal{{{"max-length", "10"}},
                "--max-length: excludes the start horn (body 124.196 mm long, "
                "97.727 mm across, thinnest tooth 0.620 mm): a search starts from a horn one may "
                "build"},
        Refusal{{{"min-tooth", "5"}},
                "--min-tooth: excludes the start horn (body 124.196 mm long, "
                "97.727 mm across, thinnest tooth 0.620 mm): a search starts from a horn one may "
                "build"}));

}  // namespace
}  // namespace flaron
