// A study's parameters as the reader takes them: declared bounds checked
// in one wording whatever the front end, words read as what they stand
// for, and the option and keyword derived from the key and unit.

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "study/engine/reader.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

// Declares a small study of constexpr parameters and checks how typed, Python and default values
// are read against it. For the bounds, refusalOf turns a read into either an empty string or the
// finished message, so the table rows compare whole sentences. The word and name tests call
// choice, optionOf and keywordOf directly. A parameter has to be listed in kParameters before a
// reader of kStudy accepts it, and kElsewhere stays out of that list because its test needs the
// resulting std::logic_error.
enum class Colour { Red, Green };
constexpr std::array<Choice<Colour>, 2> kColourChoices{
    {{"red", Colour::Red}, {"green", Colour::Green}}};
constexpr std::array<std::string_view, 2> kColourWords = wordsOf(kColourChoices);

// The two units serve different ends: "db" is appended to the Python keyword, giving level_db,
// while the "dB" of the bounds is what a refusal prints after the number. kAngle has only the
// first kind, so its refusal shows a bare 180.
constexpr Parameter kLevel{.key = "level", .unit = "db", .bounds = overTo(0, 40, "dB")};
constexpr Parameter kRadius{.key = "radius", .bounds = above(0)};
constexpr Parameter kPoints{.key = "points", .bounds = wholeBetween(2, 201)};
// The default of 0.5 breaks the parameter's own bound, so reading it with no arguments shows that
// defaults are checked like typed values.
constexpr Parameter kModes{.key = "modes", .defaultValue = "0.5", .bounds = wholeFrom(1)};
constexpr Parameter kSlots{.key = "slots", .bounds = wholeNumber()};
constexpr Parameter kAngle{.key = "beam-width", .unit = "deg", .bounds = openBetween(0, 180)};
constexpr Parameter kSpan{.key = "span", .takes = Takes::List, .bounds = between(1, 2)};
constexpr Parameter kColour{
    .key = "colour", .takes = Takes::Word, .defaultValue = "red", .words = kColourWords};
constexpr Parameter kElsewhere{.key = "elsewhere"};

constexpr std::array<Parameter, 8> kParameters{kLevel, kRadius, kPoints, kModes,
                                               kSlots, kAngle,  kSpan,   kColour};
constexpr StudyDescription kStudy{.name = "test", .parameters = kParameters};

Arguments typed(std::string_view key, const std::string& text) {
    Arguments arguments;
    arguments.given.emplace(std::string(key), text);
    return arguments;
}

// The refusal a number of a parameter meets, in the command line's
// spelling; empty where it is read.
std::string refusalOf(const Parameter& parameter, const Arguments& arguments) {
    try {
        // The reader is built inside the try, so an InputError from its constructor would be
        // reported like one from the read itself.
        const ArgumentReader read(kStudy, arguments);
        if (parameter.takes == Takes::List) {
            read.list(parameter);
        } else {
            read.number(parameter);
        }
        return {};
    } catch (InputError& error) {
        // The error is caught by non-const reference because setStudy changes it, and this has to
        // happen before the message is made.
        error.setStudy(kStudy);
        return inputErrorMessage(error, arguments.spelling);
    }
}

struct BoundCase {
    const Parameter* parameter;
    std::string typed;
    std::string refusal;  // empty: read
    const char* why;
};

class DeclaredBounds : public testing::TestWithParam<BoundCase> {};

TEST_P(DeclaredBounds, AreCheckedWhereTheNumberIsReadInOneWording) {
    const BoundCase& c = GetParam();
    EXPECT_EQ(refusalOf(*c.parameter, typed(c.parameter->key, c.typed)), c.refusal) << c.why;
}

// Refusals of whole numbers quote the text as typed, such as '2.5', while the others print the
// number itself, such as 45 dB. In the last row 1 passes and 3 does not, and the message names
// only the 3, not the whole list.
INSTANTIATE_TEST_SUITE_P(
    Rows, DeclaredBounds,
    testing::Values(
        BoundCase{&kLevel, "40", "", "the closed end is inside"},
        BoundCase{&kLevel, "45", "--level: 45 dB is outside (0, 40]", "above, with its unit"},
        BoundCase{&kLevel, "0", "--level: 0 dB is outside (0, 40]", "the open end is outside"},
        BoundCase{&kRadius, "0", "--radius: 0 is not above 0", "a lower bound alone"},
        BoundCase{&kRadius, "1e-30", "", "any positive number"},
        BoundCase{&kAngle, "180", "--beam-width: 180 is outside (0, 180)", "both ends open"},
        BoundCase{&kPoints, "201", "", "a whole number at the top"},
        BoundCase{&kPoints, "1", "--points: '1' is not a whole number in [2, 201]", "below"},
        BoundCase{&kPoints, "2.5", "--points: '2.5' is not a whole number in [2, 201]",
                  "not whole"},
        BoundCase{&kModes, "0", "--modes: '0' is not a whole number of 1 or more",
                  "a lower bound alone"},
        BoundCase{&kSlots, "1e10", "--slots: '1e10' is not a whole number",
                  "too large for a count"},
        BoundCase{&kSlots, "-3", "", "any whole number"},
        BoundCase{&kSpan, "1,1.5,2", "", "every item inside"},
        BoundCase{&kSpan, "1,3", "--span: 3 is outside [1, 2]", "each item is checked"}));

TEST(DeclaredBounds, HoldForPythonNumbersAndDefaultsToo) {
    Arguments python;
    python.spelling = Spelling::Python;
    // The value is a double rather than text, and the Python spelling makes the message name
    // level_db where the command line has --level.
    python.given.emplace("level", 45.0);
    EXPECT_EQ(refusalOf(kLevel, python), "level_db: 45 dB is outside (0, 40]");
    EXPECT_EQ(refusalOf(kModes, Arguments{}), "--modes: '0.5' is not a whole number of 1 or more");
}

TEST(DeclaredWords, AreReadAsWhatTheyStandForInAnyCase) {
    EXPECT_EQ(ArgumentReader(kStudy, {}).choice(kColour, kColourChoices), Colour::Red);
    EXPECT_EQ(ArgumentReader(kStudy, typed("colour", "GREEN")).choice(kColour, kColourChoices),
              Colour::Green);
    const Arguments other = typed("colour", "blue");
    EXPECT_THROW(ArgumentReader(kStudy, other).choice(kColour, kColourChoices), InputError)
        << "an unknown word is refused, never taken for the default";
}

TEST(DeclaredNames, GiveTheOptionAndKeywordFromTheKeyAndUnit) {
    EXPECT_EQ(optionOf(kAngle), "--beam-width");
    EXPECT_EQ(keywordOf(kAngle), "beam_width_deg");
    EXPECT_EQ(keywordOf(kRadius), "radius");
    // A keyword given outright replaces the one derived from the key, so "sections" does not
    // appear in it.
    constexpr Parameter kOwnKeyword{.key = "sections", .keyword = "rows"};
    EXPECT_EQ(keywordOf(kOwnKeyword), "rows");
}

TEST(DeclaredNames, AParameterOfAnotherStudyIsAFaultOfTheCode) {
    EXPECT_THROW(ArgumentReader(kStudy, {}).number(kElsewhere), std::logic_error);
}

}  // namespace
}  // namespace flaron
