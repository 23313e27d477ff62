#pragma once

// What an optimisation gives besides its rows: the search's history, its
// figure (the start's and the result's return loss and cross-polar peak
// against frequency, and the search's progress), and its example.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

inline constexpr std::array<SideTable, 5> kOptimiseTables{{
    {.name = "history",
     .kept = true,
     .python = PythonForm::Arrays,
     .attribute = "history",
     .doc = "an optimisation's search, a dict of arrays (evaluation, start, least_term, "
            "worst_constraint): the least figure sought and the largest constraint at each "
            "point the search saw; None for the other studies"},
    // The optimised horn's half-section and inner wall, as a profile gives
    // them: the DXF and STEP files are made from the first, a sections file
    // from the second; the start's half-section is drawn beside it.
    {.name = "outline", .kept = true, .python = PythonForm::Pairs, .attribute = "outline"},
    {.name = "sections", .kept = true, .python = PythonForm::Pairs, .attribute = "sections"},
    {.name = "start_outline",
     .kept = true,
     .python = PythonForm::Pairs,
     .attribute = "start_outline",
     .doc = "an optimisation's start horn's closed half-section as an N x 2 array of (z, r) "
            "in the unit; None for the other studies"},
    // S11 of the verified horn at N modes, for Touchstone.
    {.name = "touchstone", .kept = true},
}};

inline constexpr std::array<FileOption, 5> kOptimiseFiles{{
    {.option = "--dxf",
     .help = "also write the optimised horn's half-section as a DXF drawing",
     .kind = FileKind::Dxf},
    {.option = "--step",
     .help = "also write the optimised horn's body as a STEP solid",
     .kind = FileKind::Step},
    {.option = "--sections-out",
     .help = "also write the optimised horn's inner wall as a sections file (what analyse "
             "--sections reads)",
     .kind = FileKind::Sections},
    {.option = "--touchstone",
     .help = "also write the verified horn's S11 at N modes over the 401 frequencies as "
             "Touchstone 1.1 (.s1p)",
     .kind = FileKind::Touchstone},
    {.option = "--cut",
     .help = "also write the verified horn's far-field cuts at phi = 0, 45 and 90 deg at N "
             "modes, each of the 401 frequencies, for a reflector code",
     .kind = FileKind::Cut},
}};

inline constexpr std::array<std::string_view, 2> kOptimiseReturnLossCurves{"return_loss_db",
                                                                           "start_return_loss_db"};
inline constexpr std::array<std::string_view, 2> kOptimiseCrossPolarCurves{"xpol_peak_db",
                                                                           "start_xpol_peak_db"};
inline constexpr std::array<std::string_view, 2> kOptimiseEfficiencyCurves{"aperture_eff",
                                                                           "start_aperture_eff"};
inline constexpr std::array<std::string_view, 1> kOptimiseSectionCurves{"r"};
inline constexpr std::array<std::string_view, 2> kOptimiseOutlines{"start_outline", "outline"};
inline constexpr std::array<std::string_view, 2> kOptimiseHistoryCurves{"least_term",
                                                                        "worst_constraint"};
// The limits the run's figure numbers hold (RunFigure::numbers).
inline constexpr std::array<std::string_view, 1> kOptimiseReturnLossLimit{"return_loss_limit_db"};
inline constexpr std::array<std::string_view, 1> kOptimiseCrossPolarLimit{"xpol_limit_db"};

// The objective panel's name: a run without a dish leaves it out.
inline constexpr std::string_view kOptimiseEfficiencyPanel =
    "aperture efficiency, start and result";

// The start's and the result's figures against frequency with their
// limits (and the dish's efficiency where there is one), the two horns'
// half-sections to one scale, one over the other, and the search.
inline constexpr std::array<PanelDeclaration, 5> kOptimisePanels{{
    {.kind = PanelKind::Curves,
     .name = "return loss, start and result",
     .against = "frequency_ghz",
     .curves = kOptimiseReturnLossCurves,
     .limits = kOptimiseReturnLossLimit},
    {.kind = PanelKind::Curves,
     .name = "cross-polar peak, start and result",
     .against = "frequency_ghz",
     .curves = kOptimiseCrossPolarCurves,
     .limits = kOptimiseCrossPolarLimit},
    {.kind = PanelKind::Curves,
     .name = kOptimiseEfficiencyPanel,
     .against = "frequency_ghz",
     .curves = kOptimiseEfficiencyCurves},
    {.kind = PanelKind::ToScale,
     .name = "half-sections, start and result",
     .against = "z",
     .curves = kOptimiseSectionCurves,
     .tables = kOptimiseOutlines},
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
