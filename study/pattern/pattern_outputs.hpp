#pragma once

// What a far-field pattern gives besides its rows: its figures of each
// frequency (Python's columns), its figure of cuts, and the example its
// form starts with.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

inline constexpr std::array<SideTable, 1> kPatternTables{{
    {.name = "frequencies", .python = PythonForm::Columns},
}};

inline constexpr std::array<std::string_view, 1> kPatternLevelCurves{"level_db"};
inline constexpr std::array<std::string_view, 1> kPatternPhaseCurves{"phase_pc_deg"};
inline constexpr std::array<std::string_view, 4> kPatternHybridCurves{"co_e_db", "co_h_db",
                                                                      "co_45_db", "xpol_45_db"};

// A curve per frequency drawn; a run without slots leaves out the hybrid
// mode's planes.
inline constexpr std::array<PanelDeclaration, 3> kPatternPanels{{
    {.kind = PanelKind::Curves,
     .name = "level",
     .against = "theta_deg",
     .curves = kPatternLevelCurves},
    {.kind = PanelKind::Curves,
     .name = "phase",
     .against = "theta_deg",
     .curves = kPatternPhaseCurves},
    {.kind = PanelKind::Curves,
     .name = "hybrid planes",
     .against = "theta_deg",
     .curves = kPatternHybridCurves},
}};

// Frequencies a pattern's figure draws at most: more curves would only hide
// each other and make a legend longer than the figure.
inline constexpr FigureDeclaration kPatternFigure{
    .layout = FigureLayout::FarField, .panels = kPatternPanels, .mostGroups = 12};

inline constexpr std::string_view kPatternExample =
    "--aperture 60 --slant 240 --frequency 12 --theta 0:90:0.5";

}  // namespace flaron
