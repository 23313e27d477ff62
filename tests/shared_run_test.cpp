// A run shared out in parts (the browser page's workers, each with its own
// program): every part's rows made alone, then one run that takes them
// gives the same bytes as the run that made them all, on every output it
// writes (the table or JSON, the figure, Touchstone, cuts, spherical
// waves), whatever the number of parts; parts that are not the run's are
// refused.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app.hpp"
#include "cli/study_output.hpp"

namespace flaron::testing {
namespace {

namespace fs = std::filesystem;

// Takes the words by value: argv points into this copy's own characters, so the caller's words
// stay as they were and can be run again for the next part.
int runWords(std::vector<std::string> words) {
    // The program's name goes in before any pointer is taken, since inserting moves the strings
    // and would leave earlier pointers dangling.
    words.insert(words.begin(), "flaron");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // argv ends in a null pointer, as main's does; the count passed below leaves it out.
    argv.push_back(nullptr);
    return cli::runCommandLine(static_cast<int>(words.size()), argv.data());
}

// Reads in binary, so that the comparison is byte for byte. A file that cannot be opened gives an
// empty string, not an error, so callers must check for emptiness themselves.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Static because keepPart, the listener, has no argument through which to reach a test's own
// vector. It outlives each test, so partsOf empties it before use.
std::vector<std::string>& partsMade() {
    static std::vector<std::string> parts;
    return parts;
}

// Called with a part's bytes during runWords. Parts are appended as they come, and partsOf runs
// them in index order, so with one call per run parts[k] is part k.
void keepPart(const std::string& bytes) {
    partsMade().push_back(bytes);
}

// Each of `count` parts of the run of the words, made alone.
std::vector<std::string> partsOf(const std::vector<std::string>& words, std::size_t count) {
    partsMade().clear();
    for (std::size_t index = 0; index < count; ++index) {
        // Each turn replaces the setting of the one before, so a run makes just the part of its
        // own index. EXPECT is used because an ASSERT cannot return from a function that gives a
        // value.
        cli::setSharedRun({.part = RunPart{index, count}, .listener = keepPart});
        EXPECT_EQ(runWords(words), 0) << "part " << index;
    }
    // Back to the default, so that the caller's next run is not taken for the last part.
    cli::setSharedRun({});
    // The return copies the vector, so a later clear of the static one leaves the caller's parts
    // alone.
    return partsMade();
}

// One run and the files to compare. The file names are relative, so the same words write to
// whichever folder is current.
struct SharedCase {
    const char* why;
    std::vector<std::string> words;  // the files they write are named below
    std::vector<std::string> files;
    // May be more than the run has rows, or one; neither is a special case for the test.
    std::size_t parts;
};

// Runs of the two studies whose rows are shared out, on the paths their
// outputs take in their own folder.
const std::vector<SharedCase> kSharedCases{
    {"an analysis with every file it writes, on three parts",
     {"analyse", "--band", "11:13",      "-a",           "30",      "-r",
      "160",     "-f",     "11:13:0.25", "--modes",      "20",      "--format",
      "json",    "-o",     "out.json",   "--touchstone", "out.s1p", "--cut",
      "out.cut", "--sph",  "out.sph",    "--plot",       "out.svg"},
     {"out.json", "out.s1p", "out.cut", "out.sph", "out.svg"},
     3},
    {"the table with warnings (a frequency below the guide's cut-off), the convergence check",
     {"analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "6,11,11.5,12,12.5,13",
      "--modes", "30", "--levels", "3,10", "--check-convergence", "--return-loss", "25", "-o",
      "out.txt"},
     {"out.txt"},
     2},
    {"a free focus, sought over every row once all are in",
     {"analyse", "--band",    "11:13",   "-a", "30",         "-r",     "160",
      "-f",      "11:13:0.5", "--modes", "20", "--f-over-d", "0.4",    "--diameter",
      "600",     "--format",  "csv",     "-o", "out.csv",    "--plot", "out.svg"},
     {"out.csv", "out.svg"},
     4},
    {"more parts than rows: some parts hold none",
     {"analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "11,13", "--modes", "20",
      "--format", "json", "-o", "out.json"},
     {"out.json"},
     5},
    {"one part: the whole run's rows through their bytes",
     {"analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "11:13:1", "--modes", "20",
      "--format", "json", "-o", "out.json"},
     {"out.json"},
     1},
    {"a tolerance run's samples, its statistics and yield made from every part's",
     {"tolerance", "--band",
      "11:13",     "-a",
      "40",        "-r",
      "160",       "-f",
      "11:13:0.5", "--modes",
      "30",        "--samples",
      "16",        "--depth-tolerance",
      "0.05",      "--width-tolerance",
      "0.05",      "--radius-tolerance",
      "0.02",      "--distribution",
      "uniform",   "--seed",
      "7",         "--format",
      "json",      "-o",
      "out.json",  "--plot",
      "out.svg"},
     {"out.json", "out.svg"},
     3},
    {"a tolerance run's first-order estimate, its frequencies shared out",
     {"tolerance", "--band", "11:13", "-a", "40", "-r", "160", "-f", "11:13:0.5", "--modes", "30",
      "--depth-tolerance", "0.05", "--method", "linear", "-o", "out.txt"},
     {"out.txt"},
     2},
};

// GoogleTest finds this by argument-dependent lookup and prints the reason in place of a dump of
// the struct.
void PrintTo(const SharedCase& shared, std::ostream* out) {
    *out << shared.why;
}

// Gives each case two empty folders, one for the whole run and one for the merged run, and puts
// back the working directory and shared-run setting that the test changes.
class SharedRun : public ::testing::TestWithParam<SharedCase> {
protected:
    const fs::path& folder() const { return folder_; }

private:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        folder_ = fs::temp_directory_path() / ("flaron-shared-" + std::to_string(::getpid()));
        fs::create_directories(folder_ / "whole");
        fs::create_directories(folder_ / "merged");
        start_ = fs::current_path();
    }
    void TearDown() override {
        // Runs after a failed ASSERT too, so a case that stops halfway does not leave its parts
        // set for the next test.
        cli::setSharedRun({});
        // Leaves the folder before it is removed; otherwise the process would stand in a deleted
        // directory and the next SetUp could not read its current path.
        fs::current_path(start_);
        fs::remove_all(folder_);
    }
    fs::path folder_;
    fs::path start_;
};

// The whole run comes first, while no part is set, then the parts, then the merging run with the
// same words.
TEST_P(SharedRun, GivesTheBytesOfTheWholeRun) {
    const SharedCase& shared = GetParam();
    fs::current_path(folder() / "whole");
    ASSERT_EQ(runWords(shared.words), 0);
    // The parts are made in the folder the merged run will write to, so a file written by a part
    // would show in the emptiness check, which must come before the merge.
    fs::current_path(folder() / "merged");
    const std::vector<std::string> parts = partsOf(shared.words, shared.parts);
    ASSERT_EQ(parts.size(), shared.parts);
    EXPECT_TRUE(fs::is_empty(folder() / "merged")) << "a part writes no file";
    // Only the made parts are set here; part and listener stay at their defaults, so this run
    // merges and hands out nothing.
    cli::setSharedRun({.madeParts = parts});
    ASSERT_EQ(runWords(shared.words), 0);
    for (const std::string& file : shared.files) {
        const std::string whole = contentsOf(folder() / "whole" / file);
        // Two missing files would both read as empty and compare equal, so the whole run's file
        // must hold something.
        EXPECT_FALSE(whole.empty()) << file;
        EXPECT_EQ(contentsOf(folder() / "merged" / file), whole) << shared.why << ": " << file;
    }
}

INSTANTIATE_TEST_SUITE_P(EachStudyWhoseRowsAreIndependent, SharedRun,
                         ::testing::ValuesIn(kSharedCases));

// A choice of parts that does not cover each row exactly once, and the text the refusal must
// contain.
struct WrongParts {
    const char* why;
    std::vector<std::size_t> kept;  // of three parts of the run, these are given
    const char* message;
};

void PrintTo(const WrongParts& wrong, std::ostream* out) {
    *out << wrong.why;
}

// Needs no folder, as its words name no output file. It has no TearDown either, so the test resets
// the shared run itself.
class SharedRunRefuses : public ::testing::TestWithParam<WrongParts> {};

TEST_P(SharedRunRefuses, PartsThatAreNotTheRunsOwn) {
    const std::vector<std::string> words{"analyse", "--band", "11:13",     "-a",      "30", "-r",
                                         "160",     "-f",     "11:13:0.5", "--modes", "20"};
    const std::vector<std::string> parts = partsOf(words, 3);
    std::vector<std::string> given;
    // The indices may repeat: {0, 1, 1, 2} gives four parts, with part 1's rows in two of them.
    for (const std::size_t k : GetParam().kept) {
        given.push_back(parts[k]);
    }
    cli::setSharedRun({.madeParts = given});
    ::testing::internal::CaptureStderr();
    const int status = runWords(words);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    // No ASSERT stands between setting the parts and this line, so the reset is reached whatever
    // the run's outcome.
    cli::setSharedRun({});
    EXPECT_NE(status, 0) << GetParam().why;
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
}

const std::vector<WrongParts> kWrongParts{
    {"a part missing", {0, 2}, "row 1 is in none of the parts given"},
    {"a part given twice", {0, 1, 1, 2}, "is in two of the parts given"},
};

INSTANTIATE_TEST_SUITE_P(Each, SharedRunRefuses, ::testing::ValuesIn(kWrongParts));

std::vector<std::size_t>& totalsTold() {
    static std::vector<std::size_t> totals;
    return totals;
}

// Drops the count done, which changes from call to call; the total is what must stay the same.
void keepTotal(std::size_t /*done*/, std::size_t total) {
    totalsTold().push_back(total);
}

TEST(SharedRunParts, TellTheirProgressOfTheWholeRunsRows) {
    totalsTold().clear();
    // Set before partsOf, so the runs of both parts report to the same list.
    cli::setProgressListener(keepTotal);
    const std::vector<std::string> parts = partsOf(
        {"analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "11:13:0.5", "--modes", "20"},
        2);
    cli::setProgressListener(nullptr);
    ASSERT_EQ(parts.size(), 2U);
    // Without this, a listener that was never called would pass, as the loop below would check
    // nothing.
    ASSERT_FALSE(totalsTold().empty());
    for (const std::size_t total : totalsTold()) {
        EXPECT_EQ(total, 5U);  // the run's five frequencies, not a part's two or three
    }
}

// A run that differs from the one the parts were made from only in what follows the horn's words.
struct OtherRun {
    const char* why;
    std::vector<std::string> tail;  // the merging run's words after the horn's
};

void PrintTo(const OtherRun& other, std::ostream* out) {
    *out << other.why;
}

class SharedRunOfAnother : public ::testing::TestWithParam<OtherRun> {};

TEST_P(SharedRunOfAnother, IsRefusedAndWritesNothing) {
    const std::vector<std::string> horn{"analyse", "--band", "11:13", "-a", "30", "-r", "160"};
    std::vector<std::string> words = horn;
    words.insert(words.end(), {"-f", "11:13:0.5", "--modes", "20"});
    const std::vector<std::string> parts = partsOf(words, 2);
    // The merging run alone gets this output path, so the file could come from nothing else; the
    // process id keeps the name apart from other test programs'.
    const fs::path output =
        fs::temp_directory_path() / ("flaron-shared-" + std::to_string(::getpid()) + ".out");
    std::vector<std::string> other = horn;
    other.insert(other.end(), GetParam().tail.begin(), GetParam().tail.end());
    other.insert(other.end(), {"-o", output.string()});
    cli::setSharedRun({.madeParts = parts});
    ::testing::internal::CaptureStderr();
    const int status = runWords(other);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    cli::setSharedRun({});
    EXPECT_NE(status, 0);
    EXPECT_NE(errors.find("a part given is of another run"), std::string::npos) << errors;
    // The refusal must come before the output is put in place, not after a partial write.
    EXPECT_FALSE(fs::exists(output));
}

// 11.5:13.5:0.5 gives five frequencies, as 11:13:0.5 does, and shares four of them, so counting
// rows cannot tell the runs apart; 11:13:1 gives three. The other tails keep the frequencies and
// change one option.
const std::vector<OtherRun> kOtherRuns{
    {"other frequencies: as many rows, other ones", {"-f", "11.5:13.5:0.5", "--modes", "20"}},
    {"another number of rows", {"-f", "11:13:1", "--modes", "20"}},
    {"a cut file, which needs every row's far field that the parts have not",
     {"-f", "11:13:0.5", "--modes", "20", "--cut", "x.cut"}},
    {"another mode count", {"-f", "11:13:0.5", "--modes", "21"}},
    {"another format", {"-f", "11:13:0.5", "--modes", "20", "--format", "csv"}},
};

INSTANTIATE_TEST_SUITE_P(Each, SharedRunOfAnother, ::testing::ValuesIn(kOtherRuns));

}  // namespace
}  // namespace flaron::testing
