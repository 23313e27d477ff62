// The command line's output, byte for byte: each run of tests/data/cli/
// runs.txt gives the standard output, standard error, exit status and plot
// saved beside it. Any change of output shows here; one that is meant is
// saved again with scripts/update-cli-golden.sh.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runs.hpp"
#include "program_runner.hpp"

namespace flaron::testing {
namespace {

struct GoldenRun {
    std::string name;
    std::vector<std::string> arguments;
};

std::vector<GoldenRun> goldenRuns() {
    std::ifstream list(std::filesystem::path(FLARON_TEST_DATA) / "cli" / "runs.txt");
    std::vector<GoldenRun> runs;
    std::string line;
    while (std::getline(list, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        GoldenRun run;
        words >> run.name;
        for (std::string word; words >> word;) {
            run.arguments.push_back(word);
        }
        runs.push_back(run);
    }
    return runs;
}

// A run shown by its name in a failure.
[[maybe_unused]] void PrintTo(const GoldenRun& run, std::ostream* out) {
    *out << run.name;
}

class CommandLineGolden : public ::testing::TestWithParam<GoldenRun> {};

TEST_P(CommandLineGolden, GivesItsSavedOutputByteForByte) {
    const GoldenRun& run = GetParam();
    const std::filesystem::path data = std::filesystem::path(FLARON_TEST_DATA) / "cli";
    ScratchFolder folder;
    const RunResult result = runCommand(run.arguments, folder.path());
    EXPECT_EQ(result.console, readFile(data / (run.name + ".out")));
    EXPECT_EQ(result.errors, readFile(data / (run.name + ".err")));
    EXPECT_EQ(std::to_string(result.exitStatus) + "\n", readFile(data / (run.name + ".status")));
    const std::filesystem::path plot = data / (run.name + ".svg");
    EXPECT_EQ(std::filesystem::exists(folder.path() / "golden.svg"), std::filesystem::exists(plot));
    if (std::filesystem::exists(plot)) {
        EXPECT_EQ(readFile(folder.path() / "golden.svg"), readFile(plot));
    }
}

INSTANTIATE_TEST_SUITE_P(EachSavedRun, CommandLineGolden, ::testing::ValuesIn(goldenRuns()),
                         [](const ::testing::TestParamInfo<GoldenRun>& param) {
                             return param.param.name;
                         });

TEST(CommandLineGoldenList, HoldsTheRuns) {
    EXPECT_GE(goldenRuns().size(), 20U);
}

}  // namespace
}  // namespace flaron::testing
