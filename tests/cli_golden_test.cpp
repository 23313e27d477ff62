// The command line's output, byte for byte: each run of tests/data/cli/
// runs.txt gives the standard output, standard error, exit status and plot
// saved beside it. Any change of output shows here; one that is meant is
// saved again with scripts/update-cli-golden.sh.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

TEST(CommandLineGolden, EveryRunGivesItsSavedOutputByteForByte) {
    const std::filesystem::path data = std::filesystem::path(FLARON_TEST_DATA) / "cli";
    const std::vector<GoldenRun> runs = goldenRuns();
    ASSERT_GE(runs.size(), 20U);
    for (const GoldenRun& run : runs) {
        ScratchFolder folder;
        const RunResult result = runCommand(run.arguments, folder.path());
        EXPECT_EQ(result.console, readFile(data / (run.name + ".out"))) << run.name;
        EXPECT_EQ(result.errors, readFile(data / (run.name + ".err"))) << run.name;
        EXPECT_EQ(std::to_string(result.exitStatus) + "\n", readFile(data / (run.name + ".status")))
            << run.name;
        const std::filesystem::path plot = data / (run.name + ".svg");
        EXPECT_EQ(std::filesystem::exists(folder.path() / "golden.svg"),
                  std::filesystem::exists(plot))
            << run.name;
        if (std::filesystem::exists(plot)) {
            EXPECT_EQ(readFile(folder.path() / "golden.svg"), readFile(plot)) << run.name;
        }
    }
}

}  // namespace
}  // namespace flaron::testing
