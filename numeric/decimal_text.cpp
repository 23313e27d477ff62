/*
 * Converts floating-point numbers to and from decimal text, and compares a value with a product of
 * two others in exact decimal arithmetic. One of two branches is built: the first passes each call
 * straight to the library's charconv, while the second rebuilds the same results from printf and
 * strtod, scanning input by its own grammar before strtod sees it. The comparison at the end sits
 * on whichever branch was built, since it takes its digits from writeShortest. No state is kept
 * between calls, apart from errno, which the strtod branch clears and reads.
 */
#include "numeric/decimal_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace flaron {

#if defined(__cpp_lib_to_chars) && !defined(FLARON_PRINTF_DECIMALS)

std::to_chars_result writeShortest(char* first, char* last, double value) {
    return std::to_chars(first, last, value);
}
// Staying in float matters: 0.1f is written as 0.1, but widened to double first it would be
// 0.10000000149011612.
std::to_chars_result writeShortest(char* first, char* last, float value) {
    return std::to_chars(first, last, value);
}
std::to_chars_result writeFixed(char* first, char* last, double value, int decimals) {
    return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
}
std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}

#else

namespace {

// Copies text into [first, last), or says it does not fit.
std::to_chars_result place(char* first, char* last, const std::string& text) {
    // On overflow nothing is written. On success no terminating zero is added, so the end of the
    // text is known only from the returned pointer.
    if (text.size() > std::size_t(last - first)) {
        return {last, std::errc::value_too_large};
    }
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

// Parses with the type's own function, because reading a float through double would round twice.
// The text must be zero-terminated, and no end pointer is taken, so callers pass only text already
// known to be a number.
template <class Real>
Real readBack(const char* text) {
    if constexpr (std::is_same_v<Real, float>) {
        return std::strtof(text, nullptr);
    } else {
        return std::strtod(text, nullptr);
    }
}

// The digits and decimal exponent of the shortest decimal that reads back
// as the value: printf's correctly rounded %e at 1, 2, ... significant
// digits, the first that round-trips.
template <class Real>
std::string shortest(Real value) {
    // NaN and infinity have to leave before the digit search: printf writes them without an 'e',
    // which the scan for the exponent relies on to stop, and a NaN never equals what is read back.
    if (std::isnan(value)) {
        return std::signbit(value) ? "-nan" : "nan";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-inf" : "inf";
    }
    if (value == 0) {
        return std::signbit(value) ? "-0" : "0";
    }
    // 9 significant digits always identify a float and 17 a double, so the loop need not test the
    // last count.
    constexpr int kMostDigits = std::is_same_v<Real, float> ? 9 : 17;
    char text[400];
    int digits = 1;
    for (; digits < kMostDigits; ++digits) {
        std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
        if (readBack<Real>(text) == value) {
            break;
        }
    }
    // If the loop ran out, text still holds one digit fewer than needed, so it is printed again at
    // the final count.
    std::snprintf(text, sizeof text, "%.*e", digits - 1, double(value));
    // d.ddde+XX: the digits without the point, and the exponent.
    std::string mantissa;
    const char* c = text;
    const bool negative = *c == '-';
    if (negative) {
        ++c;
    }
    for (; *c != 'e'; ++c) {
        if (*c != '.') {
            mantissa += *c;
        }
    }
    const int exponent = std::atoi(c + 1);
    const std::string sign = negative ? "-" : "";
    // Scientific as printf's %e writes it: at least two exponent digits.
    std::string scientific = sign + mantissa.substr(0, 1);
    if (mantissa.size() > 1) {
        scientific += "." + mantissa.substr(1);
    }
    char power[16];
    std::snprintf(power, sizeof power, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += power;
    // Fixed: the digits about the point, zeros where they run short.
    std::string fixed = sign;
    const int count = int(mantissa.size());
    if (exponent < 0) {
        // For 0.05 the mantissa is 5 and the exponent -2, so one zero goes between the point and
        // the 5.
        fixed += "0." + std::string(std::size_t(-exponent - 1), '0') + mantissa;
    } else if (exponent + 1 >= count) {
        // A whole number: its exact digits, as the C++ library writes them
        // (2.1636805e+08 is 216368048, not 216368050).
        std::snprintf(text, sizeof text, "%.0f", double(value));
        // Assigned, not appended, because printf has already written the sign.
        fixed = text;
    } else {
        // For 1234.5 the mantissa is 12345 and the exponent 3, so four digits go before the point.
        const std::size_t whole = std::size_t(exponent) + 1;
        fixed += mantissa.substr(0, whole) + "." + mantissa.substr(whole);
    }
    // 10000 ties with 1e+04 at five characters and stays fixed; 100000 is longer than 1e+05 and
    // turns scientific.
    return fixed.size() <= scientific.size() ? fixed : scientific;
}

// The length of a decimal as std::from_chars reads one: '-'? then digits
// with at most one point (at least one digit) and an exponent whose digits
// are there, or inf, infinity, nan, nan(...) in any case; 0 where none.
std::size_t decimalLength(const char* first, const char* last) {
    const char* c = first;
    if (c != last && *c == '-') {
        ++c;
    }
    // Matches a lower-case word in any case by setting bit 0x20 of each character, and moves c
    // only on a full match.
    const auto word = [&](const char* text) {
        const std::size_t length = std::strlen(text);
        if (std::size_t(last - c) < length) {
            return false;
        }
        for (std::size_t i = 0; i < length; ++i) {
            if ((c[i] | 0x20) != text[i]) {
                return false;
            }
        }
        c += length;
        return true;
    };
    // The longer word is tried first, otherwise "infinity" would stop after "inf".
    if (word("infinity") || word("inf")) {
        return std::size_t(c - first);
    }
    if (word("nan")) {
        if (c != last && *c == '(') {
            const char* close = c + 1;
            while (close != last &&
                   (std::isalnum(static_cast<unsigned char>(*close)) != 0 || *close == '_')) {
                ++close;
            }
            // Without the closing bracket only "nan" counts, so "nan(ab" has length 3.
            if (close != last && *close == ')') {
                c = close + 1;
            }
        }
        return std::size_t(c - first);
    }
    int digits = 0;
    while (c != last && *c >= '0' && *c <= '9') {
        ++c;
        ++digits;
    }
    if (c != last && *c == '.') {
        ++c;
        while (c != last && *c >= '0' && *c <= '9') {
            ++c;
            ++digits;
        }
    }
    // Digits on either side of the point count, so "5." and ".5" pass while "-" and "." do not.
    if (digits == 0) {
        return 0;
    }
    // A separate cursor looks ahead, and c follows only once an exponent digit is found: "1e+" has
    // length 1.
    if (c != last && (*c == 'e' || *c == 'E')) {
        const char* e = c + 1;
        if (e != last && (*e == '+' || *e == '-')) {
            ++e;
        }
        if (e != last && *e >= '0' && *e <= '9') {
            while (e != last && *e >= '0' && *e <= '9') {
                ++e;
            }
            c = e;
        }
    }
    return std::size_t(c - first);
}

template <class Real>
std::from_chars_result readReal(const char* first, const char* last, Real& value) {
    const std::size_t length = decimalLength(first, last);
    if (length == 0) {
        return {first, std::errc::invalid_argument};
    }
    // The copy ends the text where the grammar ended it, so strtod cannot apply its wider rules:
    // "0x10" is read as 0, with the result pointing at the x.
    const std::string text(first, length);
    errno = 0;
    const Real read = readBack<Real>(text.c_str());
    // ERANGE can also accompany a subnormal result, which is kept. Only overflow to infinity or
    // underflow to zero is refused, and a spelled-out "inf" sets no error.
    if (errno == ERANGE && (std::isinf(read) || read == 0)) {
        return {first + length, std::errc::result_out_of_range};
    }
    value = read;
    return {first + length, std::errc()};
}

}  // namespace

std::to_chars_result writeShortest(char* first, char* last, double value) {
    return place(first, last, shortest(value));
}
std::to_chars_result writeShortest(char* first, char* last, float value) {
    return place(first, last, shortest(value));
}
std::to_chars_result writeFixed(char* first, char* last, double value, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return place(first, last, text);
}
std::from_chars_result readDecimal(const char* first, const char* last, double& value) {
    return readReal(first, last, value);
}
std::from_chars_result readDecimal(const char* first, const char* last, float& value) {
    return readReal(first, last, value);
}

#endif

namespace {

// A positive decimal as its digits (no leading or trailing zeros) times ten
// to `exponent`.
struct DecimalDigits {
    // The exponent belongs to the last digit: 22.55 is "2255" with exponent -2, giving order 2.
    std::string digits;
    int exponent = 0;
    // The place of the leading digit: 10^(order - 1) <= value < 10^order.
    int order() const { return int(digits.size()) + exponent; }
};

// Without leading zeros, and its trailing zeros taken into the exponent.
DecimalDigits normalised(DecimalDigits decimal) {
    // With nothing but zeros the search returns npos, which min turns into the full length,
    // leaving no digits.
    decimal.digits.erase(0, std::min(decimal.digits.find_first_not_of('0'), decimal.digits.size()));
    while (!decimal.digits.empty() && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
        ++decimal.exponent;
    }
    return decimal;
}

// Needs a positive finite value, since each character before the 'e' other than the point is kept
// as a digit. The shortest text of a double is at most 24 characters, so the buffer always holds
// it.
DecimalDigits digitsOf(double value) {
    std::array<char, 64> text{};
    const char* end = writeShortest(text.data(), text.data() + text.size(), value).ptr;
    DecimalDigits decimal;
    int fractionDigits = 0;
    bool inFraction = false;
    const char* c = text.data();
    for (; c != end && *c != 'e'; ++c) {
        if (*c == '.') {
            inFraction = true;
        } else {
            decimal.digits.push_back(*c);
            fractionDigits += inFraction ? 1 : 0;
        }
    }
    if (c != end) {
        decimal.exponent = std::atoi(std::string(c + 1, end).c_str());
    }
    // Each fraction digit lowers the exponent by one: 1.5e-07 becomes "15" with exponent -8.
    decimal.exponent -= fractionDigits;
    return normalised(decimal);
}

// Long multiplication on digits, so nothing is rounded. Neither operand may be empty. 205 times 11
// fills the columns 0 2 2 5 5, and normalised drops the leading zero.
DecimalDigits productOf(const DecimalDigits& a, const DecimalDigits& b) {
    std::vector<int> sums(a.digits.size() + b.digits.size(), 0);
    for (std::size_t i = 0; i < a.digits.size(); ++i) {
        for (std::size_t j = 0; j < b.digits.size(); ++j) {
            sums[i + j + 1] += (a.digits[i] - '0') * (b.digits[j] - '0');
        }
    }
    // Carries run from the last column to the first, which was left free to take the final one.
    for (std::size_t k = sums.size() - 1; k > 0; --k) {
        sums[k - 1] += sums[k] / 10;
        sums[k] %= 10;
    }
    DecimalDigits product;
    for (const int digit : sums) {
        product.digits.push_back(char('0' + digit));
    }
    product.exponent = a.exponent + b.exponent;
    return normalised(product);
}

}  // namespace

bool atMostProductOfDecimals(double value, double factor, double base) {
    const bool positive = value > 0.0 && factor > 0.0 && base > 0.0;
    // Zero has no digits to place, and signs, infinities and NaN have no form here, so these go to
    // the double comparison, which is false for NaN.
    if (!positive || !std::isfinite(value) || !std::isfinite(factor) || !std::isfinite(base)) {
        return value <= factor * base;
    }
    const DecimalDigits left = digitsOf(value);
    const DecimalDigits right = productOf(digitsOf(factor), digitsOf(base));
    // Without leading zeros a smaller order means a smaller number: 9.5 has order 1 and 10 has
    // order 2.
    if (left.order() != right.order()) {
        return left.order() < right.order();
    }
    // The same leading place: the digits compare as text, the shorter one
    // padded with zeros.
    const std::size_t width = std::max(left.digits.size(), right.digits.size());
    std::string leftDigits = left.digits;
    std::string rightDigits = right.digits;
    leftDigits.resize(width, '0');
    rightDigits.resize(width, '0');
    // At equal width, text order is numeric order. For 22.55 against 2.05 times 11 both sides are
    // "2255" with order 2, so the limit itself passes.
    return leftDigits <= rightDigits;
}

}  // namespace flaron
