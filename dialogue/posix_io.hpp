#pragma once

// The console's standard input and output as file descriptors.

#include <cstddef>
#include <string>

#include "answers.hpp"
#include "console.hpp"

namespace flaron {

// The longest answer line taken: 16 MiB without its line end. An answer is a
// few numbers; a longer line (a stream with no line end at all, say) would
// only make the buffer grow until memory runs out, so it ends the run with
// the conversion-error stop while memory is still bounded.
constexpr std::size_t kLongestAnswerLine = std::size_t{16} << 20U;

// Lines from a file descriptor: a line ends at LF, a CR just before the LF
// belongs to the line end; an unterminated last line is a line. A line longer
// than kLongestAnswerLine throws ErrorStop (conversion).
class DescriptorLineSource : public LineSource {
public:
    explicit DescriptorLineSource(int descriptor) : descriptor_(descriptor) {}
    bool readLine(std::string& line) override;

private:
    bool fill();

    int descriptor_;
    std::string buffer_;
    std::size_t start_ = 0;
    bool ended_ = false;
};

// What a sink does when its descriptor cannot be written.
enum class OnWriteFailure {
    Ignore,  // the bytes are dropped (standard error: nowhere else to say so)
    Stop,    // the console: an error stop, once; later bytes are dropped
};

// Bytes to a file descriptor, buffered until flushed. A console that has
// gone (its reader closed the pipe, or there is no descriptor at all) is
// not an error of the run: the report file is what must be complete. One
// that is there and cannot take the bytes (a full disk, /dev/full, an I/O
// error) stops the run as a report file would, where asked.
class DescriptorSink : public ByteSink {
public:
    explicit DescriptorSink(int descriptor, OnWriteFailure onFailure = OnWriteFailure::Ignore)
        : descriptor_(descriptor), onFailure_(onFailure) {}
    ~DescriptorSink() override;
    DescriptorSink(const DescriptorSink&) = delete;
    DescriptorSink& operator=(const DescriptorSink&) = delete;

    void write(std::string_view bytes) override;
    // Throws ErrorStop (a write failure of the console) where it stops.
    void flush() override;

private:
    int descriptor_;
    OnWriteFailure onFailure_;
    bool failed_ = false;  // it stopped once: it takes no more bytes
    std::string pending_;
};

}  // namespace flaron
