#pragma once

// Gauss-Legendre rules of any order in double precision, for the far-field
// engine and the integrals over the pattern (the classic routines keep the
// single-precision tables of GLINT).

#include <span>

namespace flaron {

// The n-point rule on [-1, 1]: nodes in increasing order and their weights.
struct GaussLegendreRule {
    std::span<const double> nodes;
    std::span<const double> weights;
};

// The rule of order n (1 <= n <= kMostGaussLegendreOrder), computed on first
// use by Newton's method on the Legendre recurrence to full double precision
// and kept for the rest of the run. Safe to call from many threads at once.
constexpr int kMostGaussLegendreOrder = 512;
GaussLegendreRule gaussLegendreRule(int order);

// The integral of f over [a, b] by the rule of order n on each of `panels`
// equal panels.
template <class F>
double integrateGaussLegendre(F&& f, double a, double b, int order, int panels = 1) {
    const GaussLegendreRule rule = gaussLegendreRule(order);
    const double width = (b - a) / panels;
    double total = 0.0;
    for (int panel = 0; panel < panels; ++panel) {
        const double centre = a + (panel + 0.5) * width;
        double sum = 0.0;
        for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
            sum += rule.weights[i] * f(centre + 0.5 * width * rule.nodes[i]);
        }
        total += 0.5 * width * sum;
    }
    return total;
}

}  // namespace flaron
