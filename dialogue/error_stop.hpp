#pragma once

// The error stops of a run: each ends the program with a one-line report on
// standard error naming the kind of error and where it happened.

#include <exception>
#include <string>
#include <string_view>

namespace flaron {

enum class StopKind {
    Syntax,        // a number breaks the free-form syntax, or text stands for a number
    Conversion,    // a number cannot be converted to its item
    EndOfFile,     // the console input ended while a read still wanted values
    OpenFailure,   // the output file could not be opened or created
    WriteFailure,  // a record could not be written to the output file
};

class ErrorStop : public std::exception {
public:
    // A stop while reading the console input.
    explicit ErrorStop(StopKind kind);
    // A stop while writing the console output, and the system's reason.
    ErrorStop(StopKind kind, int errorNumber);
    // A stop at the output file: its trimmed name and the system's reason.
    ErrorStop(StopKind kind, std::string_view fileName, int errorNumber);
    // The same with the reason in words.
    ErrorStop(StopKind kind, std::string_view fileName, std::string_view reason);

    StopKind kind() const noexcept { return kind_; }
    // The report line without its line end, every byte of the file name as
    // typed (what() stops at a NUL byte).
    const std::string& report() const noexcept { return report_; }
    const char* what() const noexcept override { return report_.c_str(); }

private:
    StopKind kind_;
    std::string report_;
};

// Exit status of the program after an error stop.
constexpr int kErrorStopStatus = 2;

}  // namespace flaron
