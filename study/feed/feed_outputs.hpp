#pragma once

// What a feed gives besides its rows: a band's best row at each frequency,
// its figure against S (and a band's against frequency), and the example
// its form starts with.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

inline constexpr std::array<SideTable, 1> kFeedTables{{
    {.name = "best_band",
     .kept = true,
     .python = PythonForm::Arrays,
     .attribute = "best_band",
     .doc = "a band feed's best row at each frequency of its band (frequency_ghz, "
            "spillover_eff, polarisation_eff, illumination_eff, phase_eff, "
            "aperture_eff, dish_directivity_dbi) as a dict of arrays; None otherwise"},
}};

// At one frequency: the efficiencies at the rim (marked at the best row),
// the radii (the rows that are no cone marked) and the edge levels. The
// best row's flag, a band's worst frequency and its slant radius are
// recorded with the curves they stand beside: a long run is thinned to
// the rows where any of them peaks.
inline constexpr std::array<std::string_view, 5> kFeedEfficiencyCurves{
    "spillover_eff", "illumination_eff", "phase_eff", "aperture_eff", "best"};
inline constexpr std::array<std::string_view, 3> kFeedRadiusCurves{"aperture_radius",
                                                                   "slant_radius", "cone"};
inline constexpr std::array<std::string_view, 2> kFeedEdgeCurves{"edge_taper_db",
                                                                 "edge_illumination_db"};
// Across a band: the criterion against S, the geometry, and the best row's
// efficiencies against frequency.
inline constexpr std::array<std::string_view, 5> kBandCriterionCurves{
    "band_worst_aperture_eff", "band_mean_aperture_eff", "aperture_eff_fc",
    "band_worst_frequency_ghz", "best"};
inline constexpr std::array<std::string_view, 4> kBandGeometryCurves{
    "aperture_radius", "focus_offset", "slant_radius", "cone"};
inline constexpr std::array<std::string_view, 6> kBandEfficiencyCurves{
    "spillover_eff", "polarisation_eff", "illumination_eff",
    "phase_eff",     "aperture_eff",     "dish_directivity_dbi"};

// A run at one frequency leaves out the band's panels, a band's run those
// of one frequency.
inline constexpr std::array<PanelDeclaration, 6> kFeedPanels{{
    {.kind = PanelKind::Curves,
     .name = "efficiencies",
     .against = "s",
     .curves = kFeedEfficiencyCurves},
    {.kind = PanelKind::Curves, .name = "radii", .against = "s", .curves = kFeedRadiusCurves},
    {.kind = PanelKind::Curves, .name = "edge", .against = "s", .curves = kFeedEdgeCurves},
    {.kind = PanelKind::Curves,
     .name = "band criterion",
     .against = "s",
     .curves = kBandCriterionCurves},
    {.kind = PanelKind::Curves,
     .name = "band geometry",
     .against = "s",
     .curves = kBandGeometryCurves},
    {.kind = PanelKind::Curves,
     .name = "band efficiencies",
     .against = "frequency_ghz",
     .curves = kBandEfficiencyCurves,
     .table = "best_band"},
}};

inline constexpr FigureDeclaration kFeedFigure{.layout = FigureLayout::FeedAtRim,
                                               .panels = kFeedPanels};

inline constexpr std::string_view kFeedExample =
    "--frequency 12 --f-over-d 0.4 --best --s 0:0.6:0.1";

}  // namespace flaron
