/*
 * Builds line panels from plain numbers without drawing them or keeping state: values are binned
 * and traced as one stepped curve, or paired with iteration numbers counted from one.
 */
#include "plot/panel_kinds.hpp"

#include <algorithm>
#include <cmath>

namespace flaron::plot {

Panel histogramPanel(std::string title, std::string xTitle, const std::vector<double>& values,
                     std::size_t bins) {
    Panel panel{std::move(title), std::move(xTitle), "count", {}, {}, {}, {}};
    std::vector<double> finite;
    std::copy_if(values.begin(), values.end(), std::back_inserter(finite),
                 [](double value) { return std::isfinite(value); });
    // Returning here keeps the title and axis names, and guards the dereference of the extremes
    // and the division by bins below.
    if (finite.empty() || bins == 0) {
        return panel;
    }
    const auto [least, greatest] = std::minmax_element(finite.begin(), finite.end());
    const double low = *least;
    // One value, or all equal: a single bin a unit wide around it.
    const double width = *greatest > low ? (*greatest - low) / double(bins) : 1.0;
    const double start = *greatest > low ? low : low - 0.5;
    std::vector<double> counts(*greatest > low ? bins : 1, 0.0);
    for (const double value : finite) {
        // The greatest value divides out to one past the end, so it is clamped: 0 to 10 in 5 bins
        // gives 10 / 2 = 5, stored in bin 4.
        const auto bin = std::min(counts.size() - 1, std::size_t((value - start) / width));
        counts[bin] += 1.0;
    }
    Series bars{"count", {start}, {0.0}};
    for (std::size_t i = 0; i < counts.size(); ++i) {
        const double left = start + double(i) * width;
        // Neighbouring bins repeat their shared edge, which draws the vertical step between their
        // counts.
        bars.x.insert(bars.x.end(), {left, left + width});
        bars.y.insert(bars.y.end(), {counts[i], counts[i]});
    }
    bars.x.push_back(start + double(counts.size()) * width);
    bars.y.push_back(0.0);
    panel.series.push_back(std::move(bars));
    return panel;
}

Panel historyPanel(std::string title, std::string yTitle,
                   const std::vector<std::pair<std::string, std::vector<double>>>& curves) {
    Panel panel{std::move(title), "iteration", std::move(yTitle), {}, {}, {}, {}};
    for (const auto& [label, values] : curves) {
        // Non-finite values stay in place, so later points keep their iteration number.
        Series series{label, {}, values};
        for (std::size_t i = 0; i < values.size(); ++i) {
            series.x.push_back(double(i + 1));
        }
        panel.series.push_back(std::move(series));
    }
    return panel;
}

}  // namespace flaron::plot
