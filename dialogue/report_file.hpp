#pragma once

// The report file: opened once by the name the user typed, its old content
// kept until the first record replaces it; every record a line ending CR LF,
// handed to the operating system the moment it is complete.

#include <sys/types.h>
#include <unistd.h>

#include <string>
#include <string_view>

#include "records.hpp"

namespace flaron {

class ReportFile {
public:
    // How the descriptor is closed: ::close, or a stand-in in tests (a
    // deferred write error that only close reports is hard to provoke).
    using CloseCall = int (*)(int descriptor);

    // Opens an existing file or creates a missing one, by the name with
    // leading and trailing blanks removed. Throws ErrorStop on failure.
    explicit ReportFile(const std::string& typedName, CloseCall closeCall = ::close);
    // Closes the file if close() was not called, ignoring any error: the run
    // is already ending in an error stop then.
    ~ReportFile();
    ReportFile(const ReportFile&) = delete;
    ReportFile& operator=(const ReportFile&) = delete;

    // Writes each record as one line with one write call. The first record
    // of the run replaces the old content. Throws ErrorStop on failure.
    void put(const Records& records);

    // Closes the file at the normal end of a run. A file system may report a
    // deferred write error (a full disk, a network file system) only here, so
    // a failure throws ErrorStop (write failure) like a failed write.
    void close();

private:
    void writeLine(const std::string& record);
    void dropPartialRecord() const;

    std::string name_;
    CloseCall closeCall_;
    int descriptor_ = -1;
    bool regularFile_ = false;
    std::string lineBuffer_;
    off_t wholeRecordsEnd_ = 0;  // bytes of the whole records written so far; 0 before the first
};

}  // namespace flaron
