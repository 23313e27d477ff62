#include "study/engine/values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <system_error>

#include "numeric/decimal_text.hpp"

namespace flaron {
namespace {

bool isStrictDecimal(std::string_view text) {
    // [sign] digits [. digits] [e [sign] digits], with a digit before or after the point.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            ++i;
        }
        const std::size_t exponentStart = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) != 0) {
            ++i;
        }
        if (i == exponentStart) {
            return false;
        }
    }
    return i == text.size();
}

// The power of ten of the leading digit of a strict decimal: 0 for 1.5,
// -2 for 0.01, 39 for 1e39 (saturated far beyond any float).
long long decimalOrder(std::string_view text) {
    std::size_t i = text.front() == '+' || text.front() == '-' ? 1U : 0U;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    bool significant = false;
    for (; i < text.size() && text[i] != '.' && text[i] != 'e' && text[i] != 'E'; ++i) {
        significant = significant || text[i] != '0';
        integerDigits += significant ? 1 : 0;
    }
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && text[i] == '0'; ++i) {
            ++leadingFractionZeros;
        }
        while (i < text.size() && text[i] != 'e' && text[i] != 'E') {
            ++i;
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        const bool negative = text[i] == '-';
        i += text[i] == '-' || text[i] == '+' ? 1U : 0U;
        for (; i < text.size(); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        }
        exponent = negative ? -exponent : exponent;
    }
    const long long order = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    return order + exponent;
}

// A strict decimal as its digits (leading zeros dropped) and the power of
// ten of its last digit: 12.75 is 1275 x 10^-2, 2.5e-2 is 25 x 10^-3.
struct DecimalDigits {
    bool negative = false;
    std::string digits;
    long long lastPower = 0;
};

DecimalDigits decimalDigits(std::string_view text) {
    DecimalDigits parts;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        parts.negative = text[i] == '-';
        ++i;
    }
    long long fraction = 0;
    bool afterPoint = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            afterPoint = true;
            continue;
        }
        fraction += afterPoint ? 1 : 0;
        if (!parts.digits.empty() || text[i] != '0') {
            parts.digits += text[i];
        }
    }
    long long exponent = 0;
    if (i < text.size()) {
        ++i;
        const bool negative = i < text.size() && text[i] == '-';
        i += i < text.size() && (text[i] == '-' || text[i] == '+') ? 1U : 0U;
        for (; i < text.size(); ++i) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000LL);
        }
        exponent = negative ? -exponent : exponent;
    }
    parts.lastPower = exponent - fraction;
    return parts;
}

// The decimal as whole numbers of 10^-decimals, rounded half away from zero
// where it has more decimals; none where that is beyond 10^18.
std::optional<std::int64_t> unitsAt(const DecimalDigits& parts, int decimals) {
    constexpr std::size_t kMostDigits = 18;
    const long long shift = parts.lastPower + decimals;
    if (parts.digits.empty()) {
        return 0;
    }
    if (shift >= 0) {
        if (parts.digits.size() + std::size_t(shift) > kMostDigits) {
            return std::nullopt;
        }
        std::int64_t units = std::stoll(parts.digits);
        for (long long i = 0; i < shift; ++i) {
            units *= 10;
        }
        return parts.negative ? -units : units;
    }
    const std::size_t dropped = std::size_t(-shift);
    if (dropped >= parts.digits.size()) {
        const bool half = dropped == parts.digits.size() && parts.digits[0] >= '5';
        return half ? (parts.negative ? -1 : 1) : 0;
    }
    const std::string kept = parts.digits.substr(0, parts.digits.size() - dropped);
    if (kept.size() > kMostDigits) {
        return std::nullopt;
    }
    std::int64_t units = std::stoll(kept) + (parts.digits[kept.size()] >= '5' ? 1 : 0);
    return parts.negative ? -units : units;
}

// The integer part of span / step + 0.001 for whole numbers of one grid: the
// command line's allowance, exact in the decimals. A span against the step
// gives none (the sweep's check refuses it).
std::int64_t wholeStepsOf(std::int64_t span, std::int64_t step) {
    constexpr double kAllowance = 0.001;
    if (step < 0) {
        span = -span;
        step = -step;
    }
    if (span < 0) {
        return 0;
    }
    const std::int64_t quotient = span / step;
    const std::int64_t remainder = span % step;
    const bool withinAllowance = double(remainder) / double(step) + kAllowance >= 1.0;
    return quotient + (withinAllowance ? 1 : 0);
}

// A typed decimal as the nearest double (a leading plus taken off).
double typedDouble(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
    }
    double value = 0.0;
    readDecimal(text.data(), text.data() + text.size(), value);
    return value;
}

// The integer part of (STOP - START) / STEP + 0.001 from the typed values
// in double, for a STOP finer than any grid of whole numbers holds; none
// where STOP lies behind START.
std::int64_t wholeStepsOfQuotient(std::string_view start, std::string_view stop,
                                  std::string_view step) {
    constexpr double kAllowance = 0.001;
    constexpr double kSaturated = 1e15;
    const double steps = (typedDouble(stop) - typedDouble(start)) / typedDouble(step) + kAllowance;
    if (!(steps >= 0.0)) {
        return 0;
    }
    return static_cast<std::int64_t>(std::min(steps, kSaturated));
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

}  // namespace

float parseNumber(std::string_view text, std::string_view key) {
    if (!isStrictDecimal(text)) {
        throw InputError(key, "'" + std::string(text) + "' is not a number");
    }
    const char* begin = text.data();
    if (*begin == '+') {
        ++begin;  // from_chars takes no plus sign
    }
    float value = 0.0f;
    const auto [end, error] = readDecimal(begin, text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (decimalOrder(text) >= 0) {
            throw InputError(key, "'" + std::string(text) + "' is too large for single precision");
        }
        return text.front() == '-' ? -0.0f : 0.0f;  // too small: rounds to zero
    }
    if (error != std::errc() || end != text.data() + text.size()) {
        throw InputError(key, "'" + std::string(text) + "' is not a number");
    }
    return value;
}

float parseNumberOrInfinity(std::string_view text, std::string_view key) {
    const std::string lower = lowerCase(text);
    if (lower == "inf" || lower == "+inf") {
        return std::numeric_limits<float>::infinity();
    }
    return parseNumber(text, key);
}

std::vector<std::string_view> splitList(std::string_view text) {
    return split(text, ',');
}

std::vector<float> parseList(std::string_view text, std::string_view key) {
    std::vector<float> values;
    for (const std::string_view part : split(text, ',')) {
        values.push_back(parseNumber(part, key));
    }
    return values;
}

std::optional<DecimalGrid> decimalGrid(std::string_view start, std::string_view stop,
                                       std::string_view step) {
    constexpr int kFinestDecimals = 15;
    const DecimalDigits first = decimalDigits(start);
    const DecimalDigits last = decimalDigits(stop);
    const DecimalDigits increment = decimalDigits(step);
    const long long decimals = std::max({0LL, -first.lastPower, -increment.lastPower});
    if (decimals > kFinestDecimals) {
        return std::nullopt;
    }
    const int d = static_cast<int>(decimals);
    const std::optional<std::int64_t> startUnits = unitsAt(first, d);
    const std::optional<std::int64_t> stepUnits = unitsAt(increment, d);
    const std::optional<std::int64_t> stopUnits = unitsAt(last, d);
    if (!startUnits || !stepUnits || !stopUnits || *stepUnits == 0) {
        return std::nullopt;
    }
    // The steps to STOP as typed, on the finer grid of all three where they
    // fit there. A STOP finer than any such grid is off the values' grid,
    // and its steps come from the quotient of the typed values in double:
    // rounding it onto the values' grid could carry it a step further.
    std::int64_t wholeSteps = wholeStepsOf(*stopUnits - *startUnits, *stepUnits);
    const long long finer = std::max(decimals, -last.lastPower);
    if (finer > decimals) {
        const int f = static_cast<int>(std::min(finer, static_cast<long long>(kFinestDecimals)));
        const std::optional<std::int64_t> fineStart = unitsAt(first, f);
        const std::optional<std::int64_t> fineStep = unitsAt(increment, f);
        const std::optional<std::int64_t> fineStop = unitsAt(last, f);
        if (finer <= kFinestDecimals && fineStart && fineStep && fineStop) {
            wholeSteps = wholeStepsOf(*fineStop - *fineStart, *fineStep);
        } else {
            wholeSteps = wholeStepsOfQuotient(start, stop, step);
        }
    }
    return DecimalGrid{d, *startUnits, *stepUnits, *stopUnits, wholeSteps};
}

std::string shortestText(double value) {
    std::array<char, 64> text{};
    const auto [end, error] = writeShortest(text.data(), text.data() + text.size(), value);
    return {text.data(), error == std::errc() ? end : text.data()};
}

Sweep parseRange(std::string_view text, std::string_view key) {
    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() == 1) {
        const float value = parseNumber(parts[0], key);
        return {value, value, 1.0f, true};
    }
    if (parts.size() != 3) {
        throw InputError(key,
                         "'" + std::string(text) + "' is neither a number nor START:STOP:STEP");
    }
    const Sweep range{parseNumber(parts[0], key), parseNumber(parts[1], key),
                      parseNumber(parts[2], key), false, decimalGrid(parts[0], parts[1], parts[2])};
    if (range.step == 0.0f) {
        // A step that is not zero but underflows single precision is too
        // small for any run, not 0.
        const std::string_view mantissa = parts[2].substr(0, parts[2].find_first_of("eE"));
        if (mantissa.find_first_of("123456789") != std::string_view::npos) {
            throw InputError(key, "the step of '" + std::string(text) +
                                      "' is too small: the range would have more rows than a "
                                      "run may write");
        }
    }
    checkSweep(range, key, text);
    return range;
}

std::vector<float> parseRangeOrList(std::string_view text, std::string_view key) {
    if (text.find(':') == std::string_view::npos) {
        return parseList(text, key);
    }
    const Sweep range = parseRange(text, key);
    std::vector<float> values;
    const std::size_t count = range.count();
    values.reserve(count);
    for (std::size_t row = 0; row < count; ++row) {
        values.push_back(range.at(row));
    }
    return values;
}

LengthUnit parseUnit(std::string_view text) {
    if (const std::optional<LengthUnit> unit = lengthUnitNamed(text)) {
        return *unit;
    }
    throw InputError("unit", "'" + std::string(text) + "' is none of mm, cm, in, m");
}

}  // namespace flaron

namespace flaron {

void checkSweep(const Sweep& sweep, std::string_view key, std::string_view shown) {
    if (sweep.step == 0.0f) {
        throw InputError(key, "the step of '" + std::string(shown) + "' is 0");
    }
    if (!((double(sweep.stop) - sweep.start) / sweep.step >= 0.0)) {
        throw InputError(key, "the step of '" + std::string(shown) + "' points away from STOP");
    }
}

}  // namespace flaron
