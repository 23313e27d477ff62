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

// Bytes to a file descriptor, buffered until flushed. A failing console is
// not an error of the run: the report file is what must be complete.
class DescriptorSink : public ByteSink {
public:
    explicit DescriptorSink(int descriptor) : descriptor_(descriptor) {}
    ~DescriptorSink() override;
    DescriptorSink(const DescriptorSink&) = delete;
    DescriptorSink& operator=(const DescriptorSink&) = delete;

    void write(std::string_view bytes) override;
    void flush() override;

private:
    int descriptor_;
    std::string pending_;
};

}  // namespace flaron
