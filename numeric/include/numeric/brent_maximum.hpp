#pragma once

// The maximum of a smooth function on an interval by Brent's method: a
// parabola through the three best points where it steps well inside the
// interval, a golden-section step where it does not. Near a smooth maximum
// it converges superlinearly, in a third of golden section's evaluations.

#include <cmath>

#include "numeric/golden_section.hpp"

namespace flaron {

// The best point evaluated while [low, high] shrinks around the maximum of
// f (taken to be unimodal there) to within `tolerance(x)` of the best
// point x, a positive length.
template <class F, class Tolerance>
GoldenMaximum brentMaximum(F&& f, double low, double high, Tolerance&& tolerance) {
    constexpr double kGoldenStep = 0.3819660112501051;  // (3 - sqrt 5) / 2
    // Minimises -f: x the best point, w the second best, v the previous w.
    double x = low + kGoldenStep * (high - low);
    double w = x;
    double v = x;
    double fx = -f(x);
    double fw = fx;
    double fv = fx;
    double step = 0.0;      // the last step
    double previous = 0.0;  // the step before it
    for (;;) {
        const double middle = 0.5 * (low + high);
        const double tol = tolerance(x);
        if (std::fabs(x - middle) <= 2.0 * tol - 0.5 * (high - low)) {
            return {x, -fx};
        }
        bool parabolic = false;
        if (std::fabs(previous) > tol) {
            double r = (x - w) * (fx - fv);
            double q = (x - v) * (fx - fw);
            double p = (x - v) * q - (x - w) * r;
            q = 2.0 * (q - r);
            if (q > 0.0) {
                p = -p;
            } else {
                q = -q;
            }
            r = previous;
            previous = step;
            // Accepted only where it steps less than half the step before
            // last and lands inside the interval.
            if (std::fabs(p) < std::fabs(0.5 * q * r) && p > q * (low - x) && p < q * (high - x)) {
                step = p / q;
                const double u = x + step;
                if (u - low < 2.0 * tol || high - u < 2.0 * tol) {
                    step = x < middle ? tol : -tol;
                }
                parabolic = true;
            }
        }
        if (!parabolic) {
            previous = x < middle ? high - x : low - x;
            step = kGoldenStep * previous;
        }
        const double u = std::fabs(step) >= tol ? x + step : x + (step > 0.0 ? tol : -tol);
        const double fu = -f(u);
        if (fu <= fx) {
            (u < x ? high : low) = x;
            v = w;
            fv = fw;
            w = x;
            fw = fx;
            x = u;
            fx = fu;
        } else {
            (u < x ? low : high) = u;
            if (fu <= fw || w == x) {
                v = w;
                fv = fw;
                w = u;
                fw = fu;
            } else if (fu <= fv || v == x || v == w) {
                v = u;
                fv = fu;
            }
        }
    }
}

}  // namespace flaron
