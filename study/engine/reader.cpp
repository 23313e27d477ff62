/*
 * Turns the arguments of a run, typed text or Python values, into the numbers, sweeps, lists and
 * words a study computes with. Each read finds the study's own entry for the parameter, then the
 * given value, and falls back on the entry's default, which is parsed like typed text. Python's
 * doubles are rounded to single through their shortest decimal, to agree with the same digits
 * typed. Results carry the text to show beside the value, so refusals can quote it. Bad input
 * throws InputError under the parameter's key; a mistake in a study's own declarations throws
 * std::logic_error.
 */
#include "study/engine/reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "numeric/decimal_text.hpp"
#include "study/cell.hpp"
#include "study/engine/values.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

// Joins several lambdas into one visitor for std::visit. An exact match wins over a conversion, so
// a bool in the variant goes to a generic `const auto&` lambda and not to the one taking double.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// "'x' is neither a nor b", "'x' is none of a, b, c".
std::string notAWord(std::string_view typed, std::span<const std::string_view> words) {
    // Two words get "neither ... nor"; any other count is written as a list.
    std::string message = "'" + std::string(typed) + "' is ";
    if (words.size() == 2) {
        return message + "neither " + std::string(words[0]) + " nor " + std::string(words[1]);
    }
    message += "none of ";
    for (std::size_t i = 0; i < words.size(); ++i) {
        message += (i == 0 ? "" : ", ") + std::string(words[i]);
    }
    return message;
}

// A parameter takes infinity by listing "inf" among its words; there is no separate setting for
// it.
bool acceptsInfinity(const Parameter& parameter) {
    return std::any_of(parameter.words.begin(), parameter.words.end(),
                       [](std::string_view word) { return word == "inf"; });
}

// A typed number of the parameter: "inf" where it takes infinity.
float typedNumber(const Parameter& parameter, std::string_view text) {
    return acceptsInfinity(parameter) ? parseNumberOrInfinity(text, parameter.key)
                                      : parseNumber(text, parameter.key);
}

// Reads typed text as a list or a range. "0,0.5,1" is a list; "0:1:0.1" and the single number
// "0.5" go to parseRange. So does text with both a colon and a comma, and so does a comma list
// where the parameter is not declared as a sweep, which leaves the wording of the refusal to
// parseRange.
SweepRead typedSweep(const Parameter& parameter, const std::string& text) {
    SweepRead read{std::nullopt, {}, text};
    if (parameter.takes == Takes::Sweep && text.find(':') == std::string::npos &&
        text.find(',') != std::string::npos) {
        read.list = parseList(text, parameter.key);
    } else {
        read.range = parseRange(text, parameter.key);
    }
    return read;
}

// A bound as a refusal writes it.
std::string boundText(double bound) {
    return shortestText(bound);
}

// "(0, 40]", "[2, 401]".
std::string intervalText(const Bounds& bounds) {
    return (bounds.lowIncluded ? "[" : "(") + boundText(bounds.low) + ", " +
           boundText(bounds.high) + (bounds.highIncluded ? "]" : ")");
}

// An infinite bound means no limit on that side, so the comparison is skipped there. A NaN fails
// the comparison with a finite bound.
bool withinLow(const Bounds& bounds, double value) {
    return std::isinf(bounds.low) ||
           (bounds.lowIncluded ? value >= bounds.low : value > bounds.low);
}

bool withinHigh(const Bounds& bounds, double value) {
    return std::isinf(bounds.high) ||
           (bounds.highIncluded ? value <= bounds.high : value < bounds.high);
}

// The largest whole number a count or an index is read as.
constexpr double kLargestWhole = 1e9;

// Refuses a value that is not whole, is too large or lies outside the bounds, with one message for
// all three.
void checkWhole(const Parameter& parameter, double value, std::string_view shown) {
    const Bounds& bounds = parameter.bounds;
    // NaN fails the first test, since it equals nothing. Infinity equals its own floor and is
    // stopped by the size test, which also keeps the later conversion to int within range.
    if (value == std::floor(value) && std::fabs(value) < kLargestWhole &&
        withinLow(bounds, value) && withinHigh(bounds, value)) {
        return;
    }
    std::string detail = "'" + std::string(shown) + "' is not a whole number";
    // With bounds [2, 401] the text 2.5 gives "'2.5' is not a whole number in [2, 401]". With only
    // a low bound it ends "of 2 or more".
    if (!std::isinf(bounds.low) && !std::isinf(bounds.high)) {
        detail += " in " + intervalText(bounds);
    } else if (!std::isinf(bounds.low)) {
        detail += " of " + boundText(bounds.low) + " or more";
    }
    throw InputError(parameter.key, detail);
}

}  // namespace

// Checks a value that has already been read against the bounds in `parameter`, so callers must
// pass the study's entry. The message quotes `shown`, the text the user knows, and not the rounded
// value.
void checkBounds(const Parameter& parameter, float single, std::string_view shown) {
    const Bounds& bounds = parameter.bounds;
    // Widening a float to double is exact, so the comparison itself adds no rounding.
    const double value = single;
    if (bounds.whole) {
        checkWhole(parameter, value, shown);
        return;
    }
    if (withinLow(bounds, value) && withinHigh(bounds, value)) {
        return;
    }
    // With the unit GHz and bounds (0, 40], 41 gives "41 GHz is outside (0, 40]".
    const std::string what =
        std::string(shown) + (bounds.unit.empty() ? "" : " " + std::string(bounds.unit));
    if (!std::isinf(bounds.low) && !std::isinf(bounds.high)) {
        throw InputError(parameter.key, what + " is outside " + intervalText(bounds));
    }
    if (!std::isinf(bounds.low)) {
        throw InputError(
            parameter.key,
            what + (bounds.lowIncluded ? " is below " : " is not above ") + boundText(bounds.low));
    }
    // The low side is infinite here, so the value can only have failed at the high bound: with no
    // bound on either side it would have returned above.
    throw InputError(parameter.key, what + (bounds.highIncluded ? " is above " : " is not below ") +
                                        boundText(bounds.high));
}

// Rounds a double to single by way of its shortest decimal. The double is already a rounding of
// the digits someone wrote, and a plain cast would round a second time, which near the midpoint of
// two floats can pick the other one. Reading the digits rounds once, as for typed text.
float singleOf(double value) {
    // Infinity and NaN have no digits, so they are cast as they are.
    if (!std::isfinite(value)) {
        return static_cast<float>(value);
    }
    std::array<char, 64> text{};
    const auto written = writeShortest(text.data(), text.data() + text.size(), value);
    float single = 0.0f;
    const auto read = readDecimal(text.data(), written.ptr, single);
    if (read.ec == std::errc::result_out_of_range) {
        return static_cast<float>(value);  // beyond single precision: infinite, or 0
    }
    return single;
}

std::string shownOf(float value) {
    return shortestDecimal(StudyCell{value});
}

// Goes through count() and at(), so a range and a list come out alike, in row order.
std::vector<float> SweepRead::values() const {
    std::vector<float> all;
    all.reserve(count());
    for (std::size_t row = 0; row < count(); ++row) {
        all.push_back(at(row));
    }
    return all;
}

ArgumentReader::ArgumentReader(const StudyDescription& study, const Arguments& arguments)
    : study_(study), arguments_(arguments) {}

// Callers pass the shared constant, but the study may declare its own variant under the same key,
// with other help, default or bounds. The lookup by key makes the study's variant count. A key the
// study lacks is a programming mistake and not the user's, hence the logic_error.
const Parameter& ArgumentReader::entry(const Parameter& parameter) const {
    const Parameter* found = parameterOf(study_, parameter.key);
    if (found == nullptr) {
        throw std::logic_error("the study has no parameter " + std::string(parameter.key));
    }
    return *found;
}

// A null pointer means that the parameter was not given. Otherwise the pointer leads into the
// stored arguments and is good only as long as they are.
const GivenValue* ArgumentReader::givenValue(std::string_view key) const {
    const auto found = arguments_.given.find(key);
    return found == arguments_.given.end() ? nullptr : &found->second;
}

// A default does not count as given.
bool ArgumentReader::given(const Parameter& parameter) const {
    return givenValue(entry(parameter).key) != nullptr;
}

// Bounds apply to the default as well as to a given value. None comes back only where nothing was
// given and there is no default.
std::optional<Read<float>> ArgumentReader::number(const Parameter& parameter) const {
    std::optional<Read<float>> read = unchecked(parameter);
    if (read) {
        checkBounds(entry(parameter), read->value, read->shown);
    }
    return read;
}

// Reads the number without its bounds, for callers that check it in their own way.
std::optional<Read<float>> ArgumentReader::unchecked(const Parameter& parameter) const {
    const Parameter& p = entry(parameter);
    const std::string_view key = p.key;
    const GivenValue* value = givenValue(key);
    if (value == nullptr) {
        if (p.defaultValue.empty()) {
            return std::nullopt;
        }
        return Read<float>{typedNumber(p, p.defaultValue), std::string(p.defaultValue)};
    }
    return std::visit(
        Overloaded{[&](const std::string& text) {
                       // Typed text is shown as it was typed: 12.50 stays "12.50".
                       return Read<float>{typedNumber(p, text), text};
                   },
                   [&](double number) {
                       const float single = singleOf(number);
                       // A Python number has no typed text, so its shortest single decimal is
                       // shown.
                       return Read<float>{single, shownOf(single)};
                   },
                   [&](const auto&) -> Read<float> { throw InputError(key, "takes one number"); }},
        *value);
}

// A default satisfies the requirement; the refusal comes only without one.
Read<float> ArgumentReader::requiredNumber(const Parameter& parameter) const {
    std::optional<Read<float>> read = number(parameter);
    if (!read) {
        throw InputError(parameter.key, "is required");
    }
    return *read;
}

std::optional<int> ArgumentReader::optionalWholeNumber(const Parameter& parameter) const {
    const std::optional<Read<float>> read = number(parameter);
    if (!read) {
        return std::nullopt;
    }
    // Guards the cast below: only bounds declared whole send the value through checkWhole, which
    // refuses fractions and sizes of 1e9 or more. Without it 2.5 would be cut to 2 unnoticed.
    if (!entry(parameter).bounds.whole) {
        throw std::logic_error(std::string(parameter.key) + " is not declared whole");
    }
    return static_cast<int>(read->value);
}

int ArgumentReader::wholeNumber(const Parameter& parameter) const {
    const std::optional<int> read = optionalWholeNumber(parameter);
    if (!read) {
        throw InputError(parameter.key, "is required");
    }
    return *read;
}

SweepRead ArgumentReader::sweep(const Parameter& parameter) const {
    SweepRead read = givenSweep(parameter);
    // No branch of givenSweep fills in the key, so it is set here for all of them.
    read.key = entry(parameter).key;
    return read;
}

// Accepts four forms: text, one number, a range of three numbers and a list. The result holds
// either a range or a list, never both, and callers tell them apart by whether `range` is set.
SweepRead ArgumentReader::givenSweep(const Parameter& parameter) const {
    const Parameter& p = entry(parameter);
    const std::string_view key = p.key;
    const GivenValue* value = givenValue(key);
    if (value == nullptr) {
        if (p.defaultValue.empty()) {
            throw InputError(key, "is required");
        }
        return typedSweep(p, std::string(p.defaultValue));
    }
    return std::visit(
        Overloaded{[&](const std::string& text) { return typedSweep(p, text); },
                   [&](double number) {
                       const float single = singleOf(number);
                       // One number is a range that starts and stops at the same value, so callers
                       // need no case of their own for it.
                       return SweepRead{Sweep{single, single, 1.0f, true}, {}, shownOf(single)};
                   },
                   [&](const SweepGiven& given) {
                       // Python's numbers on the grid of the digits repr() gives them.
                       const bool finite = std::isfinite(given.start) &&
                                           std::isfinite(given.stop) && std::isfinite(given.step);
                       // The singles give the range its values, while the grid comes from the
                       // digits of the original doubles: a step of 0.1 enters it as "0.1" and not
                       // as the nearest binary fraction. Numbers that are not finite have no
                       // digits, so the range goes without a grid and on to checkSweep.
                       const Sweep range{
                           singleOf(given.start), singleOf(given.stop), singleOf(given.step), false,
                           finite ? decimalGrid(shortestText(given.start), shortestText(given.stop),
                                                shortestText(given.step))
                                  : std::nullopt};
                       // Written as start:stop:step, the form in which a range is typed, so that a
                       // refusal reads alike for both.
                       const std::string shown = shownOf(range.start) + ":" + shownOf(range.stop) +
                                                 ":" + shownOf(range.step);
                       checkSweep(range, key, shown);
                       return SweepRead{range, {}, shown};
                   },
                   [&](const std::vector<double>& numbers) {
                       // An empty list would make a run without rows, so it is refused here.
                       if (numbers.empty()) {
                           throw InputError(key, "holds no values");
                       }
                       SweepRead read{std::nullopt, {}, {}};
                       for (const double number : numbers) {
                           read.list.push_back(singleOf(number));
                           // Joins the values with commas: 1 and 2.5 are shown as "1,2.5". An
                           // empty `shown` marks the first value, which takes no comma before it.
                           read.shown +=
                               (read.shown.empty() ? "" : ",") + shownOf(read.list.back());
                       }
                       return read;
                   },
                   [&](const auto&) -> SweepRead {
                       throw InputError(key, "is neither a number, a range nor a list");
                   }},
        *value);
}

// The whole list is read before a bound is checked, so text that is no number is reported ahead of
// a value out of bounds. An empty list passes.
std::vector<Read<float>> ArgumentReader::list(const Parameter& parameter) const {
    std::vector<Read<float>> read = uncheckedList(parameter);
    for (const Read<float>& value : read) {
        checkBounds(entry(parameter), value.value, value.shown);
    }
    return read;
}

std::vector<Read<float>> ArgumentReader::uncheckedList(const Parameter& parameter) const {
    const Parameter& p = entry(parameter);
    const std::string_view key = p.key;
    const GivenValue* value = givenValue(key);
    // Shared by typed text and the default. Each part keeps its own text, so a refusal can name
    // the one value that is wrong.
    const auto typed = [&](std::string_view text) {
        std::vector<Read<float>> read;
        for (const std::string_view part : splitList(text)) {
            read.push_back({parseNumber(part, key), std::string(part)});
        }
        return read;
    };
    if (value == nullptr) {
        // Nothing given and no default makes an empty list, not a refusal; a caller that needs
        // values must check for that.
        return p.defaultValue.empty() ? std::vector<Read<float>>{} : typed(p.defaultValue);
    }
    return std::visit(Overloaded{[&](const std::string& text) { return typed(text); },
                                 [&](double number) {
                                     // One number is taken as a list of one.
                                     const float single = singleOf(number);
                                     return std::vector<Read<float>>{{single, shownOf(single)}};
                                 },
                                 [&](const std::vector<double>& numbers) {
                                     std::vector<Read<float>> read;
                                     for (const double number : numbers) {
                                         const float single = singleOf(number);
                                         read.push_back({single, shownOf(single)});
                                     }
                                     return read;
                                 },
                                 [&](const auto&) -> std::vector<Read<float>> {
                                     throw InputError(key, "is not a list of numbers");
                                 }},
                      *value);
}

// Gives the parameter's own spelling as the value and the user's as `shown`. The words are tried
// first, then the aliases; both are compared with lowered text, so the tables must hold lower
// case.
std::optional<Read<std::string>> ArgumentReader::word(const Parameter& parameter) const {
    const Parameter& p = entry(parameter);
    const std::string_view key = p.key;
    const GivenValue* value = givenValue(key);
    std::string typed;
    if (value == nullptr) {
        if (p.defaultValue.empty()) {
            return std::nullopt;
        }
        typed = p.defaultValue;
    } else if (const auto* text = std::get_if<std::string>(value)) {
        typed = *text;
    } else {
        throw InputError(key, "takes a word");
    }
    const std::string lower = lowerCase(typed);
    for (const std::string_view word : p.words) {
        if (word == lower) {
            return Read<std::string>{lower, typed};
        }
    }
    for (const std::string_view alias : p.aliases) {
        // An alias is written "typed:meant": "a:b" lets the user type a and gives b. Without a
        // colon, `colon + 1` wraps to 0 and the alias stands for itself.
        const std::size_t colon = alias.find(':');
        if (alias.substr(0, colon) == lower) {
            return Read<std::string>{std::string(alias.substr(colon + 1)), typed};
        }
    }
    // The message lists the words alone; aliases are accepted but not mentioned.
    throw InputError(key, notAWord(typed, p.words));
}

// Hands over the value as it was given, of whatever type; telling a file's path from rows is left
// to the caller.
const GivenValue* ArgumentReader::table(const Parameter& parameter) const {
    return givenValue(entry(parameter).key);
}

bool ArgumentReader::flag(const Parameter& parameter) const {
    const std::string_view key = entry(parameter).key;
    const GivenValue* value = givenValue(key);
    // A flag not given is false; the entry's default is not looked at.
    if (value == nullptr) {
        return false;
    }
    if (const auto* flag = std::get_if<bool>(value)) {
        return *flag;
    }
    throw InputError(key, "is a flag: true or false");
}

// A given value that is not text yields none, not a refusal and not the default.
std::optional<std::string> ArgumentReader::text(const Parameter& parameter) const {
    const Parameter& p = entry(parameter);
    const GivenValue* value = givenValue(p.key);
    if (value == nullptr) {
        return p.defaultValue.empty() ? std::nullopt : std::optional<std::string>(p.defaultValue);
    }
    const auto* typed = std::get_if<std::string>(value);
    return typed == nullptr ? std::nullopt : std::optional<std::string>(*typed);
}

// Looks at given text only: a default equal to `word` does not count. Only the user's side is
// lowered, so `word` must be passed in lower case.
bool ArgumentReader::givenAsWord(const Parameter& parameter, std::string_view word) const {
    const GivenValue* value = givenValue(entry(parameter).key);
    const auto* text = value == nullptr ? nullptr : std::get_if<std::string>(value);
    return text != nullptr && lowerCase(*text) == word;
}

// Returns the two ends in the order given, as doubles that hold the decimals of their singles.
std::pair<double, double> ArgumentReader::band(const Parameter& parameter) const {
    const std::string_view key = entry(parameter).key;
    const GivenValue* value = givenValue(key);
    if (value == nullptr) {
        throw InputError(key, "is required");
    }
    // Rounds to single first and widens through the decimal, so 12.4 comes back as the double 12.4
    // and not as the widened 12.3999996...
    const auto asTyped = [](float single) { return decimalValue(StudyCell{single}); };
    if (const auto* given = std::get_if<BandGiven>(value)) {
        return {asTyped(singleOf(given->low)), asTyped(singleOf(given->high))};
    }
    const auto* text = std::get_if<std::string>(value);
    // A value that is not text counts as having no colon, so the test below refuses it before
    // `text` is dereferenced.
    const std::size_t colon = text == nullptr ? std::string::npos : text->find(':');
    // Asks for exactly one colon: "8:12" passes, "8" and "8:10:12" do not.
    if (colon == std::string::npos || text->find(':', colon + 1) != std::string::npos) {
        throw InputError(key,
                         "'" + (text == nullptr ? std::string() : *text) + "' is not FMIN:FMAX");
    }
    return {asTyped(parseNumber(std::string_view(*text).substr(0, colon), key)),
            asTyped(parseNumber(std::string_view(*text).substr(colon + 1), key))};
}

// Read apart from word() because parseUnit takes the spelling as typed, which may be one outside
// the parameter's four words, such as "inch".
LengthUnit ArgumentReader::unit() const {
    const Parameter& p = entry(kUnitParameter);
    const GivenValue* value = givenValue(p.key);
    const auto* text = value == nullptr ? nullptr : std::get_if<std::string>(value);
    if (value != nullptr && text == nullptr) {
        throw InputError(p.key, "takes a word");
    }
    return parseUnit(text == nullptr ? p.defaultValue : std::string_view(*text));
}

}  // namespace flaron
