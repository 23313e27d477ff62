#pragma once

// The maximum of a function on an interval by golden section: each step
// keeps 1/phi of the interval and costs one evaluation.

namespace flaron {

struct GoldenMaximum {
    double x;
    double value;
};

// The best point evaluated while [low, high] shrinks around the maximum of
// f, taken to be unimodal there, until narrowEnough(low, high) holds.
template <class F, class NarrowEnough>
GoldenMaximum goldenSectionMaximum(F&& f, double low, double high, NarrowEnough&& narrowEnough) {
    constexpr double kInverseGolden = 0.6180339887498949;
    double left = high - kInverseGolden * (high - low);
    double right = low + kInverseGolden * (high - low);
    double atLeft = f(left);
    double atRight = f(right);
    while (!narrowEnough(low, high)) {
        if (atLeft >= atRight) {
            high = right;
            right = left;
            atRight = atLeft;
            left = high - kInverseGolden * (high - low);
            atLeft = f(left);
        } else {
            low = left;
            left = right;
            atLeft = atRight;
            right = low + kInverseGolden * (high - low);
            atRight = f(right);
        }
    }
    return atLeft >= atRight ? GoldenMaximum{left, atLeft} : GoldenMaximum{right, atRight};
}

}  // namespace flaron
