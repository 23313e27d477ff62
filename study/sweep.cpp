#include "study/sweep.hpp"

#include <algorithm>

#include "numeric/single.hpp"

namespace flaron {
namespace {
// The classic program's allowance, so that a step that divides the range
// in decimal but not in binary still reaches STOP.
constexpr double kRangeRounding = 0.001;
}  // namespace

std::size_t Sweep::count() const {
    const double steps = (double(stop) - start) / step + kRangeRounding;
    constexpr double kSaturated = 1e15;
    return static_cast<std::size_t>(std::min(steps, kSaturated)) + 1;
}

float Sweep::at(std::size_t row) const {
    return single(double(start) + double(row) * step);
}

}  // namespace flaron
