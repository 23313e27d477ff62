/*
 * Gathers the rows of a study that meet an edge of the model and words a warning for each kind of
 * edge. StudyWarnings::add takes one row's swept value and flags and files the value under each
 * edge met; atEnd, called after the last row, turns each group into one text. Only the warning
 * about extrapolated tables is returned at once, by the first row that needs it. The flag list in
 * add, rows_ and kEdgeTexts are matched by index and must all keep ModelEdge's order.
 */
#include "study/study_warnings.hpp"

#include <optional>

#include "study/study_cell.hpp"

namespace flaron {
namespace {

// Each edge's kind and what it means for its rows, after "at <where>"; an
// edge that is a horn error says that error first. In ModelEdge's order.
struct EdgeText {
    const char* kind;
    // When set, atEnd puts the error's own description between the place and the meaning.
    std::optional<HornError> cause;
    // Joined on without a separator, so the text must open with its own: a space, or a colon after
    // a cause.
    const char* meaning;
};
// Sized by the last ModelEdge value. A forgotten entry at the end would still compile, leaving
// null strings, so a new edge needs its text added here.
constexpr std::array<EdgeText, static_cast<std::size_t>(ModelEdge::SlotsPastHalfWave) + 1>
    kEdgeTexts{{
        {"no horn", std::nullopt,
         " no horn has that beamwidth at that level: those rows are empty"},
        {"no feed horn", std::nullopt,
         " no horn has that taper at the rim inside its main lobe: those rows are empty"},
        {"not a cone", std::nullopt,
         " the slant radius is not larger than the aperture radius (R <= a): no cone has them, so "
         "the semi-flare angle and apex distance are empty; the figures of the aperture stand"},
        {"no beamwidth", std::nullopt,
         " the main lobe does not reach some level: those beamwidths are empty"},
        {"cut-off", std::nullopt,
         " the aperture radius is below 0.3828 wavelengths, the cut-off of the balanced hybrid "
         "mode: "
         "the model's aperture field cannot exist there"},
        {"past 90", std::nullopt,
         " a beamwidth crossing lies more than 90\u00b0 from the axis (a full beamwidth over "
         "180\u00b0): the aperture model holds in the forward half-space only"},
        {"far field", HornError::FarFieldUnresolved,
         ": the figures taken from the far field are empty"},
        {"hybrid cut-off", std::nullopt,
         " the slotted guide of the aperture carries no HE11 mode (it is below the mode's "
         "cut-off): the hybrid-mode columns are empty"},
        {"half-wave slots", std::nullopt,
         " the slots are past half a wave deep, where the mode has turned into TE11: the "
         "hybrid-mode columns are empty"},
    }};

constexpr const char* kOutsideTablesKind = "s above 1";
constexpr const char* kOutsideTablesText =
    "S above 1: the gain and phase-centre tables are extrapolated";

}  // namespace

// Keeps only the first value, the latest and the count, so memory does not grow with the rows.
void FlaggedRows::add(float value) {
    if (count_ == 0) {
        first_ = value;
    }
    last_ = value;
    ++count_;
}

// The range runs from the first to the last flagged value in the order added, not from least to
// greatest, and may span unflagged rows: values 1, 2 and 5 give "from 1 to 5 (3 rows)". Call it
// only when at least one row was added, as atEnd does.
std::string FlaggedRows::where(const std::string& variable, const std::string& unit) const {
    const std::string after = unit.empty() ? "" : " " + unit;
    if (count_ == 1) {
        return variable + " = " + shortestDecimal(first_) + after;
    }
    return variable + " from " + shortestDecimal(first_) + after + " to " + shortestDecimal(last_) +
           after + " (" + std::to_string(count_) + " rows)";
}

StudyWarnings::StudyWarnings(std::string variable, std::string unit)
    : variable_(std::move(variable)), unit_(std::move(unit)) {}

std::vector<StudyWarning> StudyWarnings::add(float value, const RowFlags& flags) {
    // One row can set several flags and is then counted under each of them.
    const std::array<bool, std::tuple_size_v<decltype(rows_)>> met{
        flags.noHorn,           flags.noFeedHorn, flags.notACone,           flags.noBeamwidth,
        flags.belowCutOff,      flags.pastNinety, flags.farFieldUnresolved, flags.hybridBelowCutOff,
        flags.slotsPastHalfWave};
    for (std::size_t edge = 0; edge < met.size(); ++edge) {
        if (met[edge]) {
            rows_[edge].add(value);
        }
    }
    // The member remembers that the warning was given, so later rows return an empty list.
    if (flags.outsideTables && !outsideTablesSaid_) {
        outsideTablesSaid_ = true;
        return {{kOutsideTablesKind, kOutsideTablesText}};
    }
    return {};
}

// Warnings come out in edge order, not in the order the rows met them, and an edge no row met is
// left out.
std::vector<StudyWarning> StudyWarnings::atEnd() const {
    std::vector<StudyWarning> warnings;
    for (std::size_t edge = 0; edge < rows_.size(); ++edge) {
        if (rows_[edge].empty()) {
            continue;
        }
        const EdgeText& text = kEdgeTexts[edge];
        const std::string cause = text.cause ? " " + std::string(describe(*text.cause)) : "";
        warnings.push_back(
            {text.kind, "at " + rows_[edge].where(variable_, unit_) + cause + text.meaning});
    }
    return warnings;
}

}  // namespace flaron
