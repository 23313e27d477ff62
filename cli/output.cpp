#include "cli/output.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace flaron::cli {
namespace {

constexpr std::size_t kFlushThreshold = 1 << 16;

std::string reason(int error) {
    return std::strerror(error);
}

}  // namespace

Output::Output(std::string path) : path_(std::move(path)) {
    if (path_.empty()) {
        descriptor_ = STDOUT_FILENO;
        return;
    }
    if (path_.find('\0') != std::string::npos) {
        throw OutputError("cannot write '" + path_ + "': the name holds a NUL byte");
    }
    // The temporary file lies beside the target, so that the rename stays
    // within one file system and is atomic.
    std::vector<char> name(path_.begin(), path_.end());
    const std::string suffix = ".flaron-XXXXXX";
    name.insert(name.end(), suffix.begin(), suffix.end());
    name.push_back('\0');
    descriptor_ = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor_ < 0) {
        throw OutputError("cannot write '" + path_ + "': " + reason(errno));
    }
    temporaryPath_ = name.data();
    ::fchmod(descriptor_, 0644);
}

Output::~Output() {
    if (!path_.empty() && !committed_) {
        ::close(descriptor_);
        ::unlink(temporaryPath_.c_str());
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
            throw OutputError("cannot write '" + (path_.empty() ? "standard output" : path_) +
                              "': " + reason(errno));
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

void Output::commit() {
    flush();
    if (path_.empty()) {
        return;
    }
    if (::fsync(descriptor_) != 0 && errno != EINVAL) {
        throw OutputError("cannot write '" + path_ + "': " + reason(errno));
    }
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0 && errno != EINTR) {
        throw OutputError("cannot write '" + path_ + "': " + reason(errno));
    }
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        throw OutputError("cannot write '" + path_ + "': " + reason(errno));
    }
    committed_ = true;
}

}  // namespace flaron::cli
