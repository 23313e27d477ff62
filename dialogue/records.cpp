#include "records.hpp"

#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>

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
                case ItemKind::Fixed: {
                    std::string field;
                    appendFixed(field, take().number, item.width, item.decimals);
                    put(field);
                    break;
                }
                case ItemKind::Character: {
                    const std::string_view text = take().text;
                    const auto width = static_cast<std::size_t>(item.width);
                    std::string field(text.substr(0, width));
                    field.resize(width, ' ');
                    put(field);
                    break;
                }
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

    void put(std::string_view text) {
        std::string& line = records_.lines.back();
        if (line.size() < column_) {
            line.resize(column_, ' ');
        }
        line.replace(column_, std::min(text.size(), line.size() - column_), text);
        column_ += text.size();
    }

    Records records_;
    std::size_t column_ = 0;
    const FieldValue* next_;
    const FieldValue* end_;
};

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
    std::array<char, 96> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, decimals);
    std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const bool negative = text.front() == '-';
    if (negative) {
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view integerDigits = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    const bool loneZero = integerDigits == "0";

    const std::size_t needed =
        (negative ? 1U : 0U) + (loneZero ? 0U : integerDigits.size()) + 1U + fraction.size();
    if (needed > columns) {
        out.append(columns, '*');
        return;
    }
    std::string field;
    if (negative) {
        field.push_back('-');
    }
    if (!loneZero || needed < columns) {
        field.append(integerDigits);
    }
    field.push_back('.');
    field.append(fraction);
    appendPadded(out, field, columns, true);
}

Records render(const Layout& layout, std::initializer_list<FieldValue> values) {
    Renderer renderer(std::span<const FieldValue>(values.begin(), values.size()));
    renderer.walk(layout.items);
    return renderer.finish();
}

}  // namespace flaron
