#pragma once

// Linear axes: a range widened to whole ticks at 1-2-5 steps, and the map
// from data to drawing coordinates.

#include <string>
#include <vector>

namespace flaron::plot {

struct Ticks {
    double low;   // the axis runs from the first tick...
    double high;  // ...to the last
    std::vector<double> values;
    int decimals;  // enough to tell neighbouring ticks apart
};

// Ticks at 1, 2 or 5 times a power of ten covering [low, high], at most
// `most` of them (at least 2). An empty or one-point range (a single value,
// a flat curve) is widened around its value first.
Ticks niceTicks(double low, double high, int most);

// An axis that runs a little past its data each way (`pad`, a fraction of
// the data's span), so that no curve, marker or reference line lies on the
// frame, with ticks at 1-2-5 steps inside it: low and high are the axis
// ends, not ticks.
Ticks paddedTicks(double low, double high, int most, double pad);

// A tick value as its label: fixed decimals, no "-0".
std::string tickLabel(double value, int decimals);

// Maps [domainLow, domainHigh] onto [rangeLow, rangeHigh].
struct LinearScale {
    double domainLow;
    double domainHigh;
    double rangeLow;
    double rangeHigh;
    double operator()(double value) const {
        return rangeLow + (value - domainLow) / (domainHigh - domainLow) * (rangeHigh - rangeLow);
    }
};

}  // namespace flaron::plot
