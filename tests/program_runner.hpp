#pragma once

// Runs the built flaron program on scripted input in a scratch folder.

#include <sys/resource.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace flaron::testing {

struct RunResult {
    std::string console;  // standard output
    std::string errors;   // standard error
    int exitStatus = -1;  // -1 when killed by a signal
    int signal = 0;
    bool timedOut = false;
    long peakResidentKiB = 0;  // the program's largest resident set
};

enum class Stdin {
    Script,       // a file holding the input
    Closed,       // no descriptor 0 at all
    Unreadable,   // descriptor 0 open for writing only: every read fails
    BlankStream,  // a pipe carrying the input, then RunOptions::blankStreamBytes blanks
};

enum class Stdout {
    File,        // a file, read back into RunResult::console
    ClosedPipe,  // a pipe whose reading end is already closed
    Closed,      // no descriptor 1 at all
    Full,        // /dev/full: every write fails with ENOSPC
};

struct RunOptions {
    Stdin stdinMode = Stdin::Script;
    Stdout stdoutMode = Stdout::File;
    int timeoutSeconds = 120;
    // A limit on the size of files the program writes (RLIMIT_FSIZE).
    std::optional<off_t> fileSizeLimit{};
    // Run as an ordinary user even when the tests run as root, so that file
    // permissions apply (the program is copied into the folder for that).
    bool unprivileged = false;
    std::size_t blankStreamBytes = 0;
    // No descriptor 2 at all: RunResult::errors stays empty.
    bool stderrClosed = false;
    // A limit on the program's address space (RLIMIT_AS), as `ulimit -v` sets it.
    std::optional<rlim_t> addressSpaceLimit{};
    // Command-line arguments after the program name (none: the dialogue).
    std::vector<std::string> arguments{};
    // The program's TMPDIR, where it makes its scratch files; unset: the caller's.
    std::optional<std::string> temporaryFolder{};
    // Every rename(2) of the program waits this long first (a library
    // preloaded into it), to widen the moment its outputs go in place.
    std::optional<int> renameDelayMilliseconds{};
    // Signals the program starts with ignored, as nohup leaves SIGHUP.
    std::vector<int> ignoredSignals{};
};

// A fresh empty folder, removed when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Starts flaron with `input` as its standard input, in `folder`.
pid_t startFlaron(const std::string& input, const std::filesystem::path& folder,
                  const RunOptions& options = {});
// Waits for a started flaron (killing it after the timeout) and collects its output.
RunResult finishFlaron(pid_t child, const std::filesystem::path& folder,
                       const RunOptions& options = {});

// Starts flaron and waits for it.
RunResult runFlaron(const std::string& input, const std::filesystem::path& folder,
                    const RunOptions& options = {});

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string testData(const std::string& name);

}  // namespace flaron::testing
