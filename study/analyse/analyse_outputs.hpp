/*
 * Constant tables that describe what an analysis offers beyond its rows: side tables, the panels
 * of its figure and an example command line. Everything is tied together by text: a table's name
 * here is the one the run passes to tableBegin and tableRow, and a curve's name is that of a
 * column. A panel that names no table takes its curves by the names of row columns, while the cuts
 * take theirs from "patterns". A renamed column or table therefore has to be renamed here too, as
 * the compiler does not compare the strings.
 */
#pragma once

// What an analysis gives besides its rows: S11 for Touchstone, the waves
// at the aperture, the cuts of its figure, its figure, and the example its
// form starts with.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

// The run opens the first three tables whatever was asked, and "gradient" where slopes were asked
// for. The size is written out: an entry too many does not compile, but one too few leaves an
// empty entry at the end.
inline constexpr std::array<SideTable, 4> kAnalyseTables{{
    {.name = "touchstone", .kept = true},
    {.name = "aperture_waves",
     .python = PythonForm::Waves,
     .attribute = "aperture_waves",
     .doc = "an analysis's waves b of those modes at the aperture for TE11 of unit "
            "power in, a complex frequency x mode array (NaN where a mode does not "
            "propagate); None for the other studies",
     .labelsAttribute = "aperture_modes",
     .labelsDoc = "an analysis's modes propagating at the aperture ('TE11', 'TM11', ...), "
                  "by cut-off; empty for the other studies"},
    {.name = "patterns", .kept = true},
    {.name = "gradient",
     .python = PythonForm::Arrays,
     .attribute = "gradient",
     .doc = "an analysis's slopes with gradient=True, a dict of arrays (frequency_ghz, "
            "parameter, d_return_loss_db, d_xpol_peak_db, d_directivity_dbi, and with a rim "
            "and a given focus d_edge_taper_db, d_spillover_eff, d_polarisation_eff, "
            "d_illumination_eff, d_phase_eff, d_aperture_eff), a row per frequency and "
            "parameter: parameter is radius_i or length_i of section i of the staircase (from "
            "0, sections of equal radius merged), each slope per unit of the run; None "
            "otherwise"},
}};

inline constexpr std::array<std::string_view, 1> kAnalyseReflectionCurves{"return_loss_db"};
inline constexpr std::array<std::string_view, 1> kAnalyseCrossPolarCurves{"xpol_peak_db"};
inline constexpr std::array<std::string_view, 4> kAnalyseModeCurves{"te11_power", "tm11_power",
                                                                    "te12_power", "tm12_power"};
inline constexpr std::array<std::string_view, 1> kAnalyseDirectivityCurves{"directivity_dbi"};
// These columns depend on the inputs: the efficiencies come with a rim, and the dish's directivity
// needs a diameter as well.
inline constexpr std::array<std::string_view, 6> kAnalyseFeedCurves{
    "spillover_eff", "polarisation_eff", "illumination_eff",
    "phase_eff",     "aperture_eff",     "dish_directivity_dbi"};
// Columns of the "patterns" table and not of the rows, so these names follow patternColumns() in
// the study.
inline constexpr std::array<std::string_view, 4> kAnalyseCutCurves{"co_e_db", "co_h_db", "co_45_db",
                                                                   "xpol_45_db"};

// The band's figures against frequency (the feed's where a rim was given),
// then the planes at the band's ends and centre.
inline constexpr std::array<PanelDeclaration, 6> kAnalysePanels{{
    {.kind = PanelKind::Curves,
     .name = "reflection",
     .against = "frequency_ghz",
     .curves = kAnalyseReflectionCurves},
    {.kind = PanelKind::Curves,
     .name = "cross-polar peak",
     .against = "frequency_ghz",
     .curves = kAnalyseCrossPolarCurves},
    {.kind = PanelKind::Curves,
     .name = "mode powers",
     .against = "frequency_ghz",
     .curves = kAnalyseModeCurves},
    {.kind = PanelKind::Curves,
     .name = "directivity",
     .against = "frequency_ghz",
     .curves = kAnalyseDirectivityCurves},
    {.kind = PanelKind::Curves,
     .name = "feed efficiencies",
     .against = "frequency_ghz",
     .curves = kAnalyseFeedCurves},
    {.kind = PanelKind::Curves,
     .name = "cuts",
     .against = "theta_deg",
     .curves = kAnalyseCutCurves,
     .table = "patterns"},
}};

inline constexpr FigureDeclaration kAnalyseFigure{.layout = FigureLayout::MatchedResponse,
                                                  .panels = kAnalysePanels};

// Gives a band and no sections, so the horn comes from the profile options; without a rim the run
// has no feed figures.
inline constexpr std::string_view kAnalyseExample =
    "--band 11:13 --aperture 40 --slant 160 --frequency 11:13:0.25 --modes 40";

}  // namespace flaron
