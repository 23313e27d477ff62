// The built program under hostile input and faults: random answer scripts,
// input that ends at every prompt, a kill in the middle of a sweep, a file
// that reaches its size limit in the middle of a record, and a console that
// goes away. Whatever happens, the run ends normally or in exactly one error
// stop, and the report file holds only whole CR LF records.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "program_runner.hpp"

namespace flaron::testing {
namespace {

const std::string kStopLine = "Stop - Program terminated.\r\n";
const std::string kEndOfFile = "flaron: end of file during read (console input)\n";

// The kind of a run's end, from its status and standard error; "" when the
// end is neither a normal end nor exactly one error stop.
std::string outcome(const RunResult& run) {
    if (run.timedOut || run.signal != 0) {
        return "";
    }
    if (run.exitStatus == 0) {
        return run.errors.empty() && run.console.ends_with(kStopLine) ? "normal end" : "";
    }
    if (run.exitStatus != 2 || !run.errors.ends_with("\n") ||
        run.errors.find('\n') != run.errors.size() - 1) {
        return "";
    }
    const std::array<std::pair<std::string_view, std::string_view>, 5> stops{{
        {"flaron: syntax error in free-form input (console input)\n", "syntax error"},
        {"flaron: input conversion error (console input)\n", "conversion error"},
        {"flaron: end of file during read (console input)\n", "end of file"},
        {"flaron: failure to open file '", "open failure"},
        {"flaron: error during write to file '", "write failure"},
    }};
    // A stop at the console input is the whole line; one at the file goes on
    // with the name and the system's reason.
    for (const auto& [report, kind] : stops) {
        if (run.errors.starts_with(report) &&
            (report.ends_with('\n') ||
             run.errors.find("': ", report.size()) != std::string::npos)) {
            return std::string(kind);
        }
    }
    return "";
}

// Why `report` is not a sequence of whole CR LF records of printable
// characters; "" when it is.
std::string wholeRecordsFault(const std::string& report) {
    for (std::size_t i = 0; i < report.size(); ++i) {
        const char c = report[i];
        if (c == '\r') {
            if (i + 1 == report.size() || report[i + 1] != '\n') {
                return "a CR not followed by LF at byte " + std::to_string(i);
            }
            ++i;
        } else if (c == '\n') {
            return "an LF without its CR at byte " + std::to_string(i);
        } else if (c < ' ' || c > '~') {
            return "a byte that no record holds at byte " + std::to_string(i);
        }
    }
    if (!report.empty() && !report.ends_with("\r\n")) {
        return "the last record is cut short";
    }
    return "";
}

// Answer scripts made of valid answers, hostile tokens, noise, NUL bytes,
// lines of 10 MB and unterminated last lines. Valid numbers keep every sweep
// short, so that a run that takes long is a fault of the program.
class ScriptGenerator {
public:
    explicit ScriptGenerator(unsigned seed) : random_(seed) {}

    std::string script() {
        std::string text = pick(kFileNames);
        text += lineEnd();
        const int lines = between(3, 30);
        bool longLineUsed = false;
        for (int i = 0; i < lines; ++i) {
            const int kind = between(0, 99);
            if (kind < 60) {
                text += tokens(kValidTokens, between(1, 4));
            } else if (kind < 72) {
                text += tokens(kValidTokens, between(0, 2)) + separator() + pick(kHostileTokens);
            } else if (kind < 80) {
                text += std::string(static_cast<std::size_t>(between(0, 5)), ' ');
            } else if (kind < 88) {
                text += noise(static_cast<std::size_t>(between(1, 200)));
            } else if (kind < 94) {
                text += pick(kValidTokens) + std::string(1, '\0') + pick(kValidTokens);
            } else if (!longLineUsed && kind < 96) {
                text += longLine();
                longLineUsed = true;
            } else {
                text += tokens(kValidTokens, 3);
            }
            if (i + 1 < lines || between(0, 2) != 0) {
                text += lineEnd();  // a third of the scripts end on an unterminated line
            }
        }
        return text;
    }

private:
    static constexpr std::array<std::string_view, 9> kFileNames{
        "report.txt", "report.txt", "report.txt", "report.txt",   "report.txt",
        "",           "missing/x",  "/dev/full",  "  report.txt "};
    static constexpr std::array<std::string_view, 34> kValidTokens{
        "0",     "0",   "1",   "2",   "3",    "4",   "7",   "8",    "9",    "10",  "12",  "20",
        "30",    "0.5", "0.1", "0.2", "-0.1", "-1",  "1.2", "2.54", "25.4", "100", "1.0", "2.9",
        "3*0.1", "2*",  "/",   ",",   "1e1",  "9D0", "+3",  "6.",   "-0",   "1*30"};
    static constexpr std::array<std::string_view, 28> kHostileTokens{
        "abc",         "1e39",
        "-4e38",       "4294967298",
        "T",           "'x'",
        "\"q\"",       "1.2.3",
        "--1",         "1e",
        "E5",          ")",
        "(1)",         "*5",
        "0*1",         "99999999999*1",
        "1e-400",      "0x10",
        "inf",         "nan",
        "\xd9\xa1",    "\xc3\xa9",
        "\x7f",        "2147483648",
        "-2147483649", "1e999999999999999999",
        "9 30 45 abc", "3*"};

    int between(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }

    std::string pick(auto& pool) {
        return std::string(
            pool[static_cast<std::size_t>(between(0, static_cast<int>(pool.size()) - 1))]);
    }

    std::string separator() {
        static constexpr std::array<std::string_view, 5> kSeparators{" ", ",", " , ", "\t", "  "};
        return pick(kSeparators);
    }

    std::string lineEnd() { return between(0, 5) == 0 ? "\r\n" : "\n"; }

    std::string tokens(auto& pool, int count) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            text += (i > 0 ? separator() : "") + pick(pool);
        }
        return text;
    }

    std::string noise(std::size_t length) {
        std::string bytes(length, '\0');
        for (char& byte : bytes) {
            byte = static_cast<char>(between(0, 255));
        }
        return bytes;
    }

    std::string longLine() {
        constexpr std::size_t kLength = std::size_t{10} * 1024 * 1024;
        switch (between(0, 4)) {
            case 0:
                return std::string(kLength, '7');  // one number of ten million digits
            case 1:
                return std::string(kLength, ' ');
            case 2:
                return std::string(kLength, ',');  // ten million null values
            case 3: {
                std::string values;
                while (values.size() < kLength) {
                    values += "0.5 ";
                }
                return values;
            }
            default: {
                std::string bytes = noise(kLength);
                for (char& byte : bytes) {
                    if (byte == '\n') {
                        byte = 'x';
                    }
                }
                return bytes;
            }
        }
    }

    std::mt19937 random_;
};

TEST(Robustness, RandomAnswerScriptsEndNormallyOrInExactlyOneErrorStop) {
    constexpr unsigned kScripts = 150;
    std::map<std::string, int> tally;
    for (unsigned seed = 1; seed <= kScripts; ++seed) {
        const std::string script = ScriptGenerator(seed).script();
        ScratchFolder folder;
        const RunResult run = runFlaron(script, folder.path(), {.timeoutSeconds = 60});
        const std::string kind = outcome(run);
        ++tally[kind];
        EXPECT_NE(kind, "") << "seed " << seed << ": status " << run.exitStatus << ", signal "
                            << run.signal << (run.timedOut ? ", timed out" : "") << ", stderr:\n"
                            << run.errors;
        EXPECT_EQ(wholeRecordsFault(readFile(folder.path() / "report.txt")), "") << "seed " << seed;
    }
    for (const auto& [kind, runs] : tally) {
        std::cout << "  " << (kind.empty() ? "FAULTY" : kind) << ": " << runs << " runs\n";
    }
    // The generator must reach both kinds of end and most stops to prove much.
    EXPECT_GT(tally["normal end"], 0);
    EXPECT_GT(tally["syntax error"], 0);
    EXPECT_GT(tally["conversion error"], 0);
    EXPECT_GT(tally["end of file"], 0);
    EXPECT_GT(tally["open failure"], 0);
}

// A whole session that walks every prompt, one answer line each.
std::vector<std::string> sessionLines() {
    const std::string answers = testData("levels_prompt_centimetres.answers");
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = answers.find('\n'); end != std::string::npos;
         start = end + 1, end = answers.find('\n', start)) {
        lines.push_back(answers.substr(start, end - start + 1));
    }
    return lines;
}

TEST(Robustness, InputEndingAtEveryPromptIsAnEndOfFileStop) {
    const std::vector<std::string> lines = sessionLines();
    const std::string fullReport = testData("levels_prompt_centimetres.report");
    std::string answered;
    for (std::size_t kept = 0; kept + 1 < lines.size(); ++kept) {
        // The last answer line ends the run normally; any earlier end of input
        // meets a read that still wants its answer. Partly: the first value of
        // the next answer line, unterminated (a one-value answer is then
        // whole, and the input ends at the prompt after it).
        for (const bool partial : {false, true}) {
            const std::string& next = lines[kept];
            const std::string input =
                answered + (partial ? next.substr(0, next.find_first_of(" ,\n")) : "");
            ScratchFolder folder;
            const RunResult run = runFlaron(input, folder.path(), {.timeoutSeconds = 60});
            const std::string why = "after " + std::to_string(kept) + " answer lines" +
                                    (partial ? " and part of the next" : "");
            EXPECT_EQ(run.exitStatus, 2) << why;
            EXPECT_EQ(run.errors, kEndOfFile) << why;
            const std::string report = readFile(folder.path() / "report.txt");
            EXPECT_TRUE(fullReport.starts_with(report))
                << why << ": the report so far is the start of the whole one";
        }
        answered += lines[kept];
    }
}

TEST(Robustness, ConsoleInputThatCannotBeReadIsAnEndOfFileStop) {
    for (const Stdin mode : {Stdin::Closed, Stdin::Unreadable}) {
        ScratchFolder folder;
        const RunResult run = runFlaron("report.txt\n", folder.path(), {.stdinMode = mode});
        EXPECT_EQ(run.exitStatus, 2);
        EXPECT_EQ(run.errors, kEndOfFile);
    }
}

// A design with a frequency sweep of about a million rows: far longer than
// any test waits for.
std::string longSweepSession(const std::string& stopFrequency) {
    return "report.txt\n2\n9 30\n10\n0 0 1\n3 10\n1 " + stopFrequency + " 0.001\n0 0\n0 0 0\n0 0\n";
}

TEST(Robustness, KillMidSweepLeavesEveryWholeRecordWritten) {
    ScratchFolder folder;
    const std::filesystem::path report = folder.path() / "report.txt";
    const RunOptions options{.timeoutSeconds = 60};
    const pid_t child = startFlaron(longSweepSession("1000"), folder.path(), options);

    // Wait for a few hundred rows, then kill without warning.
    struct stat status {};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while ((::stat(report.c_str(), &status) != 0 || status.st_size < 40000) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ::stat(report.c_str(), &status);
    const off_t sizeBeforeKill = status.st_size;
    ::kill(child, SIGKILL);
    const RunResult run = finishFlaron(child, folder.path(), options);
    ASSERT_EQ(run.signal, SIGKILL) << "the sweep ended before the kill";

    const std::string killed = readFile(report);
    ASSERT_GE(sizeBeforeKill, 40000);
    EXPECT_GE(static_cast<off_t>(killed.size()), sizeBeforeKill) << "a written record was lost";
    EXPECT_EQ(wholeRecordsFault(killed), "");

    // The same rows from a run whose sweep stops a little after the kill.
    const auto rows = static_cast<double>(std::count(killed.begin(), killed.end(), '\n'));
    ScratchFolder reference;
    const RunResult full =
        runFlaron(longSweepSession(std::to_string(1.0 + (rows + 10) * 0.001)), reference.path());
    ASSERT_EQ(full.exitStatus, 0);
    const std::string fullReport = readFile(reference.path() / "report.txt");
    EXPECT_GT(fullReport.size(), killed.size());
    EXPECT_TRUE(fullReport.starts_with(killed)) << "the records before the kill are the run's own";
    std::cout << "  killed after " << killed.size() << " bytes (" << rows << " records)\n";
}

TEST(Robustness, FileSizeLimitInTheMiddleOfARecordLeavesWholeRecords) {
    const std::string session = testData("table_level_inches.answers");
    const std::string fullReport = testData("table_level_inches.report");
    // Limits at a record boundary, and one and forty bytes into the next record.
    const std::size_t boundary = fullReport.find("\r\n", 400) + 2;
    for (const std::size_t limit : {boundary, boundary + 1, boundary + 40}) {
        ScratchFolder folder;
        const RunResult run =
            runFlaron(session, folder.path(), {.fileSizeLimit = static_cast<off_t>(limit)});
        const std::string why = "limit " + std::to_string(limit);
        EXPECT_EQ(run.signal, 0) << why;
        EXPECT_EQ(run.exitStatus, 2) << why;
        EXPECT_EQ(run.errors, "flaron: error during write to file 'report.txt': File too large\n")
            << why;
        const std::string report = readFile(folder.path() / "report.txt");
        EXPECT_EQ(wholeRecordsFault(report), "") << why;
        EXPECT_TRUE(fullReport.starts_with(report)) << why;
        EXPECT_EQ(report.size(), boundary) << why << ": the record cut short is taken off";
    }
}

TEST(Robustness, AConsoleThatGoesAwayCostsOnlyTheConsole) {
    ScratchFolder folder;
    const RunResult run = runFlaron(testData("table_level_inches.answers"), folder.path(),
                                    {.stdoutMode = Stdout::ClosedPipe});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitStatus, 0);
    EXPECT_EQ(readFile(folder.path() / "report.txt"), testData("table_level_inches.report"));
}

// A console that is there but cannot take the bytes (/dev/full) is an
// error stop with one line and status 2, as a report file's would be; one
// that has gone (a closed pipe, no descriptor at all) costs only itself.
TEST(Robustness, AConsoleThatCannotBeWrittenStopsTheRun) {
    struct Case {
        Stdout console;
        int exitStatus;
        std::string errors;
        bool reportWhole;
        const char* why;
    };
    const std::vector<Case> cases{
        {Stdout::Full, 2,
         "flaron: error during write to file (console output): No space left on device\n", false,
         "a full console stops at its first prompt, before the report opens"},
        {Stdout::ClosedPipe, 0, "", true, "a reader that has gone"},
        {Stdout::Closed, 0, "", true, "no console at all"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        const RunResult run = runFlaron(testData("table_level_inches.answers"), folder.path(),
                                        {.stdoutMode = c.console});
        EXPECT_EQ(run.signal, 0) << c.why;
        EXPECT_EQ(run.exitStatus, c.exitStatus) << c.why;
        EXPECT_EQ(run.errors, c.errors) << c.why;
        EXPECT_EQ(readFile(folder.path() / "report.txt") == testData("table_level_inches.report"),
                  c.reportWhole)
            << c.why;
    }
}

// Memory stays bounded on an answer line with no end: the run stops with the
// conversion error once the line passes its 16 MiB limit, both at the file
// name and at a number question. ASan reserves far more address space than
// the limit allows, so this runs in the plain build only.
TEST(Robustness, AnAnswerLineWithNoEndIsAConversionStopInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
#endif
    constexpr std::size_t kSixHundredMegabytes = 600'000'000;
    constexpr long kMostResidentKiB = 64L * 1024L;
    for (const std::string& before : {std::string(), std::string("report.txt\n2\n9 ")}) {
        ScratchFolder folder;
        const RunResult run = runFlaron(before, folder.path(),
                                        {.stdinMode = Stdin::BlankStream,
                                         .blankStreamBytes = kSixHundredMegabytes,
                                         .addressSpaceLimit = rlim_t{200'000} * 1024});
        const std::string why = before.empty() ? "at the file name" : "at the design question";
        EXPECT_EQ(run.signal, 0) << why;
        EXPECT_EQ(run.exitStatus, 2) << why;
        EXPECT_EQ(run.errors, "flaron: input conversion error (console input)\n") << why;
        EXPECT_LT(run.peakResidentKiB, kMostResidentKiB) << why;
        std::cout << "  " << why << ": peak resident " << run.peakResidentKiB << " KiB\n";
    }
}

}  // namespace
}  // namespace flaron::testing
