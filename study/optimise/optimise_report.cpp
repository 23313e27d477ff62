/*
 * Writes a finished optimisation to the run's sink: the verified rows, the search's history, the
 * outlines and sections of the horns, and the summary with its footer. Column tables pair each
 * quantity with a function that reads its cell, and the same columns give a table's header and its
 * rows. `emitHorn` serves a horn drawn from profile inputs and `emitSections` one held as
 * sections; both fill the same three tables. `optimiseSummary` takes its worst figures from the
 * rows that the verification's indices point to, so it needs at least one verified row.
 */
#include "study/optimise/optimise_report.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "study/common/matched_files.hpp"
#include "study/common/presentation.hpp"
#include "study/common/profile_tables.hpp"
#include "study/common/warnings.hpp"

namespace flaron {
namespace {

// The cells come out in this order. The start's three columns are marked as not core, and the
// cells hold full values, with `decimals` given beside them.
constexpr std::array<StudyColumn<VerifiedRow>, 11> kVerifiedColumns{{
    {.quantity = "frequency_ghz",
     .decimals = 4,
     .heading = "F",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.frequencyGHz}; }},
    {.quantity = "return_loss_db",
     .decimals = 2,
     .heading = "RL",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.returnLossDb}; }},
    {.quantity = "return_loss_check_db",
     .decimals = 2,
     .heading = "RL 4N/3",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.returnLossCheckDb}; }},
    {.quantity = "xpol_peak_db",
     .decimals = 2,
     .heading = "XP",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.crossPolarDb}; }},
    {.quantity = "xpol_peak_check_db",
     .decimals = 2,
     .heading = "XP 4N/3",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.crossPolarCheckDb}; }},
    {.quantity = "aperture_eff",
     .decimals = 4,
     .heading = "ap.eff",
     .value =
         [](const VerifiedRow& row, const LengthUnit&, std::size_t) {
             // NaN marks a row without an efficiency, as in a run without a dish; it becomes an
             // empty cell, not a number.
             return std::isnan(row.apertureEfficiency) ? StudyCell{}
                                                       : StudyCell{row.apertureEfficiency};
         }},
    {.quantity = "start_return_loss_db",
     .decimals = 2,
     .heading = "start RL",
     .core = false,
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.startReturnLossDb}; }},
    {.quantity = "start_xpol_peak_db",
     .decimals = 2,
     .heading = "start XP",
     .core = false,
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.startCrossPolarDb}; }},
    {.quantity = "start_aperture_eff",
     .decimals = 4,
     .heading = "start eff",
     .core = false,
     .value =
         [](const VerifiedRow& row, const LengthUnit&, std::size_t) {
             return std::isnan(row.startApertureEfficiency)
                        ? StudyCell{}
                        : StudyCell{row.startApertureEfficiency};
         }},
    {.quantity = "meets",
     .heading = "meets",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.meets}; }},
    // The rule of a converged row on |S11| between N and ceil(4N / 3)
    // modes: a return loss of 41 dB that moves by a dB is converged.
    {.quantity = "converged",
     .heading = "converged",
     .value =
         [](const VerifiedRow& row, const LengthUnit&, std::size_t) {
             // Below cut-off or without a solution there is no S11 to compare between the two mode
             // counts, so the cell is empty rather than a misleading "no".
             return row.edges.has(ModelEdge::InputCutOff) || row.edges.has(ModelEdge::NoSolution)
                        ? StudyCell{}
                        : StudyCell{row.converged};
         }},
}};

// The two counts are widened to double, which is exact for whole numbers up to 2^53.
constexpr std::array<StudyColumn<HistoryEntry>, 4> kHistoryColumns{{
    {.quantity = "evaluation",
     .value = [](const HistoryEntry& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.evaluation)}; }},
    {.quantity = "start",
     .value = [](const HistoryEntry& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.start)}; }},
    {.quantity = "least_term",
     .value = [](const HistoryEntry& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.leastTerm}; }},
    {.quantity = "worst_constraint",
     .value = [](const HistoryEntry& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.worstConstraint}; }},
}};

}  // namespace

// Rounds to six significant digits by going through text, so the result is the very number that a
// reader of `printedText` gets back: 12.3456789 becomes 12.3457.
double printed(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.6g", value);
    return std::strtod(text.data(), nullptr);
}

// Six significant digits without trailing zeros: 40.0 gives "40" and 0.123456789 gives "0.123457".
// The longest such text fits the 32 characters with room to spare.
std::string printedText(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.6g", value);
    return text.data();
}

// Lengths are held in millimetres and divided by the unit's size, while the band stays in GHz. A
// radius of 40 mm is written as "-a 40" in millimetres and as "-a 4" in a unit of 10 mm. Because
// the numbers are rounded to six digits, the options redraw the horn only as closely as those
// digits do.
std::string profileOptions(const profile::ProfileInputs& inputs, const LengthUnit& unit) {
    const double mm = millimetresPerUnit(unit);
    std::string text = "--band " + printedText(inputs.fMinGHz) + ":" + printedText(inputs.fMaxGHz) +
                       " -a " + printedText(inputs.apertureRadiusMm / mm);
    // A length takes precedence: if both are set, the slant radius is left out, and the shape is
    // written only beside a length.
    if (inputs.lengthMm) {
        text += " --length " + printedText(*inputs.lengthMm / mm) + " --shape " +
                profile::shapeName(inputs.shape);
    } else if (inputs.slantRadiusMm) {
        text +=
            " -r " + (std::isinf(*inputs.slantRadiusMm) ? std::string("inf")
                                                        : printedText(*inputs.slantRadiusMm / mm));
    }
    if (inputs.foFactor) {
        text += " --fo-factor " + printedText(*inputs.foFactor);
    }
    text += " --first-depth " + printedText(inputs.firstDepth) + " --slot-ratio " +
            printedText(inputs.slotRatio) + " --slots " + std::to_string(*inputs.slots);
    // The least slot ratio is written only for this kind of converter; with another kind the value
    // is dropped from the text.
    if (inputs.converter == profile::ConverterKind::VariableWidth) {
        text += " --converter variable-width --min-slot-ratio " + printedText(inputs.minSlotRatio);
    }
    // Compared as a `string_view` so that the characters are compared and not the pointers.
    // Millimetres go unsaid, and any other unit must be named or the lengths above would be
    // misread.
    if (std::string_view(unit.name) != "mm") {
        text += " --unit " + std::string(unit.name);
    }
    return text;
}

std::vector<RunColumn<VerifiedRow>> verifiedColumns(const LengthUnit& unit) {
    std::vector<RunColumn<VerifiedRow>> columns;
    addColumns(columns, kVerifiedColumns, unit);
    return columns;
}

// The table is begun before its rows, also for an empty history, which then has a header and no
// rows.
void emitHistory(RunSink& sink, const std::vector<HistoryEntry>& history, const LengthUnit& unit) {
    std::vector<RunColumn<HistoryEntry>> columns;
    addColumns(columns, kHistoryColumns, unit);
    sink.tableBegin("history", publicColumns(columns));
    for (const HistoryEntry& entry : history) {
        sink.tableRow("history", rowCells(columns, entry, unit));
    }
}

void emitHorn(RunSink& sink, const profile::ProfileInputs& result,
              const profile::ProfileInputs& start, const LengthUnit& unit) {
    // Designed once and used for both the outline and the sections, so the two tables describe the
    // same horn.
    const profile::HornProfile horn = profile::designProfile(result);
    const auto outline = outlineColumns(unit);
    sink.tableBegin("outline", publicColumns(outline));
    for (const profile::OutlinePoint& point : profile::profileOutline(horn)) {
        sink.tableRow("outline", rowCells(outline, point, unit));
    }
    // The start is designed afresh from its inputs and shares the outline's columns, so the two
    // drawings can be laid over each other.
    sink.tableBegin("start_outline", publicColumns(outline));
    for (const profile::OutlinePoint& point :
         profile::profileOutline(profile::designProfile(start))) {
        sink.tableRow("start_outline", rowCells(outline, point, unit));
    }
    const auto sections = sectionColumns(unit);
    sink.tableBegin("sections", publicColumns(sections));
    for (const profile::ProfileSection& section : profile::profileSections(horn)) {
        sink.tableRow("sections", rowCells(sections, section, unit));
    }
}

namespace {

// A horn of sections's closed half-section: the inner wall's staircase from
// the back face, the input guide ending at z = 0, in one outer cylinder
// `wallMm` beyond the widest section.
std::vector<profile::OutlinePoint> outlineOfSections(const std::vector<modes::Section>& sections,
                                                     double wallMm) {
    std::vector<profile::OutlinePoint> outline;
    // Needed before `front()` below, which is undefined on an empty vector.
    if (sections.empty()) {
        return outline;
    }
    // Starting at minus the input guide's length puts that guide's end at z = 0.
    const double back = -sections.front().length;
    double z = back;
    double widest = 0.0;
    // Each section adds its two ends at one radius, and the next begins at the same z, which draws
    // the step between them. Sections of radius 10, length 20 and radius 12, length 5 give (-20,
    // 10), (0, 10), (0, 12), (5, 12).
    for (const modes::Section& section : sections) {
        outline.push_back({z, section.radius});
        z += section.length;
        outline.push_back({z, section.radius});
        widest = std::max(widest, section.radius);
    }
    // The outer cylinder runs back from the aperture at one radius. With a wall of 3 the example
    // ends with (5, 15) and (-20, 15); the edge back to the first point is implied, as that point
    // isn't repeated.
    outline.push_back({z, widest + wallMm});
    outline.push_back({back, widest + wallMm});
    return outline;
}

}  // namespace

// `wallMm` is applied to both horns, each beyond its own widest section, so their outer radii can
// differ.
void emitSections(RunSink& sink, const std::vector<modes::Section>& sections,
                  const std::vector<modes::Section>& start, double wallMm, const LengthUnit& unit) {
    const auto points = outlineColumns(unit);
    // The pairs hold pointers because an initialiser list copies its elements, and would otherwise
    // copy both vectors.
    for (const auto& [table, horn] : {std::pair{"outline", &sections}, {"start_outline", &start}}) {
        sink.tableBegin(table, publicColumns(points));
        for (const profile::OutlinePoint& point : outlineOfSections(*horn, wallMm)) {
            sink.tableRow(table, rowCells(points, point, unit));
        }
    }
    const auto columns = sectionColumns(unit);
    sink.tableBegin("sections", publicColumns(columns));
    for (const modes::Section& section : sections) {
        // Each section is recast as the profile's type so that one set of columns serves both
        // kinds of horn.
        sink.tableRow(
            "sections",
            rowCells(columns, profile::ProfileSection{section.radius, section.length}, unit));
    }
}

namespace {

// The start's worst figures and the result's efficiencies (NaN without a
// dish) over the verified rows.
struct StartAndResult {
    // The infinities are starting values that the first row's figures replace: a worst return loss
    // is the lowest, a worst cross-polar peak the highest.
    double startReturnLossDb = std::numeric_limits<double>::infinity();
    double startCrossPolarDb = -std::numeric_limits<double>::infinity();
    // The efficiencies stay NaN unless some row has one, and the summary uses that to leave out
    // their footer line.
    double worstEfficiency = std::numeric_limits<double>::quiet_NaN();
    double meanEfficiency = std::numeric_limits<double>::quiet_NaN();
    // The most the N and ceil(4N / 3) mode figures differ by at a frequency:
    // a margin smaller than this is not one the model can claim.
    double returnLossSpreadDb = 0.0;
    double crossPolarSpreadDb = 0.0;
};

StartAndResult sidesOf(const Verification& checked) {
    StartAndResult sides;
    double sum = 0.0;
    std::size_t counted = 0;
    for (const VerifiedRow& row : checked.rows) {
        // The running value stands first in both calls, so a NaN in a row compares false and
        // leaves it as it was.
        sides.startReturnLossDb = std::min(sides.startReturnLossDb, row.startReturnLossDb);
        sides.startCrossPolarDb = std::max(sides.startCrossPolarDb, row.startCrossPolarDb);
        const double returnLossSpread = std::fabs(row.returnLossDb - row.returnLossCheckDb);
        const double crossPolarSpread = std::fabs(row.crossPolarDb - row.crossPolarCheckDb);
        // Two infinite figures differ by NaN, and one infinite figure by infinity; neither says
        // how far the mode counts disagree, so both are passed over.
        if (std::isfinite(returnLossSpread)) {
            sides.returnLossSpreadDb = std::max(sides.returnLossSpreadDb, returnLossSpread);
        }
        if (std::isfinite(crossPolarSpread)) {
            sides.crossPolarSpreadDb = std::max(sides.crossPolarSpreadDb, crossPolarSpread);
        }
        if (std::isfinite(row.apertureEfficiency)) {
            // The first efficiency has to replace the NaN outright: `std::min` with NaN as its
            // first argument would return NaN for good.
            sides.worstEfficiency = counted == 0
                                        ? row.apertureEfficiency
                                        : std::min(sides.worstEfficiency, row.apertureEfficiency);
            sum += row.apertureEfficiency;
            ++counted;
        }
    }
    // The mean is over the rows that have an efficiency, not over all: 0.70, NaN and 0.74 give
    // 0.72.
    if (counted > 0) {
        sides.meanEfficiency = sum / double(counted);
    }
    return sides;
}

// What the summary adds for a beamwidth goal and for a horn of sections.
void addBeyondProfile(const OptimiseOutcome& outcome, StudySummary& summary) {
    nlohmann::ordered_json& object = summary.object;
    // A run with a dish has no such goal, and its summary then lacks these keys altogether instead
    // of holding nulls.
    if (const std::optional<HornGoals::Beamwidth>& goal = outcome.goals.beamwidth) {
        const VerifiedRow& worst = outcome.checked.rows[outcome.checked.worstBeamwidth];
        const double deviation = beamwidthDeviation(worst, *goal);
        // A deviation that isn't finite means the pattern has no width at that level; it is given
        // as null, and the footer says so in words.
        object["worst_beamwidth_deviation_deg"] =
            std::isfinite(deviation) ? nlohmann::ordered_json(deviation) : nullptr;
        object["worst_beamwidth_frequency_ghz"] = worst.frequencyGHz;
        summary.footer.push_back(
            std::isfinite(deviation)
                ? "mean beamwidth at " + printedText(goal->levelDb) + " dB within " +
                      fixedDecimals(deviation, 2) + " deg of " + printedText(goal->degrees) +
                      " deg at worst (" + printedText(worst.frequencyGHz) + " GHz)"
                : "no beamwidth at " + printedText(goal->levelDb) + " dB at " +
                      printedText(worst.frequencyGHz) + " GHz: the main lobe ends above it");
    }
    // Both flags are left out for a horn that its profile options alone describe.
    if (outcome.geometry && outcome.geometry->drawsSections()) {
        object["free_form"] = outcome.geometry->freeForm();
        object["from_sections"] = outcome.geometry->fromSections();
    }
}

}  // namespace

// Goes through the verified frequencies once and feeds the main rows, the warnings, the Touchstone
// table and the far-field cuts together. `columns` should be the ones the main table was begun
// with, as the cells are built from them in that order.
void emitVerification(RowEmitter& out, const std::vector<RunColumn<VerifiedRow>>& columns,
                      const Verification& checked, std::size_t modes, const LengthUnit& unit) {
    RunSink& sink = out.sink();
    // Begun ahead of the loop, so the table exists even if no frequency gives it a row.
    sink.tableBegin("touchstone", touchstoneColumns());
    StudyWarnings warnings("F", "GHz");
    // Walked by index because the far fields run parallel to the rows.
    for (std::size_t i = 0; i < checked.rows.size(); ++i) {
        const VerifiedRow& row = checked.rows[i];
        // A row's warning is sent before the row itself.
        out.warn(warnings.add(float(row.frequencyGHz), row.edges));
        out.row(rowCells(columns, row, unit));
        // The magnitude isn't finite if either part isn't, so one test covers both. Such a
        // frequency is missing from the Touchstone table but keeps its row in the main one.
        if (std::isfinite(std::abs(row.s11))) {
            const std::array<StudyCell, 3> s11{row.frequencyGHz, row.s11.real(), row.s11.imag()};
            sink.tableRow("touchstone", s11);
        }
        // The far fields may be fewer than the rows or empty at a frequency; the cuts are then
        // skipped there.
        if (i < checked.farFields.size() && !checked.farFields[i].empty()) {
            emitMatchedCuts(sink, modes, float(row.frequencyGHz), checked.farFields[i]);
        }
    }
    // Asked for only after the last row, once the collector has seen every frequency.
    out.warn(warnings.atEnd());
}

// Builds the machine-readable object and the footer lines from the same values, so the two agree
// up to rounding. The footer lines appear in the order they are pushed.
StudySummary optimiseSummary(const OptimiseOutcome& outcome) {
    const search::SearchResult& found = outcome.found;
    const Verification& checked = outcome.checked;
    StudySummary summary;
    nlohmann::ordered_json& object = summary.object;
    const VerifiedRow& rl = checked.rows[checked.worstReturnLoss];
    const VerifiedRow& xp = checked.rows[checked.worstCrossPolar];
    // The less favourable of the two mode counts stands for the row: 30.2 dB at N and 29.8 dB at
    // the check give 29.8, and -36.1 and -35.7 dB give -35.7.
    const double worstReturnLoss = std::min(rl.returnLossDb, rl.returnLossCheckDb);
    const double worstCrossPolar = std::max(xp.crossPolarDb, xp.crossPolarCheckDb);
    const std::string options = profileOptions(outcome.result, outcome.unit);
    object["met"] = checked.met;
    object["profile_options"] = options;
    object["worst_return_loss_db"] = worstReturnLoss;
    object["worst_return_loss_frequency_ghz"] = rl.frequencyGHz;
    // Both margins are positive when the limit is held, so the subtraction turns round for the
    // cross-polar peak. A loss of 31.2 dB against 30 leaves 1.2; a peak of -36 dB against -35
    // leaves 1.
    object["return_loss_margin_db"] = worstReturnLoss - outcome.goals.returnLossDb;
    object["worst_xpol_peak_db"] = worstCrossPolar;
    object["worst_xpol_peak_frequency_ghz"] = xp.frequencyGHz;
    object["xpol_margin_db"] = outcome.goals.crossPolarDb - worstCrossPolar;
    object["focus_mm"] = checked.focusMm ? nlohmann::ordered_json(*checked.focusMm) : nullptr;
    const StartAndResult sides = sidesOf(checked);
    // Without a dish both are NaN, which the JSON library writes as null.
    object["worst_aperture_eff"] = sides.worstEfficiency;
    object["mean_aperture_eff"] = sides.meanEfficiency;
    object["return_loss_mode_spread_db"] = sides.returnLossSpreadDb;
    object["xpol_mode_spread_db"] = sides.crossPolarSpreadDb;
    // The start's figures are taken at N modes alone, whereas the result's above are the worse of
    // two mode counts; the footer says "at N" for this reason.
    object["start_worst_return_loss_db"] = sides.startReturnLossDb;
    object["start_worst_xpol_peak_db"] = sides.startCrossPolarDb;
    object["search_least_figure"] = found.leastTerm;
    object["analyses"] = outcome.analyses;
    object["evaluations"] = outcome.evaluations;
    object["seconds"] = outcome.seconds;
    // Tells whether a limit ended the search, as the footer line further down puts it, and not how
    // long the limit was.
    object["time_limited"] = outcome.timeLimitSeconds.has_value();
    summary.footer.push_back(
        std::string(checked.met ? "meets" : "MISSES") + " its goals: return loss " +
        fixedDecimals(worstReturnLoss, 2) + " dB at worst (" + printedText(rl.frequencyGHz) +
        " GHz), cross-polar peak " + fixedDecimals(worstCrossPolar, 2) + " dB at worst (" +
        printedText(xp.frequencyGHz) + " GHz), at N and 4N/3 modes");
    // Printed beside the margins so that a reader can tell whether a margin is larger than the
    // model's own uncertainty.
    summary.footer.push_back("N and 4N/3 modes differ by at most " +
                             fixedDecimals(sides.returnLossSpreadDb, 2) + " dB in return loss, " +
                             fixedDecimals(sides.crossPolarSpreadDb, 2) +
                             " dB in cross-polar peak");
    summary.footer.push_back("the start: return loss " + fixedDecimals(sides.startReturnLossDb, 2) +
                             " dB at worst, cross-polar peak " +
                             fixedDecimals(sides.startCrossPolarDb, 2) + " dB at worst, at N");
    if (std::isfinite(sides.worstEfficiency)) {
        summary.footer.push_back("aperture efficiency " + fixedDecimals(sides.worstEfficiency, 4) +
                                 " at worst, " + fixedDecimals(sides.meanEfficiency, 4) +
                                 " mean, at the one focus");
    }
    summary.footer.push_back(std::to_string(outcome.analyses) + " analyses in " +
                             std::to_string(outcome.evaluations) + " evaluations, " +
                             fixedDecimals(outcome.seconds, 1) + " s");
    if (outcome.timeLimitSeconds) {
        summary.footer.push_back("the search ended at its time limit of " +
                                 printedText(*outcome.timeLimitSeconds) +
                                 " s: the best horn it had found by then, verified");
    }
    const bool fromSections = outcome.geometry && outcome.geometry->fromSections();
    // A horn that began as sections has no profile options to redraw it. Assigning again replaces
    // the text set earlier and keeps the key's place in the object.
    if (fromSections) {
        object["profile_options"] = nullptr;
    }
    // Three cases: sections can only be given as a table, a free-form horn also has options that
    // draw it uncorrected, and a plain profile is drawn by its options alone.
    summary.footer.push_back(fromSections ? std::string("its sections are the sections table")
                             : outcome.geometry && outcome.geometry->freeForm()
                                 ? "its sections are the sections table: flaron profile " +
                                       options + " draws it without the corrections"
                                 : "draw it: flaron profile " + options);
    // Called last, so a beamwidth goal's line ends the footer.
    addBeyondProfile(outcome, summary);
    return summary;
}

}  // namespace flaron
