#include "records.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "numeric/decimal_text.hpp"

namespace flaron {
namespace {

void appendPadded(std::string& out, std::string_view text, std::size_t width, bool rightAlign) {
    const std::size_t pad = width - text.size();
    if (rightAlign) {
        out.append(pad, ' ');
    }
    out.append(text);
    if (!rightAlign) {
        out.append(pad, ' ');
    }
}

void appendWord(std::string& out, std::string_view word, std::size_t width) {
    // The word from the field's second column, the rest blank.
    if (word.size() + 1 <= width) {
        out.push_back(' ');
        appendPadded(out, word, width - 1, false);
    } else {
        out.append(width, '*');
    }
}

void appendInfinity(std::string& out, bool negative, std::size_t width) {
    const std::string_view full = negative ? "-Infinity" : "Infinity";
    const std::string_view brief = negative ? "-Inf" : "Inf";
    if (full.size() + 1 <= width) {
        appendWord(out, full, width);
    } else if (full.size() <= width) {
        appendPadded(out, full, width, true);
    } else if (brief.size() <= width) {
        appendPadded(out, brief, width, true);
    } else {
        out.append(width, '*');
    }
}

// Walks a layout, filling one record at a time.
class Renderer {
public:
    explicit Renderer(std::span<const FieldValue> values)
        : next_(values.data()), end_(values.data() + values.size()) {
        records_.lines.emplace_back();
    }

    void walk(std::span<const Item> items) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            const Item& item = items[i];
            switch (item.kind) {
                case ItemKind::Literal:
                    put(item.text);
                    break;
                case ItemKind::Skip:
                    column_ += static_cast<std::size_t>(item.width);
                    break;
                case ItemKind::Fixed:
                    putFixed(take().number, item.width, item.decimals);
                    break;
                case ItemKind::Character:
                    putCharacter(take().text, static_cast<std::size_t>(item.width));
                    break;
                case ItemKind::Group: {
                    const auto span = static_cast<std::size_t>(item.span);
                    const std::span<const Item> inner = items.subspan(i + 1, span);
                    for (int times = 0; times < item.width; ++times) {
                        walk(inner);
                    }
                    i += span;
                    break;
                }
                case ItemKind::Break:
                    records_.lines.emplace_back();
                    column_ = 0;
                    break;
                case ItemKind::Prompt:
                    records_.endsWithPrompt = true;
                    break;
            }
        }
    }

    Records finish() {
        assert(next_ == end_ && "every layout gets exactly as many values as it has fields");
        return std::move(records_);
    }

private:
    const FieldValue& take() {
        assert(next_ != end_ && "a field without a value");
        return *next_++;
    }

    // A field goes at the current column: appended where the line ends
    // there (the usual case, rendered in place), else over what a group
    // wrote before it.
    void put(std::string_view text) {
        std::string& line = records_.lines.back();
        if (line.size() <= column_) {
            line.resize(column_, ' ');
            line.append(text);
        } else {
            line.replace(column_, std::min(text.size(), line.size() - column_), text);
        }
        column_ += text.size();
    }

    void putFixed(float value, int width, int decimals) {
        std::string& line = records_.lines.back();
        if (line.size() <= column_) {
            line.resize(column_, ' ');
            appendFixed(line, value, width, decimals);
        } else {
            std::string field;
            appendFixed(field, value, width, decimals);
            put(field);
            return;
        }
        column_ += static_cast<std::size_t>(width);
    }

    void putCharacter(std::string_view text, std::size_t width) {
        const std::string_view shown = text.substr(0, std::min(text.size(), width));
        std::string& line = records_.lines.back();
        if (line.size() <= column_) {
            line.resize(column_, ' ');
            line.append(shown);
            line.append(width - shown.size(), ' ');
            column_ += width;
        } else {
            std::string field(shown);
            field.resize(width, ' ');
            put(field);
        }
    }

    Records records_;
    std::size_t column_ = 0;
    const FieldValue* next_;
    const FieldValue* end_;
};

// Powers of ten whose products with a float's 24-bit mantissa stay below
// 2^54.
constexpr std::array<std::uint64_t, 10> kPowersOfTen{
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000};

// |value| times 10^decimals, rounded to a whole number with ties to even:
// the exact value of the float (m 2^e, m of 24 bits) scaled in integers, so
// that it is what a correctly rounding formatter gives; none where that
// passes 64 bits or the decimals are many.
std::optional<std::uint64_t> scaledUnits(float value, int decimals) {
    if (decimals >= static_cast<int>(kPowersOfTen.size())) {
        return std::nullopt;
    }
    // The float's exact value is mantissa x 2^exponent, read from its bits:
    // 23 stored bits and the implicit leading one, or a subnormal's bits
    // alone at the least exponent.
    constexpr int kStoredBits = 23;
    constexpr std::uint32_t kStoredMask = (std::uint32_t{1} << kStoredBits) - 1;
    constexpr std::uint32_t kExponentMask = 0xFF;
    constexpr int kSubnormalExponent = -149;
    constexpr int kBias = 150;  // 127 plus the stored bits
    const auto bits = bitCast<std::uint32_t>(value);
    const auto biased = static_cast<int>((bits >> kStoredBits) & kExponentMask);
    std::uint64_t mantissa = bits & kStoredMask;
    int exponent = kSubnormalExponent;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << kStoredBits;
        exponent = biased - kBias;
    }
    const std::uint64_t product = mantissa * kPowersOfTen[static_cast<std::size_t>(decimals)];
    if (exponent >= 0) {
        constexpr int kRoom = 10;  // 2^54 x 2^10 stays within 64 bits
        return exponent < kRoom ? std::optional<std::uint64_t>(product << exponent) : std::nullopt;
    }
    const int shift = -exponent;
    if (shift >= 63) {
        return 0;  // below a half of the last decimal
    }
    const std::uint64_t quotient = product >> shift;
    const std::uint64_t remainder = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    const bool up = remainder > half || (remainder == half && (quotient & 1U) != 0);
    return quotient + (up ? 1U : 0U);
}

// A value rounded to its decimals, as std::to_chars writes it in fixed
// notation ("-0.500", "12"): its sign, integer digits ("0" when below one)
// and exactly `decimals` fraction digits, held in a caller's buffer.
struct Decimal {
    bool negative = false;
    std::string_view integer;
    std::string_view fraction;
};

using DecimalBuffer = std::array<char, 96>;

// Writes the whole number of units right-aligned in the buffer, with zeros
// in front up to one integer digit: 5 units at 3 decimals is 0.005.
Decimal decimalOfUnits(DecimalBuffer& buffer, std::uint64_t units, bool negative, int decimals) {
    const auto places = static_cast<std::size_t>(decimals);
    char* const end = buffer.data() + buffer.size();
    char* first = end;
    constexpr std::uint64_t kRadix = 10;
    do {
        *--first = static_cast<char>('0' + units % kRadix);
        units /= kRadix;
    } while (units != 0);
    while (static_cast<std::size_t>(end - first) < places + 1) {
        *--first = '0';
    }
    const auto digits = static_cast<std::size_t>(end - first);
    return {negative, {first, digits - places}, {end - places, places}};
}

Decimal decimalOf(DecimalBuffer& buffer, float value, int decimals) {
    if (const std::optional<std::uint64_t> units = scaledUnits(value, decimals)) {
        return decimalOfUnits(buffer, *units, std::signbit(value), decimals);
    }
    const auto result =
        writeFixed(buffer.data(), buffer.data() + buffer.size(), double(value), decimals);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    Decimal decimal;
    decimal.negative = text.front() == '-';
    if (decimal.negative) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    decimal.integer = text.substr(0, point);
    if (point != std::string_view::npos) {
        decimal.fraction = text.substr(point + 1);
    }
    return decimal;
}

}  // namespace

void appendFixed(std::string& out, float value, int width, int decimals) {
    assert(width > 0 && decimals >= 0 && decimals <= 40);
    const auto columns = static_cast<std::size_t>(width);
    if (std::isnan(value)) {
        appendWord(out, "NaN", columns);
        return;
    }
    if (std::isinf(value)) {
        appendInfinity(out, value < 0.0f, columns);
        return;
    }
    // The exact value of the float, correctly rounded with ties to even.
    DecimalBuffer buffer;  // NOLINT(cppcoreguidelines-pro-type-member-init): written before read
    const Decimal decimal = decimalOf(buffer, value, decimals);
    const bool loneZero = decimal.integer == "0";
    const std::size_t sign = decimal.negative ? 1U : 0U;
    const std::size_t needed =
        sign + (loneZero ? 0U : decimal.integer.size()) + 1U + decimal.fraction.size();
    if (needed > columns) {
        out.append(columns, '*');
        return;
    }
    // The lone zero before the point is shown where the column has room.
    const bool integerShown = !loneZero || needed < columns;
    const std::string_view integer = integerShown ? decimal.integer : std::string_view{};
    const std::size_t shown = sign + integer.size() + 1U + decimal.fraction.size();
    // The field is put together in place and appended at once.
    const std::size_t start = out.size();
    out.resize(start + columns, ' ');
    char* at = out.data() + start + (columns - shown);
    if (decimal.negative) {
        *at++ = '-';
    }
    at = std::copy(integer.begin(), integer.end(), at);
    *at++ = '.';
    std::copy(decimal.fraction.begin(), decimal.fraction.end(), at);
}

Records render(const Layout& layout, std::initializer_list<FieldValue> values) {
    Renderer renderer(std::span<const FieldValue>(values.begin(), values.size()));
    renderer.walk(layout.items);
    return renderer.finish();
}

}  // namespace flaron
