#pragma once

// What a frequency response gives besides its rows: its figure against
// frequency, and the example its form starts with.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

inline constexpr std::array<std::string_view, 1> kResponseBeamwidthCurves{"beamwidth"};
inline constexpr std::array<std::string_view, 1> kResponseGainCurves{"gain_dbi"};
inline constexpr std::array<std::string_view, 1> kResponsePhaseCentreCurves{"phase_centre"};
// The balanced model's efficiencies, then the hybrid mode's beside them.
inline constexpr std::array<std::string_view, 6> kResponseEfficiencyCurves{
    "spillover_eff", "illumination_eff",    "phase_eff",
    "aperture_eff",  "aperture_eff_hybrid", "polarisation_eff_hybrid"};
inline constexpr std::array<std::string_view, 1> kResponseCrossPolarCurves{"xpol_peak_db"};
inline constexpr std::array<std::string_view, 2> kResponsePlaneCurves{"beamwidth_e", "beamwidth_h"};

// A run without a feed fixed at a focus (or a real wall) leaves out the
// efficiencies, one without slots the cross-polar peak and the planes.
inline constexpr std::array<PanelDeclaration, 6> kResponsePanels{{
    {.kind = PanelKind::Curves,
     .name = "beamwidths",
     .against = "frequency_ghz",
     .curves = kResponseBeamwidthCurves},
    {.kind = PanelKind::Curves,
     .name = "gain",
     .against = "frequency_ghz",
     .curves = kResponseGainCurves},
    {.kind = PanelKind::Curves,
     .name = "phase centre",
     .against = "frequency_ghz",
     .curves = kResponsePhaseCentreCurves},
    {.kind = PanelKind::Curves,
     .name = "efficiencies",
     .against = "frequency_ghz",
     .curves = kResponseEfficiencyCurves},
    {.kind = PanelKind::Curves,
     .name = "cross-polar peak",
     .against = "frequency_ghz",
     .curves = kResponseCrossPolarCurves},
    {.kind = PanelKind::Curves,
     .name = "planes",
     .against = "frequency_ghz",
     .curves = kResponsePlaneCurves,
     .level = "10"},
}};

inline constexpr FigureDeclaration kResponseFigure{.layout = FigureLayout::Response,
                                                   .panels = kResponsePanels};

inline constexpr std::string_view kResponseExample =
    "--aperture 60 --slant 240 --frequency 10:14:0.25";

}  // namespace flaron
