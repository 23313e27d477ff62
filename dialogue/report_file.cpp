#include "report_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "answers.hpp"
#include "error_stop.hpp"

namespace flaron {

ReportFile::ReportFile(const std::string& typedName, CloseCall closeCall)
    : name_(trimBlanks(typedName)), closeCall_(closeCall) {
    if (name_.find('\0') != std::string::npos) {
        // The system would open a different, shorter name.
        throw ErrorStop(StopKind::OpenFailure, name_, EINVAL);
    }
    // A report named after the file the answers come from would overwrite
    // the answers while they are read: refused before it is opened.
    struct stat input {};
    struct stat existing {};
    if (::fstat(STDIN_FILENO, &input) == 0 && ::stat(name_.c_str(), &existing) == 0 &&
        input.st_dev == existing.st_dev && input.st_ino == existing.st_ino) {
        throw ErrorStop(StopKind::OpenFailure, name_, "it is the file the answers are read from");
    }
    // No O_TRUNC: an existing file keeps its content until the first record.
    descriptor_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
    if (descriptor_ < 0) {
        throw ErrorStop(StopKind::OpenFailure, name_, errno);
    }
    // Only a regular file has content to cut (not a terminal, pipe or device).
    struct stat status {};
    regularFile_ = ::fstat(descriptor_, &status) == 0 && S_ISREG(status.st_mode);
}

ReportFile::~ReportFile() {
    if (descriptor_ >= 0) {
        closeCall_(descriptor_);
    }
}

void ReportFile::close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;  // closed whatever close says: a retry could close a reused number
    if (descriptor >= 0 && closeCall_(descriptor) != 0 && errno != EINTR) {
        throw ErrorStop(StopKind::WriteFailure, name_, errno);
    }
}

void ReportFile::put(const Records& records) {
    for (const std::string& record : records.lines) {
        writeLine(record);
    }
}

void ReportFile::writeLine(const std::string& record) {
    std::string& line = lineBuffer_;  // kept between records: no allocation per line
    line.assign(record);
    line += "\r\n";
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t count = ::write(descriptor_, line.data() + done, line.size() - done);
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int reason = errno;
            if (done > 0) {
                dropPartialRecord();
            }
            throw ErrorStop(StopKind::WriteFailure, name_, reason);
        }
        done += static_cast<std::size_t>(count);
    }
    const bool first = wholeRecordsEnd_ == 0;
    wholeRecordsEnd_ += static_cast<off_t>(line.size());
    // The first record went to the start of the file: cut the old content off after it.
    if (first && regularFile_ && ::ftruncate(descriptor_, wholeRecordsEnd_) != 0) {
        throw ErrorStop(StopKind::WriteFailure, name_, errno);
    }
}

void ReportFile::dropPartialRecord() const {
    // A record cut short (the disk filled up, or the file reached its size
    // limit, in the middle of it) is taken off again, so the file ends with
    // the last whole record. Best effort: the stop is reported either way.
    if (regularFile_) {
        [[maybe_unused]] const int ignored = ::ftruncate(descriptor_, wholeRecordsEnd_);
    }
}

}  // namespace flaron
