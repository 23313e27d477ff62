#include "answers.hpp"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

#include "error_stop.hpp"
#include "layouts.hpp"
#include "numeric/decimal_text.hpp"

namespace flaron {
namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool endsToken(char c) {
    return isBlank(c) || c == ',' || c == '/' || c == ')';
}
bool isExponentLetter(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q';
}

// A number split into its parts, checked against the free-form syntax:
// [sign] digits with at most one point (at least one digit in all)
// [exponent letter [sign] digits].
struct NumberText {
    bool negative = false;
    std::string_view mantissa;  // digits and at most one point, no sign
    std::string_view exponent;  // sign and digits after the letter; empty if none
    bool hasPoint = false;
    bool hasExponent = false;
};

bool parseNumber(std::string_view text, NumberText& number) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        number.negative = text[i] == '-';
        ++i;
    }
    const std::size_t mantissaStart = i;
    std::size_t digits = 0;
    while (i < text.size() && (isDigit(text[i]) || text[i] == '.')) {
        if (text[i] == '.') {
            if (number.hasPoint) {
                return false;
            }
            number.hasPoint = true;
        } else {
            ++digits;
        }
        ++i;
    }
    if (digits == 0) {
        return false;
    }
    number.mantissa = text.substr(mantissaStart, i - mantissaStart);
    if (i == text.size()) {
        return true;
    }
    if (!isExponentLetter(text[i])) {
        return false;
    }
    ++i;
    const std::size_t exponentStart = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t exponentDigitsStart = i;
    while (i < text.size() && isDigit(text[i])) {
        ++i;
    }
    if (i != text.size() || i == exponentDigitsStart) {
        return false;
    }
    number.hasExponent = true;
    number.exponent = text.substr(exponentStart);
    return true;
}

// Decimal order of magnitude of a nonzero mantissa times 10^exponent, with the
// exponent saturated: tells an overflow from an underflow when the value is
// outside the range of its type.
long long decimalOrder(const NumberText& number) {
    long long exponent = 0;
    bool exponentNegative = false;
    for (const char c : number.exponent) {
        if (c == '-') {
            exponentNegative = true;
        } else if (isDigit(c) && exponent < 1000000000LL) {
            exponent = exponent * 10 + (c - '0');
        }
    }
    if (exponentNegative) {
        exponent = -exponent;
    }
    bool seenPoint = false;
    bool seenNonzero = false;
    long long integerDigits = 0;
    long long leadingFractionZeros = 0;
    for (const char c : number.mantissa) {
        if (c == '.') {
            seenPoint = true;
        } else if (!seenPoint) {
            if (seenNonzero || c != '0') {
                seenNonzero = true;
                if (integerDigits < 1000000000LL) {
                    ++integerDigits;
                }
            }
        } else if (!seenNonzero) {
            if (c != '0') {
                seenNonzero = true;
            } else if (leadingFractionZeros < 1000000000LL) {
                ++leadingFractionZeros;
            }
        }
    }
    const long long order = integerDigits > 0 ? integerDigits - 1 : -(leadingFractionZeros + 1);
    return order + exponent;
}

// The text handed to std::from_chars: sign, mantissa, and the exponent with
// E as its letter.
std::string canonical(const NumberText& number) {
    std::string text;
    text.reserve(number.mantissa.size() + number.exponent.size() + 2);
    if (number.negative) {
        text.push_back('-');
    }
    text.append(number.mantissa);
    if (number.hasExponent) {
        text.push_back('e');
        text.append(number.exponent);
    }
    return text;
}

template <typename Real>
Real toReal(const NumberText& number) {
    const std::string text = canonical(number);
    Real value = 0;
    const auto result = readDecimal(text.data(), text.data() + text.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        if (decimalOrder(number) >= 0) {
            throw ErrorStop(StopKind::Conversion);  // beyond the range of the item
        }
        return number.negative ? -Real(0) : Real(0);  // too small: rounds to zero
    }
    if (result.ec != std::errc{}) {
        throw ErrorStop(StopKind::Syntax);
    }
    return value;
}

int toInteger(const NumberText& number) {
    if (!number.hasPoint && !number.hasExponent) {
        const std::string text = canonical(number);
        int value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        if (result.ec != std::errc{}) {
            throw ErrorStop(StopKind::Conversion);
        }
        return value;
    }
    // A real typed for an integer: truncated toward zero.
    const double value = std::trunc(toReal<double>(number));
    if (!(value > double(INT_MIN) - 1.0 && value < double(INT_MAX) + 1.0)) {
        throw ErrorStop(StopKind::Conversion);
    }
    return static_cast<int>(value);
}

// One value (the c of r*c, or a plain value) for one item.
void assign(std::string_view text, const AnswerItem& item) {
    const char first = text.front();
    if (first == 'T' || first == 't' || first == 'F' || first == 'f' || first == '\'' ||
        first == '"') {
        // A logical value or a quoted text where a number is wanted.
        throw ErrorStop(StopKind::Conversion);
    }
    NumberText number;
    if (!parseNumber(text, number)) {
        throw ErrorStop(StopKind::Syntax);
    }
    if (auto* const* real = std::get_if<float*>(&item)) {
        **real = toReal<float>(number);
    } else {
        *std::get<int*>(item) = toInteger(number);
    }
}

// r of r*c: an unsigned whole number, at least 1; huge counts saturate.
long long repeatCount(std::string_view text) {
    if (text.empty()) {
        throw ErrorStop(StopKind::Syntax);
    }
    long long count = 0;
    for (const char c : text) {
        if (!isDigit(c)) {
            throw ErrorStop(StopKind::Syntax);
        }
        count = std::min(count * 10 + (c - '0'), 1000000000LL);
    }
    if (count == 0) {
        throw ErrorStop(StopKind::Syntax);
    }
    return count;
}

}  // namespace

void AnswerReader::startFreshLine() {
    if (!source_.readLine(line_)) {
        throw ErrorStop(StopKind::EndOfFile);
    }
    position_ = 0;
}

void AnswerReader::skipBlanksAcrossLines() {
    for (;;) {
        while (position_ < line_.size() && isBlank(line_[position_])) {
            ++position_;
        }
        if (position_ < line_.size()) {
            return;
        }
        startFreshLine();  // the line end is a separator; empty lines pass
    }
}

void AnswerReader::readNumbers(std::span<const AnswerItem> items) {
    startFreshLine();
    std::size_t next = 0;
    bool afterValue = false;  // a value was read and its separator not yet
    while (next < items.size()) {
        skipBlanksAcrossLines();
        const char c = line_[position_];
        if (c == ',') {
            ++position_;
            if (!afterValue) {
                ++next;  // nothing since the last separator: a null value
            }
            afterValue = false;
            continue;
        }
        if (c == '/') {
            return;  // the remaining items keep their values
        }
        std::size_t end = position_;
        while (end < line_.size() && !endsToken(line_[end])) {
            ++end;
        }
        const std::string_view token(line_.data() + position_, end - position_);
        if (token.empty()) {
            throw ErrorStop(StopKind::Syntax);  // a stray closing parenthesis
        }
        position_ = end;
        afterValue = true;

        const std::size_t star = token.find('*');
        if (star == std::string_view::npos) {
            assign(token, items[next++]);
            continue;
        }
        const long long copies = repeatCount(token.substr(0, star));
        const std::string_view value = token.substr(star + 1);
        for (long long copy = 0; copy < copies && next < items.size(); ++copy) {
            if (!value.empty()) {
                assign(value, items[next]);
            }
            ++next;
        }
    }
}

std::string AnswerReader::readFileName() {
    startFreshLine();
    std::string name = line_.substr(0, kFileNameWidth);
    name.resize(kFileNameWidth, ' ');
    position_ = line_.size();
    return name;
}

std::string trimBlanks(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace flaron
