/*
 * Declares, as constants only, the side tables, plots and example command that toleranceStudy puts
 * in its description. The parts are tied together by strings: the table names are those the run
 * passes to tableBegin and tableRow, and the curve names are quantities of the columns in
 * tolerance_columns.cpp. A name changed on one side alone breaks that tie without a compile error.
 */
#pragma once

// What a tolerance run gives besides its rows: each sample's band-worst
// figures, its figure (the spread against frequency and the histogram of
// the band-worst return loss) and the example its form starts with.

#include <array>
#include <string_view>

#include "study/outputs.hpp"

namespace flaron {

inline constexpr std::array<SideTable, 2> kToleranceTables{{
    {.name = "samples",
     .kept = true,
     .python = PythonForm::Arrays,
     .attribute = "samples",
     .doc = "a tolerance run's samples, a dict of arrays (sample, redraws, refused, "
            "return_loss_band_worst_db, xpol_peak_band_worst_db): each sample's worst figures "
            "over the frequencies; None for the other studies"},
    {.name = "sample_figures",
     .python = PythonForm::Arrays,
     .attribute = "sample_figures",
     .doc = "a tolerance run's figures of every sample at every frequency, a dict of arrays "
            "(sample, redraws, refused, frequency_ghz, return_loss_db, xpol_peak_db) in sample "
            "order: what parts of a run, gathered, give as figures= for the whole run's "
            "statistics; None for the other studies"},
}};

inline constexpr std::array<std::string_view, 4> kToleranceReturnLossCurves{
    "return_loss_nominal_db", "return_loss_p5_db", "return_loss_p95_db", "return_loss_worst_db"};
inline constexpr std::array<std::string_view, 4> kToleranceCrossPolarCurves{
    "xpol_peak_nominal_db", "xpol_peak_p5_db", "xpol_peak_p95_db", "xpol_peak_worst_db"};
// A column of the samples table, not of the per-frequency rows.
inline constexpr std::array<std::string_view, 1> kToleranceHistogramCurves{
    "return_loss_band_worst_db"};

// The first two panels plot the run's own rows against frequency; the histogram names the table
// its values come from instead and has no axis quantity.
inline constexpr std::array<PanelDeclaration, 3> kTolerancePanels{{
    {.kind = PanelKind::Curves,
     .name = "return loss",
     .against = "frequency_ghz",
     .curves = kToleranceReturnLossCurves},
    {.kind = PanelKind::Curves,
     .name = "cross-polar peak",
     .against = "frequency_ghz",
     .curves = kToleranceCrossPolarCurves},
    {.kind = PanelKind::Histogram,
     .name = "band-worst return loss of the samples",
     .curves = kToleranceHistogramCurves,
     .table = "samples"},
}};

inline constexpr FigureDeclaration kToleranceFigure{.layout = FigureLayout::Panels,
                                                    .panels = kTolerancePanels};

// Five frequencies (11, 11.5, 12, 12.5 and 13 GHz) and 16 samples.
inline constexpr std::string_view kToleranceExample =
    "--band 11:13 --aperture 40 --slant 160 --frequency 11:13:0.5 --modes 40 --depth-tolerance "
    "0.05 "
    "--width-tolerance 0.05 --samples 16";

}  // namespace flaron
