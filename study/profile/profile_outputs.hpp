#pragma once

// What a profile gives besides its rows: its slots, its half-section (for
// the drawing, DXF and STEP) and its inner wall, its figure, and the example
// its form starts with.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

inline constexpr std::array<SideTable, 3> kProfileTables{{
    {.name = "slots", .kept = true},
    {.name = "outline",
     .kept = true,
     .python = PythonForm::Pairs,
     .attribute = "outline",
     .doc = "a profile's closed half-section as an N x 2 array of (z, r) in the unit "
            "(the first vertex not repeated); None for the other studies"},
    {.name = "sections",
     .python = PythonForm::Pairs,
     .attribute = "sections",
     .doc = "a profile's inner wall as an N x 2 array of (radius, length) in the unit, "
            "input guide first: what analyse(sections=...) takes; None for the other "
            "studies"},
}};

inline constexpr std::array<std::string_view, 1> kProfileSectionCurves{"r"};
inline constexpr std::array<std::string_view, 1> kProfileDepthCurves{"depth"};

// The half-section to scale, dimensioned, and the slot depths.
inline constexpr std::array<PanelDeclaration, 2> kProfilePanels{{
    {.kind = PanelKind::ToScale,
     .name = "half-section",
     .against = "z",
     .curves = kProfileSectionCurves,
     .table = "outline"},
    {.kind = PanelKind::Curves,
     .name = "slot depth",
     .against = "j",
     .curves = kProfileDepthCurves,
     .table = "slots"},
}};

inline constexpr FigureDeclaration kProfileFigure{.layout = FigureLayout::HalfSection,
                                                  .panels = kProfilePanels};

inline constexpr std::string_view kProfileExample = "--band 11:13 --aperture 40 --slant 160";

}  // namespace flaron
