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

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// "'x' is neither a nor b", "'x' is none of a, b, c".
std::string notAWord(std::string_view typed, std::span<const std::string_view> words) {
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

bool acceptsInfinity(const Parameter& parameter) {
    return std::any_of(parameter.words.begin(), parameter.words.end(),
                       [](std::string_view word) { return word == "inf"; });
}

// A typed number of the parameter: "inf" where it takes infinity.
float typedNumber(const Parameter& parameter, std::string_view text) {
    return acceptsInfinity(parameter) ? parseNumberOrInfinity(text, parameter.key)
                                      : parseNumber(text, parameter.key);
}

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

}  // namespace

float singleOf(double value) {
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

const Parameter& ArgumentReader::parameter(std::string_view key) const {
    const Parameter* found = parameterOf(study_, key);
    if (found == nullptr) {
        throw std::logic_error("the study has no parameter " + std::string(key));
    }
    return *found;
}

const GivenValue* ArgumentReader::givenValue(std::string_view key) const {
    const auto found = arguments_.given.find(key);
    return found == arguments_.given.end() ? nullptr : &found->second;
}

bool ArgumentReader::given(std::string_view key) const {
    return givenValue(key) != nullptr;
}

std::optional<Read<float>> ArgumentReader::number(std::string_view key) const {
    const Parameter& p = parameter(key);
    const GivenValue* value = givenValue(key);
    if (value == nullptr) {
        if (p.defaultValue.empty()) {
            return std::nullopt;
        }
        return Read<float>{typedNumber(p, p.defaultValue), std::string(p.defaultValue)};
    }
    return std::visit(
        Overloaded{[&](const std::string& text) {
                       return Read<float>{typedNumber(p, text), text};
                   },
                   [&](double number) {
                       const float single = singleOf(number);
                       return Read<float>{single, shownOf(single)};
                   },
                   [&](const auto&) -> Read<float> { throw InputError(key, "takes one number"); }},
        *value);
}

Read<float> ArgumentReader::requiredNumber(std::string_view key) const {
    std::optional<Read<float>> read = number(key);
    if (!read) {
        throw InputError(key, "is required");
    }
    return *read;
}

SweepRead ArgumentReader::sweep(std::string_view key) const {
    SweepRead read = givenSweep(key);
    read.key = key;
    return read;
}

SweepRead ArgumentReader::givenSweep(std::string_view key) const {
    const Parameter& p = parameter(key);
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
                       return SweepRead{Sweep{single, single, 1.0f, true}, {}, shownOf(single)};
                   },
                   [&](const SweepGiven& given) {
                       // Python's numbers on the grid of the digits repr() gives them.
                       const bool finite = std::isfinite(given.start) &&
                                           std::isfinite(given.stop) && std::isfinite(given.step);
                       const Sweep range{
                           singleOf(given.start), singleOf(given.stop), singleOf(given.step), false,
                           finite ? decimalGrid(shortestText(given.start), shortestText(given.stop),
                                                shortestText(given.step))
                                  : std::nullopt};
                       const std::string shown = shownOf(range.start) + ":" + shownOf(range.stop) +
                                                 ":" + shownOf(range.step);
                       checkSweep(range, key, shown);
                       return SweepRead{range, {}, shown};
                   },
                   [&](const std::vector<double>& numbers) {
                       if (numbers.empty()) {
                           throw InputError(key, "holds no values");
                       }
                       SweepRead read{std::nullopt, {}, {}};
                       for (const double number : numbers) {
                           read.list.push_back(singleOf(number));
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

std::vector<Read<float>> ArgumentReader::list(std::string_view key) const {
    const Parameter& p = parameter(key);
    const GivenValue* value = givenValue(key);
    const auto typed = [&](std::string_view text) {
        std::vector<Read<float>> read;
        for (const std::string_view part : splitList(text)) {
            read.push_back({parseNumber(part, key), std::string(part)});
        }
        return read;
    };
    if (value == nullptr) {
        return p.defaultValue.empty() ? std::vector<Read<float>>{} : typed(p.defaultValue);
    }
    return std::visit(Overloaded{[&](const std::string& text) { return typed(text); },
                                 [&](double number) {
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

std::optional<Read<std::string>> ArgumentReader::word(std::string_view key) const {
    const Parameter& p = parameter(key);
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
        const std::size_t colon = alias.find(':');
        if (alias.substr(0, colon) == lower) {
            return Read<std::string>{std::string(alias.substr(colon + 1)), typed};
        }
    }
    throw InputError(key, notAWord(typed, p.words));
}

bool ArgumentReader::flag(std::string_view key) const {
    const GivenValue* value = givenValue(key);
    if (value == nullptr) {
        return false;
    }
    if (const auto* flag = std::get_if<bool>(value)) {
        return *flag;
    }
    throw InputError(key, "is a flag: true or false");
}

std::optional<std::string> ArgumentReader::text(std::string_view key) const {
    const GivenValue* value = givenValue(key);
    if (value == nullptr) {
        const Parameter& p = parameter(key);
        return p.defaultValue.empty() ? std::nullopt : std::optional<std::string>(p.defaultValue);
    }
    const auto* typed = std::get_if<std::string>(value);
    return typed == nullptr ? std::nullopt : std::optional<std::string>(*typed);
}

bool ArgumentReader::givenAsWord(std::string_view key, std::string_view word) const {
    const GivenValue* value = givenValue(key);
    const auto* text = value == nullptr ? nullptr : std::get_if<std::string>(value);
    return text != nullptr && lowerCase(*text) == word;
}

std::pair<double, double> ArgumentReader::band(std::string_view key) const {
    const GivenValue* value = givenValue(key);
    if (value == nullptr) {
        throw InputError(key, "is required");
    }
    const auto asTyped = [](float single) { return decimalValue(StudyCell{single}); };
    if (const auto* given = std::get_if<BandGiven>(value)) {
        return {asTyped(singleOf(given->low)), asTyped(singleOf(given->high))};
    }
    const auto* text = std::get_if<std::string>(value);
    const std::size_t colon = text == nullptr ? std::string::npos : text->find(':');
    if (colon == std::string::npos || text->find(':', colon + 1) != std::string::npos) {
        throw InputError(key,
                         "'" + (text == nullptr ? std::string() : *text) + "' is not FMIN:FMAX");
    }
    return {asTyped(parseNumber(std::string_view(*text).substr(0, colon), key)),
            asTyped(parseNumber(std::string_view(*text).substr(colon + 1), key))};
}

LengthUnit ArgumentReader::unit() const {
    const Parameter& p = parameter("unit");
    const GivenValue* value = givenValue("unit");
    const auto* text = value == nullptr ? nullptr : std::get_if<std::string>(value);
    if (value != nullptr && text == nullptr) {
        throw InputError("unit", "takes a word");
    }
    return parseUnit(text == nullptr ? p.defaultValue : std::string_view(*text));
}

}  // namespace flaron
