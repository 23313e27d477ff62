#pragma once

// The minimum of a function on an interval, by golden section (from two
// interior points or from one) and by Brent's parabolic refinement. Each
// keeps a bracket [low, high] around the minimum and narrows it by the same
// rule; each takes its golden steps from the same two fractions. A maximum
// is the minimum of -f: negation is exact, so the points evaluated and the
// value returned are those of a search for the maximum itself. Each caller
// gives its own bracket and its own stopping rule.

#include <cmath>
#include <utility>

namespace flaron {

struct Bracket {
    double low;
    double high;
};

// A point of the search and the function's value there.
struct SearchPoint {
    double x;
    double value;
};

namespace minimiser {

// The golden fractions: (3 - sqrt 5) / 2 of the way from a point to an end,
// and 1/phi of the interval kept by each step of the two-point search.
constexpr double kGoldenStep = 0.3819660112501051;
constexpr double kInverseGolden = 0.6180339887498949;

// The golden step from x towards `end`, signed.
constexpr double goldenStep(double x, double end) {
    return kGoldenStep * (end - x);
}

// The bracket after u is evaluated beside the best point x, above it or
// below it: where u is better, the side beyond x is dropped and x becomes an
// end; where it is not, u becomes the end on its side.
constexpr void narrow(Bracket& bracket, double x, double u, bool uAbove, bool uIsBetter) {
    if (uIsBetter) {
        (uAbove ? bracket.low : bracket.high) = x;
    } else {
        (uAbove ? bracket.high : bracket.low) = u;
    }
}

// The two interior points of the two-point search, 1/phi of the interval
// from the far end.
constexpr double lowerGoldenPoint(const Bracket& bracket) {
    return bracket.high - kInverseGolden * (bracket.high - bracket.low);
}
constexpr double upperGoldenPoint(const Bracket& bracket) {
    return bracket.low + kInverseGolden * (bracket.high - bracket.low);
}

}  // namespace minimiser

// Golden section with two interior points: each step keeps 1/phi of the
// interval and costs one evaluation. The best point evaluated while the
// bracket shrinks around the minimum of f, taken to be unimodal there,
// until narrowEnough(low, high) holds.
template <class F, class NarrowEnough>
SearchPoint goldenSectionMinimum(F&& f, Bracket bracket, NarrowEnough&& narrowEnough) {
    SearchPoint left{minimiser::lowerGoldenPoint(bracket), 0.0};
    SearchPoint right{minimiser::upperGoldenPoint(bracket), 0.0};
    left.value = f(left.x);
    right.value = f(right.x);
    while (!narrowEnough(bracket.low, bracket.high)) {
        if (left.value <= right.value) {
            minimiser::narrow(bracket, left.x, right.x, true, false);
            right = left;
            left.x = minimiser::lowerGoldenPoint(bracket);
            left.value = f(left.x);
        } else {
            minimiser::narrow(bracket, right.x, left.x, false, false);
            left = right;
            right.x = minimiser::upperGoldenPoint(bracket);
            right.value = f(right.x);
        }
    }
    return left.value <= right.value ? left : right;
}

// Golden section from one interior point: `best` (inside the bracket, below
// both ends) steps a golden fraction into the larger part each time, while
// keepGoing(bracket, best) holds. A point only as low as the best does not
// replace it.
template <class F, class KeepGoing>
SearchPoint goldenSectionFrom(F&& f, Bracket bracket, SearchPoint best, KeepGoing&& keepGoing) {
    while (keepGoing(bracket, best)) {
        const bool right = bracket.high - best.x > best.x - bracket.low;
        const double u = best.x + minimiser::goldenStep(best.x, right ? bracket.high : bracket.low);
        const double value = f(u);
        minimiser::narrow(bracket, best.x, u, right, value < best.value);
        if (value < best.value) {
            best = {u, value};
        }
    }
    return best;
}

namespace detail {

// The step Brent's method takes from x, the best point, w the second best
// and v the previous w: the parabola's where it steps less than half the
// step before last and lands inside the bracket, else a golden step into the
// larger part. `previous` is the step before the last, `step` the last.
struct BrentState {
    SearchPoint x, w, v;
    double step = 0.0;
    double previous = 0.0;
};

inline bool parabolicStep(BrentState& s, const Bracket& bracket, double middle, double tol) {
    if (!(std::fabs(s.previous) > tol)) {
        return false;
    }
    double r = (s.x.x - s.w.x) * (s.x.value - s.v.value);
    double q = (s.x.x - s.v.x) * (s.x.value - s.w.value);
    double p = (s.x.x - s.v.x) * q - (s.x.x - s.w.x) * r;
    q = 2.0 * (q - r);
    if (q > 0.0) {
        p = -p;
    } else {
        q = -q;
    }
    r = s.previous;
    s.previous = s.step;
    if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (bracket.low - s.x.x) &&
        p < q * (bracket.high - s.x.x)) {
        s.step = p / q;
        const double u = s.x.x + s.step;
        if (u - bracket.low < 2.0 * tol || bracket.high - u < 2.0 * tol) {
            s.step = s.x.x < middle ? tol : -tol;
        }
        return true;
    }
    return false;
}

// Takes in the point u just evaluated: the bracket narrows, and x, w and v
// move down the ranking.
inline void brentUpdate(BrentState& s, Bracket& bracket, SearchPoint u) {
    minimiser::narrow(bracket, s.x.x, u.x, !(u.x < s.x.x), u.value <= s.x.value);
    if (u.value <= s.x.value) {
        s.v = s.w;
        s.w = s.x;
        s.x = u;
    } else if (u.value <= s.w.value || s.w.x == s.x.x) {
        s.v = s.w;
        s.w = u;
    } else if (u.value <= s.v.value || s.v.x == s.x.x || s.v.x == s.w.x) {
        s.v = u;
    }
}

}  // namespace detail

// Brent's method: a parabola through the three best points where it steps
// well inside the bracket, a golden step where it does not. Near a smooth
// minimum it converges superlinearly, in a third of golden section's
// evaluations. The best point evaluated while the bracket shrinks around the
// minimum of f (taken to be unimodal there) to within `tolerance(x)` of the
// best point x, a positive length.
template <class F, class Tolerance>
SearchPoint brentMinimum(F&& f, Bracket bracket, Tolerance&& tolerance) {
    const double start = bracket.low + minimiser::goldenStep(bracket.low, bracket.high);
    const SearchPoint first{start, f(start)};
    detail::BrentState s{first, first, first};
    for (;;) {
        const double middle = 0.5 * (bracket.low + bracket.high);
        const double tol = tolerance(s.x.x);
        if (std::fabs(s.x.x - middle) <= 2.0 * tol - 0.5 * (bracket.high - bracket.low)) {
            return s.x;
        }
        if (!detail::parabolicStep(s, bracket, middle, tol)) {
            const double end = s.x.x < middle ? bracket.high : bracket.low;
            s.previous = end - s.x.x;
            s.step = minimiser::goldenStep(s.x.x, end);
        }
        const double u =
            std::fabs(s.step) >= tol ? s.x.x + s.step : s.x.x + (s.step > 0.0 ? tol : -tol);
        detail::brentUpdate(s, bracket, {u, f(u)});
    }
}

// The maxima by the same searches, as the minima of -f.
template <class F, class NarrowEnough>
SearchPoint goldenSectionMaximum(F&& f, Bracket bracket, NarrowEnough&& narrowEnough) {
    const SearchPoint best = goldenSectionMinimum([&f](double x) { return -f(x); }, bracket,
                                                  std::forward<NarrowEnough>(narrowEnough));
    return {best.x, -best.value};
}

template <class F, class Tolerance>
SearchPoint brentMaximum(F&& f, Bracket bracket, Tolerance&& tolerance) {
    const SearchPoint best =
        brentMinimum([&f](double x) { return -f(x); }, bracket, std::forward<Tolerance>(tolerance));
    return {best.x, -best.value};
}

}  // namespace flaron
