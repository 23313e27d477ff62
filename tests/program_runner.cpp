/*
 * Forks and execs the built program with its standard streams set up as the options ask, then
 * waits for it and collects what it left. startFlaron and finishFlaron share no object, only the
 * pid and dot files with fixed names in the folder, so both need the same folder, and two runs at
 * once need one each. finishFlaron reads those files once the child is reaped and then removes
 * them. Failures in the child's own setup reach the test as exit status 127, or 126 when the
 * change of user failed.
 */
#include "program_runner.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace flaron::testing {
namespace {

// The user and group an unprivileged run takes when the tests run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

std::filesystem::path inputPath(const std::filesystem::path& folder) {
    return folder / ".stdin";
}
std::filesystem::path outputPath(const std::filesystem::path& folder) {
    return folder / ".stdout";
}
std::filesystem::path errorPath(const std::filesystem::path& folder) {
    return folder / ".stderr";
}

// In the child: standard input from a pipe that a writer of its own fills
// with the script, then `bytes` blanks and no line end. Exits on failure.
void pipeBlanks(const std::string& script, std::size_t bytes) {
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0) {
        ::_exit(127);
    }
    // The writing needs a process of its own: a pipe holds a limited amount, and this one would
    // block on a full pipe before it reached exec and became the reader.
    const pid_t writer = ::fork();
    if (writer < 0) {
        ::_exit(127);
    }
    if (writer == 0) {
        ::close(ends[0]);
        if (::write(ends[1], script.data(), script.size()) != static_cast<ssize_t>(script.size())) {
            ::_exit(0);
        }
        static char blanks[65536];
        std::fill(std::begin(blanks), std::end(blanks), ' ');
        // A write may take fewer bytes than asked, so the count it returns is subtracted: 100000
        // blanks in full writes go as 65536 and then 34464.
        while (bytes > 0) {
            const ssize_t count = ::write(ends[1], blanks, std::min(bytes, sizeof blanks));
            if (count <= 0) {
                ::_exit(0);  // the reader has gone
            }
            bytes -= static_cast<std::size_t>(count);
        }
        ::_exit(0);
    }
    // Both pipe descriptors are closed after this. With its own copy of the writing end left open,
    // the program would never see end of file.
    if (::dup2(ends[0], STDIN_FILENO) < 0) {
        ::_exit(127);
    }
    ::close(ends[0]);
    ::close(ends[1]);
}

// In the child: the standard streams as asked. Exits on failure.
void redirectStreams(const std::filesystem::path& folder, const std::string& script,
                     const RunOptions& options) {
    // A later open may be given descriptor 0, the lowest free one; the close that follows its dup2
    // vacates it again, so 0 is still closed at exec.
    if (options.stdinMode == Stdin::Closed) {
        ::close(STDIN_FILENO);
    } else if (options.stdinMode == Stdin::BlankStream) {
        pipeBlanks(script, options.blankStreamBytes);
    } else {
        const int flags = options.stdinMode == Stdin::Script ? O_RDONLY : O_WRONLY;
        const int in = ::open(inputPath(folder).c_str(), flags);
        if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) {
            ::_exit(127);
        }
        ::close(in);
    }
    if (options.stdoutMode == Stdout::Closed) {
        ::close(STDOUT_FILENO);
    } else if (options.stdoutMode == Stdout::Full) {
        const int full = ::open("/dev/full", O_WRONLY);
        if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0) {
            ::_exit(127);
        }
        ::close(full);
    } else if (options.stdoutMode == Stdout::ClosedPipe) {
        // Once both ends are closed, descriptor 1 is all that is left of the pipe: a write raises
        // SIGPIPE, or fails with EPIPE where that signal is ignored.
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0 || ::dup2(ends[1], STDOUT_FILENO) < 0) {
            ::_exit(127);
        }
        ::close(ends[0]);
        ::close(ends[1]);
    } else {
        const int out = ::open(outputPath(folder).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || ::dup2(out, STDOUT_FILENO) < 0) {
            ::_exit(127);
        }
        ::close(out);
    }
    if (options.stderrClosed) {
        ::close(STDERR_FILENO);
        return;
    }
    const int err = ::open(errorPath(folder).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (err < 0 || ::dup2(err, STDERR_FILENO) < 0) {
        ::_exit(127);
    }
    ::close(err);
}

}  // namespace

ScratchFolder::ScratchFolder() {
    // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "flaron-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string readFile(const std::filesystem::path& path) {
    // A file that cannot be opened reads as an empty string, not an error. finishFlaron relies on
    // this when a closed stream left no file to read.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string testData(const std::string& name) {
    return readFile(std::filesystem::path(FLARON_TEST_DATA) / name);
}

pid_t startFlaron(const std::string& input, const std::filesystem::path& folder,
                  const RunOptions& options) {
    writeFile(inputPath(folder), input);
    std::filesystem::path program = FLARON_BINARY;
    const bool dropRoot = options.unprivileged && ::geteuid() == 0;
    if (dropRoot) {
        // The ordinary user may not reach the build tree: it gets its own copy.
        const std::filesystem::path copy = folder / ".flaron";
        std::filesystem::copy_file(program, copy,
                                   std::filesystem::copy_options::overwrite_existing);
        program = copy;
        // mkdtemp gives the folder mode 0700. With execute added for group and others it is 0711:
        // the other user can reach names in it but not list it or create files.
        std::filesystem::permissions(
            folder, std::filesystem::perms::others_exec | std::filesystem::perms::group_exec,
            std::filesystem::perm_options::add);
    }

    // Built before the fork: the child only execs.
    const std::vector<std::string> arguments = options.arguments;
    const std::string renameDelay =
        options.renameDelayMilliseconds ? std::to_string(*options.renameDelayMilliseconds) : "";
    const pid_t child = ::fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        // The stream files are opened after this by paths built from the folder, so the folder
        // must be absolute; a relative one would be looked up inside itself.
        if (::chdir(folder.c_str()) != 0) {
            ::_exit(127);
        }
        redirectStreams(folder, input, options);
        // The limit also holds for the console and error output when these go to regular files,
        // not just for the report.
        if (options.fileSizeLimit) {
            const rlimit limit{static_cast<rlim_t>(*options.fileSizeLimit),
                               static_cast<rlim_t>(*options.fileSizeLimit)};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
                ::_exit(127);
            }
        }
        if (options.addressSpaceLimit) {
            const rlimit limit{*options.addressSpaceLimit, *options.addressSpaceLimit};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) {
                ::_exit(127);
            }
        }
        // An ignored signal stays ignored across exec, whereas a handler would be reset to the
        // default.
        for (const int ignored : options.ignoredSignals) {
            ::signal(ignored, SIG_IGN);
        }
        if (options.temporaryFolder &&
            ::setenv("TMPDIR", options.temporaryFolder->c_str(), 1) != 0) {
            ::_exit(127);
        }
        if (options.renameDelayMilliseconds &&
            (::setenv("LD_PRELOAD", FLARON_SLOW_RENAME, 1) != 0 ||
             ::setenv("FLARON_TEST_RENAME_DELAY_MS", renameDelay.c_str(), 1) != 0)) {
            ::_exit(127);
        }
        // This comes after the streams are opened and the limits set, which therefore use the
        // caller's rights. The group goes first: once root is given up as user, setgid to another
        // group would be refused.
        if (dropRoot && (::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)) {
            ::_exit(126);
        }
        std::vector<char*> argv{const_cast<char*>("flaron")};  // NOLINT: execv takes char*
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));  // NOLINT
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    return child;
}

RunResult finishFlaron(pid_t child, const std::filesystem::path& folder,
                       const RunOptions& options) {
    RunResult result;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::seconds(options.timeoutSeconds);
    int status = 0;
    rusage usage{};
    for (;;) {
        const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            break;
        }
        // SIGKILL cannot be caught, so the blocking wait that follows ends soon. The result then
        // normally carries signal 9 as well, and timedOut tells this from a kill by someone else.
        if (std::chrono::steady_clock::now() > deadline) {
            result.timedOut = true;
            ::kill(child, SIGKILL);
            ::wait4(child, &status, 0, &usage);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(status)) {
        result.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        result.signal = WTERMSIG(status);
    }
    result.peakResidentKiB = usage.ru_maxrss;
    result.console = readFile(outputPath(folder));
    result.errors = readFile(errorPath(folder));
    std::error_code ignored;
    // Only the runner's own files go; what the program wrote stays for the test to read. A file
    // that was never made is no error here.
    std::filesystem::remove(inputPath(folder), ignored);
    std::filesystem::remove(outputPath(folder), ignored);
    std::filesystem::remove(errorPath(folder), ignored);
    std::filesystem::remove(folder / ".flaron", ignored);
    return result;
}

RunResult runFlaron(const std::string& input, const std::filesystem::path& folder,
                    const RunOptions& options) {
    return finishFlaron(startFlaron(input, folder, options), folder, options);
}

}  // namespace flaron::testing
