/*
 * Follows an optimisation and sends the run's sink a fresh JSON object at each change of stage and
 * after each point evaluated. `evaluated` ranks the new point against the best so far and keeps
 * its figures and margins, which later messages repeat until a better one comes. The best point
 * and the counts carry over from one start or stage to the next.
 */
#include "study/optimise/optimise_progress.hpp"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

namespace flaron {

// The constraints are negative where a limit is met, hence the sign: -0.05 is a margin of 0.5 dB,
// and 0.02 a miss of 0.2 dB. With no pairs both margins stay infinite.
LimitMargins marginsOf(const search::Evaluation& at, std::size_t frequencies) {
    double returnLoss = std::numeric_limits<double>::infinity();
    double crossPolar = std::numeric_limits<double>::infinity();
    // Stops at the last whole pair if there are fewer constraints than the frequencies call for,
    // and leaves out the body's and geometry's that follow.
    const std::size_t pairs = std::min(frequencies, at.constraints.size() / 2);
    for (std::size_t i = 0; i < 2 * pairs; i += 2) {
        returnLoss = std::min(returnLoss, -10.0 * at.constraints[i]);
        crossPolar = std::min(crossPolar, -10.0 * at.constraints[i + 1]);
    }
    return {returnLoss, crossPolar};
}

SearchProgress::SearchProgress(RunSink& sink, Clock::time_point began,
                               std::optional<double> seconds)
    : sink_(sink), began_(began), seconds_(seconds) {}

void SearchProgress::searching(std::size_t start, std::size_t starts) {
    stage_ = "search";
    start_ = start;
    starts_ = starts;
    tell();
}

void SearchProgress::searchingAgain() {
    stage_ = "re-search";
    tell();
}

void SearchProgress::verifying() {
    stage_ = "verification";
    tell();
}

void SearchProgress::evaluated(const search::Evaluation& at, std::size_t analyses,
                               std::size_t frequencies) {
    ++evaluations_;
    analyses_ = analyses;
    const double least =
        at.terms.empty() ? 0.0 : *std::min_element(at.terms.begin(), at.terms.end());
    // The largest constraint decides: at or below zero, all are met.
    const double violation = at.constraints.empty()
                                 ? 0.0
                                 : *std::max_element(at.constraints.begin(), at.constraints.end());
    const bool meets = violation <= 0.0;
    const bool bestMeets = bestViolation_ && *bestViolation_ <= 0.0;
    // The first point is taken whatever it is, and a tie keeps the earlier one. A point that meets
    // the limits with a least figure of 0.60 replaces one at 0.75 that misses them.
    const bool better = !bestViolation_ || (meets != bestMeets ? meets
                                            : meets            ? least > *bestLeast_
                                                               : violation < *bestViolation_);
    if (better) {
        bestLeast_ = least;
        bestViolation_ = violation;
        bestMargins_ = marginsOf(at, frequencies);
    }
    tell();
}

std::optional<double> SearchProgress::secondsLeft() const {
    if (!seconds_) {
        return std::nullopt;
    }
    return std::max(0.0, *seconds_ - elapsedSeconds());
}

double SearchProgress::elapsedSeconds() const {
    return std::chrono::duration<double>(Clock::now() - began_).count();
}

void SearchProgress::tell() const {
    nlohmann::ordered_json figures{{"stage", stage_}};
    // Starts are counted from 0 inside and shown from 1; the other stages belong to no numbered
    // start.
    if (stage_ == "search") {
        figures["start"] = start_ + 1;
        figures["starts"] = starts_;
    }
    figures["evaluation"] = evaluations_;
    figures["analyses"] = analyses_;
    if (bestLeast_) {
        figures["least_figure"] = *bestLeast_;
        figures["return_loss_margin_db"] = bestMargins_.returnLossDb;
        figures["xpol_margin_db"] = bestMargins_.crossPolarDb;
    }
    figures["elapsed_s"] = elapsedSeconds();
    sink_.progressFigures(figures);
}

}  // namespace flaron
