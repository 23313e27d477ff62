// The built program end to end: whole scripted sessions against golden
// console and report bytes, the report file's replacement rules, and the
// error stops.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "program_runner.hpp"

namespace flaron::testing {
namespace {

// Ends the console of a run that stops normally; after an error stop it must be missing.
const char* const kStopLine = "Stop - Program terminated.\r\n";

// The report's first records of a 9 GHz, 30 degree, 10 dB design.
const std::string kDesignRecords =
    "\r\n"
    "     FLARON \r\n"
    "\r\n"
    "\r\n"
    " Conical Corrugated Horn Designed to Beamwidth\r\n"
    "\r\n"
    " Frequency(GHz) =   9.000\r\n"
    " Design Beamwidth =   30.00  @ Level   10.0\r\n";

TEST(Program, GoldenSessions) {
    // The last three go far outside the tables (S up to 10, negative aperture
    // radii): their rows show what single-precision arithmetic gives there,
    // NaN phase centres included, as they always have. The sweeps of the
    // last (0.2 to 0.43 by 0.05) end a row short of where the double 1.4
    // would take them.
    for (const std::string session :
         {"table_level_inches", "levels_prompt_centimetres", "s10_nan_inches",
          "negative_radius_inches", "negative_radius_centimetres",
          "sweep_single_allowance_centimetres"}) {
        ScratchFolder folder;
        // A session is three data files of one name: the answers fed in and the console and report
        // bytes expected. The answers have to name report.txt, since that is the file read back.
        const RunResult run = runFlaron(testData(session + ".answers"), folder.path());
        EXPECT_EQ(run.exitStatus, 0) << session;
        EXPECT_EQ(run.errors, "") << session;
        EXPECT_EQ(run.console, testData(session + ".console")) << session;
        EXPECT_EQ(readFile(folder.path() / "report.txt"), testData(session + ".report")) << session;
    }
}

// With its standard output closed the dialogue's report file would take
// descriptor 1 and collect the prompts and a second copy of every table;
// the program opens /dev/null there first, and the report is the golden one.
TEST(Program, AClosedStandardOutputLeavesTheReportAsItShouldBe) {
    ScratchFolder folder;
    RunOptions options;
    // The runner makes no console file in this mode, so run.console is empty and only the status
    // and the report can be checked.
    options.stdoutMode = Stdout::Closed;
    const RunResult run = runFlaron(testData("table_level_inches.answers"), folder.path(), options);
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(readFile(folder.path() / "report.txt"), testData("table_level_inches.report"));
}

// Answers piped from the file the report is to go to: the run stops with
// the open error before it writes, and the answers are kept.
TEST(Program, AReportNamedAfterItsOwnAnswersFileIsRefused) {
    ScratchFolder folder;
    std::string answers = testData("table_level_inches.answers");
    // Only the first line, the report's name, is replaced; its line end and the answers after it
    // stay as they were.
    answers.replace(0, answers.find('\n'), "answers.txt");
    // answers.txt is a second name of the file the runner pipes in.
    writeFile(folder.path() / ".stdin", answers);
    // startFlaron writes .stdin again, but by truncating it in place, so both names still lead to
    // the same file when the program opens its report.
    std::filesystem::create_hard_link(folder.path() / ".stdin", folder.path() / "answers.txt");
    const RunResult run = runFlaron(answers, folder.path());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find("failure to open file 'answers.txt'"), std::string::npos)
        << run.errors;
    // finishFlaron has removed .stdin by now; the second link keeps the contents alive for this
    // check.
    EXPECT_EQ(readFile(folder.path() / "answers.txt"), answers);
}

TEST(Program, AnExistingLongerFileHoldsExactlyTheNewReport) {
    ScratchFolder folder;
    // These 50001 bytes outlast the report, so writing over them without cutting the file would
    // leave a tail of x's.
    writeFile(folder.path() / "report.txt", std::string(50000, 'x') + "\n");
    const RunResult run = runFlaron(testData("table_level_inches.answers"), folder.path());
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(readFile(folder.path() / "report.txt"), testData("table_level_inches.report"));
}

TEST(Program, RunsEndingBeforeTheFirstRecordLeaveTheFileAsItWas) {
    struct Case {
        std::string answers;
        const char* why;
    };
    // Each run ends normally on a choice or frequency that is zero or negative, before any record
    // is due, so the status is 0 although nothing is reported.
    const std::vector<Case> cases{
        {"report.txt\n0\n", "units choice 0"},
        {"report.txt\n2\n0 30\n", "design frequency 0"},
        {"report.txt\n1\n0 /\n", "design frequency 0 and a slash"},
        {"report.txt\n2\n-9 30\n", "a negative design frequency"},
        {"report.txt\n/\n", "a slash keeps the units choice at 0"},
    };
    const std::string old = "old report\r\nkept\r\n";
    for (const Case& c : cases) {
        ScratchFolder folder;
        writeFile(folder.path() / "report.txt", old);
        const RunResult run = runFlaron(c.answers, folder.path());
        EXPECT_EQ(run.exitStatus, 0) << c.why;
        EXPECT_EQ(readFile(folder.path() / "report.txt"), old) << c.why;
        EXPECT_TRUE(run.console.ends_with(std::string(" \r\n") + kStopLine)) << c.why;

        // The same answers without an old file: opening the report creates it, but emptying an
        // existing one has to wait for the first record.
        ScratchFolder fresh;
        runFlaron(c.answers, fresh.path());
        // Needed beside the next check, because readFile gives an empty string for a missing file
        // too.
        EXPECT_TRUE(std::filesystem::exists(fresh.path() / "report.txt")) << c.why;
        EXPECT_EQ(readFile(fresh.path() / "report.txt"), "") << "created empty: " << c.why;
    }
}

TEST(Program, RefusedChoicesAreAskedAgain) {
    ScratchFolder folder;
    // The units prompt takes 5, -1 and 2.9, the last cut to 2. Then 9 30 and 12 give the
    // frequency, beamwidth and level, and 0, 5, the slash and 4 go to the menu of levels.
    const RunResult run =
        runFlaron("report.txt\n5\n-1\n2.9\n9 30\n12\n0\n5\n/\n4\n0 0 0\n0 0\n", folder.path());
    EXPECT_EQ(run.exitStatus, 0);
    const std::string units = " Enter units: 1 cm, 2 inches ";
    const std::string levels = " (1)  3.0 ,(2)  6.0 ,(3) 10.0 ,(4) 20.0 ";
    // Occurrences of a prompt's text tell how often it was asked: the refusals plus the answer
    // taken, so two refused units choices make three.
    auto count = [&](const std::string& text) {
        std::size_t n = 0;
        for (auto at = run.console.find(text); at != std::string::npos;
             at = run.console.find(text, at + 1)) {
            ++n;
        }
        return n;
    };
    EXPECT_EQ(count(units), 3U) << "5 and -1 refused, 2.9 taken as inches";
    EXPECT_EQ(count(levels), 4U) << "0, 5 and a slash refused, 4 taken";
    EXPECT_NE(readFile(folder.path() / "report.txt").find("@ Level   12.0"), std::string::npos);
}

TEST(Program, FileNameIsTrimmedAndCutAtSeventyCharacters) {
    ScratchFolder folder;
    // The units choice 0 ends each run right after the report is opened, so the name of the file
    // created shows how the first line was read.
    const std::string seventy(70, 'n');
    runFlaron("   spaced.txt   \n0\n", folder.path());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "spaced.txt"));
    // The name is 75 characters long; the five digits must be dropped.
    runFlaron(seventy + "12345\n0\n", folder.path());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / seventy));
    runFlaron("crlf.txt\r\n0\r\n", folder.path());
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "crlf.txt"))
        << "a CR before the LF belongs to the line end";
}

TEST(Program, ErrorStopsReportKindAndPlaceAndKeepTheRecords) {
    struct Case {
        std::string answers;
        std::string fileName;
        std::string errors;
        std::string report;  // what the report file holds afterwards
        const char* why;
    };
    const std::string syntax = "flaron: syntax error in free-form input (console input)\n";
    const std::string conversion = "flaron: input conversion error (console input)\n";
    const std::string endOfFile = "flaron: end of file during read (console input)\n";
    // Where input fails after the design answers, the records already due must be in the file;
    // before them it stays empty. 4294967298 is 2^32 + 2, which cut to 32 bits would pass as
    // choice 2, and 1e39 exceeds the largest single, about 3.4e38. The strings with a NUL need
    // their lengths, 9 and 58, or they would end at it.
    const std::vector<Case> cases{
        {"report.txt\n2\n9 30\n10\nabc\n", "report.txt", syntax, kDesignRecords,
         "a word at the Phase-deviation prompt"},
        {"report.txt\n2\n9 3O\n", "report.txt", syntax, "", "a letter O for a zero"},
        {"report.txt\nT\n", "report.txt", conversion, "", "a logical value"},
        {"report.txt\n'2'\n", "report.txt", conversion, "", "a quoted text"},
        {"report.txt\n4294967298\n", "report.txt", conversion, "", "beyond 32 bits"},
        {"report.txt\n2\n1e39 30\n", "report.txt", conversion, "", "beyond single precision"},
        {"report.txt\n2\n9\n", "report.txt", endOfFile, "", "the read still wants a value"},
        {"report.txt\n2\n9 30\n10\n", "report.txt", endOfFile, kDesignRecords,
         "input ends at the Phase-deviation prompt"},
        {"", "", endOfFile, "", "no file name at all"},
        {"missing/x.txt\n", "",
         "flaron: failure to open file 'missing/x.txt': No such file or directory\n", "",
         "a name in a missing folder"},
        {"\n", "", "flaron: failure to open file '': No such file or directory\n", "",
         "an empty name"},
        {".\n", "", "flaron: failure to open file '.': Is a directory\n", "", "a directory"},
        {std::string("bad\0name\n", 9), "",
         std::string("flaron: failure to open file 'bad\0name': Invalid argument\n", 58), "",
         "a NUL byte would have the system open another, shorter name"},
        {"/dev/full\n2\n9 30\n10\n", "",
         "flaron: error during write to file '/dev/full': No space left on device\n", "",
         "a full disk"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const RunResult run = runFlaron(c.answers, folder.path());
        EXPECT_EQ(run.exitStatus, 2) << c.why;
        EXPECT_EQ(run.errors, c.errors) << c.why;
        // An empty name marks a case that leaves no report file to read back.
        if (!c.fileName.empty()) {
            EXPECT_EQ(readFile(folder.path() / c.fileName), c.report) << c.why;
        }
        EXPECT_EQ(run.console.find("Stop - Program terminated."), std::string::npos) << c.why;
    }
}

TEST(Program, ReadOnlyFileCannotBeOpenedByAnOrdinaryUser) {
    ScratchFolder folder;
    writeFile(folder.path() / "locked.txt", "kept\r\n");
    ::chmod((folder.path() / "locked.txt").c_str(), 0444);
    // Root may write a file of mode 0444, hence the unprivileged run. The answers go on past the
    // design records, so a file opened after all would be changed.
    const RunResult run =
        runFlaron("locked.txt\n2\n9 30\n10\n", folder.path(), {.unprivileged = true});
    // 126 comes from the runner's child, not from the program, so the checks below would mean
    // nothing.
    ASSERT_NE(run.exitStatus, 126) << "could not become an ordinary user";
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_EQ(run.errors, "flaron: failure to open file 'locked.txt': Permission denied\n");
    EXPECT_EQ(readFile(folder.path() / "locked.txt"), "kept\r\n");
}

}  // namespace
}  // namespace flaron::testing
