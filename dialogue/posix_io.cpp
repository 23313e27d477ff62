/*
 * Buffers console input and output over raw descriptors, so that callers deal in lines and byte
 * runs while the system calls move larger blocks. On input, readLine takes lines from buffer_ at
 * start_ and calls fill for more only when no line end is left there. On output, write gathers
 * bytes in pending_ until the threshold or a flush sends them.
 */
#include "posix_io.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>

#include "error_stop.hpp"

namespace flaron {
namespace {
constexpr std::size_t kReadChunk = 65536;
constexpr std::size_t kFlushThreshold = 65536;

void refuseOverlongLine(std::size_t length) {
    if (length > kLongestAnswerLine) {
        throw ErrorStop(StopKind::Conversion);
    }
}
}  // namespace

bool DescriptorLineSource::fill() {
    if (ended_) {
        return false;
    }
    if (start_ > 0) {
        buffer_.erase(0, start_);
        start_ = 0;
    }
    std::array<char, kReadChunk> chunk{};
    for (;;) {
        const ssize_t count = ::read(descriptor_, chunk.data(), chunk.size());
        if (count > 0) {
            buffer_.append(chunk.data(), static_cast<std::size_t>(count));
            return true;
        }
        if (count < 0 && errno == EINTR) {
            continue;
        }
        ended_ = true;  // end of input, or input that cannot be read any more
        return false;
    }
}

bool DescriptorLineSource::readLine(std::string& line) {
    std::size_t searchFrom = start_;
    for (;;) {
        const std::size_t end = buffer_.find('\n', searchFrom);
        if (end != std::string::npos) {
            std::size_t length = end - start_;
            if (length > 0 && buffer_[end - 1] == '\r') {
                --length;
            }
            refuseOverlongLine(length);
            line.assign(buffer_, start_, length);
            start_ = end + 1;
            return true;
        }
        const std::size_t scanned = buffer_.size() - start_;
        // Stop before the buffer grows further; one CR more may still belong
        // to the line end.
        if (scanned > kLongestAnswerLine + 1) {
            // Always throws here: scanned is at least the limit plus 2, so one byte less is still
            // over it.
            refuseOverlongLine(scanned - 1);
        }
        if (!fill()) {
            if (start_ < buffer_.size()) {
                refuseOverlongLine(buffer_.size() - start_);
                line.assign(buffer_, start_, std::string::npos);  // unterminated last line
                start_ = buffer_.size();
                return true;
            }
            return false;
        }
        // A successful fill has moved the unread bytes to the front, so the offset is rebuilt from
        // the length scanned: with 10 bytes consumed and 5 scanned, the search resumes at 5, not
        // 15.
        searchFrom = start_ + scanned;
    }
}

DescriptorSink::~DescriptorSink() {
    try {
        flush();
    } catch (const ErrorStop&) {
        // Too late to stop the run: its end has been reported already.
    }
}

void DescriptorSink::write(std::string_view bytes) {
    if (failed_) {
        return;
    }
    pending_.append(bytes);
    if (pending_.size() >= kFlushThreshold) {
        flush();
    }
}

void DescriptorSink::flush() {
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t count = ::write(descriptor_, pending_.data() + done, pending_.size() - done);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0 && errno != EPIPE && errno != EBADF && onFailure_ == OnWriteFailure::Stop) {
            const int error = errno;
            // Marked and emptied before the throw, so that the destructor's flush finds nothing to
            // send and cannot stop a second time.
            failed_ = true;
            pending_.clear();
            throw ErrorStop(StopKind::WriteFailure, error);
        }
        // A console that has gone, or a sink that ignores failures, leaves the loop here and the
        // unsent rest is dropped.
        if (count <= 0) {
            break;
        }
        done += static_cast<std::size_t>(count);
    }
    pending_.clear();
}

}  // namespace flaron
