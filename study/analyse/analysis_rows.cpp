/*
 * Turns the rows of a mode-matching analysis into table cells, a summary of the band and the notes
 * on the method. The column tables are constant arrays whose value functions take a row, the run's
 * unit and a level index; analysisColumns strings them together by the run's options. A row's
 * figures are optional, and one helper gives an empty cell where they are missing. The band is
 * built apart from the columns: rows go one by one into AnalysisBand::add, and summary, called
 * after the last of them, writes the JSON object and the footer lines.
 */
#include "study/analyse/analysis_rows.hpp"

#include <array>
#include <cmath>
#include <limits>

#include "modes/aperture_radiation.hpp"
#include "study/common/horn_columns.hpp"
#include "study/common/matched_files.hpp"
#include "study/common/presentation.hpp"

namespace flaron {
namespace {

using Column = StudyColumn<AnalyseRow>;

// A figure of a row whose input guide carries TE11; none for one that is
// cut off.
template <class Value>
StudyCell figure(const AnalyseRow& row, Value&& value) {
    const std::optional<AnalysisFigures>& figures = row.analysis.figures;
    // The callback runs only when the figures are there, so the lambdas passed in dereference
    // without a test. They return a StudyCell, since both arms of the conditional must agree with
    // none().
    return figures ? value(*figures) : none();
}

// The mode is a template argument, not a capture, so that modePower<0> to modePower<3> can stand
// in the table as ready column functions of the usual signature.
template <std::size_t Mode>
StudyCell modePower(const AnalyseRow& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    return figure(row, [](const AnalysisFigures& f) { return optionalCell(f.modePowers[Mode]); });
}

// A feed figure of the pattern; none without a rim, or where the row has
// no phase centre to take the phase about.
template <double HybridFeedFigures::*Member>
StudyCell feedCell(const AnalyseRow& row, const LengthUnit& /*unit*/, std::size_t /*level*/) {
    return figure(row, [](const AnalysisFigures& f) {
        return f.feed ? StudyCell{(*f.feed).*Member} : none();
    });
}

constexpr std::array<Column, 10> kAnalysisColumns{{
    {.quantity = "frequency_ghz",
     .decimals = 4,
     .heading = "frequency",
     .value = [](const AnalyseRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.frequencyGHz}; }},
    {.quantity = "return_loss_db",
     .decimals = 2,
     .heading = "RL",
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             return figure(row, [](const AnalysisFigures& f) { return StudyCell{f.returnLossDb}; });
         }},
    {.quantity = "s11_re",
     .decimals = 5,
     .core = false,
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             return figure(row, [](const AnalysisFigures& f) { return StudyCell{f.s11.real()}; });
         }},
    {.quantity = "s11_im",
     .decimals = 5,
     .core = false,
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             return figure(row, [](const AnalysisFigures& f) { return StudyCell{f.s11.imag()}; });
         }},
    {.quantity = "te11_power", .decimals = 4, .heading = "TE11", .value = modePower<0>},
    {.quantity = "tm11_power", .decimals = 4, .heading = "TM11", .value = modePower<1>},
    {.quantity = "te12_power",
     .decimals = 4,
     .heading = "TE12",
     .core = false,
     .value = modePower<2>},
    {.quantity = "tm12_power",
     .decimals = 4,
     .heading = "TM12",
     .core = false,
     .value = modePower<3>},
    {.quantity = "directivity_dbi",
     .decimals = 2,
     .heading = "dir.",
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             return figure(row,
                           [](const AnalysisFigures& f) { return StudyCell{f.directivityDbi}; });
         }},
    {.quantity = "xpol_peak_db",
     .decimals = 2,
     .heading = "xpol",
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             return figure(
                 row, [](const AnalysisFigures& f) { return levelCell(f.crossPolar.levelDb); });
         }},
}};
// The table names modes 0 to 3 by hand. With fewer reported modes an index would have no mode
// behind it, and with more a mode would have no column, so the build stops on either.
static_assert(kReportedModes == 4, "a power column for each reported mode");

// The two beamwidth entries are marked perLevel, so this table is added with the run's levels and
// the others are not. The level argument is the index in that list, not the dB value.
constexpr std::array<Column, 5> kPatternColumns{{
    {.quantity = "xpol_peak_theta_deg",
     .decimals = 2,
     .heading = "xpol at",
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             return figure(row, [](const AnalysisFigures& f) {
                 return StudyCell{f.crossPolar.thetaDegrees};
             });
         }},
    // The peak found on the search's 90 degree bound: still the largest
    // level searched, but the lobe may rise past it.
    {.quantity = "xpol_peak_at_bound",
     .core = false,
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             return figure(row, [](const AnalysisFigures& f) {
                 return StudyCell{f.crossPolar.atSearchBound};
             });
         }},
    {.quantity = "beamwidth_e",
     .decimals = 2,
     .heading = "bw E",
     .perLevel = true,
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t level) {
             // The index is not checked, so beamwidthsE must hold an entry for each level the
             // columns were made with. An entry without a value, a level not reached, gives an
             // empty cell.
             return figure(
                 row, [&](const AnalysisFigures& f) { return optionalCell(f.beamwidthsE[level]); });
         }},
    {.quantity = "beamwidth_h",
     .decimals = 2,
     .heading = "bw H",
     .perLevel = true,
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t level) {
             return figure(
                 row, [&](const AnalysisFigures& f) { return optionalCell(f.beamwidthsH[level]); });
         }},
    {.quantity = "phase_centre",
     .length = true,
     .decimals = 4,
     .heading = "phase ctr",
     .value =
         [](const AnalyseRow& row, const LengthUnit& unit, std::size_t) {
             return figure(row, [&](const AnalysisFigures& f) {
                 // The phase centre is stored in millimetres and is divided by the millimetres in
                 // one of the run's units: 12.7 mm with 25.4 mm to the unit gives 0.5.
                 return f.phaseCentreMm ? StudyCell{*f.phaseCentreMm / millimetresPerUnit(unit)}
                                        : none();
             });
         }},
}};

// None of these goes through figure(), so they hold true or false even in rows whose other cells
// are empty, and help tell the reader why those are.
constexpr std::array<Column, 3> kCutOffColumns{{
    {.quantity = "input_cut_off",
     .core = false,
     .value = [](const AnalyseRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.analysis.inputCutOff}; }},
    {.quantity = "no_solution",
     .core = false,
     .value = [](const AnalyseRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.analysis.noSolution}; }},
    {.quantity = "near_cut_off",
     .core = false,
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             const std::optional<AnalysisFigures>& f = row.analysis.figures;
             // A row without figures gives false here, not an empty cell: the && stops before the
             // dereference.
             return StudyCell{f && f->apertureNearCutOff};
         }},
}};

constexpr std::array<Column, 1> kConvergenceColumns{{
    {.quantity = "converged",
     .heading = "converged",
     .value =
         [](const AnalyseRow& row, const LengthUnit&, std::size_t) {
             // The verdict is itself optional within the figures, so the cell has three states:
             // true, false, and empty where there is no verdict or there are no figures.
             return figure(row, [](const AnalysisFigures& f) {
                 return f.converged ? StudyCell{*f.converged} : none();
             });
         }},
}};

constexpr std::array<Column, 7> kFeedColumns{{
    {.quantity = "edge_taper_db",
     .decimals = 2,
     .heading = "taper",
     .core = false,
     .value = feedCell<&HybridFeedFigures::edgeTaperDb>},
    {.quantity = "edge_illumination_db",
     .decimals = 2,
     .heading = "edge ill.",
     .core = false,
     .value = feedCell<&HybridFeedFigures::edgeIlluminationDb>},
    {.quantity = "spillover_eff",
     .decimals = 4,
     .heading = "spillover",
     .core = false,
     .value = feedCell<&HybridFeedFigures::spilloverEfficiency>},
    {.quantity = "polarisation_eff",
     .decimals = 4,
     .heading = "polar.",
     .value = feedCell<&HybridFeedFigures::polarisationEfficiency>},
    {.quantity = "illumination_eff",
     .decimals = 4,
     .heading = "illum.",
     .core = false,
     .value = feedCell<&HybridFeedFigures::illuminationEfficiency>},
    {.quantity = "phase_eff",
     .decimals = 4,
     .heading = "phase",
     .core = false,
     .value = feedCell<&HybridFeedFigures::phaseEfficiency>},
    {.quantity = "aperture_eff",
     .decimals = 4,
     .heading = "aperture",
     .value = feedCell<&HybridFeedFigures::apertureEfficiency>},
}};

constexpr std::array<Column, 1> kDishColumns{{
    {.quantity = "dish_directivity_dbi",
     .decimals = 2,
     .heading = "dish",
     .value = [](const AnalyseRow& row, const LengthUnit&,
                 std::size_t) { return optionalCell(row.dishDirectivityDbi); }},
}};

// The worse of a kept value and a new one: the lower return loss, the
// higher cross-polar peak.
void keepWorst(std::optional<std::pair<double, float>>& worst, double value, float frequency,
               bool higherIsWorse) {
    // The first value is taken as it is; after that the comparison is strict, so on a tie the
    // earlier one stays. Return losses of 25.0, 21.3 and 21.3 dB at 10, 11 and 12 GHz leave 21.3
    // dB at 11 GHz.
    if (!worst || (higherIsWorse ? value > worst->first : value < worst->first)) {
        worst = {value, frequency};
    }
}

nlohmann::ordered_json worstJson(const std::optional<std::pair<double, float>>& worst) {
    if (!worst) {
        return nullptr;
    }
    // The frequency is a float and goes through jsonValue: put in directly, 10.7 would be widened
    // to double and written as 10.69999980926 and more digits.
    return {{"db", worst->first}, {"frequency_ghz", jsonValue(worst->second)}};
}

std::string worstText(const std::optional<std::pair<double, float>>& worst) {
    if (!worst) {
        return "none";
    }
    return fixedDecimals(worst->first, 2) + " dB at " + shortestDecimal(worst->second) + " GHz";
}

}  // namespace

EdgeSet analysisEdges(const AnalyseRow& row) {
    EdgeSet edges = matchedEdges(row.analysis);
    if (const std::optional<AnalysisFigures>& f = row.analysis.figures) {
        for (std::size_t level = 0; level < f->beamwidthsE.size(); ++level) {
            // A level counts as missed when either plane lacks it: with E reached and H not, the
            // edge is still met. Both vectors are indexed by the size of beamwidthsE, so
            // beamwidthsH must be at least as long. A row without figures skips the loop and adds
            // nothing about beamwidths.
            edges.add(ModelEdge::NoBeamwidth, !f->beamwidthsE[level] || !f->beamwidthsH[level]);
        }
    }
    return edges;
}

std::vector<RunColumn<AnalyseRow>> analysisColumns(const LengthUnit& unit,
                                                   const std::vector<float>& levelsDb,
                                                   bool withFeed, bool withConvergence,
                                                   bool withDish) {
    std::vector<RunColumn<AnalyseRow>> columns;
    addColumns(columns, kAnalysisColumns, unit);
    addColumns(columns, kPatternColumns, unit, levelsDb);
    addColumns(columns, kCutOffColumns, unit);
    if (withConvergence) {
        addColumns(columns, kConvergenceColumns, unit);
    }
    if (withFeed) {
        addColumns(columns, kFeedColumns, unit);
    }
    // The dish's directivity is worked out from the feed's aperture efficiency, so a dish without
    // the feed figures gets no column.
    if (withFeed && withDish) {
        addColumns(columns, kDishColumns, unit);
    }
    return columns;
}

// returnLossLimits_ must stay declared before returnLoss_: members are initialised in declaration
// order, and the lambda reads the limits already moved into place.
AnalysisBand::AnalysisBand(std::vector<double> returnLossLimitsDb)
    : returnLossLimits_(std::move(returnLossLimitsDb)),
      returnLoss_([&] {
          // The band finds runs at or below a limit, while a return loss must be at or above one.
          // Negating both sides turns one into the other: 23.4 dB against a limit of 20 becomes
          // -23.4 against -20, which is below it and so passes.
          std::vector<double> negated;
          for (const double limit : returnLossLimits_) {
              negated.push_back(-limit);
          }
          return negated;
      }()),
      crossPolar_(crossPolarBandLimits()) {}

void AnalysisBand::add(const AnalyseRow& row) {
    const std::optional<AnalysisFigures>& f = row.analysis.figures;
    // A row without figures is passed on as nullopt and not left out, so that the band learns of
    // the frequency instead of seeing its two neighbours side by side.
    returnLoss_.add(row.frequencyGHz, f ? std::optional<double>(-f->returnLossDb) : std::nullopt);
    crossPolar_.add(row.frequencyGHz,
                    f ? std::optional<double>(f->crossPolar.levelDb) : std::nullopt);
    // Rows without figures take no part in the worst values. The return loss goes in with its own
    // sign here, hence false: the lower one is the worse.
    if (f) {
        keepWorst(worstReturnLoss_, f->returnLossDb, row.frequencyGHz, false);
        keepWorst(worstCrossPolar_, f->crossPolar.levelDb, row.frequencyGHz, true);
    }
}

StudySummary AnalysisBand::summary() {
    StudySummary summary;
    nlohmann::ordered_json returnLoss = nlohmann::ordered_json::array();
    const std::vector<std::vector<BandRun>>& returnLossRuns = returnLoss_.finish();
    for (std::size_t i = 0; i < returnLossRuns.size(); ++i) {
        std::string line = "return loss at least " + shortestDecimal(returnLossLimits_[i]) + " dB:";
        // The line goes to bandRunsJson along with the runs and is pushed to the footer only
        // afterwards; keep that order. The index i pairs runs with limits, as the negated limits
        // were made in the same order.
        const nlohmann::ordered_json entries = bandRunsJson(returnLossRuns[i], line);
        summary.footer.push_back(line);
        returnLoss.push_back({{"limit_db", returnLossLimits_[i]}, {"runs", entries}});
    }
    summary.object["return_loss_band"] = returnLoss;
    summary.object["xpol_band"] =
        crossPolarBandJson(crossPolar_.finish(), crossPolar_.limits(), summary);
    summary.object["xpol_peak_range_deg"] = {0.0, kCrossPolarSearchDegrees};
    summary.object["worst_return_loss"] = worstJson(worstReturnLoss_);
    summary.object["worst_xpol_peak"] = worstJson(worstCrossPolar_);
    summary.footer.push_back("worst return loss " + worstText(worstReturnLoss_) +
                             "; worst cross-polar peak " + worstText(worstCrossPolar_));
    summary.footer.emplace_back(kModeMatchingMethod);
    return summary;
}

// The pattern note below spells out 0.05. If the constant moves, the build stops here until the
// words follow it.
static_assert(modes::kCutOffBlendLimit == 0.05, "the words of the pattern's blend at cut-off");

MethodNotes analysisMethods(bool withFeed, bool withDish) {
    MethodNotes notes{
        {"return_loss", kModeMatchingMethod.data()},
        {"mode_powers", "|b|^2 of each aperture mode for TE11 of unit power into the input guide"},
        {"pattern",
         "Kirchhoff far field (E and H) of the modes propagating at the aperture; a mode with "
         "|beta|/k below 0.05, propagating or evanescent, blends smoothly (a quintic step in "
         "(|beta|/k / 0.05)^2) into the aperture E-field form, (1 + cos theta) in both planes, "
         "whose coefficient b sqrt(z) is continuous through its cut-off, so that every figure "
         "is continuous and bounded there; Ludwig-3 co- and cross-polar fields"},
        {"directivity", "on the axis, from the power integrated over the sphere"},
        {"xpol_peak", "largest cross-polar level in the 45 deg plane over 0-90 deg, from the axis"},
        {"phase_centre",
         "least-squares fit of the co-polar phase of the E and H planes from the axis to their "
         "-10 dB angles, the two planes averaged"}};
    if (withFeed) {
        notes.emplace_back("feed",
                           "the pattern's co-polar and cross-polar power over the dish, phase "
                           "about the dish's one focus for every frequency (free: the place of "
                           "the best worst aperture efficiency, found by a scan refined by "
                           "Brent's method)");
    }
    // The notes follow the same switches as analysisColumns, so the dish's notes appear when its
    // column does.
    if (withFeed && withDish) {
        // With an efficiency of 0.65 and a dish 20 wavelengths across, this formula gives 10
        // log10(0.65 x 3948) = 34.1 dBi. In the blockage note, d/D = 0.1 gives 0.99^2 = 0.9801.
        notes.emplace_back("dish_directivity", "10 log10(eta_a (pi D / lambda)^2)");
        notes.emplace_back("blockage",
                           "the outer diameter the rules give the aperture (the aperture, the "
                           "rules' aperture slot and default wall for the band) over D; "
                           "efficiency (1 - (d/D)^2)^2, the estimate for a uniformly "
                           "illuminated aperture");
    }
    return notes;
}

}  // namespace flaron
