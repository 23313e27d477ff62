#pragma once

// A sweep of a study's variable (S, the frequency, the angle) as an engineer
// gives it: START:STOP:STEP, or one value. Every front end expands it by the
// same rule, so that the same inputs give the same single-precision values.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace flaron {

// START and STEP as whole numbers of 10^-decimals, d the larger of their
// decimals as typed (an exponent counted: 2.5e-2 has 3), and STOP rounded
// there: the decimal grid the values lie on. wholeSteps is the integer part
// of (STOP - START) / STEP + 0.001 taken from the typed decimals themselves
// (STOP to all its decimals where they fit), so that 10:100:0.001 has 90,000
// steps, where the single-precision quotient gives 89,999.996.
struct DecimalGrid {
    int decimals;
    std::int64_t start;
    std::int64_t step;
    std::int64_t stop;
    std::int64_t wholeSteps;
};

struct Sweep {
    float start;
    float stop;
    float step;
    bool oneValue = false;              // given as one number, not START:STOP:STEP
    std::optional<DecimalGrid> grid{};  // where START and STEP are exact on one
    // Rows: the integer part of (STOP - START) / STEP + 0.001, plus one; on
    // a decimal grid from its whole steps, else evaluated in double from the
    // single-precision values. The last row passes STOP by at most a
    // thousandth of a step. A step tiny against the range saturates far
    // beyond any row limit.
    std::size_t count() const;
    // Row i (from 0): on a decimal grid, the double nearest START + i STEP
    // (exact in decimal) stored in single, so that 10.7:12.75:0.05 gives
    // 10.85, not 10.849999; else START + i STEP formed in double from the
    // single values, stored in single.
    float at(std::size_t row) const;
    // Row i as a double cell shows it: on a decimal grid the double nearest
    // START + i STEP in decimal (0.1, not the single 0.1 widened to
    // 0.10000000149); else the single value's shortest decimal.
    double decimalAt(std::size_t row) const;
    // STEP the same way.
    double decimalStep() const;
    // Whether the last row is STOP itself (on the grid), as far as the grid
    // tells; true without a grid.
    bool endsOnStop() const;
};

}  // namespace flaron
