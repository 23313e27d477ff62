#include "numeric/gauss_legendre_rule.hpp"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace flaron {
namespace {

struct StoredRule {
    std::vector<double> nodes;
    std::vector<double> weights;
};

// Nodes are the zeros of P_n, found from Tricomi's starting guess by Newton's
// method on the three-term recurrence; weights 2 / ((1 - x^2) P_n'(x)^2).
StoredRule makeRule(int order) {
    const auto count = static_cast<std::size_t>(order);
    StoredRule rule{std::vector<double>(count), std::vector<double>(count)};
    const double n = order;
    for (int i = 0; i < (order + 1) / 2; ++i) {
        double x = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
        double derivative = 0.0;
        for (int iteration = 0; iteration < 100; ++iteration) {
            double previous = 1.0;  // P_0
            double current = x;     // P_1
            for (int k = 2; k <= order; ++k) {
                const double next = ((2.0 * k - 1.0) * x * current - (k - 1.0) * previous) / k;
                previous = current;
                current = next;
            }
            if (order == 1) {
                previous = 1.0;
                current = x;
            }
            derivative = n * (x * current - previous) / (x * x - 1.0);
            const double step = current / derivative;
            x -= step;
            if (std::fabs(step) < 1e-16) {
                break;
            }
        }
        const double weight = 2.0 / ((1.0 - x * x) * derivative * derivative);
        const auto low = static_cast<std::size_t>(i);
        const std::size_t high = count - 1 - low;
        rule.nodes[low] = -x;
        rule.nodes[high] = x;
        rule.weights[low] = weight;
        rule.weights[high] = weight;
    }
    if (order % 2 == 1) {
        rule.nodes[count / 2] = 0.0;  // exactly, whatever Newton left
    }
    return rule;
}

}  // namespace

GaussLegendreRule gaussLegendreRule(int order) {
    if (order < 1 || order > kMostGaussLegendreOrder) {
        throw std::invalid_argument("Gauss-Legendre order out of range");
    }
    // Each rule is made once, on first use, whichever thread asks first;
    // the others wait for it. Made, it is only read.
    static std::array<std::unique_ptr<StoredRule>, kMostGaussLegendreOrder + 1> rules;
    static std::array<std::once_flag, kMostGaussLegendreOrder + 1> made;
    const auto slot = static_cast<std::size_t>(order);
    std::call_once(made[slot],
                   [&] { rules[slot] = std::make_unique<StoredRule>(makeRule(order)); });
    return {rules[slot]->nodes, rules[slot]->weights};
}

}  // namespace flaron
