#pragma once

// What a design gives besides its rows: its figure against S, and the
// example its form starts with.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

inline constexpr std::array<std::string_view, 2> kDesignApertureCurves{"aperture_radius", "cone"};
inline constexpr std::array<std::string_view, 2> kDesignSlantCurves{"slant_radius", "cone"};
inline constexpr std::array<std::string_view, 2> kDesignGainCurves{"gain_dbi", "cone"};
inline constexpr std::array<std::string_view, 2> kDesignPhaseCentreCurves{"phase_centre", "cone"};

// Each figure against S, the rows that are no cone marked in each.
inline constexpr std::array<PanelDeclaration, 4> kDesignPanels{{
    {.kind = PanelKind::Curves,
     .name = "aperture radius",
     .against = "s",
     .curves = kDesignApertureCurves},
    {.kind = PanelKind::Curves,
     .name = "slant radius",
     .against = "s",
     .curves = kDesignSlantCurves},
    {.kind = PanelKind::Curves, .name = "gain", .against = "s", .curves = kDesignGainCurves},
    {.kind = PanelKind::Curves,
     .name = "phase centre",
     .against = "s",
     .curves = kDesignPhaseCentreCurves},
}};

inline constexpr FigureDeclaration kDesignFigure{.layout = FigureLayout::SSweep,
                                                 .panels = kDesignPanels};

inline constexpr std::string_view kDesignExample = "--frequency 12 --beamwidth 24 --s 0:1:0.1";

}  // namespace flaron
