#pragma once

// A sweep of a study's variable (S, the frequency, the angle) as an engineer
// gives it: START:STOP:STEP, or one value. Every front end expands it by the
// same rule, so that the same inputs give the same single-precision values.

#include <cstddef>

namespace flaron {

struct Sweep {
    float start;
    float stop;
    float step;
    bool oneValue = false;  // given as one number, not START:STOP:STEP
    // Rows: the integer part of (STOP - START) / STEP + 0.001, plus one,
    // evaluated in double from the single-precision values; the last row
    // passes STOP by at most a thousandth of a step. A step tiny against the
    // range saturates far beyond any row limit.
    std::size_t count() const;
    // Row i (from 0): START + i STEP formed in double, stored in single.
    float at(std::size_t row) const;
};

}  // namespace flaron
