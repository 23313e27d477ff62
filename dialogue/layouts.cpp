/*
 * Holds each prompt, heading, row and input record as a constant array of items, and pairs it with
 * a name in a Layout that only views the array. The renderer walks the items in order: literals
 * and skips need no value, while each fixed or character field takes the next one from the caller.
 * Adding, removing or reordering fields here therefore means changing the values passed to
 * render() as well. Headings and rows are separate layouts, so their columns line up only because
 * the widths in both were chosen together.
 */
#include "layouts.hpp"

#include <array>

#include "classic/beamwidth.hpp"
#include "dialogue/report_words.hpp"

namespace flaron::layouts {
namespace {

// The title and the banner as the records write them (a blank for carriage
// control first), the words a reader of a report looks for.
constexpr std::string_view kTitle = " Conical Corrugated Horn Designed to Beamwidth";
constexpr std::string_view kBanner = " FLARON ";
// These checks stop the build if the text written here and the words promised to readers of a
// report drift apart. The flaron:: qualifier is needed because the Layout of the same name in this
// namespace would otherwise be found first.
static_assert(kTitle.substr(1) == flaron::kDesignHeading);
static_assert(kBanner.substr(1, kReportBanner.size()) == kReportBanner);
// Printed by the fixed(6, 1) beamwidth field of the response row, this value is -180.0, which
// fills the six columns exactly.
static_assert(double(kNoBeamwidth) == kNoBeamwidthPrinted);

constexpr std::array kTitleItems{literal(kTitle)};
// The prompt mark adds no text; it only flags that the last record goes out without a line end.
constexpr std::array kOutputFilePromptItems{literal(" Enter output file "), promptMark()};
constexpr std::array kUnitsPromptItems{literal(" Enter units: 1 cm, 2 inches "), promptMark()};
constexpr std::array kDesignPromptItems{
    literal(" Enter Frequency (GHz), Beamwidth (0 terminates) "), promptMark()};
constexpr std::array kPatternLevelPromptItems{literal(" Enter Pattern Level (dB) at Beamwidth "),
                                              promptMark()};
// The opening break leaves an empty record above the banner. After four skipped columns and the
// literal's own blank, the F stands in column 6.
constexpr std::array kBannerItems{recordBreak(), skip(4), literal(kBanner)};
constexpr std::array kPhaseDeviationPromptItems{
    literal(" Enter Max Aperture Phase Deviation (Cycles: 0 TO 1)"), recordBreak(), skip(10),
    literal(" Start,Stop,Step (0 terminates) "), promptMark()};
// Laid out to match kPhaseDeviationRowItems: "Gain" ends in column 46, where the gain field ends,
// and "Phase CTR." starts in column 49, where the phase centre field starts. The closing break
// leaves an empty record between the heading and the first row.
constexpr std::array kPhaseDeviationHeadingItems{recordBreak(),
                                                 skip(2),
                                                 literal(" S"),
                                                 skip(3),
                                                 literal(" Aperture Radius"),
                                                 skip(1),
                                                 literal(" Slant Radius"),
                                                 skip(4),
                                                 literal(" Gain  Phase CTR."),
                                                 recordBreak()};
constexpr std::array kHornSizePromptItems{literal(" Frequency Response"), recordBreak(),
                                          literal(" Enter Aperture, Slant Radius (0 terminates) "),
                                          promptMark()};
constexpr std::array kFrequencySweepPromptItems{
    literal(" Enter Frequency (GHz)  Start,Stop,Step (0 terminates) "), promptMark()};

// Takes three values in order: frequency, beamwidth, level. Each pair of breaks ends one record
// and leaves an empty one.
constexpr std::array kDesignHeadingItems{
    recordBreak(), recordBreak(),         literal(kTitle),
    recordBreak(), recordBreak(),         literal(" Frequency(GHz) ="),
    fixed(8, 3),   recordBreak(),         literal(" Design Beamwidth = "),
    fixed(7, 2),   literal("  @ Level "), fixed(6, 1)};
constexpr std::array kLevelsPromptItems{literal(" Enter Beamwidth Level to Derive Given Level"),
                                        recordBreak(),
                                        literal(" (1)"),
                                        fixed(5, 1),
                                        literal(" ,(2)"),
                                        fixed(5, 1),
                                        literal(" ,(3)"),
                                        fixed(5, 1),
                                        literal(" ,(4)"),
                                        fixed(5, 1),
                                        literal(" "),
                                        promptMark()};
// An infinite slant radius, as at S = 0, still fits: "Infinity" fills its eight columns exactly.
constexpr std::array kPhaseDeviationRowItems{fixed(6, 3), skip(6),     fixed(8, 4),
                                             skip(7),     fixed(8, 4), skip(4),
                                             fixed(7, 2), skip(2),     fixed(7, 3)};
// The character field between the two radii takes a text value; shorter text is padded to four
// columns and longer text is cut.
constexpr std::array kResponseHeadingItems{recordBreak(),
                                           literal(" Frequency Response"),
                                           recordBreak(),
                                           recordBreak(),
                                           literal(" Aperture Radius: "),
                                           fixed(8, 3),
                                           character(4),
                                           skip(4),
                                           literal(" Slant Radius: "),
                                           fixed(8, 3),
                                           recordBreak()};
// The group repeats the two items after it four times, so its span must change if an item is added
// inside. With no decimals the point is still printed: a level of 3 shows as "   3. dB".
constexpr std::array kBeamwidthHeadingItems{recordBreak(),
                                            skip(20),
                                            literal(" Beamwidths"),
                                            recordBreak(),
                                            literal(" Frequency"),
                                            group(4, 2),
                                            fixed(5, 0),
                                            literal(" dB"),
                                            literal("   Gain  Phase CTR."),
                                            recordBreak()};
// Takes seven values: frequency, four beamwidths, gain and phase centre. Each beamwidth group is
// eight columns wide, the same step as a level in the heading, which keeps every beamwidth under
// its level.
constexpr std::array kResponseRowItems{skip(1), fixed(8, 4), group(4, 2), skip(2),    fixed(6, 1),
                                       skip(2), fixed(7, 2), skip(2),     fixed(7, 3)};
constexpr std::array kFileNameInputItems{character(kFileNameWidth)};

}  // namespace

// The initialisers are constant expressions, so the layouts are ready before any dynamic
// initialisation runs.
const Layout kTitleLine{"Title line", kTitleItems};
const Layout kOutputFilePrompt{"Output-file prompt", kOutputFilePromptItems};
const Layout kUnitsPrompt{"Units prompt", kUnitsPromptItems};
const Layout kDesignPrompt{"Design prompt", kDesignPromptItems};
const Layout kPatternLevelPrompt{"Pattern-level prompt", kPatternLevelPromptItems};
const Layout kBannerLine{"Banner line", kBannerItems};
const Layout kPhaseDeviationPrompt{"Phase-deviation prompt", kPhaseDeviationPromptItems};
const Layout kPhaseDeviationHeading{"Phase-deviation heading", kPhaseDeviationHeadingItems};
const Layout kHornSizePrompt{"Horn-size prompt", kHornSizePromptItems};
const Layout kFrequencySweepPrompt{"Frequency-sweep prompt", kFrequencySweepPromptItems};
const Layout kDesignHeading{"Design heading", kDesignHeadingItems};
const Layout kLevelsPrompt{"Levels prompt", kLevelsPromptItems};
const Layout kPhaseDeviationRow{"Phase-deviation row", kPhaseDeviationRowItems};
const Layout kResponseHeading{"Response heading", kResponseHeadingItems};
const Layout kBeamwidthHeading{"Beamwidth heading", kBeamwidthHeadingItems};
const Layout kResponseRow{"Response row", kResponseRowItems};
const Layout kFileNameInput{"File-name input", kFileNameInputItems};

}  // namespace flaron::layouts
