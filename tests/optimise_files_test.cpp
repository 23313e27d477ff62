// The optimiser's files and flags as the command line writes them: the
// sections file of the result reproduces the verified rows when analyse
// reads it back, the Touchstone file and the cuts hold the 401 verified
// frequencies, every file is written or none, and a row is flagged as not
// converged exactly where its |S11| moves between N and ceil(4N/3) modes.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "case_name.hpp"
#include "cli_runs.hpp"
#include "program_runner.hpp"

namespace flaron::testing {
namespace {

// A short cone at few modes: a run of about a second.
std::vector<std::string> smallCone(const std::vector<std::string>& more,
                                   const std::string& modes = "20") {
    std::vector<std::string> arguments{
        "optimise", "--band",   "11:13", "--aperture",     "40",  "--slant",  "160", "--modes",
        modes,      "--points", "5",     "--max-analyses", "100", "--format", "csv"};
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// One run that writes every file, shared by the checks of each.
class OptimiseFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sharedFolder = std::make_unique<ScratchFolder>();
        sharedRun = std::make_unique<RunResult>(
            runCommand(smallCone({"--sections-out", "wall.csv", "--touchstone", "s11.s1p", "--cut",
                                  "cuts.cut", "--dxf", "horn.dxf", "-o", "rows.csv"}),
                       sharedFolder->path(), searchRunOptions()));
    }
    static void TearDownTestSuite() {
        sharedRun.reset();
        sharedFolder.reset();
    }
    static std::string file(const std::string& name) {
        return readFile(sharedFolder->path() / name);
    }
    static Csv rows() { return parseCsv(file("rows.csv")); }

    static std::unique_ptr<ScratchFolder> sharedFolder;
    static std::unique_ptr<RunResult> sharedRun;
};
std::unique_ptr<ScratchFolder> OptimiseFiles::sharedFolder;
std::unique_ptr<RunResult> OptimiseFiles::sharedRun;

// The data lines of a Touchstone file: all but comments and the option line.
std::vector<std::vector<std::string>> touchstoneRows(const std::string& text) {
    std::vector<std::vector<std::string>> data;
    for (const std::string& line : splitOn(text, '\n')) {
        if (!line.empty() && line[0] != '!' && line[0] != '#') {
            data.push_back(splitOn(line, ' '));
        }
    }
    return data;
}

TEST_F(OptimiseFiles, TheSectionsFileIsTheVerifiedHorn) {
    ASSERT_EQ(sharedRun->exitStatus, 0) << sharedRun->errors;
    EXPECT_TRUE(file("wall.csv").starts_with("radius_mm,length_mm\n"));
    // analyse reads the file back and gives the verified rows' return loss,
    // to the last digit, at the band's ends and centre.
    const RunResult analysed = runCommand({"analyse", "--sections", "wall.csv", "--frequency",
                                           "11:13:1", "--modes", "20", "--format", "csv"},
                                          sharedFolder->path());
    ASSERT_EQ(analysed.exitStatus, 0) << analysed.errors;
    const Csv back = parseCsv(analysed.console);
    const Csv verified = rows();
    ASSERT_EQ(verified.rows.size(), 401U);
    for (std::size_t k = 0; k < 3; ++k) {
        const std::size_t row = 200 * k;  // 11, 12 and 13 GHz
        EXPECT_EQ(back.rows[k][back.column("return_loss_db")],
                  verified.rows[row][verified.column("return_loss_db")])
            << verified.rows[row][0] << " GHz";
    }
}

TEST_F(OptimiseFiles, TheTouchstoneFileHoldsEachVerifiedFrequency) {
    ASSERT_EQ(sharedRun->exitStatus, 0) << sharedRun->errors;
    const std::vector<std::vector<std::string>> data = touchstoneRows(file("s11.s1p"));
    const Csv verified = rows();
    ASSERT_EQ(data.size(), verified.rows.size());
    for (std::size_t i = 0; i < data.size(); i += 40) {
        EXPECT_EQ(readDouble(data[i][0]), readDouble(verified.rows[i][0]));
        const double magnitude = std::hypot(readDouble(data[i][1]), readDouble(data[i][2]));
        EXPECT_NEAR(-20.0 * std::log10(magnitude),
                    readDouble(verified.rows[i][verified.column("return_loss_db")]), 1e-9)
            << "S11 at N modes, of the row's return loss, at " << data[i][0] << " GHz";
    }
}

TEST_F(OptimiseFiles, TheCutsAreThreePlanesOfEachVerifiedFrequency) {
    ASSERT_EQ(sharedRun->exitStatus, 0) << sharedRun->errors;
    std::vector<std::string> titles;
    for (const std::string& line : splitOn(file("cuts.cut"), '\n')) {
        if (line.starts_with("FLARON")) {
            titles.push_back(line);
        }
    }
    ASSERT_EQ(titles.size(), 3U * 401U);
    EXPECT_EQ(titles.front(),
              "FLARON whole horn by mode matching (20 modes) F=11 GHz phi=0 deg, phase about the "
              "aperture centre");
    EXPECT_TRUE(titles[3 * 200 + 1].starts_with(
        "FLARON whole horn by mode matching (20 modes) F=12 GHz phi=45 deg,"))
        << titles[3 * 200 + 1];
    EXPECT_NE(titles.back().find("F=13 GHz phi=90 deg"), std::string::npos);
    EXPECT_TRUE(file("horn.dxf").find("SECTION") != std::string::npos);
}

// Each file given where it cannot be written: the run is refused naming
// that file's option, before any search, and none of the others is made.
class OptimiseFileRefused : public ::testing::TestWithParam<std::string> {};

TEST_P(OptimiseFileRefused, AndNoneIsWritten) {
    ScratchFolder folder;
    const std::vector<std::pair<std::string, std::string>> files{{"--sections-out", "wall.csv"},
                                                                 {"--touchstone", "s11.s1p"},
                                                                 {"--cut", "cuts.cut"},
                                                                 {"--dxf", "horn.dxf"},
                                                                 {"-o", "rows.csv"}};
    std::vector<std::string> more;
    for (const auto& [option, name] : files) {
        more.push_back(option);
        more.push_back(option == GetParam() ? "/nonexistent/" + name : name);
    }
    const RunResult run = runCommand(smallCone(more), folder.path(), searchRunOptions());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_TRUE(run.errors.starts_with("flaron: " + GetParam() + ": cannot write")) << run.errors;
    for (const auto& [option, name] : files) {
        EXPECT_FALSE(std::filesystem::exists(folder.path() / name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(EachFile, OptimiseFileRefused,
                         ::testing::Values("--sections-out", "--touchstone", "--cut", "--dxf"),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return caseName(param.index, param.param);
                         });

// The rule of a converged row, from the printed return losses alone: |S11|
// within 0.005 and, where either count puts it below 30 dB, the return
// losses within 0.5 dB.
bool convergedRow(double returnLossDb, double checkDb) {
    const double moved =
        std::fabs(std::pow(10.0, -returnLossDb / 20.0) - std::pow(10.0, -checkDb / 20.0));
    return moved <= 0.005 &&
           (std::min(returnLossDb, checkDb) >= 30.0 || std::fabs(returnLossDb - checkDb) <= 0.5);
}

struct ConvergenceCase {
    std::string modes;
    std::string why;
};

class OptimiseConvergence : public ::testing::TestWithParam<ConvergenceCase> {};

TEST_P(OptimiseConvergence, FlagsTheRowsWhoseS11Moves) {
    ScratchFolder folder;
    const RunResult run =
        runCommand(smallCone({}, GetParam().modes), folder.path(), searchRunOptions());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv csv = parseCsv(run.console);
    ASSERT_EQ(csv.rows.size(), 401U);
    std::size_t flagged = 0;
    std::size_t convergedThoughMovedByDb = 0;
    std::string first;
    std::string last;
    for (const std::vector<std::string>& row : csv.rows) {
        const double returnLoss = readDouble(row[csv.column("return_loss_db")]);
        const double check = readDouble(row[csv.column("return_loss_check_db")]);
        const bool converged = convergedRow(returnLoss, check);
        EXPECT_EQ(row[csv.column("converged")], converged ? "true" : "false") << row[0] << " GHz";
        if (!converged) {
            first = first.empty() ? row[0] : first;
            last = row[0];
            ++flagged;
        }
        convergedThoughMovedByDb += converged && std::fabs(returnLoss - check) > 0.5;
    }
    if (flagged > 0) {
        const std::string where = flagged == 1 ? "at F = " + first + " GHz"
                                               : "at F from " + first + " GHz to " + last +
                                                     " GHz (" + std::to_string(flagged) + " rows)";
        EXPECT_NE(run.errors.find(where + " |S11| moves by more than 0.005"), std::string::npos)
            << run.errors;
    } else {
        EXPECT_EQ(run.errors.find("|S11| moves"), std::string::npos) << run.errors;
    }
    EXPECT_TRUE(GetParam().modes != "30" || convergedThoughMovedByDb > 0)
        << "a row above 30 dB whose return loss moves by more than 0.5 dB is converged";
}

INSTANTIATE_TEST_SUITE_P(Rows, OptimiseConvergence,
                         ::testing::Values(
                             // 20 modes are too few: the rows move by more than 0.005 in |S11|.
                             ConvergenceCase{"20", "few modes"},
                             // At 30 modes the return losses above 30 dB move by a dB or two,
                             // a few thousandths of |S11|: converged.
                             ConvergenceCase{"30", "return losses above 30 dB"}),
                         [](const ::testing::TestParamInfo<ConvergenceCase>& param) {
                             return caseName(param.index, param.param.why);
                         });

}  // namespace
}  // namespace flaron::testing
