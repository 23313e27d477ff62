// The optimiser beyond the profile's options, end to end through the study
// API on a short cone at few modes: free-form corrections and a sections
// start each improve on the start and give the horn as its sections, a
// beamwidth goal is held or reported as missed, and what they refuse.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <string>

#include "case_name.hpp"
#include "optimise_runs.hpp"
#include "profile/horn_profile.hpp"
#include "study/flaron.hpp"

namespace flaron {
namespace {

using testing_optimise::Given;
using testing_optimise::KeptRun;
using testing_optimise::runOf;
using testing_optimise::smallCone;

// The same cone's sections as a file, as `flaron profile --format
// sections` writes it; one file a process, as ctest runs the cases side by
// side.
std::string coneSectionsFile() {
    std::string path =
        ::testing::TempDir() + "optimise_cone_sections_" + std::to_string(::getpid()) + ".csv";
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 11.0;
    inputs.fMaxGHz = 13.0;
    inputs.apertureRadiusMm = 40.0;
    inputs.slantRadiusMm = 160.0;
    std::ofstream file(path);
    file.precision(17);
    file << "radius_mm,length_mm\n";
    for (const profile::ProfileSection& section :
         profile::profileSections(profile::designProfile(inputs))) {
        file << section.radiusMm << "," << section.lengthMm << "\n";
    }
    return path;
}

Given sectionsStart(const Given& more) {
    Given given = smallCone({});
    given.erase("aperture");
    given.erase("slant");
    given["sections"] = coneSectionsFile();
    for (const auto& [key, value] : more) {
        given[key] = value;
    }
    return given;
}

// The least margin of the start's rows (at N modes), in dB: what the
// search without a dish raises.
double startLeastMargin(const KeptRun& run) {
    double least = 1e300;
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
        least = std::min({least, run.column(i, "start_return_loss_db") - 30.0,
                          -40.0 - run.column(i, "start_xpol_peak_db")});
    }
    return least;
}

struct ImprovementCase {
    Given given;
    std::size_t sectionsRows;  // of the result's sections table
    const char* flag;          // the summary's word for the kind of search
    const char* why;
};

[[maybe_unused]] void PrintTo(const ImprovementCase& c, std::ostream* out) {
    *out << c.why;
}

class BeyondProfile : public ::testing::TestWithParam<ImprovementCase> {};

TEST_P(BeyondProfile, ImprovesOnItsStartAndGivesItsSections) {
    const ImprovementCase& c = GetParam();
    const KeptRun run = runOf(c.given);
    ASSERT_EQ(run.rows.size(), 401U);
    const double start = startLeastMargin(run);
    const double result = std::min(run.summary["return_loss_margin_db"].get<double>(),
                                   run.summary["xpol_margin_db"].get<double>());
    EXPECT_LT(start, 0.0) << "the start misses 30 dB at 11 GHz";
    EXPECT_GT(result, start + 0.5) << run.summary.dump();
    EXPECT_TRUE(run.summary[c.flag].get<bool>());
    EXPECT_EQ(run.tables.at("sections"), c.sectionsRows);
    EXPECT_EQ(run.tables.at("outline"), 2 * c.sectionsRows + 2)
        << "the half-section drawn from the sections: two corners a section, the body's two";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, BeyondProfile,
    ::testing::Values(
        ImprovementCase{smallCone({{"free", "3"}}), 73, "free_form",
                        "free form, 3 control points: 36 slots and teeth after the input guide"},
        ImprovementCase{sectionsStart({}), 73, "from_sections",
                        "a sections start: the cone's own 73 sections, each radius varied"}),
    [](const ::testing::TestParamInfo<ImprovementCase>& row) {
        return testing::caseName(row.index, row.param.why).substr(0, 30);
    });

struct BeamwidthCase {
    Given given;
    bool met;
    const char* why;
};

[[maybe_unused]] void PrintTo(const BeamwidthCase& c, std::ostream* out) {
    *out << c.why;
}

class BeamwidthGoal : public ::testing::TestWithParam<BeamwidthCase> {};

TEST_P(BeamwidthGoal, IsHeldOrReportedAsMissed) {
    const BeamwidthCase& c = GetParam();
    const KeptRun run = runOf(c.given);
    EXPECT_EQ(run.summary["met"].get<bool>(), c.met) << run.summary.dump();
    // Rows at few modes may warn that they moved between the counts; only a
    // miss warns that the horn misses its goals.
    const bool missWarned = std::any_of(
        run.warnings.begin(), run.warnings.end(),
        [](const std::string& text) { return text.find("misses its goals") != std::string::npos; });
    EXPECT_EQ(missWarned, !c.met);
    EXPECT_TRUE(run.summary.contains("worst_beamwidth_deviation_deg"));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BeamwidthGoal,
    ::testing::Values(
        BeamwidthCase{
            smallCone({{"beamwidth", "42"}, {"level", "10"}, {"beamwidth-tolerance", "5"}}), true,
            "the cone's own 10 dB beamwidth, 45.6 to 38.6 deg over the band, "
            "held within 5 deg of 42"},
        BeamwidthCase{
            smallCone(
                {{"beamwidth", "170"}, {"level", "40"}, {"return-loss", "20"}, {"xpol", "-30"}}),
            false, "170 deg at 40 dB, where the main lobe ends first: missed, not refused"}),
    [](const ::testing::TestParamInfo<BeamwidthCase>& row) {
        return testing::caseName(row.index, row.param.why).substr(0, 30);
    });

struct Refusal {
    Given given;
    std::string message;
};

[[maybe_unused]] void PrintTo(const Refusal& c, std::ostream* out) {
    *out << c.message;
}

class BeyondProfileRefuses : public ::testing::TestWithParam<Refusal> {};

TEST_P(BeyondProfileRefuses, NamingTheOption) {
    const Refusal& c = GetParam();
    try {
        runOf(c.given);
        ADD_FAILURE() << c.message << ": not refused";
    } catch (const InputError& error) {
        EXPECT_EQ(inputErrorMessage(error, Spelling::CommandLine), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BeyondProfileRefuses,
    ::testing::Values(
        Refusal{smallCone({{"free", "1"}}), "--free: '1' is not a whole number in [2, 20]"},
        Refusal{smallCone({{"free", "21"}}), "--free: '21' is not a whole number in [2, 20]"},
        Refusal{sectionsStart({{"free", "3"}}),
                "--free: corrects a profile start: a sections start varies each radius "
                "already"},
        Refusal{sectionsStart({{"aperture", "40"}}),
                "--aperture: draws a profile start: give the start one way, --sections with "
                "--band, or the profile's options"},
        Refusal{[] {
                    Given given = sectionsStart({});
                    given.erase("band");
                    return given;
                }(),
                "--band: is required with --sections"},
        Refusal{sectionsStart({{"band", "5:6"}}),
                "--band: starts at 5 GHz, at or below the input guide's TE11 cut-off, "
                "7.339 GHz"},
        Refusal{smallCone({{"beamwidth", "30"}, {"f-over-d", "0.4"}}),
                "--beamwidth: is a goal of its own: give a dish (--f-over-d or --edge-angle) "
                "or a beamwidth, not both"},
        Refusal{smallCone({{"level", "10"}}),
                "--level: belongs to the --beamwidth goal, not given"},
        Refusal{smallCone({{"beamwidth", "180"}}), "--beamwidth: 180 is outside (0, 180)"}));

}  // namespace
}  // namespace flaron
