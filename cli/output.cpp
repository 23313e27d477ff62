#include "output.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace flaron::cli {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 16;

// The temporary files of the run, for a signal handler to remove: a fixed
// table that the handler reads without locks or allocation. A slot's path
// is written before its flag is set, and the flag cleared before the slot
// is reused.
constexpr std::size_t kMostTemporaries = 8;
constexpr std::size_t kLongestPath = 4096;
struct TemporarySlot {
    volatile std::sig_atomic_t used = 0;
    std::array<char, kLongestPath> path{};
};
std::array<TemporarySlot, kMostTemporaries> temporaries;

// Set while the outputs are put in place. The committing thread holds the
// signals off; one delivered to another thread meanwhile is only noted here,
// for the committing thread to act on once every output is in place.
volatile std::sig_atomic_t committing = 0;
volatile std::sig_atomic_t deferredSignal = 0;

// SIGTERM, SIGINT, SIGHUP: the temporary files go, and the run ends as the
// signal asks, with status 128 + its number.
extern "C" void removeTemporariesAndExit(int signalNumber) {
    if (committing != 0) {
        deferredSignal = signalNumber;
        return;
    }
    for (TemporarySlot& slot : temporaries) {
        if (slot.used != 0) {
            ::unlink(slot.path.data());
        }
    }
    ::_exit(128 + signalNumber);
}

std::string reason(int error) {
    return std::strerror(error);
}

// The file a path names once its symbolic links are followed, whether that
// file exists or not (a dangling link names the file to make); the path
// itself where it is no link.
std::string linkTarget(const std::string& path) {
    constexpr int kMostLinks = 40;  // as the kernel follows them
    std::filesystem::path followed = path;
    for (int link = 0; link < kMostLinks; ++link) {
        std::error_code error;
        if (!std::filesystem::is_symlink(followed, error)) {
            return followed.string();
        }
        const std::filesystem::path next = std::filesystem::read_symlink(followed, error);
        if (error) {
            return followed.string();
        }
        followed = next.is_absolute() ? next : followed.parent_path() / next;
    }
    return path;
}

// Where a file written through `path` lands, as an absolute path: its links
// followed, dangling ones too, and the folders above resolved.
std::filesystem::path landingOf(const std::string& path) {
    std::error_code error;
    const std::filesystem::path target = std::filesystem::absolute(linkTarget(path), error);
    const std::filesystem::path landing = std::filesystem::weakly_canonical(target, error);
    return (error ? target : landing).lexically_normal();
}

}  // namespace

bool reachSameFile(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty() || first == "-" || second == "-") {
        return false;
    }
    std::error_code error;
    if (std::filesystem::equivalent(first, second, error)) {
        return true;
    }
    const auto normal = [](const std::string& path) {
        std::error_code ignored;
        return std::filesystem::absolute(path, ignored).lexically_normal();
    };
    return normal(first) == normal(second) || landingOf(first) == landingOf(second);
}

int registerTemporary(const char* path) {
    const std::string_view name(path);
    if (name.size() >= kLongestPath) {
        return -1;
    }
    for (std::size_t slot = 0; slot < temporaries.size(); ++slot) {
        if (temporaries[slot].used == 0) {
            std::copy(name.begin(), name.end(), temporaries[slot].path.begin());
            temporaries[slot].path[name.size()] = '\0';
            temporaries[slot].used = 1;
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void releaseTemporary(int slot) {
    if (slot >= 0) {
        temporaries[static_cast<std::size_t>(slot)].used = 0;
    }
}

Output::Output(std::string path, std::string option)
    : path_(std::move(path)), option_(std::move(option)) {
    if (path_.empty() || path_ == "-") {
        path_.clear();
        descriptor_ = STDOUT_FILENO;
        return;
    }
    if (path_.find('\0') != std::string::npos) {
        throw OutputError(option_ + ": cannot write '" + path_ + "': the name holds a NUL byte");
    }
    struct stat status {};
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    if (exists && S_ISDIR(status.st_mode)) {
        throw OutputError(option_ + ": cannot write '" + path_ + "': it is a directory");
    }
    if (exists && !S_ISREG(status.st_mode)) {
        // A device or a FIFO (/dev/null, a pipe to a reader) is written as
        // it is: replacing it by a regular file would destroy the node.
        descriptor_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (descriptor_ < 0) {
            throw OutputError(option_ + ": cannot write '" + path_ + "': " + reason(errno));
        }
        direct_ = true;
        return;
    }
    // A symbolic link: the file it names is written (replaced beside it, or
    // made where the link points, as cp does), and the link stays.
    targetPath_ = linkTarget(path_);
    // The temporary file lies beside the target, so that the rename stays
    // within one file system and is atomic.
    std::vector<char> name(targetPath_.begin(), targetPath_.end());
    const std::string suffix = ".flaron-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        throw OutputError(option_ + ": cannot write '" + path_ + "': " + reason(errno));
    }
    temporaryPath_ = name.data();
    temporarySlot_ = registerTemporary(temporaryPath_.c_str());
    keepModeOf(exists);
}

void removeTemporariesOnSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporariesAndExit;
    sigemptyset(&action.sa_mask);
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        // A signal the caller ignores stays ignored: nohup's hangup, a
        // shell's interrupt for a job in the background.
        struct sigaction current {};
        if (::sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void Output::keepModeOf(bool exists) {
    struct stat target {};
    if (exists && ::stat(targetPath_.c_str(), &target) == 0) {
        // A file the user may not write is not replaced, as cp would not.
        const int probe = ::open(targetPath_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
        if (probe < 0) {
            const int error = errno;
            ::close(descriptor_);
            ::unlink(temporaryPath_.c_str());
            throw OutputError(option_ + ": cannot write '" + path_ + "': " + reason(error));
        }
        ::close(probe);
        // The replacement keeps the file's permissions (not its set-id bits)
        // and, where allowed, its owner.
        ::fchmod(descriptor_, target.st_mode & 0777);
        [[maybe_unused]] const int ignored = ::fchown(descriptor_, target.st_uid, target.st_gid);
        return;
    }
    // A new file gets what open(2) would give it: 0666 less the umask.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(descriptor_, 0666 & ~mask);
}

Output::~Output() {
    if (direct_) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        return;
    }
    if (!path_.empty() && !committed_) {
        ::close(descriptor_);
        ::unlink(temporaryPath_.c_str());
        releaseTemporary(temporarySlot_);
    }
}

void Output::write(std::string_view bytes) {
    pending_.append(bytes);
    if (pending_.size() >= kFlushThreshold) {
        flush();
    }
}

void Output::flush() {
    send(pending_);
    pending_.clear();
    lastSent_ = std::chrono::steady_clock::now();
}

void Output::rowDone() {
    constexpr auto kLongestHold = std::chrono::milliseconds(100);
    if (std::chrono::steady_clock::now() - lastSent_ >= kLongestHold) {
        flush();
    }
}

void Output::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(descriptor_, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw OutputError(option_ + ": cannot write " +
                              (path_.empty() ? "standard output" : "'" + path_ + "'") + ": " +
                              reason(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void Output::seal() {
    flush();
    if (path_.empty() || direct_) {
        return;
    }
    if (::fsync(descriptor_) != 0 && errno != EINVAL) {
        throw OutputError(option_ + ": cannot write '" + path_ + "': " + reason(errno));
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0 && errno != EINTR) {
        throw OutputError(option_ + ": cannot write '" + path_ + "': " + reason(errno));
    }
}

void Output::commit() {
    commitAll({this});
}

namespace {

// An earlier file at a target, kept until every output is in place.
struct Kept {
    std::string target;
    std::string keptPath;  // empty: there was no earlier file
};

bool copyFile(const std::string& from, const std::string& to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        return false;
    }
    const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    bool ok = out >= 0;
    std::vector<char> block(1 << 16);
    while (ok) {
        const ssize_t count = ::read(in, block.data(), block.size());
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        ok = ::write(out, block.data(), static_cast<std::size_t>(count)) == count;
    }
    ::close(in);
    if (out >= 0) {
        ok = ::close(out) == 0 && ok;
    }
    if (!ok) {
        ::unlink(to.c_str());
    }
    return ok;
}

// Keeps the file at `target`, if any, under a name beside it.
Kept keepEarlier(const std::string& target, const std::string& option) {
    struct stat status {};
    if (::lstat(target.c_str(), &status) != 0) {
        return {target, ""};
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string kept =
            target + ".flaron-kept-" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
        if (::link(target.c_str(), kept.c_str()) == 0 || copyFile(target, kept)) {
            return {target, kept};
        }
        if (errno != EEXIST) {
            break;
        }
    }
    throw OutputError(option + ": cannot write '" + target +
                      "': the earlier file cannot be kept: " + reason(errno));
}

// SIGTERM, SIGINT and SIGHUP held off while the outputs are put in place
// and their earlier files kept and then removed: a signal then would leave
// some outputs new, some old and the kept copies beside them. A signal that
// came meanwhile ends the run once the commit is whole (or undone).
class SignalsHeld {
public:
    SignalsHeld() {
        sigemptyset(&held_);
        for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
            sigaddset(&held_, signalNumber);
        }
        ::pthread_sigmask(SIG_BLOCK, &held_, &previous_);
        committing = 1;
    }
    ~SignalsHeld() {
        committing = 0;
        // A signal pending in this thread is delivered here.
        ::pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
        if (deferredSignal != 0) {
            removeTemporariesAndExit(deferredSignal);
        }
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t held_{};
    sigset_t previous_{};
};

// Puts the earlier files back, the last renamed first.
void restore(const std::vector<Kept>& renamed) {
    for (auto it = renamed.rbegin(); it != renamed.rend(); ++it) {
        if (it->keptPath.empty()) {
            ::unlink(it->target.c_str());
        } else {
            ::rename(it->keptPath.c_str(), it->target.c_str());
        }
    }
}

}  // namespace

void Output::commitAll(const std::vector<Output*>& outputs) {
    for (Output* output : outputs) {
        output->seal();
    }
    const SignalsHeld held;
    std::vector<Kept> renamed;
    for (Output* output : outputs) {
        if (output->path_.empty() || output->direct_) {
            continue;
        }
        Kept kept{output->targetPath_, ""};
        if (outputs.size() > 1) {
            try {
                kept = keepEarlier(output->targetPath_, output->option_);
            } catch (const OutputError&) {
                restore(renamed);
                throw;
            }
        }
        if (::rename(output->temporaryPath_.c_str(), output->targetPath_.c_str()) != 0) {
            const int error = errno;
            if (!kept.keptPath.empty()) {
                ::unlink(kept.keptPath.c_str());
            }
            restore(renamed);
            throw OutputError(output->option_ + ": cannot write '" + output->path_ +
                              "': " + reason(error));
        }
        output->committed_ = true;
        releaseTemporary(output->temporarySlot_);
        renamed.push_back(kept);
    }
    for (const Kept& kept : renamed) {
        if (!kept.keptPath.empty()) {
            ::unlink(kept.keptPath.c_str());
        }
    }
}

}  // namespace flaron::cli
