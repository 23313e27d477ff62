/*
 * Gives a sweep's row count and row values, counting in whole units of a power of ten where it has
 * a decimal grid and falling back on the float rules otherwise.
 */
#include "study/sweep.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "numeric/single.hpp"
#include "numeric/sweep_rules.hpp"
#include "study/cell.hpp"

namespace flaron {
namespace {

// Powers of ten exact in double.
constexpr std::array<double, 16> kPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
// Whole numbers a double holds exactly.
constexpr double kExactInDouble = 9007199254740992.0;  // 2^53

}  // namespace

std::size_t Sweep::count() const {
    // START is a row too, hence the + 1: 0:1:0.25 is 100 / 25 = 4 steps, 5 rows.
    if (grid && !oneValue) {
        constexpr std::int64_t kSaturated = 1'000'000'000'000'000;  // as the float rule's
        return static_cast<std::size_t>(std::min(grid->wholeSteps, kSaturated)) + 1;
    }
    return commandLineSweepCount(start, stop, step);
}

float Sweep::at(std::size_t row) const {
    if (grid) {
        const double units = double(grid->start) + double(row) * double(grid->step);
        // Below 2^53 the units are exact, so the division is the only rounding before the
        // narrowing to float.
        if (std::fabs(units) < kExactInDouble) {
            return single(units / kPowersOfTen[std::size_t(grid->decimals)]);
        }
    }
    return commandLineSweepValue(start, step, row);
}

// With START and STEP 0.1, row 2 is 3 / 10, the double nearest 0.3, where summing 0.1 would drift.
double Sweep::decimalAt(std::size_t row) const {
    if (grid) {
        const double units = double(grid->start) + double(row) * double(grid->step);
        if (std::fabs(units) < kExactInDouble) {
            return units / kPowersOfTen[std::size_t(grid->decimals)];
        }
    }
    return decimalValue(StudyCell{at(row)});
}

double Sweep::decimalStep() const {
    if (grid) {
        return double(grid->step) / kPowersOfTen[std::size_t(grid->decimals)];
    }
    return decimalValue(StudyCell{step});
}

bool Sweep::endsOnStop() const {
    if (!grid || oneValue) {
        return true;
    }
    // For 0:1:0.3 the last row is 9 units against a STOP of 10, so false.
    const double last = double(grid->start) + double(count() - 1) * double(grid->step);
    return last == double(grid->stop);
}

}  // namespace flaron
