/*
 * Gathers which edges of the model the rows of a run touch and words them as warnings. A constant
 * table holds one text per ModelEdge, and the same enum value indexes the per-edge record of rows.
 * StudyWarnings::add takes one row at a time, hands back at once the warnings that cannot wait,
 * and files the rest under their edge. After the last row, atEnd walks the table in order and
 * joins the place of the rows, any horn error and the meaning into one message per edge touched.
 */
#include "warnings.hpp"

#include <optional>
#include <string_view>

#include "model/feed_design.hpp"
#include "model/horn.hpp"
#include "model/horn_analysis.hpp"
#include "study/cell.hpp"

namespace flaron {
namespace {

// Each edge's kind and what it means for its rows, after "at <where>"; an
// edge that is a horn error says that error first. One entry per ModelEdge,
// in its order: the order of the warnings at the end of a run.
struct EdgeText {
    // Must equal the entry's own position in the table; inEdgeOrder checks this while compiling.
    ModelEdge edge;
    std::string_view kind;
    // Set only where a horn error has its own description to put before the meaning; otherwise the
    // meaning stands alone.
    std::optional<HornError> cause;
    // Joined on with nothing in between, so it brings its own leading space, or a colon where a
    // cause comes first. An entry said at once starts its message and so has neither.
    std::string_view meaning;
    bool atOnce = false;  // said when it first arises, without its rows
};
// A new ModelEdge needs an entry here at the matching position. If one is left out, the array's
// tail is zero-filled, its edge reads as the first enum value, and the order check below stops the
// build.
constexpr std::array<EdgeText, kModelEdgeCount> kEdgeTexts{{
    {.edge = ModelEdge::NoHorn,
     .kind = "no horn",
     .cause = std::nullopt,
     .meaning = " no horn has that beamwidth at that level: those rows are empty"},
    {.edge = ModelEdge::NoFeedHorn,
     .kind = "no feed horn",
     .cause = std::nullopt,
     .meaning = " no horn has that taper at the rim inside its main lobe: those rows are empty"},
    {.edge = ModelEdge::NoCone,
     .kind = "not a cone",
     .cause = std::nullopt,
     .meaning = " the slant radius is not larger than the aperture radius (R <= a): no cone has "
                "them, so the semi-flare angle and apex distance are empty; the figures of the "
                "aperture stand"},
    {.edge = ModelEdge::NoBeamwidth,
     .kind = "no beamwidth",
     .cause = std::nullopt,
     .meaning = " the main lobe does not reach some level: those beamwidths are empty"},
    {.edge = ModelEdge::BelowCutOff,
     .kind = "cut-off",
     .cause = std::nullopt,
     .meaning = " the aperture radius is below 0.3828 wavelengths, the cut-off of the balanced "
                "hybrid mode: the model's aperture field cannot exist there"},
    {.edge = ModelEdge::PastNinety,
     .kind = "past 90",
     .cause = std::nullopt,
     .meaning = " a beamwidth crossing lies more than 90\u00b0 from the axis (a full beamwidth "
                "over 180\u00b0): the aperture model holds in the forward half-space only"},
    {.edge = ModelEdge::FarFieldUnresolved,
     .kind = "far field",
     .cause = HornError::FarFieldUnresolved,
     .meaning = ": the figures taken from the far field are empty"},
    {.edge = ModelEdge::HybridBelowCutOff,
     .kind = "hybrid cut-off",
     .cause = std::nullopt,
     .meaning = " the slotted guide of the aperture carries no HE11 mode (it is below the mode's "
                "cut-off): the hybrid-mode columns are empty"},
    {.edge = ModelEdge::SlotsPastHalfWave,
     .kind = "half-wave slots",
     .cause = std::nullopt,
     .meaning = " the slots are past half a wave deep, where the mode has turned into TE11: the "
                "hybrid-mode columns are empty"},
    {.edge = ModelEdge::BestAtWorkBound,
     .kind = "best at the work bound",
     .cause = std::nullopt,
     .meaning = " the search for the best radius was cut at 80 wavelengths to bound a row's "
                "work, and the best lies at that end: a larger horn may do better "
                "(bracket_end work-bound)"},
    {.edge = ModelEdge::BestAtCutOff,
     .kind = "best at cut-off",
     .cause = std::nullopt,
     .meaning = " the best radius lies at the small end of its search, below the cut-off of the "
                "balanced hybrid mode, where the model's aperture field cannot exist "
                "(bracket_end cut-off)"},
    {.edge = ModelEdge::BestAtThroat,
     .kind = "best at the throat",
     .cause = std::nullopt,
     .meaning = " the best radius lies at the small end of its search, the profile rules' "
                "throat (3 lambda_c / 2 pi): a narrower aperture may do better, but no cone of "
                "the rules is narrower than its throat (bracket_end throat)"},
    {.edge = ModelEdge::InputCutOff,
     .kind = "input cut-off",
     .cause = std::nullopt,
     .meaning = " the input guide is below the cut-off of its TE11 mode, so no wave enters the "
                "horn: those rows are flagged (input_cut_off) and their figures empty"},
    {.edge = ModelEdge::NotConverged,
     .kind = "not converged",
     .cause = std::nullopt,
     .meaning = " the return loss moves by more than 0.5 dB between the mode count asked for "
                "and three quarters of it (converged false): a resonance whose frequency moves "
                "with the modes, those rows' figures are not to be relied on"},
    {.edge = ModelEdge::NotDrawn,
     .kind = "not drawn",
     .cause = std::nullopt,
     .meaning = " flaron profile does not draw the horn (profile_refused says why): it has no "
                "profile options, and no body to block the dish"},
    {.edge = ModelEdge::OutsideTables,
     .kind = "s above 1",
     .cause = std::nullopt,
     .meaning = "S above 1: the gain and phase-centre tables are extrapolated",
     .atOnce = true},
}};

// The texts spell out 80 wavelengths and 0.5 dB as words, so these two checks stop the build when
// a constant changes and its sentence does not.
static_assert(kLargestBestSearchWavelengths == 80.0, "the words of a best at the work bound");
static_assert(kConvergenceToleranceDb == 0.5, "the words of a row not converged");

// Comparing each entry's edge with its index proves more than the order: no edge is missing and
// none appears twice, so atEnd can neither drop an edge's rows nor report them twice.
constexpr bool inEdgeOrder() {
    for (std::size_t i = 0; i < kEdgeTexts.size(); ++i) {
        if (static_cast<std::size_t>(kEdgeTexts[i].edge) != i) {
            return false;
        }
    }
    return true;
}
static_assert(inEdgeOrder(), "one text per model edge, in ModelEdge's order");

}  // namespace

// Keeps just the two ends and a count, whatever the number of rows. First and last follow the
// order of the calls, not size, so a falling sweep reads from its larger value to its smaller.
void FlaggedRows::add(float value) {
    if (count_ == 0) {
        first_ = value;
    }
    last_ = value;
    ++count_;
}

std::string FlaggedRows::where(const std::string& variable, const std::string& unit) const {
    // The space belongs to the unit, so a variable without one leaves no stray gap.
    const std::string after = unit.empty() ? "" : " " + unit;
    if (count_ == 1) {
        return variable + " = " + shortestDecimal(first_) + after;
    }
    return variable + " from " + shortestDecimal(first_) + after + " to " + shortestDecimal(last_) +
           after + " (" + std::to_string(count_) + " rows)";
}

StudyWarnings::StudyWarnings(std::string variable, std::string unit)
    : variable_(std::move(variable)), unit_(std::move(unit)) {}

// Call once per row, in the order of the run, with the row's value of the variable. The result
// holds only warnings due now, and is empty for a row whose edges are all kept for the end; the
// caller has to pass it on, since atEnd does not repeat it.
std::vector<StudyWarning> StudyWarnings::add(float value, const EdgeSet& edges) {
    std::vector<StudyWarning> due;
    for (const EdgeText& text : kEdgeTexts) {
        if (!edges.has(text.edge)) {
            continue;
        }
        if (!text.atOnce) {
            rows_[static_cast<std::size_t>(text.edge)].add(value);
        } else if (!saidAtOnce_.has(text.edge)) {
            // Remembered so that later rows with the same edge stay silent. The row's value is not
            // recorded, as the message names no rows.
            saidAtOnce_.add(text.edge);
            due.push_back({std::string(text.kind), std::string(text.meaning)});
        }
    }
    return due;
}

// Changes nothing, so calling it again gives the same list; called before the last row it covers
// just the rows added so far.
std::vector<StudyWarning> StudyWarnings::atEnd() const {
    std::vector<StudyWarning> warnings;
    for (const EdgeText& text : kEdgeTexts) {
        const FlaggedRows& rows = rows_[static_cast<std::size_t>(text.edge)];
        // Edges said at once were already returned by add, and an edge without rows has no place
        // for where() to name.
        if (text.atOnce || rows.empty()) {
            continue;
        }
        // The space parts the description from the place before it. For an unresolved far field
        // the message runs "at", the place, the description, then ": the figures taken from the
        // far field are empty".
        const std::string cause = text.cause ? " " + std::string(describe(*text.cause)) : "";
        warnings.push_back({std::string(text.kind), "at " + rows.where(variable_, unit_) + cause +
                                                        std::string(text.meaning)});
    }
    return warnings;
}

}  // namespace flaron
