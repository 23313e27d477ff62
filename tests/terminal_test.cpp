// The program on a terminal: run under a pseudo-terminal, answers typed at
// each prompt, and the screen reconstructed from what the terminal received.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <string>
#include <vector>

#include "program_runner.hpp"

namespace flaron::testing {
namespace {

// A minimal screen: printable characters, CR, LF and form feed.
struct Screen {
    // Starts with one empty line so that row 0 can be written to before any line feed arrives.
    std::vector<std::string> lines{""};
    std::size_t row = 0;
    std::size_t column = 0;

    // A line feed moves down but leaves the column alone; only a carriage return goes back to
    // column 0. Output lacking a carriage return therefore shows up as shifted text, as on a real
    // terminal.
    void feed(const std::string& bytes) {
        for (const char c : bytes) {
            if (c == '\r') {
                column = 0;
            } else if (c == '\n' || c == '\f') {
                ++row;
                if (lines.size() <= row) {
                    lines.emplace_back();
                }
            } else {
                std::string& line = lines[row];
                // Pads with blanks when the column lies beyond the end of the line; otherwise the
                // character overwrites what stands there, as it does after a carriage return.
                if (line.size() <= column) {
                    line.resize(column + 1, ' ');
                }
                line[column++] = c;
            }
        }
    }
};

// Owns the child process and the master side of its terminal. A test checks started, then
// alternates awaitPrompt with type or typeRaw, and calls finish once to collect the exit status;
// received holds the whole transcript, including the terminal's echo of what was typed.
class TerminalSession {
public:
    // forkpty makes the new terminal the child's standard input, output and error, so error
    // messages reach the transcript too. The child changes to the given folder so that report
    // files land there. It leaves with _exit, which skips the exit handlers and stdio buffers
    // inherited from the test process.
    explicit TerminalSession(const std::filesystem::path& folder) {
        child_ = ::forkpty(&master_, nullptr, nullptr, nullptr);
        if (child_ == 0) {
            if (::chdir(folder.c_str()) != 0) {
                ::_exit(127);
            }
            ::execl(FLARON_BINARY, "flaron", static_cast<char*>(nullptr));
            ::_exit(127);
        }
    }
    // child_ is still positive when finish was not reached, for example after a failed ASSERT; the
    // program is then killed and reaped so that it does not outlive the test.
    ~TerminalSession() {
        if (child_ > 0) {
            ::kill(child_, SIGKILL);
            ::waitpid(child_, nullptr, 0);
        }
        if (master_ >= 0) {
            ::close(master_);
        }
    }
    // A copy would kill the same child and close the same descriptor a second time.
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    bool started() const { return child_ > 0; }

    // Waits until the program sits at a prompt: output ends with the blank
    // after a prompt and nothing more arrives for a while.
    bool awaitPrompt() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            // Silence alone could be a pause in the middle of output, and a blank alone could be
            // part of a longer text, so both are required. The echo of a typed line ends in a line
            // feed, so the last byte is a blank again only after more output.
            const bool quiet = !readFor(150);
            if (quiet && !received_.empty() && received_.back() == ' ') {
                return true;
            }
            if (ended_) {
                return false;
            }
        }
        return false;
    }

    // The terminal passes input on by whole lines, so the program sees the answer only once the
    // newline is written.
    void type(const std::string& line) const { typeRaw(line + "\n"); }

    // ASSERT_EQ needs a function returning void. When it fails it returns from here only, and the
    // calling test goes on.
    void typeRaw(const std::string& bytes) const {
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }

    // Reads to the end of the program's output; returns its exit status.
    int finish() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Keeps draining the output, since a program blocked on a full terminal buffer would never
        // get to exit.
        while (!ended_ && std::chrono::steady_clock::now() < deadline) {
            readFor(200);
        }
        int status = 0;
        ::waitpid(child_, &status, 0);
        // The process is reaped, so the destructor must not signal a number the system may have
        // given to another process.
        child_ = -1;
        // Death by a signal gives -1, which no exit status can equal, as those lie between 0 and
        // 255.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    const std::string& received() const { return received_; }

private:
    // Reads whatever arrives within `milliseconds`; false if nothing did.
    bool readFor(int milliseconds) {
        pollfd descriptor{master_, POLLIN, 0};
        // A timeout and a poll error both count as nothing arrived. A hang-up is reported by poll
        // even though only POLLIN is asked for, so the read below is reached after the program has
        // gone and can set ended_.
        if (::poll(&descriptor, 1, milliseconds) <= 0) {
            return false;
        }
        char buffer[4096];
        const ssize_t count = ::read(master_, buffer, sizeof buffer);
        if (count <= 0) {
            ended_ = true;  // EIO once the program has gone
            return false;
        }
        received_.append(buffer, static_cast<std::size_t>(count));
        return true;
    }

    int master_ = -1;
    pid_t child_ = -1;
    bool ended_ = false;
    std::string received_;
};

// Eight answers meet eight prompts. The sweep 0.5 0.5 1 yields the single row S = 0.500, and the
// zeros at the end leave the response, the sweep and the frequency prompt in turn. The answers
// stand on their prompt lines because the terminal echoes them, and the echoed newline already
// moves to the next line.
TEST(Terminal, OneLinePerRecordWithEveryAnswerOnItsPromptLine) {
    ScratchFolder folder;
    TerminalSession session(folder.path());
    ASSERT_TRUE(session.started());
    for (const char* answer :
         {"report.txt", "2", "9 30", "10", "0.5 0.5 1", "0 0", "0 0 0", "0 0"}) {
        ASSERT_TRUE(session.awaitPrompt()) << "waiting to type " << answer << "\n"
                                           << session.received();
        session.type(answer);
    }
    EXPECT_EQ(session.finish(), 0);

    Screen screen;
    screen.feed(session.received());
    const std::vector<std::string> expected{
        "Conical Corrugated Horn Designed to Beamwidth",
        "Enter output file report.txt",
        "Enter units: 1 cm, 2 inches 2",
        "Enter Frequency (GHz), Beamwidth (0 terminates) 9 30",
        "Enter Pattern Level (dB) at Beamwidth 10",
        "Enter Max Aperture Phase Deviation (Cycles: 0 TO 1)",
        "          Start,Stop,Step (0 terminates) 0.5 0.5 1",
        "",
        "  S    Aperture Radius  Slant Radius     Gain  Phase CTR.",
        "",
        "0.500        3.8451        11.2736      21.45    7.499",
        "Frequency Response",
        "Enter Aperture, Slant Radius (0 terminates) 0 0",
        "Enter Max Aperture Phase Deviation (Cycles: 0 TO 1)",
        "          Start,Stop,Step (0 terminates) 0 0 0",
        "Enter Frequency (GHz), Beamwidth (0 terminates) 0 0",
        "Stop - Program terminated.",
        "",
    };
    EXPECT_EQ(screen.lines, expected) << session.received();
    // An empty last line does not prove this by itself: a line feed without a carriage return
    // would leave the column where it was.
    EXPECT_EQ(screen.column, 0U) << "the run ends at the start of a fresh line";
    EXPECT_EQ(readFile(folder.path() / "report.txt").substr(0, 2), "\r\n");
}

TEST(Terminal, EndOfInputAtAPromptEndsOnAFreshLine) {
    ScratchFolder folder;
    TerminalSession session(folder.path());
    ASSERT_TRUE(session.started());
    ASSERT_TRUE(session.awaitPrompt());
    session.type("report.txt");
    ASSERT_TRUE(session.awaitPrompt());
    // Byte 4 is the terminal's end-of-file character. It makes the program's read return nothing
    // only when no characters are pending on the line, hence no answer before it and no newline
    // after it.
    session.typeRaw("\x04");  // end of file, typed at the start of the answer
    EXPECT_EQ(session.finish(), 2);

    Screen screen;
    screen.feed(session.received());
    // No newline is echoed for the end-of-file character, so the program must break the line
    // itself before its message; the units prompt keeps its trailing blank.
    const std::vector<std::string> expected{
        "Conical Corrugated Horn Designed to Beamwidth",
        "Enter output file report.txt",
        "Enter units: 1 cm, 2 inches ",
        "flaron: end of file during read (console input)",
        "",
    };
    EXPECT_EQ(screen.lines, expected) << session.received();
}

}  // namespace
}  // namespace flaron::testing
