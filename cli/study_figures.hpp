#pragma once

// A study's figure as its description declares it: the columns recorded of
// a run (the quantities of the panels it draws, found by quantity), and the
// figure its layout makes of them, the run's header and summary and its
// small tables.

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
    const FigureDeclaration& declared;
};

// The figure of a run, drawn from the columns recorded of it, its header and
// summary and the tables kept.
using FigureDrawing = plot::Figure (*)(const FigureInputs& inputs);

// The places among the run's columns of those its figure draws: the
// quantities of each panel the run draws (at the panel's level, or every
// level).
std::vector<std::size_t> recordedColumns(const RunHeader& header, const FigureDeclaration& figure);

// The drawing of a figure's layout; none for a study that draws none.
const FigureDrawing* drawingOf(const FigureDeclaration& figure);

// The groups a figure draws of `count`: all of them, or that many spread
// evenly from the first to the last.
std::vector<std::size_t> drawnGroups(std::size_t count, std::size_t most);

}  // namespace flaron::cli
