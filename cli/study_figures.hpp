#pragma once

// What each study's figure draws: the columns it records of a run (found by
// quantity), and the figure made from them, the run's header and summary
// and its small tables.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "plot/figure.hpp"
#include "study/flaron.hpp"
#include "study_output.hpp"

namespace flaron::cli {

struct FigureInputs {
    const RunHeader& header;
    const StudySummary& summary;
    const PlotRecorder& recorded;
    const std::map<std::string, KeptTable, std::less<>>& tables;
};

struct StudyFigure {
    // The places among the run's columns of those the figure draws.
    std::vector<std::size_t> (*columns)(const RunHeader& header);
    // A curve per group of rows (a pattern's frequencies), at most this many.
    std::size_t mostGroups;
    plot::Figure (*draw)(const FigureInputs& inputs);
};

// The figure of a study; none for a study that draws none.
const StudyFigure* figureOf(std::string_view study);

// The groups a figure draws of `count`: all of them, or that many spread
// evenly from the first to the last.
std::vector<std::size_t> drawnGroups(std::size_t count, std::size_t most);

}  // namespace flaron::cli
