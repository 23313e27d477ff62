/*
 * Defines what each column of the tolerance tables is called and how its cell is taken from a row.
 * The column tables are constants built from captureless lambdas; the functions at the end gather
 * them, for a length unit, into the lists from which the run makes both its headers and its cells.
 * Return loss and cross-polar peak share one seven-column template, differing in names, members
 * and worst side. sampleWorst reduces one sample's figures to a single row, which the sample table
 * then shows.
 */
#include "study/tolerance/tolerance_columns.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>

#include "study/common/horn_columns.hpp"

namespace flaron {
namespace {

using Row = FrequencyStatistics;

// The test is for presence, not for a nonzero number: a present 0.0 is shown as 0.0, and only a
// missing statistic gives an empty cell.
StudyCell optionalCell(const std::optional<double>& value) {
    return value ? StudyCell{*value} : StudyCell{};
}

// A figure the model did not give (NaN) is shown as none, with the run's
// warning naming its column.
StudyCell figureCell(double value) {
    // The NaN goes into the cell unchanged; for rows sent through RowEmitter::row, it is the
    // emitter that replaces it and warns.
    return StudyCell{value};
}

// The seven columns of one figure: its nominal value, then its spread over
// the samples, worst on the figure's own side.
// The names of one figure's seven columns, and their table headings.
struct FigureNames {
    // Both arrays are read by the same index, in the order nominal, mean, standard deviation, 5th,
    // 50th and 95th percentile, worst. A name out of place would label another statistic's values.
    std::array<std::string_view, 7> quantities;
    std::array<std::string_view, 7> headings;
};

// The seven columns of one figure: its nominal value, then its spread over
// the samples, worst on the figure's own side.
template <const SampleSummary Row::*Summary, const double Row::*Nominal, bool LowIsWorst>
constexpr std::array<StudyColumn<Row>, 7> figureColumns(const FigureNames& names) {
    // The members to read and the worst side are template arguments, not function arguments, so
    // the lambdas below need no capture.
    const auto& q = names.quantities;
    const auto& h = names.headings;
    return {{
        {.quantity = q[0],
         .decimals = 2,
         .heading = h[0],
         .value = [](const Row& row, const LengthUnit&,
                     std::size_t) { return figureCell(row.*Nominal); }},
        {.quantity = q[1],
         .decimals = 2,
         .heading = h[1],
         .value = [](const Row& row, const LengthUnit&,
                     std::size_t) { return optionalCell((row.*Summary).mean); }},
        {.quantity = q[2],
         .decimals = 3,
         .heading = h[2],
         .value = [](const Row& row, const LengthUnit&,
                     std::size_t) { return optionalCell((row.*Summary).standardDeviation); }},
        {.quantity = q[3],
         .decimals = 2,
         .heading = h[3],
         .core = false,
         .value = [](const Row& row, const LengthUnit&,
                     std::size_t) { return optionalCell((row.*Summary).percentile5); }},
        {.quantity = q[4],
         .decimals = 2,
         .heading = h[4],
         .core = false,
         .value = [](const Row& row, const LengthUnit&,
                     std::size_t) { return optionalCell((row.*Summary).percentile50); }},
        {.quantity = q[5],
         .decimals = 2,
         .heading = h[5],
         .core = false,
         .value = [](const Row& row, const LengthUnit&,
                     std::size_t) { return optionalCell((row.*Summary).percentile95); }},
        {.quantity = q[6],
         .decimals = 2,
         .heading = h[6],
         .value =
             [](const Row& row, const LengthUnit&, std::size_t) {
                 // With sample values 18, 22 and 25 dB, a return loss shows 18 (the lowest); with
                 // -35 and -30 dB, a cross-polar peak shows -30 (the highest).
                 const SampleSummary& summary = row.*Summary;
                 return optionalCell(LowIsWorst ? summary.lowest : summary.highest);
             }},
    }};
}

constexpr std::array<StudyColumn<Row>, 1> kFrequencyColumns{{
    {.quantity = "frequency_ghz",
     .decimals = 4,
     .heading = "F",
     .value = [](const Row& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.frequencyGHz}; }},
}};

// The plotted curves in tolerance_outputs.hpp refer to these quantities by the same strings, so a
// renamed quantity must be renamed there too.
constexpr FigureNames kReturnLossNames{
    {"return_loss_nominal_db", "return_loss_mean_db", "return_loss_std_db", "return_loss_p5_db",
     "return_loss_p50_db", "return_loss_p95_db", "return_loss_worst_db"},
    {"RL", "RL mean", "RL std", "RL p5", "RL p50", "RL p95", "RL worst"}};
constexpr FigureNames kCrossPolarNames{
    {"xpol_peak_nominal_db", "xpol_peak_mean_db", "xpol_peak_std_db", "xpol_peak_p5_db",
     "xpol_peak_p50_db", "xpol_peak_p95_db", "xpol_peak_worst_db"},
    {"XP", "XP mean", "XP std", "XP p5", "XP p50", "XP p95", "XP worst"}};
// A low return loss is the bad side, hence true; for the cross-polar peak below it is a high
// value, hence false.
constexpr auto kReturnLossColumns =
    figureColumns<&Row::returnLoss, &Row::nominalReturnLossDb, true>(kReturnLossNames);
constexpr auto kCrossPolarColumns =
    figureColumns<&Row::crossPolar, &Row::nominalCrossPolarDb, false>(kCrossPolarNames);

// One row a sample, with refused as a truth value. The histogram panel takes
// return_loss_band_worst_db from this table by name.
constexpr std::array<StudyColumn<SampleWorst>, 5> kSampleWorstColumns{{
    {.quantity = "sample",
     .value = [](const SampleWorst& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.sample)}; }},
    {.quantity = "redraws",
     .value = [](const SampleWorst& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.redraws)}; }},
    {.quantity = "refused",
     .value = [](const SampleWorst& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.refused}; }},
    {.quantity = "return_loss_band_worst_db",
     .decimals = 2,
     .value = [](const SampleWorst& row, const LengthUnit&,
                 std::size_t) { return figureCell(row.returnLossDb); }},
    {.quantity = "xpol_peak_band_worst_db",
     .decimals = 2,
     .value = [](const SampleWorst& row, const LengthUnit&,
                 std::size_t) { return figureCell(row.crossPolarDb); }},
}};

using AtFrequency = SampleAtFrequency;
// The order is a contract: gatheredFigures in tolerance_study.cpp reads these six columns back by
// position, 0 to 5. That is also why refused is written as the number 1 or 0 here. The two figure
// columns index the sample's vectors by frequency, so each vector needs a value for every
// frequency of the run, for a refused sample as well.
constexpr std::array<StudyColumn<AtFrequency>, 6> kSampleFigureColumns{{
    {.quantity = "sample",
     .value = [](const AtFrequency& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.sample->sample)}; }},
    {.quantity = "redraws",
     .value = [](const AtFrequency& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.sample->redraws)}; }},
    {.quantity = "refused",
     .value = [](const AtFrequency& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.sample->refused ? 1 : 0)}; }},
    {.quantity = "frequency_ghz",
     .value = [](const AtFrequency& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.frequencyGHz}; }},
    {.quantity = "return_loss_db",
     .value = [](const AtFrequency& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.sample->returnLossDb[row.frequency]}; }},
    {.quantity = "xpol_peak_db",
     .value = [](const AtFrequency& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.sample->crossPolarDb[row.frequency]}; }},
}};

// A length in mm, in the run's unit.
StudyCell millimetreCell(const LengthUnit& unit, double millimetres) {
    // Where a unit is 25.4 mm, a radius of 12.7 mm is shown as 0.5.
    return StudyCell{millimetres / millimetresPerUnit(unit)};
}

constexpr std::array<StudyColumn<modes::Section>, 2> kMachinedSectionColumns{{
    {.quantity = "radius",
     .length = true,
     .decimals = 4,
     .heading = "radius",
     .value = [](const modes::Section& section, const LengthUnit& unit,
                 std::size_t) { return millimetreCell(unit, section.radius); }},
    {.quantity = "length",
     .length = true,
     .decimals = 4,
     .heading = "length",
     .value = [](const modes::Section& section, const LengthUnit& unit,
                 std::size_t) { return millimetreCell(unit, section.length); }},
}};

// The worst of a sample's values on the figure's side; NaN where any value
// is missing (the sample has no figure there).
double worstOf(const std::vector<double>& values, bool lowIsWorst) {
    // Starts at the infinity on the good side, so that the first finite value replaces it.
    double worst = lowIsWorst ? std::numeric_limits<double>::infinity()
                              : -std::numeric_limits<double>::infinity();
    for (const double value : values) {
        // An infinite value counts as missing, just as NaN does, and one such value is enough to
        // leave the whole sample without a band-worst figure.
        if (!std::isfinite(value)) {
            return std::numeric_limits<double>::quiet_NaN();
        }
        // With low as the worst side, 21.3, 18.9 and 24.0 leave 18.9.
        worst = lowIsWorst ? std::min(worst, value) : std::max(worst, value);
    }
    // Without this test an empty list would return the starting infinity as if it were a figure.
    return values.empty() ? std::numeric_limits<double>::quiet_NaN() : worst;
}

}  // namespace

SampleWorst sampleWorst(const SampleFigures& figures) {
    // The values are matched to SampleWorst's members by position; returnLossDb and crossPolarDb
    // have the same type, so swapping them would still compile.
    return {figures.sample, figures.redraws, figures.refused, worstOf(figures.returnLossDb, true),
            worstOf(figures.crossPolarDb, false)};
}

std::vector<RunColumn<FrequencyStatistics>> toleranceColumns(const LengthUnit& unit) {
    std::vector<RunColumn<FrequencyStatistics>> columns;
    // The order of these calls is the order of the table's columns: frequency, seven of return
    // loss, seven of cross-polar peak.
    addColumns(columns, kFrequencyColumns, unit);
    addColumns(columns, kReturnLossColumns, unit);
    addColumns(columns, kCrossPolarColumns, unit);
    return columns;
}

std::vector<RunColumn<SampleAtFrequency>> sampleFigureColumns(const LengthUnit& unit) {
    std::vector<RunColumn<SampleAtFrequency>> columns;
    addColumns(columns, kSampleFigureColumns, unit);
    return columns;
}

std::vector<RunColumn<SampleWorst>> sampleWorstColumns(const LengthUnit& unit) {
    std::vector<RunColumn<SampleWorst>> columns;
    addColumns(columns, kSampleWorstColumns, unit);
    return columns;
}

std::vector<RunColumn<modes::Section>> machinedSectionColumns(const LengthUnit& unit) {
    std::vector<RunColumn<modes::Section>> columns;
    addColumns(columns, kMachinedSectionColumns, unit);
    return columns;
}

}  // namespace flaron
