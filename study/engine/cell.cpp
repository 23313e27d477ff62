/*
 * Turns a table cell into text, a double or JSON according to the type it holds. Numbers go
 * through the shortest decimal that the writer gives, so a single-precision value reads the same
 * in each form. An empty cell becomes empty text, NaN or null.
 */
#include "study/cell.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include "numeric/decimal_text.hpp"

namespace flaron {
namespace {

template <class Real>
std::string shortest(Real value) {
    if (std::isinf(value)) {
        return value > 0 ? "inf" : "-inf";
    }
    std::array<char, 64> buffer{};
    const auto [end, error] = writeShortest(buffer.data(), buffer.data() + buffer.size(), value);
    // A failed write gives empty text, not a part of the buffer.
    return {buffer.data(), error == std::errc() ? end : buffer.data()};
}

}  // namespace

std::string shortestDecimal(const StudyCell& cell) {
    if (const auto* single = std::get_if<float>(&cell)) {
        return shortest(*single);
    }
    if (const auto* wide = std::get_if<double>(&cell)) {
        return shortest(*wide);
    }
    if (const auto* flag = std::get_if<bool>(&cell)) {
        return *flag ? "true" : "false";
    }
    if (const auto* word = std::get_if<StudyWord>(&cell)) {
        return std::string(*word);
    }
    return "";
}

double decimalValue(const StudyCell& cell) {
    if (const auto* single = std::get_if<float>(&cell)) {
        // Infinity and NaN have no digits to read back, so they are widened directly.
        if (!std::isfinite(*single)) {
            return *single;
        }
        double value = 0.0;
        // Widening 0.1f directly would give 0.10000000149...; reading its text "0.1" gives the
        // double 0.1.
        const std::string text = shortest(*single);
        readDecimal(text.data(), text.data() + text.size(), value);
        return value;
    }
    if (const auto* wide = std::get_if<double>(&cell)) {
        return *wide;
    }
    if (const auto* flag = std::get_if<bool>(&cell)) {
        return *flag ? 1.0 : 0.0;
    }
    // Words and empty cells have no number, so a numeric column holds NaN there.
    return std::numeric_limits<double>::quiet_NaN();
}

nlohmann::ordered_json jsonValue(const StudyCell& cell) {
    if (const auto* flag = std::get_if<bool>(&cell)) {
        return *flag;
    }
    if (const auto* word = std::get_if<StudyWord>(&cell)) {
        return std::string(*word);
    }
    const double value = decimalValue(cell);
    // JSON has no NaN or infinity, so both become null.
    return std::isfinite(value) ? nlohmann::ordered_json(value) : nlohmann::ordered_json(nullptr);
}

}  // namespace flaron
