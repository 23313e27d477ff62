#pragma once

// The single-precision idiom of FLARON.
//
// Every named quantity is a float. A formula is evaluated in double (promote
// the first operand of every sub-expression, keep constants as float values
// with an `f` suffix so that they are promoted rather than re-read as
// decimals) and its result is stored through single(). Printed digits and
// sweep row counts depend on this, so it is used the same way everywhere.

#include <climits>

namespace flaron {

// Store the result of a double-precision formula as a single-precision value.
constexpr float single(double value) noexcept {
    return static_cast<float>(value);
}

// Truncate toward zero and clamp into [low, high]. A NaN gives `low`.
// Converting a non-finite or out-of-range floating value to an integer is
// undefined behaviour in C++, so every such conversion goes through here.
constexpr int truncateClamped(double value, int low, int high) noexcept {
    if (!(value >= static_cast<double>(low))) {
        // Also true for NaN. Truncation toward zero of a value in (low-1, low)
        // would give low-1 only for negative low; the callers clamp anyway.
        return low;
    }
    if (value >= static_cast<double>(high)) {
        return high;
    }
    return static_cast<int>(value);
}

// Truncate toward zero into the full range of a 32-bit integer; NaN gives 0
// and values beyond the range saturate.
constexpr int truncateSaturated(double value) noexcept {
    if (value != value) {
        return 0;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    return static_cast<int>(value);
}

}  // namespace flaron
