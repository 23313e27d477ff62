#pragma once

// A study as data: its parameters (how the command line and Python spell
// each, what it takes, its default, its range or words, its help), the
// views, files, side tables and figure it gives besides its rows, an
// example, and how it runs. Every front end is generated from these
// descriptions: the command line's options and help, Python's keywords,
// defaults, docstrings and attributes, the web page's forms, the figures.
// Defaults and word lists live here only.

#include <array>
#include <cstddef>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

// What a parameter takes.
enum class Takes {
    Number,        // one number
    Sweep,         // a NUMBER, a RANGE START:STOP:STEP or a LIST N1,N2,...
    List,          // a LIST of numbers N1,N2,...
    NumberOrWord,  // a number or one of the words (slant "inf")
    Word,          // one of the words
    Flag,          // present or not
    Band,          // FMIN:FMAX (a pair in Python)
    Table,         // a CSV file of rows by its path (in Python, a path or an N x 2 array)
};

// The values a number may take, declared with its parameter and checked
// where it is read, in one wording: "45 dB is outside (0, 40]", "0 is not
// above 0", "'2.5' is not a whole number in [2, 401]". The default admits
// any finite number.
struct Bounds {
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    bool lowIncluded = false;
    bool highIncluded = false;
    bool whole = false;
    std::string_view unit{};  // after the value in a refusal: "dB"
};

// Bounds of a number above `low`, within (low, high], [low, high] or
// (low, high), and of a whole number in [low, high] or of `low` or more.
constexpr Bounds above(double low) {
    return {.low = low};
}
constexpr Bounds overTo(double low, double high, std::string_view unit = {}) {
    return {.low = low, .high = high, .highIncluded = true, .unit = unit};
}
constexpr Bounds between(double low, double high) {
    return {.low = low, .high = high, .lowIncluded = true, .highIncluded = true};
}
constexpr Bounds openBetween(double low, double high) {
    return {.low = low, .high = high};
}
constexpr Bounds wholeBetween(double low, double high) {
    return {.low = low, .high = high, .lowIncluded = true, .highIncluded = true, .whole = true};
}
constexpr Bounds wholeFrom(double low) {
    return {.low = low, .lowIncluded = true, .whole = true};
}
constexpr Bounds wholeNumber() {
    return {.whole = true};
}

// A parameter, named in code by the constant that declares it (a misspelt
// name does not compile). Its option on the command line is "--" and its
// key; its Python keyword the key in snake_case with the unit's suffix
// ("frequency" in GHz: frequency_ghz), unless `keyword` says otherwise.
struct Parameter {
    std::string_view key{};          // the study's own name for it
    std::string_view unit{};         // the keyword's suffix: ghz, deg, db; empty: none
    std::string_view shortOption{};  // -f, or empty
    Takes takes = Takes::Number;
    std::string_view type{};  // the kind of value in --help: NUMBER, RANGE, LIST, LENGTH, WORD
    std::string_view help{};
    std::string_view defaultValue{};            // as typed on the command line; empty: none
    std::span<const std::string_view> words{};  // of a Word or NumberOrWord
    // Other spellings of a word, each "alias:word" ("phase-center:phase-centre").
    std::span<const std::string_view> aliases{};
    bool required = false;
    bool commandLineOnly = false;  // an option of the command line's .cut file only
    bool pythonOnly = false;       // a keyword of Python's alone (arrays a script merges)
    Bounds bounds{};               // of a Number's value (and each of a List's)
    std::string_view keyword{};    // in Python, where it is not the key's
    std::size_t tableColumns = 2;  // of a Table's rows, as Python gives them (0: any)
    std::string_view tableRow{};   // what a row holds: "(radius, length)"
};

// The parameter's option on the command line (--frequency) and its keyword
// in Python (frequency_ghz).
std::string optionOf(const Parameter& parameter);
std::string keywordOf(const Parameter& parameter);

// A word of a Word parameter and what it stands for: the study takes the
// value, never the word, and a word not listed is refused.
template <class Value>
struct Choice {
    std::string_view word;
    Value value;
};

// The word of a choice's value.
template <class Value, std::size_t N>
constexpr std::string_view wordOf(const std::array<Choice<Value>, N>& choices, Value value) {
    for (const Choice<Value>& choice : choices) {
        if (choice.value == value) {
            return choice.word;
        }
    }
    return {};
}

// The words of a list of choices, for the parameter's `words`.
template <class Value, std::size_t N>
constexpr std::array<std::string_view, N> wordsOf(const std::array<Choice<Value>, N>& choices) {
    std::array<std::string_view, N> words{};
    for (std::size_t i = 0; i < N; ++i) {
        words[i] = choices[i].word;
    }
    return words;
}

// What a file beside the output holds, and so which writer makes it.
enum class FileKind {
    Dxf,         // the half-section (the run's "outline" table) as a drawing
    Step,        // the body of revolution of that half-section as a solid
    Touchstone,  // a one-port's S11 (the run's "touchstone" table)
    Cut,         // the far field's cuts for a reflector code (the run's cuts)
    Sph,         // the far field as spherical-wave coefficients (the run's blocks)
    Sections,    // the inner wall (the run's "sections" table) as the CSV a sections file is
};

// A file the command line writes beside its output: one of the run's
// products (the profile's outline as DXF or STEP, a horn's S11 as
// Touchstone).
struct FileOption {
    std::string_view option{};  // --dxf
    std::string_view help{};
    FileKind kind = FileKind::Dxf;
};

class StudyRun;
struct Arguments;

struct StudyDescription {
    std::string_view name{};  // the command and the Python function
    std::string_view help{};  // one line: what it gives
    std::string_view doc{};   // Python's docstring after the arguments: what it returns
    std::span<const Parameter> parameters{};
    // Views of the run besides table, csv and json: "cut" (a pattern's
    // reflector-code file), "outline" (a profile's half-section).
    std::span<const std::string_view> views{};
    std::span<const FileOption> files{};
    // Reads and checks the arguments in the parameters' order (throws
    // InputError), and returns the run.
    std::unique_ptr<StudyRun> (*prepare)(const Arguments& arguments) = nullptr;
    // The tables the run gives besides its rows.
    std::span<const SideTable> tables{};
    FigureDeclaration figure{};
    // Its rows are independent (a sweep over frequencies or samples), so
    // that a run may be made in parts (runStudyPart) and merged.
    bool rowsInParts = false;
    // A run that shows what the study does: the command line's words after
    // the study's name, one space between words (none holds a space); a
    // flag stands alone.
    std::string_view example{};
};

// Every study, in the order the front ends list them.
std::span<const StudyDescription* const> studyDescriptions();
// The study of a name; none for another word.
const StudyDescription* studyNamed(std::string_view name);
// A parameter of a study by its key; none if the study has no such one.
const Parameter* parameterOf(const StudyDescription& study, std::string_view key);

}  // namespace flaron
