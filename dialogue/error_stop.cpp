/*
 * Builds the whole report line when a stop is constructed, so that report() and what() only hand
 * out stored text. The constructor chosen decides what follows the kind's wording: the console
 * input, the console output with the system's reason, or the quoted file name and a reason.
 */
#include "error_stop.hpp"

#include <cstring>

namespace flaron {
namespace {

std::string_view describe(StopKind kind) {
    switch (kind) {
        case StopKind::Syntax:
            return "syntax error in free-form input";
        case StopKind::Conversion:
            return "input conversion error";
        case StopKind::EndOfFile:
            return "end of file during read";
        case StopKind::OpenFailure:
            return "failure to open file";
        case StopKind::WriteFailure:
            return "error during write to file";
    }
    // Reached only by a value that is none of the enumerators.
    return "error";
}

std::string consoleMessage(StopKind kind) {
    return std::string(describe(kind)) + " (console input)";
}

std::string fileMessage(StopKind kind, std::string_view fileName, std::string_view reason) {
    std::string message(describe(kind));
    message += " '";
    message += fileName;
    message += "': ";
    message += reason;
    return message;
}

}  // namespace

ErrorStop::ErrorStop(StopKind kind) : kind_(kind), report_(consoleMessage(kind)) {}

// The text from strerror is copied into the report at once, since a later strerror call may
// overwrite it.
ErrorStop::ErrorStop(StopKind kind, int errorNumber)
    : kind_(kind),
      report_(std::string(describe(kind)) + " (console output): " + std::strerror(errorNumber)) {}

ErrorStop::ErrorStop(StopKind kind, std::string_view fileName, int errorNumber)
    : kind_(kind), report_(fileMessage(kind, fileName, std::strerror(errorNumber))) {}

ErrorStop::ErrorStop(StopKind kind, std::string_view fileName, std::string_view reason)
    : kind_(kind), report_(fileMessage(kind, fileName, reason)) {}

}  // namespace flaron
