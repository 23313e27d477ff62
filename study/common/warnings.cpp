/*
 * Turns the edge flags of a run's rows into a short list of worded warnings. Each row's sweep
 * value and edges go into StudyWarnings::add, which files the value under each edge met and hands
 * back only what must be said at once. When the rows are done, atEnd walks the same table of texts
 * and joins each edge's rows with its meaning. The table's order sets the order of the messages,
 * and compile-time checks tie its order and several of its figures to the model's constants.
 */
#include "study/common/warnings.hpp"

#include <optional>
#include <string_view>

#include "model/feed_design.hpp"
#include "model/horn.hpp"
#include "model/horn_analysis.hpp"
#include "modes/aperture_radiation.hpp"
#include "numeric/bessel_zeros.hpp"
#include "study/cell.hpp"

namespace flaron {
namespace {

// Each edge's kind and what it means for its rows, after "at <where>"; an
// edge that is a horn error says that error first. One entry per ModelEdge,
// in its order: the order of the warnings at the end of a run.
struct EdgeText {
    ModelEdge edge;
    std::string_view kind;
    // Where set, describe() supplies the words between the place and the meaning, so the meaning
    // then starts with a colon instead of a space.
    std::optional<HornError> cause;
    // Joined to the place with nothing added between, so the text brings its own leading space or
    // colon. An at-once text has no place before it and starts with its first word.
    std::string_view meaning;
    bool atOnce = false;  // said when it first arises, without its rows
};
// The size is fixed by kModelEdgeCount, so a text too many does not compile. An edge added without
// a text leaves a last entry whose edge is the zero value, which inEdgeOrder then refuses.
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
    {.edge = ModelEdge::BelowTm11CutOff,
     .kind = "below TM11 cut-off",
     .cause = std::nullopt,
     .meaning =
         " the aperture is below the cut-off of the TM11 mode (k a < 3.8317, the first zero "
         "of J1), so no hybrid mode forms there and the single-mode figures are "
         "optimistic; 'flaron analyse' checks the whole horn, and 'flaron optimise' with the "
         "row's profile options (profile_options) and the dish searches one that holds "
         "the band"},
    {.edge = ModelEdge::InputCutOff,
     .kind = "input cut-off",
     .cause = std::nullopt,
     .meaning = " the input guide is below the cut-off of its TE11 mode, so no wave enters the "
                "horn: those rows are flagged (input_cut_off) and their figures empty"},
    {.edge = ModelEdge::NotConverged,
     .kind = "not converged",
     .cause = std::nullopt,
     .meaning = " |S11| moves by more than 0.005, or a return loss below 30 dB by more than "
                "0.5 dB, between the mode count asked for and a second count (three quarters "
                "of it; ceil(4N/3) in an optimised horn's verification) (converged false): a "
                "resonance whose frequency moves with the modes, those rows' figures are not to "
                "be relied on"},
    {.edge = ModelEdge::NoSolution,
     .kind = "no solution",
     .cause = std::nullopt,
     .meaning = " the mode matching gives no finite figures (a wave impedance is unbounded, as "
                "for a mode exactly at its cut-off, where a wave of unit power needs an infinite "
                "field): those rows are flagged (no_solution), their figures empty, and they are "
                "left out of the summary and of every file of the far field or S11"},
    {.edge = ModelEdge::ApertureNearCutOff,
     .kind = "aperture mode at cut-off",
     .cause = std::nullopt,
     .meaning = " a mode at the aperture lies within |beta|/k = 0.05 of its cut-off (within "
                "0.125 % of its cut-off frequency): it radiates a smooth blend of the open "
                "guide's E and H and the aperture E-field alone, so that the figures pass "
                "through the cut-off without a jump (near_cut_off)"},
    {.edge = ModelEdge::CrossPolarAtBound,
     .kind = "cross-polar at 90",
     .cause = std::nullopt,
     .meaning = " the cross-polar peak lies on the search's bound, 90\u00b0 from the axis, where "
                "the level still rises: it is the largest level searched and counts as the peak, "
                "but the lobe may peak beyond (xpol_peak_at_bound)"},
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

// The texts spell their figures out as literals. These checks stop the build when a constant
// moves, so that the words are changed together with it.
static_assert(kLargestBestSearchWavelengths == 80.0, "the words of a best at the work bound");
static_assert(kConvergenceToleranceDb == 0.5 && kConvergenceS11Tolerance == 0.005 &&
                  kConvergenceReturnLossDb == 30.0,
              "the words of a row not converged");
static_assert(modes::kCutOffBlendLimit == 0.05, "the words of an aperture mode at cut-off");
// A range and not an equality, because the text rounds the zero to four decimals: what lies
// between these bounds is written 3.8317.
static_assert(kJ1FirstZero > 3.83165 && kJ1FirstZero < 3.83175, "the words of TM11's cut-off");
static_assert(kCrossPolarSearchDegrees == 90.0, "the words of a cross-polar peak at the bound");

// Entry i must hold edge i. With the array's size equal to the edge count, this also proves that
// no edge has two texts and none is left out.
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

// First and last follow the order of arrival, not the size of the values: a sweep running down
// from 1 to 0.3 reads "from 1 to 0.3". Rows between them that did not meet the edge show only in
// the count: 0.3 and 0.5 flagged, 0.4 not, gives "from 0.3 to 0.5 (2 rows)".
void FlaggedRows::add(float value) {
    if (count_ == 0) {
        first_ = value;
    }
    last_ = value;
    ++count_;
}

// Meant for at least one row; atEnd skips the empty ones first. With the unit GHz, three rows read
// "F from 10 GHz to 12 GHz (3 rows)", and a single row "F = 10 GHz" without a count.
std::string FlaggedRows::where(const std::string& variable, const std::string& unit,
                               const std::string& counted) const {
    const std::string after = unit.empty() ? "" : " " + unit;
    if (count_ == 1) {
        return variable + " = " + shortestDecimal(first_) + after;
    }
    return variable + " from " + shortestDecimal(first_) + after + " to " + shortestDecimal(last_) +
           after + " (" + std::to_string(count_) + " " + counted + ")";
}

StudyWarnings::StudyWarnings(std::string variable, std::string unit, std::string counted)
    : variable_(std::move(variable)), unit_(std::move(unit)), counted_(std::move(counted)) {}

// A row that meets several edges is counted under each of them. Call it in sweep order, since the
// range told at the end is built from the order of the calls.
std::vector<StudyWarning> StudyWarnings::add(float value, const EdgeSet& edges) {
    std::vector<StudyWarning> due;
    for (const EdgeText& text : kEdgeTexts) {
        if (!edges.has(text.edge)) {
            continue;
        }
        if (!text.atOnce) {
            rows_[static_cast<std::size_t>(text.edge)].add(value);
        } else if (!saidAtOnce_.has(text.edge)) {
            // Remembered for the life of the object, so one StudyWarnings must serve the whole run
            // or the warning is said again.
            saidAtOnce_.add(text.edge);
            due.push_back({std::string(text.kind), std::string(text.meaning)});
        }
    }
    return due;
}

// Changes nothing, so the rows stay counted; called before the sweep is over, it tells only the
// rows added so far.
std::vector<StudyWarning> StudyWarnings::atEnd() const {
    std::vector<StudyWarning> warnings;
    for (const EdgeText& text : kEdgeTexts) {
        const FlaggedRows& rows = rows_[static_cast<std::size_t>(text.edge)];
        if (text.atOnce || rows.empty()) {
            continue;
        }
        // The space parts the cause from the place: "at F = 10 GHz", then the cause, then ": the
        // figures taken from the far field are empty".
        const std::string cause = text.cause ? " " + std::string(describe(*text.cause)) : "";
        warnings.push_back({std::string(text.kind), "at " + rows.where(variable_, unit_, counted_) +
                                                        cause + std::string(text.meaning)});
    }
    return warnings;
}

}  // namespace flaron
