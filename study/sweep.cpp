/*
 * Counts and evaluates a sweep's rows by the command line's own sweep rules.
 */
#include "study/sweep.hpp"

#include "numeric/sweep_rules.hpp"

namespace flaron {

std::size_t Sweep::count() const {
    return commandLineSweepCount(start, stop, step);
}

float Sweep::at(std::size_t row) const {
    return commandLineSweepValue(start, step, row);
}

}  // namespace flaron
