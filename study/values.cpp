/*
 * Turns the text of settings into floats, lists, sweeps and length units, and throws InputError
 * with the setting's key and the offending text when it cannot. Single numbers, list items and the
 * parts of a range all go through parseNumber, which checks the grammar first and converts second.
 * Ranges are cut at colons, lists at commas, and parseRangeOrList picks between the two by looking
 * for a colon. checkSweep then refuses a step of zero or one that leads away from STOP, so a range
 * written START:STOP:STEP is returned only once it can reach its end.
 */
#include "values.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace flaron {
namespace {

bool isStrictDecimal(std::string_view text) {
    // [sign] digits [. digits] [e [sign] digits], with a digit before or after the point.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t digits = 0;
    // The cast matters: isdigit is undefined for a negative char, which a non-ASCII byte can be.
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
    // Both sides of the point share one count, so "5." and ".5" pass while "", "-", "." and "e5"
    // fail here.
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
        // "1e" and "1e+" stop here. decimalOrder relies on this, as it reads the character after
        // the e without a bounds check.
        if (i == exponentStart) {
            return false;
        }
    }
    // Anything left over, such as the "mm" of "1.5mm" or a space at either end, makes the text no
    // number.
    return i == text.size();
}

// The power of ten of the leading digit of a strict decimal: 0 for 1.5,
// -2 for 0.01, 39 for 1e39 (saturated far beyond any float).
long long decimalOrder(std::string_view text) {
    // Needs text that isStrictDecimal has accepted: front() is undefined on an empty view, and the
    // loops below assume the grammar holds.
    std::size_t i = text.front() == '+' || text.front() == '-' ? 1U : 0U;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    bool significant = false;
    for (; i < text.size() && text[i] != '.' && text[i] != 'e' && text[i] != 'E'; ++i) {
        // Leading zeros do not count: 007.5 has one integer digit, so its order is 0 and not 2.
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
            // Capped at each digit, so the product stays near ten thousand million at most and a
            // very long exponent cannot overflow.
            exponent = std::min(exponent * 10 + (text[i] - '0'), 1'000'000'000LL);
        }
        exponent = negative ? -exponent : exponent;
    }
    // With no integer digits the first significant one follows the zeros after the point: 0.001e42
    // has two such zeros, giving -3, and the exponent lifts it to 39.
    const long long order = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    return order + exponent;
}

// Returns one part more than there are separators, keeping empty ones: "1,,2" gives three parts
// and empty text gives one empty part. The parts are views into the caller's characters, which
// must outlive them.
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
    // Comes before from_chars because that would also take "inf" and "nan"; it also guarantees a
    // first character for the reads below.
    if (!isStrictDecimal(text)) {
        throw InputError(key, "'" + std::string(text) + "' is not a number");
    }
    const char* begin = text.data();
    if (*begin == '+') {
        ++begin;  // from_chars takes no plus sign
    }
    float value = 0.0f;
    const auto [end, error] = std::from_chars(begin, text.data() + text.size(), value);
    // from_chars gives the same error for too large and too small and leaves value unchanged, so
    // the size is judged from the text: 1e39 has order 39 and is refused, 1e-50 has order -50 and
    // becomes zero with its sign kept.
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

// Only positive infinity is let through; "-inf" and "infinity" fall to parseNumber, which rejects
// them.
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

// An empty item is an error and not skipped, so empty text or a trailing comma throws rather than
// giving a shorter list.
std::vector<float> parseList(std::string_view text, std::string_view key) {
    std::vector<float> values;
    for (const std::string_view part : split(text, ',')) {
        values.push_back(parseNumber(part, key));
    }
    return values;
}

Sweep parseRange(std::string_view text, std::string_view key) {
    const std::vector<std::string_view> parts = split(text, ':');
    if (parts.size() == 1) {
        const float value = parseNumber(parts[0], key);
        // A lone number becomes a sweep that starts and stops at the same value; the step of 1 is
        // there to be non-zero.
        return {value, value, 1.0f, true};
    }
    if (parts.size() != 3) {
        throw InputError(key,
                         "'" + std::string(text) + "' is neither a number nor START:STOP:STEP");
    }
    // Braced initialisers run from left to right, so the first bad part is the one reported.
    const Sweep range{parseNumber(parts[0], key), parseNumber(parts[1], key),
                      parseNumber(parts[2], key)};
    if (range.step == 0.0f) {
        // A step that is not zero but underflows single precision is too
        // small for any run, not 0.
        const std::string_view mantissa = parts[2].substr(0, parts[2].find_first_of("eE"));
        // Only the digits before the e decide: 1e-60 has a 1 and is reported as too small, while
        // 0e5 has none and goes on to checkSweep, which reports a step of 0. This must run before
        // checkSweep, which sees just the rounded float.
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
        // Each value is asked for by its row number, so this loop keeps no running sum in which
        // rounding could build up.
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
    // Tested first because the division below needs a non-zero step.
    if (sweep.step == 0.0f) {
        throw InputError(key, "the step of '" + std::string(shown) + "' is 0");
    }
    // Counts the steps from start to stop: 10:0:1 gives -10 and throws, 10:0:-1 gives 10 and
    // passes, 5:5:1 gives 0 and passes. Subtracting in double keeps two huge floats of opposite
    // sign from overflowing, and the negated test also refuses a NaN.
    if (!((double(sweep.stop) - sweep.start) / sweep.step >= 0.0)) {
        throw InputError(key, "the step of '" + std::string(shown) + "' points away from STOP");
    }
}

}  // namespace flaron
