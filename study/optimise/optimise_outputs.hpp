#pragma once

// What an optimisation gives besides its rows: the search's history, its
// figure (the start's and the result's return loss and cross-polar peak
// against frequency, and the search's progress), and its example.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

inline constexpr std::array<SideTable, 3> kOptimiseTables{{
    {.name = "history",
     .kept = true,
     .python = PythonForm::Arrays,
     .attribute = "history",
     .doc = "an optimisation's search, a dict of arrays (evaluation, start, least_term, "
            "worst_constraint): the least figure sought and the largest constraint at each "
            "point the search saw; None for the other studies"},
    // The optimised horn's half-section and inner wall, as a profile gives
    // them: the DXF and STEP files are made from the first.
    {.name = "outline", .kept = true, .python = PythonForm::Pairs, .attribute = "outline"},
    {.name = "sections", .python = PythonForm::Pairs, .attribute = "sections"},
}};

inline constexpr std::array<FileOption, 2> kOptimiseFiles{{
    {.option = "--dxf",
     .help = "also write the optimised horn's half-section as a DXF drawing",
     .kind = FileKind::Dxf},
    {.option = "--step",
     .help = "also write the optimised horn's body as a STEP solid",
     .kind = FileKind::Step},
}};

inline constexpr std::array<std::string_view, 2> kOptimiseReturnLossCurves{"return_loss_db",
                                                                           "start_return_loss_db"};
inline constexpr std::array<std::string_view, 2> kOptimiseCrossPolarCurves{"xpol_peak_db",
                                                                           "start_xpol_peak_db"};
inline constexpr std::array<std::string_view, 2> kOptimiseHistoryCurves{"least_term",
                                                                        "worst_constraint"};

inline constexpr std::array<PanelDeclaration, 3> kOptimisePanels{{
    {.kind = PanelKind::Curves,
     .name = "return loss, start and result",
     .against = "frequency_ghz",
     .curves = kOptimiseReturnLossCurves},
    {.kind = PanelKind::Curves,
     .name = "cross-polar peak, start and result",
     .against = "frequency_ghz",
     .curves = kOptimiseCrossPolarCurves},
    {.kind = PanelKind::History,
     .name = "the search: least figure and worst constraint",
     .curves = kOptimiseHistoryCurves,
     .table = "history"},
}};

inline constexpr FigureDeclaration kOptimiseFigure{.layout = FigureLayout::Panels,
                                                   .panels = kOptimisePanels};

inline constexpr std::string_view kOptimiseExample =
    "--band 11:13 --aperture 40 --slant 160 --modes 20 --points 5 --max-analyses 100";

}  // namespace flaron
