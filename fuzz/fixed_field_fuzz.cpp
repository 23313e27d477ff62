// Fuzz target of the fixed-field renderer: every float, in the field formats
// of the layouts and in arbitrary ones, checked against a slow rendering made
// here with exact decimal arithmetic on the float's binary value.
//
// Input: four bytes of the float, then one byte choosing the format (high
// bit clear: a format of the layouts; set: the low bits give the width and a
// sixth byte the number of decimals).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dialogue/layouts.hpp"
#include "dialogue/records.hpp"
#include "fuzz_input.hpp"

namespace {

using Format = std::pair<int, int>;  // width, decimals

// Every (width, decimals) of a fixed field in the layouts.
std::vector<Format> layoutFormats() {
    namespace l = flaron::layouts;
    const std::array layouts{&l::kTitleLine,
                             &l::kOutputFilePrompt,
                             &l::kUnitsPrompt,
                             &l::kDesignPrompt,
                             &l::kPatternLevelPrompt,
                             &l::kBannerLine,
                             &l::kPhaseDeviationPrompt,
                             &l::kPhaseDeviationHeading,
                             &l::kHornSizePrompt,
                             &l::kFrequencySweepPrompt,
                             &l::kDesignHeading,
                             &l::kLevelsPrompt,
                             &l::kPhaseDeviationRow,
                             &l::kResponseHeading,
                             &l::kBeamwidthHeading,
                             &l::kResponseRow,
                             &l::kFileNameInput};
    std::vector<Format> formats;
    for (const flaron::Layout* layout : layouts) {
        for (const flaron::Item& item : layout->items) {
            if (item.kind == flaron::ItemKind::Fixed) {
                formats.emplace_back(item.width, item.decimals);
            }
        }
    }
    std::sort(formats.begin(), formats.end());
    formats.erase(std::unique(formats.begin(), formats.end()), formats.end());
    return formats;
}

// A non-negative whole number as decimal digits, most significant first.
class Decimal {
public:
    explicit Decimal(unsigned long value) {
        do {
            digits_.insert(digits_.begin(), static_cast<char>('0' + value % 10));
            value /= 10;
        } while (value != 0);
    }
    void multiplyBy(int factor) {
        int carry = 0;
        for (auto digit = digits_.rbegin(); digit != digits_.rend(); ++digit) {
            const int product = (*digit - '0') * factor + carry;
            *digit = static_cast<char>('0' + product % 10);
            carry = product / 10;
        }
        while (carry != 0) {
            digits_.insert(digits_.begin(), static_cast<char>('0' + carry % 10));
            carry /= 10;
        }
    }
    const std::string& digits() const { return digits_; }

private:
    std::string digits_;
};

// Adds one unit in the last place of a string of decimal digits.
void incrementDigits(std::string& digits) {
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

// |value| exactly, rounded to `decimals` places with ties to even: the
// integer digits (no leading zeros, at least one) and the fraction digits.
std::pair<std::string, std::string> exactRounded(float value, int decimals) {
    // |value| = mantissa x 2^exponent with a whole mantissa below 2^24.
    int binaryExponent = 0;
    const double fraction = std::frexp(std::fabs(static_cast<double>(value)), &binaryExponent);
    const auto mantissa = static_cast<unsigned long>(std::ldexp(fraction, 24));
    const int exponent = binaryExponent - 24;

    // As a whole number N with `places` digits after the point:
    // m x 2^e = N for e >= 0, m x 5^-e / 10^-e for e < 0.
    Decimal number(mantissa);
    const int places = std::max(0, -exponent);
    for (int i = 0; i < std::abs(exponent); ++i) {
        number.multiplyBy(exponent >= 0 ? 2 : 5);
    }
    std::string digits = number.digits();
    if (digits.size() <= static_cast<std::size_t>(places)) {
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    }
    const std::size_t point = digits.size() - static_cast<std::size_t>(places);
    std::string whole = digits.substr(0, point);
    std::string fractionDigits = digits.substr(point);
    const auto wanted = static_cast<std::size_t>(decimals);

    if (fractionDigits.size() <= wanted) {
        fractionDigits.append(wanted - fractionDigits.size(), '0');
    } else {
        const std::string dropped = fractionDigits.substr(wanted);
        fractionDigits.resize(wanted);
        std::string kept = whole + fractionDigits;
        const bool aboveHalf =
            dropped[0] > '5' ||
            (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos);
        const bool exactlyHalf = dropped[0] == '5' && !aboveHalf;
        const bool lastKeptOdd = ((kept.back() - '0') % 2) == 1;
        if (aboveHalf || (exactlyHalf && lastKeptOdd)) {
            incrementDigits(kept);
        }
        whole = kept.substr(0, kept.size() - wanted);
        fractionDigits = kept.substr(kept.size() - wanted);
    }
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
    return {whole, fractionDigits};
}

std::string rightAligned(const std::string& text, int width) {
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

// What a field of `width` columns with `decimals` places shows for `value`.
std::string slowField(float value, int width, int decimals) {
    const auto columns = static_cast<std::size_t>(width);
    const std::string stars(columns, '*');
    if (std::isnan(value)) {
        return columns >= 4 ? " NaN" + std::string(columns - 4, ' ') : stars;
    }
    if (std::isinf(value)) {
        std::string word = value < 0 ? "-Infinity" : "Infinity";
        std::string brief = value < 0 ? "-Inf" : "Inf";
        if (word.size() < columns) {
            return " " + word + std::string(columns - word.size() - 1, ' ');
        }
        if (word.size() == columns) {
            return word;
        }
        return brief.size() <= columns ? rightAligned(brief, width) : stars;
    }
    const auto [whole, fraction] = exactRounded(value, decimals);
    const std::string sign = std::signbit(value) ? "-" : "";
    std::string text = sign + whole + "." + fraction;
    if (text.size() > columns && whole == "0") {
        text = sign + "." + fraction;  // the lone zero gives way
    }
    return text.size() > columns ? stars : rightAligned(text, width);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::vector<Format> kFormats = layoutFormats();
    if (size < 5) {
        return 0;
    }
    float value = 0.0f;
    std::memcpy(&value, data, sizeof value);
    Format format = kFormats[data[4] % kFormats.size()];
    if ((data[4] & 0x80U) != 0) {
        format.first = 1 + static_cast<int>((data[4] & 0x3FU) % 40U);    // widths 1 to 40
        format.second = size > 5 ? static_cast<int>(data[5] % 41U) : 0;  // decimals 0 to 40
    }
    const auto [width, decimals] = format;

    std::string rendered = "<";  // the engine appends to what is there
    flaron::appendFixed(rendered, value, width, decimals);
    const std::string expected = "<" + slowField(value, width, decimals);
    if (rendered != expected) {
        std::fprintf(stderr, "value %.9g (bits %02x%02x%02x%02x) in %d.%d: got '%s', want '%s'\n",
                     static_cast<double>(value), data[3], data[2], data[1], data[0], width,
                     decimals, rendered.c_str(), expected.c_str());
        std::abort();
    }
    return 0;
}
