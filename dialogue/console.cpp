/*
 * Writes records to a byte sink in one of two ways. On a terminal, the line feed that ends one
 * record is sent only with the next output, and a closing prompt is held until beforeRead sends
 * it; the flags remember between calls where the cursor stands. Elsewhere, records go out
 * unchanged, with CR LF after all but a prompt. Each read needs beforeRead ahead of it and, once a
 * line has arrived, afterLineRead.
 */
#include "console.hpp"

namespace flaron {
namespace {
constexpr std::string_view kStopLine = "Stop - Program terminated.";
}

void Console::put(const Records& records) {
    if (heldPrompt_) {
        sendHeldPrompt();  // a prompt is always followed by a read; be safe all the same
    }
    const std::size_t count = records.lines.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& record = records.lines[i];
        const bool prompt = records.endsWithPrompt && i + 1 == count;
        if (terminal_) {
            if (prompt) {
                heldPrompt_ = record;
            } else {
                sendOrdinary(record);
            }
        } else {
            sink_.write(record);
            if (!prompt) {
                sink_.write("\r\n");
            }
            lastWasPrompt_ = prompt;
        }
    }
    if (terminal_) {
        sink_.flush();
    }
}

void Console::sendOrdinary(std::string_view record) {
    const char control = record.empty() ? ' ' : record.front();
    const std::string_view text = record.empty() ? record : record.substr(1);
    std::string bytes;
    switch (control) {
        // No line feed is added, and the previous record ended in a carriage return, so this text
        // starts in column one of the same line.
        case '+':  // over the line last written
            break;
        case '0':  // an empty line first
            // After earlier output, the first line feed ends that line and the second leaves one
            // empty; just after a read the cursor is already on a fresh line, so one is enough.
            bytes = sentSinceRead_ ? "\n\n" : "\n";
            break;
        case '1':  // a new page
            bytes = sentSinceRead_ ? "\n\f" : "\f";
            break;
        default:
            if (sentSinceRead_) {
                bytes = "\n";
            }
            break;
    }
    bytes.append(text);
    bytes.push_back('\r');
    sink_.write(bytes);
    sentSinceRead_ = true;
    lastWasPrompt_ = false;
    atFreshLine_ = false;
}

void Console::sendHeldPrompt() {
    std::string bytes = sentSinceRead_ && !lastWasPrompt_ ? "\n" : "";
    if (!heldPrompt_->empty()) {
        // Position 1 drops the control character, which has no effect in a prompt; the check above
        // matters because append throws when that position lies past the end of an empty string.
        bytes.append(*heldPrompt_, 1);
    }
    sink_.write(bytes);
    heldPrompt_.reset();
    sentSinceRead_ = true;
    lastWasPrompt_ = true;
    atFreshLine_ = false;
}

void Console::beforeRead() {
    if (terminal_) {
        if (heldPrompt_) {
            sendHeldPrompt();
        } else if (sentSinceRead_ && !lastWasPrompt_) {
            sink_.write("\n");
            atFreshLine_ = true;
            sentSinceRead_ = false;
        }
    }
    sink_.flush();
}

void Console::afterLineRead() {
    if (!terminal_) {
        return;  // nothing is echoed into redirected output
    }
    sentSinceRead_ = false;
    lastWasPrompt_ = false;
    atFreshLine_ = true;
}

void Console::finishNormally() {
    if (terminal_) {
        std::string record(" ");
        record += kStopLine;
        sendOrdinary(record);
        sink_.write("\n");
    } else {
        // A prompt was written without a line end, so it is supplied here to keep the stop line on
        // its own line.
        std::string bytes = lastWasPrompt_ ? "\r\n" : "";
        bytes += kStopLine;
        bytes += "\r\n";
        sink_.write(bytes);
    }
    sink_.flush();
}

void Console::finishAfterError() {
    if (terminal_ && !atFreshLine_) {
        sink_.write("\n");
    }
    sink_.flush();
}

}  // namespace flaron
