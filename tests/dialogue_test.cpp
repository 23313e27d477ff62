/*
 * Drives the console program from end to end with scripted answers and in-memory output, then
 * checks the arithmetic that turns a sweep's start, stop and step into rows. The program tests
 * hand in a line source and two sinks, and judge a run by its returned status and the text the
 * sinks collected. Only the report goes to a real file, in a temporary folder that lasts as long
 * as its guard object. The sweep tests are tables of cases, each with a reason that is printed
 * when it fails.
 */
#include "dialogue/dialogue.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "dialogue/console_program.hpp"
#include "dialogue/error_stop.hpp"

namespace flaron {
namespace {

class StringSink : public ByteSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// Answer lines from a list; past the end, `afterEnd` runs (end of input by
// default).
class ScriptLines : public LineSource {
public:
    explicit ScriptLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool readLine(std::string& line) override {
        if (next_ == lines_.size()) {
            // The end of input leaves the caller's line as it was; only the return value tells it
            // apart from an empty answer.
            return false;
        }
        line = lines_[next_++];
        return true;
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// Throws on the first read, so the failure starts inside the dialogue without any memory really
// running out.
class OutOfMemoryLines : public LineSource {
public:
    bool readLine(std::string& /*line*/) override { throw std::bad_alloc(); }
};

// A report file in a folder of its own, removed afterwards.
class ScratchReport {
public:
    ScratchReport() {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string, and
        // the folder's real name is read back from it.
        std::string pattern = (std::filesystem::temp_directory_path() / "flaron-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            folder_ = pattern;
        }
    }
    ~ScratchReport() {
        // The error_code overload reports failure without throwing a filesystem error, which would
        // end the test program if it left a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    // A copy would remove the same folder a second time, perhaps while the other object still
    // needs it.
    ScratchReport(const ScratchReport&) = delete;
    ScratchReport& operator=(const ScratchReport&) = delete;
    std::string name() const { return (folder_ / "report.txt").string(); }

private:
    std::filesystem::path folder_;
};

// A close that closes but reports the deferred write error of a full disk.
int closeReportingFullDisk(int descriptor) {
    ::close(descriptor);
    // Set after the real close, which may change errno itself; the test expects this value's text
    // in the error message.
    errno = ENOSPC;
    return -1;
}

TEST(ConsoleProgram, AFailedCloseOfTheReportIsAWriteFailureInPlaceOfTheStopLine) {
    const ScratchReport report;
    ScriptLines input({report.name(), "2", "0 0"});
    StringSink console;
    StringSink errors;
    const int status =
        runConsoleProgram(console, false, input, errors, [](const std::string& name) {
            return std::make_unique<ReportFile>(name, closeReportingFullDisk);
        });
    EXPECT_EQ(status, kErrorStopStatus);
    EXPECT_EQ(errors.text, "flaron: error during write to file '" + report.name() +
                               "': " + std::strerror(ENOSPC) + "\n");
    EXPECT_EQ(console.text.find("Stop - Program terminated."), std::string::npos)
        << "the stop line is written only after the report file closed well";

    // The same run with a close that succeeds ends normally.
    ScriptLines again({report.name(), "2", "0 0"});
    // Sinks only append, so the second run needs fresh ones to keep the first run's text out of
    // its checks.
    StringSink console2;
    StringSink errors2;
    EXPECT_EQ(runConsoleProgram(console2, false, again, errors2), 0);
    EXPECT_TRUE(console2.text.ends_with("Stop - Program terminated.\r\n"));
    EXPECT_EQ(errors2.text, "");
}

TEST(ConsoleProgram, AnExceptionEscapingTheDialogueIsAOneLineStopNotAnAbort) {
    OutOfMemoryLines input;
    StringSink console;
    StringSink errors;
    EXPECT_EQ(runConsoleProgram(console, false, input, errors), kErrorStopStatus);
    EXPECT_EQ(errors.text, "flaron: out of memory\n");
}

TEST(Sweep, RowLoopEndsAfterExactlyItsRowsWhateverTheCount) {
    struct Case {
        int first, last;
        std::vector<int> rows;
        const char* why;
    };
    const std::vector<Case> cases{
        {1, 3, {1, 2, 3}, "an ordinary sweep"},
        {1, 0, {}, "a count of 0: no rows"},
        {1, INT_MIN, {}, "a saturated negative count: no rows"},
        {INT_MAX - 2,
         INT_MAX,
         {INT_MAX - 2, INT_MAX - 1, INT_MAX},
         "the last rows of a saturated count: ++row must not pass INT_MAX"},
        {INT_MAX, INT_MAX, {INT_MAX}, "one row at the very top"},
    };
    for (const Case& c : cases) {
        std::vector<int> visited;
        const auto visit = [&](int row) {
            visited.push_back(row);
            // The check follows the push, so a runaway loop stops one row past the expected list.
            // For the rows INT_MAX - 2 to INT_MAX, that is the fourth visit.
            if (visited.size() > c.rows.size()) {
                throw std::runtime_error("runaway loop");  // a loop that does not end
            }
        };
        EXPECT_NO_THROW(forEachRow(c.first, c.last, visit)) << c.why;
        EXPECT_EQ(visited, c.rows) << c.why;
    }
}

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
        // A sweep that runs the wrong way has a negative count, which means no rows: 0.5 to 0.2 by
        // 0.1 gives -3 + 1.4 = -1.6. The assertion must stop the test on a mismatch, because the
        // loop below indexes the expected rows by this count.
        ASSERT_EQ(std::max(count, 0), static_cast<int>(c.rows.size())) << c.why;
        for (int row = 1; row <= count; ++row) {
            EXPECT_FLOAT_EQ(sweepValue(c.start, c.step, row),
                            c.rows[static_cast<std::size_t>(row - 1)])
                << c.why;
        }
    }
    // Eleven rows from 0 to 1 by 0.1, each formed from its index, not summed.
    ASSERT_EQ(sweepCount(0.0f, 1.0f, 0.1f), 11);
    // Row 11 is ten steps from the start: 10 times the single 0.1 is about 1.000000015 in double,
    // which rounds to exactly 1. Adding the step ten times in single precision would end just
    // above 1.
    EXPECT_EQ(sweepValue(0.0f, 0.1f, 11), 1.0f);
    EXPECT_EQ(sweepValue(0.0f, 0.1f, 4), static_cast<float>(3.0 * double(0.1f)));
    EXPECT_EQ(sweepCount(0.0f, 1.0f, 1e-30f), INT_MAX) << "saturates, never overflows";
}

// The allowance 1.4 is the single-precision 1.39999998: where the quotient
// lies within a single's rounding below a whole number, the classic count
// stays below it (the double 1.4 would reach it and add a row).
TEST(Sweep, CountUsesTheSingleAllowance) {
    struct Case {
        float start, stop, step;
        int count;
        const char* why;
    };
    // In the first case 0.23 / 0.05 + 1.4 would be 6 on paper, but comes out just below it, so the
    // count is 5 and the last row is 0.2 + 4 * 0.05 = 0.4.
    const std::vector<Case> cases{
        {0.2f, 0.43f, 0.05f, 5, "S 0.2 to 0.43 by 0.05: 5.9999999, no row at 0.45"},
        {0.0f, 0.43f, 0.05f, 9, "from 0: 9.9999999"},
        {0.3f, 0.73f, 0.05f, 9, "a frequency sweep alike"},
        {0.3f, 0.33f, 0.05f, 1, "one row, not two"},
        {0.1f, 0.4f, 0.5f, 1, "a step larger than the range"},
        {0.25f, 0.73f, 0.3f, 2, "a step of 0.3"},
        {1.0f, 0.63f, 0.05f, -6, "a stop behind the start: the count is still the classic one"},
        {0.0f, 2.6f, 1.0f, 3, "2.6 + 1.4 just below 4 holds with either constant"},
    };
    for (const Case& c : cases) {
        // Compared without raising negatives to zero, so the -6 of the backward sweep is checked
        // as it stands: -7.4 + 1.4.
        EXPECT_EQ(sweepCount(c.start, c.stop, c.step), c.count) << c.why;
    }
}

}  // namespace
}  // namespace flaron
