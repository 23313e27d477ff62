/*
 * Holds a question-and-answer session that designs horns and tabulates their response. After the
 * file name and units, designLoop repeats; each pass settles the pattern levels, then runs the
 * phase-deviation sweep, and each table of that sweep leads into the horn-size loop. A step of 0
 * or a radius of 0 or less leads back to an earlier prompt. Answers are read straight into
 * members, so an omitted item keeps what was last typed, even from an earlier design.
 */
#include "dialogue.hpp"

#include <cstddef>
#include <string_view>
#include <utility>

#include "layouts.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "numeric/sweep_rules.hpp"

namespace flaron {
namespace {

// Length unit by units choice 1 (centimetres) and 2 (inches): printed
// length = inches x factor; the label follows the aperture radius.
constexpr std::array<float, 2> kUnitFactors{kCentimetresPerInch, 1.0f};
constexpr std::array<std::string_view, 2> kUnitLabels{" cm ", " in."};

// The slot of a units choice (1 or 2) in the unit tables.
std::size_t unitSlot(int unitsChoice) {
    // Choice 1 gives slot 0 and choice 2 gives slot 1. Any other choice would index outside the
    // tables; askQuestions lets only 1 and 2 through to the sweeps.
    return static_cast<std::size_t>(unitsChoice - 1);
}

}  // namespace

// From 0 to 1 by 0.25, 4 + 1.4 gives 5 rows, the last at 1. A range that runs against its step,
// such as 1 to 0 by 0.5, gives -2 + 1.4 and so no rows, which leaves a heading with nothing under
// it.
int sweepCount(float start, float stop, float step) {
    return dialogueSweepCount(start, stop, step);
}

float sweepValue(float start, float step, int row) {
    return dialogueSweepValue(start, step, row);
}

// beforeRead has to come first, or the user would be asked to type before seeing the prompt.
// afterLineRead is skipped at end of input: no line end was typed, so the console must still know
// that the cursor is behind the prompt.
bool Dialogue::ConsoleInput::readLine(std::string& line) {
    console_.beforeRead();
    const bool read = input_.readLine(line);
    if (read) {
        console_.afterLineRead();
    }
    return read;
}

std::unique_ptr<ReportFile> openReportFile(const std::string& typedName) {
    return std::make_unique<ReportFile>(typedName);
}

// reader_ refers to the input_ member of this same object, and input_ refers to the console and
// the line source, so both of those must outlive the Dialogue.
Dialogue::Dialogue(Console& console, LineSource& input, ReportOpener openReport)
    : console_(console),
      openReport_(std::move(openReport)),
      input_(console, input),
      reader_(input_) {}

void Dialogue::run() {
    askQuestions();
    if (file_) {
        file_->close();
    }
}

void Dialogue::askQuestions() {
    toConsole(render(layouts::kTitleLine));
    toConsole(render(layouts::kOutputFilePrompt));
    const std::string name = reader_.readFileName();
    file_ = openReport_(name);

    // A choice other than 0, 1 and 2 is asked again.
    do {
        toConsole(render(layouts::kUnitsPrompt));
        const std::array<AnswerItem, 1> units{&unitsChoice_};
        // A slash at the first prompt leaves the initial 0 and ends the program; after a rejected
        // 5 it leaves 5, and the question comes again.
        reader_.readNumbers(units);
        if (unitsChoice_ == 0) {
            return;
        }
    } while (unitsChoice_ != 1 && unitsChoice_ != 2);

    while (designLoop()) {
    }
}

bool Dialogue::designLoop() {
    toConsole(render(layouts::kDesignPrompt));
    const std::array<AnswerItem, 2> design{&designFrequency_, &designBeamwidth_};
    reader_.readNumbers(design);
    // The test comes only after both items are read, so a lone 0 leaves the reader waiting for a
    // second value, while "0/" ends at once.
    if (designFrequency_ <= 0.0f) {
        return false;
    }

    toConsole(render(layouts::kPatternLevelPrompt));
    const std::array<AnswerItem, 1> level{&designLevel_};
    reader_.readNumbers(level);

    // Written once per run and only after a design is complete, so a session ended at the first
    // Design prompt puts no records in the report.
    if (!bannerWritten_) {
        toFile(render(layouts::kBannerLine));
        bannerWritten_ = true;
    }
    toFile(render(layouts::kDesignHeading, {designFrequency_, designBeamwidth_, designLevel_}));
    resolveLevel();
    phaseDeviationSweep();
    return true;
}

void Dialogue::resolveLevel() {
    // Clearing the index keeps the previous design's choice from standing in for a level that
    // matches nothing. The match is exact equality, without a tolerance.
    levelIndex_ = 0;
    for (int i = 1; i <= kLevelCount; ++i) {
        if (designLevel_ == kTableLevels[levelSlot(i)]) {
            levelIndex_ = i;
        }
    }
    // A design level that is no table level: the user names the table level
    // it takes the place of; an index outside 1..4 is asked again.
    while (levelIndex_ < 1 || levelIndex_ > kLevelCount) {
        toConsole(render(layouts::kLevelsPrompt,
                         {kTableLevels[0], kTableLevels[1], kTableLevels[2], kTableLevels[3]}));
        const std::array<AnswerItem, 1> index{&levelIndex_};
        // A slash keeps the rejected index, so the loop asks again until a number from 1 to 4 is
        // typed.
        reader_.readNumbers(index);
    }
    derivedLevels_ = deriveLevels(designLevel_, levelIndex_);
}

void Dialogue::phaseDeviationSweep() {
    for (;;) {
        toConsole(render(layouts::kPhaseDeviationPrompt));
        const std::array<AnswerItem, 3> sweep{&phaseStart_, &phaseStop_, &phaseStep_};
        reader_.readNumbers(sweep);
        if (phaseStep_ == 0.0f) {
            return;  // back to the Design prompt
        }
        const int count = sweepCount(phaseStart_, phaseStop_, phaseStep_);
        const Records heading = render(layouts::kPhaseDeviationHeading);
        toConsole(heading);
        toFile(heading);
        forEachRow(1, count,
                   [&](int row) { writePhaseDeviationRow(row, phaseStart_, phaseStep_); });
        // Runs after every table, even one without rows; when it returns, the next phase-deviation
        // sweep is asked for.
        hornSizeLoop();
    }
}

void Dialogue::writePhaseDeviationRow(int row, float start, float step) {
    const float s = sweepValue(start, step, row);
    const DesignedHorn horn =
        designHorn(s, designFrequency_, designBeamwidth_, levelIndex_, derivedLevels_);
    // Only the lengths are scaled from inches to the chosen unit; the phase deviation and the gain
    // are printed as they are.
    const float unitFactor = kUnitFactors[unitSlot(unitsChoice_)];
    const Records record = render(layouts::kPhaseDeviationRow,
                                  {s, single(double(horn.apertureRadius) * unitFactor),
                                   single(double(horn.slantRadius) * unitFactor), horn.gain,
                                   single(double(horn.phaseCentre) * unitFactor)});
    toFile(record);
    toConsole(record);
}

void Dialogue::hornSizeLoop() {
    const float unitFactor = kUnitFactors[unitSlot(unitsChoice_)];
    for (;;) {
        toConsole(render(layouts::kHornSizePrompt));
        const std::array<AnswerItem, 2> size{&typedApertureRadius_, &typedSlantRadius_};
        reader_.readNumbers(size);
        if (typedApertureRadius_ <= 0.0f) {
            return;  // back to the Phase-deviation prompt
        }
        // The inch values have members of their own so that the typed ones stay in the user's
        // unit. With choice 1, a typed 25.4 becomes 10 inches; if a slash keeps 25.4 next time, it
        // is divided afresh and not a second time.
        apertureRadius_ = single(double(typedApertureRadius_) / unitFactor);
        slantRadius_ = single(double(typedSlantRadius_) / unitFactor);

        toConsole(render(layouts::kFrequencySweepPrompt));
        const std::array<AnswerItem, 3> sweep{&frequencyStart_, &frequencyStop_, &frequencyStep_};
        reader_.readNumbers(sweep);
        if (frequencyStep_ == 0.0f) {
            // Goes back to the horn size prompt, not to the frequency prompt, and nothing is
            // written for this size.
            continue;
        }
        const int count = sweepCount(frequencyStart_, frequencyStop_, frequencyStep_);
        // This heading goes to the report only, while the beamwidth heading below goes to both.
        // The radii are converted back from inches, so rounding may make them differ slightly from
        // what was typed.
        toFile(render(layouts::kResponseHeading, {single(double(apertureRadius_) * unitFactor),
                                                  kUnitLabels[unitSlot(unitsChoice_)],
                                                  single(double(slantRadius_) * unitFactor)}));
        const Records heading =
            render(layouts::kBeamwidthHeading,
                   {derivedLevels_[0], derivedLevels_[1], derivedLevels_[2], derivedLevels_[3]});
        toFile(heading);
        toConsole(heading);
        forEachRow(1, count,
                   [&](int row) { writeResponseRow(row, frequencyStart_, frequencyStep_); });
    }
}

void Dialogue::writeResponseRow(int row, float start, float step) {
    const float frequency = sweepValue(start, step, row);
    // The horn is passed in inches, whatever the units choice, and of the results only the phase
    // centre is a length that needs converting for print.
    const HornResponse horn =
        hornResponse(frequency, apertureRadius_, slantRadius_, levelIndex_, derivedLevels_);
    const float unitFactor = kUnitFactors[unitSlot(unitsChoice_)];
    const Records record =
        render(layouts::kResponseRow,
               {frequency, horn.beamwidths[0], horn.beamwidths[1], horn.beamwidths[2],
                horn.beamwidths[3], horn.gain, single(double(horn.phaseCentre) * unitFactor)});
    toFile(record);
    toConsole(record);
}

}  // namespace flaron
