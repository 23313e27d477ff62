#pragma once

// The free-form reader of typed answers: numbers separated by commas, blanks,
// tabs or line ends, over as many lines as a read needs, with slash, null
// values and repeat counts; and the 70-character output-file name.

#include <span>
#include <string>
#include <variant>

namespace flaron {

// A source of input lines. A line ends at LF; a CR just before the LF belongs
// to the line end. An unterminated last line is still a line.
class LineSource {
public:
    virtual ~LineSource() = default;
    // The next line without its line end; false at end of input.
    virtual bool readLine(std::string& line) = 0;
};

// Where one read value goes: a real item or an integer item.
using AnswerItem = std::variant<float*, int*>;

class AnswerReader {
public:
    explicit AnswerReader(LineSource& source) : source_(source) {}

    // Reads values into the items, starting on a fresh line. An item whose
    // value is null, or not reached before a slash, keeps its value. Throws
    // ErrorStop (syntax, conversion, end of file).
    void readNumbers(std::span<const AnswerItem> items);

    // Reads one whole line as the file name: its first 70 characters, filled
    // out with blanks. Throws ErrorStop at end of input.
    std::string readFileName();

private:
    void startFreshLine();
    void skipBlanksAcrossLines();

    LineSource& source_;
    std::string line_;
    std::size_t position_ = 0;
};

// Strips leading and trailing blanks (the typed name as the file is opened).
std::string trimBlanks(const std::string& text);

}  // namespace flaron
