#pragma once

// The console sink. On a terminal the first character of every record is a
// line-control character (consumed), prompts are held back until the next
// read and leave the cursor after them, and the screen shows one line per
// record with every answer on its prompt's line. Otherwise records are
// written as in the report file (first character kept, CR LF), a prompt with
// no line end.

#include <optional>
#include <string>
#include <string_view>

#include "records.hpp"

namespace flaron {

// Where console bytes go.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
    virtual void flush() {}
};

class Console {
public:
    Console(ByteSink& sink, bool terminal) : sink_(sink), terminal_(terminal) {}

    void put(const Records& records);

    // Just before the program reads a line from the console: the held prompt
    // is sent, or the terminal brought to a fresh line.
    void beforeRead();
    // The program has read a line: the terminal is at the start of a fresh line.
    void afterLineRead();

    // Normal end: the stop line on a line of its own.
    void finishNormally();
    // Error stop: on a terminal, the cursor is left at the start of a fresh line.
    void finishAfterError();

private:
    void sendOrdinary(std::string_view record);
    void sendHeldPrompt();

    ByteSink& sink_;
    bool terminal_;
    bool sentSinceRead_ = false;             // a line feed is due before the next output
    bool lastWasPrompt_ = false;             // the last thing sent was a prompt
    bool atFreshLine_ = true;                // the cursor is at the start of an empty line
    std::optional<std::string> heldPrompt_;  // a prompt waiting for the next read
};

}  // namespace flaron
