/*
 * Turns a data range into the tick values and number labels of a plot axis. niceTicks picks a
 * round step and moves the ends out to whole steps; paddedTicks builds on it but keeps the axis
 * ends at the padded range. tickLabel writes one value with a given number of decimals.
 */
#include "plot/scale.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace flaron::plot {

Ticks niceTicks(double low, double high, int most) {
    most = std::max(most, 2);
    // Ends whose span would overflow are drawn in to where it stays finite.
    constexpr double kLargestEnd = 1e300;
    if (!std::isfinite(low) || !std::isfinite(high)) {
        low = 0.0;
        high = 1.0;
    }
    low = std::clamp(low, -kLargestEnd, kLargestEnd);
    high = std::clamp(high, -kLargestEnd, kLargestEnd);
    if (high < low) {
        std::swap(low, high);
    }
    if (high - low <= 1e-12 * std::max(1.0, std::fabs(low))) {
        // One value: an axis around it, a tenth of its size each way.
        const double half = low == 0.0 ? 1.0 : 0.1 * std::fabs(low);
        low -= half;
        high += half;
    }
    constexpr std::array<double, 3> kMultipliers{1.0, 2.0, 5.0};
    const double rough = (high - low) / (most - 1);
    // Steps are tried in rising order, and the first that needs no more than most ticks wins: 0 to
    // 10 with most = 6 has a rough step of 2, rejects 1 (11 ticks) and takes 2 (6 ticks).
    double exponent = std::floor(std::log10(rough));
    for (;;) {
        for (const double multiplier : kMultipliers) {
            const double step = multiplier * std::pow(10.0, exponent);
            // The 1e-9 absorbs rounding: 0.3 / 0.1 falls just under 3 and would floor to 2, a
            // whole step too low.
            const double first = std::floor(low / step + 1e-9) * step;
            const double last = std::ceil(high / step - 1e-9) * step;
            const auto count = static_cast<int>(std::llround((last - first) / step)) + 1;
            if (count <= most) {
                Ticks ticks{first,
                            last,
                            {},
                            std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)))};
                for (int i = 0; i < count; ++i) {
                    ticks.values.push_back(first + i * step);
                }
                return ticks;
            }
        }
        exponent += 1.0;
    }
}

Ticks paddedTicks(double low, double high, int most, double pad) {
    // The span of a one-value range, as niceTicks widens it.
    const Ticks widened = niceTicks(low, high, most);
    // Negated so that NaN and a reversed range also take the widened ends.
    if (!(high > low) || high - low <= 1e-12 * std::max(1.0, std::fabs(low))) {
        low = widened.values.front();
        high = widened.values.back();
    }
    const double margin = pad * (high - low);
    Ticks ticks = niceTicks(low - margin, high + margin, most);
    // With 0 to 10, pad 0.05 and most = 6, niceTicks returns -5 to 15 by 5; the ends become -0.5
    // and 10.5, and 0, 5 and 10 survive.
    ticks.low = low - margin;
    ticks.high = high + margin;
    std::erase_if(ticks.values, [&](double value) {
        const double slack = 1e-9 * (ticks.high - ticks.low);
        return value < ticks.low - slack || value > ticks.high + slack;
    });
    return ticks;
}

std::string tickLabel(double value, int decimals) {
    std::array<char, 64> text{};
    if (std::fabs(value) >= 1e9 || decimals > 9) {
        // Far from 1: powers of ten, not dozens of digits.
        std::snprintf(text.data(), text.size(), "%.6g", value);
        return text.data();
    }
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    std::string label = text.data();
    // A small negative can round to zero and keep its sign: -0.004 at two decimals prints as
    // -0.00.
    if (label.find_first_not_of("-0.") == std::string::npos && label.front() == '-') {
        label.erase(0, 1);  // -0.0 is 0.0
    }
    return label;
}

}  // namespace flaron::plot
