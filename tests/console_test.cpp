/*
 * Pins down the exact bytes Console sends to a ByteSink, for a terminal (second constructor
 * argument true) and for redirected output (false). On a terminal the first character of a record
 * is consumed as line control, line feeds go out before the text and a carriage return after it.
 * Redirected, the record keeps that character and ends in \r\n. The tests follow the order of a
 * session: put, beforeRead, afterLineRead, and one finishing call at the end.
 */
#include "dialogue/console.hpp"

#include <gtest/gtest.h>

#include <string>

#include "dialogue/layouts.hpp"

namespace flaron {
namespace {

class StringSink : public ByteSink {
public:
    void write(std::string_view bytes) override { bytes_.append(bytes); }
    // The swap leaves bytes_ empty, so each expectation sees only what was sent since the previous
    // take.
    std::string take() {
        std::string out;
        out.swap(bytes_);
        return out;
    }

private:
    std::string bytes_;
};

Records ordinary(std::string line) {
    return Records{{std::move(line)}, false};
}

// The opening of a session on a terminal: title, file name, units, a table.
TEST(ConsoleOnTerminal, OneLinePerRecordAndAnswersOnTheirPromptLines) {
    StringSink sink;
    Console console(sink, true);
    console.put(render(layouts::kTitleLine));
    EXPECT_EQ(sink.take(), "Conical Corrugated Horn Designed to Beamwidth\r")
        << "first output of the run: no line feed, control character consumed";
    console.put(render(layouts::kOutputFilePrompt));
    EXPECT_EQ(sink.take(), "") << "a prompt is held back until the read";
    console.beforeRead();
    EXPECT_EQ(sink.take(), "\nEnter output file ") << "cursor left after the prompt";
    console.afterLineRead();

    console.put(render(layouts::kUnitsPrompt));
    console.beforeRead();
    EXPECT_EQ(sink.take(), "Enter units: 1 cm, 2 inches ") << "already on a fresh line";
    console.afterLineRead();

    console.put(render(layouts::kPhaseDeviationHeading));
    // Three records, each with its line feed in front: the empty first one gives just \r because
    // the answer left the cursor on a fresh line, the heading gives \n, text, \r, and the empty
    // last one \n\r.
    EXPECT_EQ(sink.take(), "\r\n  S    Aperture Radius  Slant Radius     Gain  Phase CTR.\r\n\r")
        << "empty records are empty lines";
    console.put(ordinary(" 0.500        3.8451"));
    EXPECT_EQ(sink.take(), "\n0.500        3.8451\r");

    console.put(render(layouts::kHornSizePrompt));
    // Only the last record of a prompt waits for the read; the one before it goes out at once.
    EXPECT_EQ(sink.take(), "\nFrequency Response\r");
    console.beforeRead();
    EXPECT_EQ(sink.take(), "\nEnter Aperture, Slant Radius (0 terminates) ");
    console.beforeRead();
    EXPECT_EQ(sink.take(), "") << "a read continued on the next line sends nothing";
    console.afterLineRead();
}

TEST(ConsoleOnTerminal, LineControlCharacters) {
    struct Case {
        std::string record;
        // Expected from a new Console, which acts as if the cursor stood on a fresh line: one line
        // feed fewer than after output, except for +, which has none in either case.
        std::string afterRead;
        std::string afterOutput;
        const char* why;
    };
    const std::vector<Case> cases{
        {" text", "text\r", "\ntext\r", "blank: new line"},
        {"0text", "\ntext\r", "\n\ntext\r", "0: an empty line first"},
        {"1text", "\ftext\r", "\n\ftext\r", "1: a new page"},
        {"+text", "text\r", "text\r", "+: over the last line"},
        {"-0.500", "0.500\r", "\n0.500\r", "minus sign of a negative S consumed"},
        {"", "\r", "\n\r", "an empty record is an empty line"},
    };
    for (const Case& c : cases) {
        StringSink sink;
        Console console(sink, true);
        console.put(ordinary(c.record));
        EXPECT_EQ(sink.take(), c.afterRead) << c.why;
        console.put(ordinary(c.record));
        EXPECT_EQ(sink.take(), c.afterOutput) << c.why;
    }
}

TEST(ConsoleOnTerminal, EveryRunEndsAtTheStartOfAFreshLine) {
    StringSink sink;
    Console console(sink, true);
    console.put(render(layouts::kDesignPrompt));
    console.beforeRead();
    console.afterLineRead();
    console.finishNormally();
    EXPECT_EQ(sink.take(),
              "Enter Frequency (GHz), Beamwidth (0 terminates) "
              "Stop - Program terminated.\r\n");

    // A new Console on the same sink starts with its own line state, so no line feed precedes this
    // prompt.
    Console interrupted(sink, true);
    interrupted.put(render(layouts::kUnitsPrompt));
    interrupted.beforeRead();  // and then the input ends
    interrupted.finishAfterError();
    EXPECT_EQ(sink.take(), "Enter units: 1 cm, 2 inches \n");

    Console afterAnswer(sink, true);
    afterAnswer.put(render(layouts::kUnitsPrompt));
    afterAnswer.beforeRead();
    afterAnswer.afterLineRead();
    afterAnswer.finishAfterError();
    EXPECT_EQ(sink.take(), "Enter units: 1 cm, 2 inches ") << "the echo already ended the line";
}

TEST(ConsoleRedirected, RecordsAsInTheFilePromptsWithoutLineEnd) {
    StringSink sink;
    Console console(sink, false);
    console.put(render(layouts::kTitleLine));
    console.put(render(layouts::kOutputFilePrompt));
    console.beforeRead();
    console.afterLineRead();
    console.put(render(layouts::kPhaseDeviationPrompt));
    console.beforeRead();
    console.afterLineRead();
    console.put(ordinary("-0.500"));
    console.put(render(layouts::kUnitsPrompt));
    console.beforeRead();
    console.afterLineRead();
    console.finishNormally();
    // The last line of a prompt goes out without a line end and afterLineRead adds none, so -0.500
    // directly follows the prompt text. The stop line first closes the line that the units prompt
    // left open.
    EXPECT_EQ(sink.take(),
              " Conical Corrugated Horn Designed to Beamwidth\r\n"
              " Enter output file "
              " Enter Max Aperture Phase Deviation (Cycles: 0 TO 1)\r\n"
              "           Start,Stop,Step (0 terminates) "
              "-0.500\r\n"
              " Enter units: 1 cm, 2 inches "
              "\r\nStop - Program terminated.\r\n");

    // After an ordinary record the line is already closed, so no extra \r\n comes before the stop
    // line.
    Console afterRecord(sink, false);
    afterRecord.put(ordinary(" row"));
    afterRecord.finishNormally();
    EXPECT_EQ(sink.take(), " row\r\nStop - Program terminated.\r\n");
}

}  // namespace
}  // namespace flaron
