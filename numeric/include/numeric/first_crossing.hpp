#pragma once

// The first point at which a falling curve (a main lobe in dB) comes down to
// a level, searched outwards from its peak.

#include <cmath>
#include <optional>

#include "numeric/minimiser.hpp"

namespace flaron {

struct CrossingSearch {
    double start;           // where the curve is at its peak (the axis)
    double end;             // the search goes no further
    double step;            // shorter than the lobe, so no crossing is stepped over
    double levelTolerance;  // |curve(x) - level| allowed at the answer
};

namespace detail {

// Refines a bracket [low, high] with curve(low) > level >= curve(high):
// regula falsi with the Illinois halving, bisection where a value is not
// finite, until the level is met within the tolerance.
template <class Curve>
double refineCrossing(Curve& curve, double level, double levelTolerance, double low,
                      double lowValue, double high, double highValue) {
    constexpr int kMostIterations = 200;
    double x = high;
    int sameSide = 0;
    for (int i = 0; i < kMostIterations; ++i) {
        const double gLow = lowValue - level;
        const double gHigh = highValue - level;
        x = std::isfinite(gHigh) && gLow != gHigh ? high - gHigh * (high - low) / (gHigh - gLow)
                                                  : 0.5 * (low + high);
        if (!(x > low && x < high)) {
            x = 0.5 * (low + high);
        }
        const double value = curve(x);
        if (std::fabs(value - level) <= levelTolerance || high - low < 1e-15) {
            return x;
        }
        if (value > level) {
            low = x;
            lowValue = value;
            if (++sameSide >= 2) {
                highValue = level + 0.5 * (highValue - level);  // Illinois
            }
        } else {
            high = x;
            highValue = value;
            sameSide = 0;
        }
    }
    return x;
}

// The lowest point of the lobe's end between a and c (b inside, lowest of
// the three), by golden-section search: at most 60 steps, until the bracket
// is within 1e-12 of the point's size.
template <class Curve>
SearchPoint lowestBetween(Curve& curve, double a, double b, double bValue, double c) {
    return goldenSectionFrom(curve, Bracket{a, c}, SearchPoint{b, bValue},
                             [steps = 0](const Bracket& bracket, const SearchPoint& best) mutable {
                                 return steps++ < 60 && bracket.high - bracket.low >
                                                            1e-12 * (1.0 + std::fabs(best.x));
                             });
}

}  // namespace detail

// The smallest x in (start, end] at which curve(x) first falls to `level`,
// within the main lobe: the lobe ends at the first local minimum, where the
// curve stops falling and starts to rise (a rise before any fall, a dip on
// the axis, does not end it). Empty when the lobe ends above the level or
// the search reaches `end` first. The curve may be minus infinity (a null);
// curve(start) must lie above the level.
template <class Curve>
std::optional<double> firstCrossing(Curve&& curve, double level, const CrossingSearch& search) {
    const auto refine = [&](double low, double lowValue, double high, double highValue) {
        return detail::refineCrossing(curve, level, search.levelTolerance, low, lowValue, high,
                                      highValue);
    };
    double before = search.start;
    double previous = search.start;
    double previousValue = curve(search.start);
    bool falling = false;
    for (double x = search.start + search.step;; x += search.step) {
        if (x > search.end) {
            x = search.end;
        }
        const double value = curve(x);
        if (value <= level) {
            return refine(previous, previousValue, x, value);
        }
        if (value > previousValue && falling) {
            // The lobe ended between `before` and x: does its lowest point reach the level?
            const auto [lowest, lowestValue] =
                detail::lowestBetween(curve, before, previous, previousValue, x);
            if (lowestValue <= level) {
                return refine(before, curve(before), lowest, lowestValue);
            }
            return std::nullopt;
        }
        falling = falling || value < previousValue;
        if (x >= search.end) {
            return std::nullopt;
        }
        before = previous;
        previous = x;
        previousValue = value;
    }
}

}  // namespace flaron
