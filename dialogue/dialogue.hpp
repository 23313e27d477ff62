#pragma once

// The console dialogue: start-up, the design loop with level resolution, the
// phase-deviation sweep, the horn-size loop and the frequency sweep, calling
// the design and pattern routines and writing every record to the console
// and the report file.

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "answers.hpp"
#include "classic/table_method.hpp"
#include "console.hpp"
#include "report_file.hpp"

namespace flaron {

// Number of rows of a sweep from start to stop by step: the integer part of
// (stop - start) / step + 1.4, evaluated in double from the single-precision
// values (saturated to the range of an integer).
int sweepCount(float start, float stop, float step);

// Value of row `row` (1-based) of a sweep: start + (row - 1) step, formed
// afresh for each row in double and stored in single precision.
float sweepValue(float start, float step, int row);

// Loop over the rows first..last of a sweep, calling rowAction(row) for each.
// It ends after exactly last - first + 1 rows (none when last < first), also
// for a last row of INT_MAX, where a plain `++row <= last` loop never would.
template <class RowAction>
void forEachRow(int first, int last, RowAction&& rowAction) {
    if (last < first) {
        return;
    }
    for (int row = first;; ++row) {
        rowAction(row);
        if (row == last) {
            return;
        }
    }
}

// Opens the report file by the name the user typed.
using ReportOpener = std::function<std::unique_ptr<ReportFile>(const std::string& typedName)>;
std::unique_ptr<ReportFile> openReportFile(const std::string& typedName);

class Dialogue {
public:
    Dialogue(Console& console, LineSource& input, ReportOpener openReport = openReportFile);

    // Runs the dialogue to its normal end (units choice 0 or a design
    // frequency of 0 or less) and closes the report file. Error stops are
    // thrown as ErrorStop, a failed close included; after an error stop the
    // report file stays open until the Dialogue is destroyed.
    void run();

private:
    void askQuestions();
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
    ReportOpener openReport_;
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
