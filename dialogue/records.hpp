#pragma once

// The record engine: a layout and its values in, records (lines) out.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "layouts.hpp"

namespace flaron {

// One value for a field: a real for a fixed field, text for a character field.
struct FieldValue {
    FieldValue(float value) : number(value) {}           // NOLINT(google-explicit-constructor)
    FieldValue(std::string_view value) : text(value) {}  // NOLINT(google-explicit-constructor)
    float number = 0.0f;
    std::string_view text{};
};

// The records one write of a layout produces; when `endsWithPrompt` the last
// record is a prompt and gets no line end.
struct Records {
    std::vector<std::string> lines;
    bool endsWithPrompt = false;
};

// Renders `layout` with `values`, which fill its fields in order; the layout
// is carried on to its end after the last value.
Records render(const Layout& layout, std::initializer_list<FieldValue> values = {});

// Appends one real in exactly `width` columns with `decimals` digits after the
// point: the exact single-precision value correctly rounded (ties to even),
// right-aligned; a minus sign kept on values that round to zero; the lone 0
// before the point dropped only when nothing else fits; asterisks when the
// rounded value does not fit; NaN and Infinity as words from the second
// column (an infinity in a narrow field right-aligned, as Inf if need be).
void appendFixed(std::string& out, float value, int width, int decimals);

}  // namespace flaron
