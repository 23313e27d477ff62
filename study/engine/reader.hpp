#pragma once

// A study's arguments read as its parameters take them: the command line's
// words parsed strictly, Python's numbers stored to single precision as the
// command line reads the same decimal, each absent one at its default (the
// description's, parsed as if typed). Every value keeps how the front end
// shows it, for the messages of the checks. What cannot be read throws
// InputError naming the parameter.

#include <array>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "study/arguments.hpp"
#include "study/description.hpp"
#include "study/engine/length_unit.hpp"
#include "study/run.hpp"
#include "study/sweep.hpp"

namespace flaron {

template <class T>
struct Read {
    T value;
    std::string shown;  // as typed, or the shortest decimal of a Python value
};

// A sweeping parameter's values: a range (or one number) or a list.
struct SweepRead {
    std::optional<Sweep> range;  // START:STOP:STEP, or one number
    std::vector<float> list;     // N1,N2,...
    std::string shown;
    std::string key{};  // the parameter it is
    std::size_t count() const { return range ? range->count() : list.size(); }
    float at(std::size_t row) const { return range ? range->at(row) : list[row]; }
    std::vector<float> values() const;
};

// Each read names its parameter by the constant that declares it; the
// reader takes the study's own entry of that key (a study may give a shared
// parameter its own default or help), and checks a number against its
// declared bounds.
class ArgumentReader {
public:
    ArgumentReader(const StudyDescription& study, const Arguments& arguments);

    bool given(const Parameter& parameter) const;
    // The study's own entry of a parameter (its default, words and help).
    const Parameter& entry(const Parameter& parameter) const;
    Spelling spelling() const { return arguments_.spelling; }
    const std::string& view() const { return arguments_.view; }

    // A number, given or at its default; a number or infinity ("inf") for a
    // NumberOrWord parameter. None where neither is.
    std::optional<Read<float>> number(const Parameter& parameter) const;
    // The same for a parameter with a default or a required one.
    Read<float> requiredNumber(const Parameter& parameter) const;
    // A whole number within the parameter's bounds (which say whole).
    int wholeNumber(const Parameter& parameter) const;
    std::optional<int> optionalWholeNumber(const Parameter& parameter) const;
    SweepRead sweep(const Parameter& parameter) const;
    std::vector<Read<float>> list(const Parameter& parameter) const;
    // One of the parameter's words, in lower case; none where not given and
    // without a default.
    std::optional<Read<std::string>> word(const Parameter& parameter) const;
    // What the parameter's word stands for; none where not given and without
    // a default. A word the choices do not list is refused.
    template <class Value, std::size_t N>
    std::optional<Value> choice(const Parameter& parameter,
                                const std::array<Choice<Value>, N>& choices) const {
        const std::optional<Read<std::string>> typed = word(parameter);
        if (!typed) {
            return std::nullopt;
        }
        for (const Choice<Value>& choice : choices) {
            if (choice.word == typed->value) {
                return choice.value;
            }
        }
        throw std::logic_error("a word of " + std::string(parameter.key) + " stands for nothing");
    }
    bool flag(const Parameter& parameter) const;
    // A Table as the front end gave it (a file's path, or Python's rows);
    // none where not given.
    const GivenValue* table(const Parameter& parameter) const;
    // The text of a parameter as typed, or its default; none where it was
    // given as a Python value that is not a string, or has no default.
    std::optional<std::string> text(const Parameter& parameter) const;
    // Whether the parameter was given as one of its words (in any case):
    // a NumberOrWord given as "auto".
    bool givenAsWord(const Parameter& parameter, std::string_view word) const;
    // FMIN:FMAX, each as the double of its shortest single-precision decimal.
    std::pair<double, double> band(const Parameter& parameter) const;
    LengthUnit unit() const;

private:
    const GivenValue* givenValue(std::string_view key) const;
    std::optional<Read<float>> unchecked(const Parameter& parameter) const;
    SweepRead givenSweep(const Parameter& parameter) const;
    std::vector<Read<float>> uncheckedList(const Parameter& parameter) const;

    const StudyDescription& study_;
    const Arguments& arguments_;
};

// A number within a parameter's bounds, or InputError in their one wording.
void checkBounds(const Parameter& parameter, float single, std::string_view shown);

// A Python number in single precision as the command line reads the same
// decimal: the float nearest its shortest decimal, not the float nearest
// the double.
float singleOf(double value);
// The shortest decimal of a float.
std::string shownOf(float value);

}  // namespace flaron
