#pragma once

// What a study gives besides its rows, declared as plain data: its side
// tables (and how the command line and Python take each), and its figure as
// panels of the kinds the plot engine draws. The front ends loop over these
// declarations; none of them names a study.

#include <cstddef>
#include <span>
#include <string_view>

namespace flaron {

// How Python gives a side table of a run.
enum class PythonForm {
    None,     // not at all
    Columns,  // its columns join the run's (a pattern's figures per frequency)
    Pairs,    // its first two columns as an N x 2 array (a half-section's (z, r))
    Arrays,   // a dict of an array per column (a band feed's best row per frequency)
    Waves,    // rows of (row, label, re, im) as a complex row x label array, with the labels
};

// A table a run gives besides its rows (RunSink::tableBegin), by its name.
struct SideTable {
    std::string_view name{};
    // The command line keeps its rows, for the figure or a file made from
    // them (a profile's outline for DXF and STEP, an analysis's S11 for
    // Touchstone).
    bool kept = false;
    PythonForm python = PythonForm::None;
    std::string_view attribute{};  // Python's attribute of a Pairs, Arrays or Waves table
    std::string_view doc{};        // and its docstring
    // A Waves table's labels: their attribute and docstring.
    std::string_view labelsAttribute{};
    std::string_view labelsDoc{};
};

// What a panel of a figure is, and so how the plot engine draws it.
enum class PanelKind {
    Curves,     // curves against a quantity (S, frequency, angle)
    ToScale,    // a drawing of a part, x and y to one scale
    Histogram,  // the counts of values in bins (a tolerance study's spread)
    History,    // values against iteration (an optimiser's progress)
};

// A panel of a figure: the quantities of the run's rows (or of a side
// table) it draws, found by quantity, so that the command line records
// those alone.
struct PanelDeclaration {
    PanelKind kind = PanelKind::Curves;
    std::string_view name{};     // the panel among its study's, as a run leaves it out
    std::string_view against{};  // the quantity along x; empty: none of the rows
    std::span<const std::string_view> curves{};  // the quantities drawn (and marked by)
    // Of per-level quantities: the level drawn, or the run's first where it
    // has not this one; empty: every level.
    std::string_view level{};
    std::string_view table{};  // the side table it draws; empty: the rows
    // Side tables it draws one over the other, each a curve of every
    // quantity against its own `against` (two horns' half-sections to one
    // scale); empty: `table` alone.
    std::span<const std::string_view> tables{};
    // Horizontal lines at the run's figure numbers of these names
    // (RunFigure::numbers: a limit the run holds its curves to), each named
    // in the legend; a name the run has no number of draws none.
    std::span<const std::string_view> limits{};
};

// How a figure is laid out beyond its panels' kinds: the drawing that puts
// a run's recorded curves into panels.
enum class FigureLayout {
    None,  // no figure
    // Each panel as its kind draws it: a curve per quantity (per level)
    // against the panel's quantity, titled by the panel's name; a
    // histogram of its first quantity; a history of its quantities, the
    // rows in their order the iterations.
    Panels,
    SSweep,           // a horn's figures against S
    Response,         // a horn's figures against frequency
    FarField,         // cuts of the far field, one curve per frequency
    FeedAtRim,        // a feed's efficiencies against S at a rim, or across a band
    HalfSection,      // a profile to scale and its slots
    MatchedResponse,  // a mode-matched horn against frequency, and its cuts
};

struct FigureDeclaration {
    FigureLayout layout = FigureLayout::None;
    std::span<const PanelDeclaration> panels{};
    // A curve per group of rows (a pattern's frequencies), at most this
    // many; 0: rows are not grouped.
    std::size_t mostGroups = 0;
};

}  // namespace flaron
