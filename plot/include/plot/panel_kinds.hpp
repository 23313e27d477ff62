#pragma once

// Panels of the kinds beyond curves against a quantity: a histogram of
// values (the spread of a figure over a tolerance study's horns) and a
// history against iteration (an optimiser's progress), made into the line
// panels the figure draws.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "plot/figure.hpp"

namespace flaron::plot {

// The counts of the finite values in `bins` equal bins from the least to
// the greatest (the last bin holds the greatest), drawn as the outline of
// the bars standing on zero: the count against the value. No finite value:
// a panel with no curve.
Panel histogramPanel(std::string title, std::string xTitle, const std::vector<double>& values,
                     std::size_t bins);

// Each curve's values against iteration 1, 2, 3, ...; a value not finite
// (an iteration that gave none) breaks its curve.
Panel historyPanel(std::string title, std::string yTitle,
                   const std::vector<std::pair<std::string, std::vector<double>>>& curves);

}  // namespace flaron::plot
