#pragma once

// The two rules by which FLARON expands a sweep START:STOP:STEP, side by
// side. Both form row values afresh from their index in double and store
// them in single precision; they differ in how many rows they give.
//
// The dialogue's rule is the classic program's: (STOP - START) / STEP + 1.4
// rows, so that a STOP reached within rounding still gets its row; the last
// row may pass STOP by up to 0.4 of a step, and its reports depend on it.
//
// The command line's rule (every study's): (STOP - START) / STEP + 0.001
// rows and one more, so that the last row passes STOP by at most a
// thousandth of a step.

#include <algorithm>
#include <cstddef>

#include "numeric/single.hpp"

namespace flaron {

// The dialogue's rows, saturated to the range of an integer.
// The allowance is the single-precision 1.4 (1.39999998): a quotient that
// lands within a single's rounding below an integer, such as
// (0.43 - 0.2) / 0.05, stays below it, and the reports depend on it.
inline int dialogueSweepCount(float start, float stop, float step) {
    constexpr float kClassicAllowance = 1.4F;
    return truncateSaturated((double(stop) - start) / step + double(kClassicAllowance));
}

// The dialogue's row `row` (from 1).
inline float dialogueSweepValue(float start, float step, int row) {
    return single(double(start) + double(row - 1) * step);
}

// The command line's rows; a step tiny against the range saturates far
// beyond any row limit.
inline std::size_t commandLineSweepCount(float start, float stop, float step) {
    constexpr double kAllowance = 0.001;
    constexpr double kSaturated = 1e15;
    const double steps = (double(stop) - start) / step + kAllowance;
    return static_cast<std::size_t>(std::min(steps, kSaturated)) + 1;
}

// The command line's row `row` (from 0).
inline float commandLineSweepValue(float start, float step, std::size_t row) {
    return single(double(start) + double(row) * step);
}

}  // namespace flaron
