#pragma once

// The console dialogue: start-up, the design loop with level resolution, the
// phase-deviation sweep, the horn-size loop and the frequency sweep, calling
// the design and pattern routines and writing every record to the console
// and the report file.

#include <array>
#include <memory>
#include <span>
#include <string>

#include "dialogue/answers.hpp"
#include "dialogue/console.hpp"
#include "dialogue/horn_rows.hpp"
#include "dialogue/report_file.hpp"

namespace flaron {

// Number of rows of a sweep from start to stop by step: the integer part of
// (stop - start) / step + 1.4, evaluated in double from the single-precision
// values (saturated to the range of an integer).
int sweepCount(float start, float stop, float step);

// Value of row `row` (1-based) of a sweep: start + (row - 1) step, formed
// afresh for each row in double and stored in single precision.
float sweepValue(float start, float step, int row);

class Dialogue {
public:
    Dialogue(Console& console, LineSource& input);

    // Runs the dialogue to its normal end (units choice 0 or a design
    // frequency of 0 or less). Error stops are thrown as ErrorStop; the
    // report file stays open until the Dialogue is destroyed.
    void run();

private:
    // One design: returns false when the program is to end.
    bool designLoop();
    void resolveLevel();
    void phaseDeviationSweep();
    void hornSizeLoop();
    void writePhaseDeviationRow(int row, float start, float step);
    void writeResponseRow(int row, float start, float step);

    void toConsole(const Records& records) { console_.put(records); }
    void toFile(const Records& records) { file_->put(records); }

    // Every line read from the console passes the console first, so that a
    // held prompt is shown before the read and the line state is kept.
    class ConsoleInput : public LineSource {
    public:
        ConsoleInput(Console& console, LineSource& input) : console_(console), input_(input) {}
        bool readLine(std::string& line) override;

    private:
        Console& console_;
        LineSource& input_;
    };

    Console& console_;
    ConsoleInput input_;
    AnswerReader reader_;
    std::unique_ptr<ReportFile> file_;

    // Dialogue variables start at 0; a null value or a slash keeps them.
    int unitsChoice_ = 0;
    bool bannerWritten_ = false;
    float designFrequency_ = 0.0f;
    float designBeamwidth_ = 0.0f;
    float designLevel_ = 0.0f;
    int levelIndex_ = 0;
    DerivedLevels derivedLevels_{};
    float phaseStart_ = 0.0f;
    float phaseStop_ = 0.0f;
    float phaseStep_ = 0.0f;
    float typedApertureRadius_ = 0.0f;
    float typedSlantRadius_ = 0.0f;
    float apertureRadius_ = 0.0f;  // inches
    float slantRadius_ = 0.0f;     // inches
    float frequencyStart_ = 0.0f;
    float frequencyStop_ = 0.0f;
    float frequencyStep_ = 0.0f;
};

}  // namespace flaron
