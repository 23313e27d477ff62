#pragma once

// Gauss-Legendre quadrature of a real function over a finite interval.

#include <array>
#include <cstddef>

#include "numeric/single.hpp"

namespace flaron {

// An integrand takes the caller's abscissa cell by reference. The cell may be
// the first member of a larger parameter block, which the integrand reaches
// through that reference (see the aperture integrand FX2).
using Integrand = float (*)(const float& abscissa);

// The abscissas and weights of an N-point Gauss-Legendre rule on [A, B] in
// the order GLINT evaluates them: pair by pair from the centre outwards, the
// lower abscissa of each pair first, and for odd orders the centre last.
// Each abscissa is rounded to single precision as GLINT stores it. An
// unsupported order has no points.
struct GaussLegendreSchedule {
    static constexpr int kMostPoints = 32;
    std::array<float, kMostPoints> abscissas{};
    std::array<float, kMostPoints> weights{};
    int count = 0;
    float halfWidth = 0.0f;
};
GaussLegendreSchedule gaussLegendreSchedule(const float& A, const float& B, const int& N);

// The rule's sum over a schedule, with valueAt(i) the integrand at the i-th
// point: the running sum is rounded to single precision after each
// addition, in the schedule's order, and finally scaled by the half width.
// GLINT is this sum; a caller that already knows the integrand's values at
// the points (from a table) gets GLINT's result bit for bit.
template <class ValueAt>
float sumGaussLegendre(const GaussLegendreSchedule& schedule, ValueAt&& valueAt) {
    float sum = 0.0f;
    for (int i = 0; i < schedule.count; ++i) {
        const auto point = static_cast<std::size_t>(i);
        sum = single(double(sum) + double(valueAt(i)) * schedule.weights[point]);
    }
    return single(double(sum) * schedule.halfWidth);
}

// The same sum over a schedule of `Count` points known when compiling, as
// the aperture integral's 16: the loop is unrolled, the sum unchanged.
template <int Count, class ValueAt>
float sumGaussLegendreOf(const GaussLegendreSchedule& schedule, ValueAt&& valueAt) {
    static_assert(Count > 0 && Count <= GaussLegendreSchedule::kMostPoints);
    float sum = 0.0f;
#pragma GCC unroll 32
    for (int i = 0; i < Count; ++i) {
        const auto point = static_cast<std::size_t>(i);
        sum = single(double(sum) + double(valueAt(i)) * schedule.weights[point]);
    }
    return single(double(sum) * schedule.halfWidth);
}

// GLINT(A, B, X, F, N, RESULT): the N-point Gauss-Legendre approximation of
// the integral of F over [A, B]. Supported orders: 3, 4, 5, 6, 7, 8, 9, 10,
// 12, 16, 32; any other order sets RESULT to 0 without calling F and leaves X
// untouched.
//
// Before each evaluation the abscissa is stored into X and F receives X
// itself, never a copy. F is called exactly N times, in the order of
// gaussLegendreSchedule. On return X holds the last abscissa evaluated. The
// running sum is rounded to single precision after each addition.
void GLINT(const float& A, const float& B, float& X, Integrand F, const int& N, float& RESULT);

}  // namespace flaron
