/*
 * Feeds scripted lines to AnswerReader and checks the values it stores, the lines it takes and the
 * kind of ErrorStop it throws. The reader draws its lines from a ScriptedLines source and writes
 * through pointers into the test's own variables. Those begin at known values, so an item skipped
 * by a null or a slash can be told from a stored one. Table rows each get a new source, because
 * the line position carries over between reads.
 */
#include "dialogue/answers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "dialogue/error_stop.hpp"

namespace flaron {
namespace {

class ScriptedLines : public LineSource {
public:
    explicit ScriptedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool readLine(std::string& line) override {
        // At the end the caller's string and next_ stay as they were, so further calls keep
        // returning false.
        if (next_ == lines_.size()) {
            return false;
        }
        line = lines_[next_++];
        return true;
    }
    // The index of the next line equals the number handed out so far; a failed read adds nothing.
    std::size_t consumed() const { return next_; }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// A read of three reals, each starting at 7 so that kept values show.
struct RealsCase {
    std::vector<std::string> lines;
    std::vector<float> expected;
    // Shows a reader that takes a line too many: three values on one line must use 1, not 3.
    std::size_t linesConsumed;
    const char* why;
};

TEST(AnswerReader, RealsSeparatorsNullsSlashAndRepeats) {
    const std::vector<RealsCase> cases{
        {{"9,30,1"}, {9, 30, 1}, 1, "commas"},
        {{"9 30 1"}, {9, 30, 1}, 1, "blanks"},
        {{"9 , 30\t,\t1"}, {9, 30, 1}, 1, "blanks and tabs around a comma"},
        {{"9", "30", "1"}, {9, 30, 1}, 3, "line ends separate values"},
        {{"9,", "30 1"}, {9, 30, 1}, 2, "a comma before a line end is one separator"},
        {{"", "   ", "9 30 1"}, {9, 30, 1}, 3, "empty lines and blank lines pass"},
        {{"9 30 1 45 abc"}, {9, 30, 1}, 1, "extra values are discarded unread"},
        {{"9,,1"}, {9, 7, 1}, 1, "null value between two commas"},
        {{"9, ,1"}, {9, 7, 1}, 1, "null value with a blank"},
        {{",30,1"}, {7, 30, 1}, 1, "a leading comma: first value null"},
        {{"9/"}, {9, 7, 7}, 1, "slash right after a value"},
        {{"9 / 3"}, {9, 7, 7}, 1, "slash ends the read"},
        {{"/"}, {7, 7, 7}, 1, "slash alone keeps everything"},
        {{"3*0.1"}, {0.1f, 0.1f, 0.1f}, 1, "r*c repeats a value"},
        {{"2*,5"}, {7, 7, 5}, 1, "r* gives nulls"},
        {{"5*2"}, {2, 2, 2}, 1, "repeats beyond the read are discarded"},
        {{"1.5e1 2D1 -3q-1"}, {15, 20, -0.3f}, 1, "E, D and Q exponents"},
        {{"+.5 5. -0"}, {0.5f, 5, -0.0f}, 1, "point at either end, signs"},
        {{"1e-50 1 1"}, {0, 1, 1}, 1, "below the smallest float: zero"},
        {{"0.1000000000000000055511151231257827/"}, {0.1f, 7, 7}, 1, "rounded from decimal"},
        {{"9 30) 1"}, {9, 30, 7}, 1, "a closing parenthesis ends a number"},
    };
    for (const RealsCase& c : cases) {
        ScriptedLines source(c.lines);
        AnswerReader reader(source);
        std::vector<float> values(3, 7.0f);
        const std::vector<AnswerItem> items{values.data(), values.data() + 1, values.data() + 2};
        // The row is picked out by its text, so this literal must stay equal to the table's;
        // otherwise the ErrorStop would escape the loop and end the test.
        if (c.why == std::string("a closing parenthesis ends a number")) {
            EXPECT_THROW(reader.readNumbers(items), ErrorStop) << c.why;
            // Items are stored as they are read: 9 and 30 are in place before the parenthesis
            // stops the third.
            EXPECT_EQ(values[0], 9.0f);
            EXPECT_EQ(values[1], 30.0f);
            continue;
        }
        reader.readNumbers(items);
        EXPECT_EQ(values, c.expected) << c.why;
        EXPECT_EQ(source.consumed(), c.linesConsumed) << c.why;
        // Equality takes -0 and 0 as the same, so the sign is compared apart; the row ending in -0
        // needs this.
        EXPECT_EQ(std::signbit(values[2]), std::signbit(c.expected[2])) << c.why;
    }
}

TEST(AnswerReader, EachReadStartsOnAFreshLine) {
    ScriptedLines source({"9 30 45", "12"});
    AnswerReader reader(source);
    float frequency = 0.0f;
    float beamwidth = 0.0f;
    float level = 0.0f;
    const std::vector<AnswerItem> design{&frequency, &beamwidth};
    const std::vector<AnswerItem> levelItem{&level};
    // Takes 9 and 30; the next call must fetch a new line and find 12 instead of going on with 45.
    reader.readNumbers(design);
    reader.readNumbers(levelItem);
    EXPECT_EQ(level, 12.0f) << "the 45 left on the first line is discarded";
}

// Truncation differs from flooring below zero: -2.9 gives -2, not -3. The limit rows must come
// through exactly, which rules out a detour through single precision, where 2147483647 rounds to
// 2147483648.
TEST(AnswerReader, IntegerItems) {
    struct Case {
        std::string line;
        int expected;
        const char* why;
    };
    const std::vector<Case> cases{
        {"2", 2, "plain"},
        {"1.0", 1, "a real truncated"},
        {"2.9", 2, "truncated toward zero"},
        {"-0.5", 0, "truncated toward zero"},
        {"-2.9", -2, "negative truncated toward zero"},
        {"3e0", 3, "exponent"},
        {"2147483647", 2147483647, "largest"},
        {"-2147483648", -2147483648, "smallest"},
        {"1e-400", 0, "a tiny real truncates to zero"},
        {"007", 7, "leading zeros"},
    };
    for (const Case& c : cases) {
        ScriptedLines source({c.line});
        AnswerReader reader(source);
        // No row expects 99, so an item left unwritten fails, even where 0 is expected.
        int value = 99;
        const std::vector<AnswerItem> items{&value};
        reader.readNumbers(items);
        EXPECT_EQ(value, c.expected) << c.line << ": " << c.why;
    }
}

TEST(AnswerReader, ErrorStops) {
    struct Case {
        std::vector<std::string> lines;
        bool integer;
        StopKind kind;
        const char* why;
    };
    // Syntax marks text that forms no value, Conversion a readable value that does not suit the
    // item. The item's type matters: 2147483648 stops an int but is within float range, while 1e39
    // passes the largest float, about 3.4e38.
    const std::vector<Case> cases{
        {{"abc"}, false, StopKind::Syntax, "a word"},
        {{"9x"}, false, StopKind::Syntax, "a letter inside a number"},
        {{"1..2"}, false, StopKind::Syntax, "a second point"},
        {{"--1"}, false, StopKind::Syntax, "a second sign"},
        {{"1-2"}, false, StopKind::Syntax, "a sign after digits"},
        {{"e5"}, false, StopKind::Syntax, "an exponent letter before any digit"},
        {{"1e"}, false, StopKind::Syntax, "an exponent without digits"},
        {{"."}, false, StopKind::Syntax, "no digit at all"},
        {{"0*5"}, false, StopKind::Syntax, "a repeat count of zero"},
        {{"x*5"}, false, StopKind::Syntax, "a repeat count that is no number"},
        {{"(1)"}, false, StopKind::Syntax, "an opening parenthesis"},
        {{")"}, false, StopKind::Syntax, "a stray closing parenthesis"},
        {{std::string("1\0", 2)}, false, StopKind::Syntax, "a NUL byte in a number"},
        {{"T"}, false, StopKind::Conversion, "a logical value"},
        {{"false"}, true, StopKind::Conversion, "a logical word"},
        {{"'9'"}, false, StopKind::Conversion, "a quoted text"},
        {{"\"9\""}, true, StopKind::Conversion, "a double-quoted text"},
        {{"2*t"}, false, StopKind::Conversion, "a repeated logical value"},
        {{"1e39"}, false, StopKind::Conversion, "beyond single-precision range"},
        {{"-4e38"}, false, StopKind::Conversion, "beyond single-precision range, negative"},
        {{"2147483648"}, true, StopKind::Conversion, "beyond 32 bits"},
        {{"-2147483649"}, true, StopKind::Conversion, "beyond 32 bits, negative"},
        {{"3e9"}, true, StopKind::Conversion, "a real beyond 32 bits"},
        {{"1e999"}, true, StopKind::Conversion, "beyond double range"},
        {{}, false, StopKind::EndOfFile, "no input at all"},
        {{"", "  "}, false, StopKind::EndOfFile, "only blank lines"},
        {{"9"}, false, StopKind::EndOfFile, "the read still wants a value"},
    };
    for (const Case& c : cases) {
        ScriptedLines source(c.lines);
        AnswerReader reader(source);
        float real = 0.0f;
        float second = 0.0f;
        int whole = 0;
        // Two reals are needed for the row "9": the first is filled, then the source runs dry and
        // gives EndOfFile. With one item that read would succeed.
        const std::vector<AnswerItem> items =
            c.integer ? std::vector<AnswerItem>{&whole} : std::vector<AnswerItem>{&real, &second};
        std::optional<StopKind> kind;
        try {
            reader.readNumbers(items);
        } catch (const ErrorStop& stop) {
            kind = stop.kind();
        }
        ASSERT_TRUE(kind.has_value()) << c.why;
        EXPECT_EQ(*kind, c.kind) << c.why;
    }
}

TEST(AnswerReader, FileNameIsTheFirstSeventyCharacters) {
    const std::string longName(75, 'n');
    ScriptedLines source({"  report.txt", longName, ""});
    AnswerReader reader(source);
    const std::string first = reader.readFileName();
    // The line has 12 characters, so a size of 70 means short names are padded; trimBlanks removes
    // the leading blanks and the padding.
    EXPECT_EQ(first.size(), 70U);
    EXPECT_EQ(trimBlanks(first), "report.txt");
    // The 5 characters past 70 go with their line: the next read returns the empty third line, not
    // the rest of this name.
    EXPECT_EQ(reader.readFileName(), std::string(70, 'n'));
    EXPECT_EQ(trimBlanks(reader.readFileName()), "");
    EXPECT_THROW(reader.readFileName(), ErrorStop);
}

}  // namespace
}  // namespace flaron
