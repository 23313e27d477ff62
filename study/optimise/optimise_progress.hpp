#pragma once

// Where an optimisation stands, told to the run's sink as it goes: the
// stage (the search from start k of K, the search once more where the
// verification missed, the verification), the evaluations and analyses
// made, the best point's least figure and its worst margins to the limits
// so far, and the time since the run began; and whether a time limit ended
// the search.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "search/minimax.hpp"
#include "study/run.hpp"

namespace flaron {

// The worst margins of a point to its limits, in dB (negative where it
// misses): of the return loss and of the cross-polar peak, over the
// frequencies of its grids. The constraints come a pair per grid frequency,
// the return loss's first, each in tens of dB; the body's and the
// geometry's constraints follow them.
struct LimitMargins {
    double returnLossDb;
    double crossPolarDb;
};
LimitMargins marginsOf(const search::Evaluation& at, std::size_t frequencies);

class SearchProgress {
public:
    using Clock = std::chrono::steady_clock;
    // `seconds`: the time the searches may take in all, from `began`.
    SearchProgress(RunSink& sink, Clock::time_point began, std::optional<double> seconds);

    // A search begins: from start `start` (from 0) of `starts`, or once
    // more from the result where the verification missed.
    void searching(std::size_t start, std::size_t starts);
    void searchingAgain();
    void verifying();
    // A point the search saw, the `analyses`-th frequency solved in all,
    // its grids of `frequencies` in all.
    void evaluated(const search::Evaluation& at, std::size_t analyses, std::size_t frequencies);

    // The time the next search may take; none without a limit; 0 once it
    // has passed (the search then ends).
    std::optional<double> secondsLeft() const;
    // A search ended at the time limit, or one was left out for it.
    void timedOut() { timedOut_ = true; }
    bool wasTimedOut() const { return timedOut_; }
    std::optional<double> limitSeconds() const { return seconds_; }

private:
    void tell() const;
    double elapsedSeconds() const;

    RunSink& sink_;
    Clock::time_point began_;
    std::optional<double> seconds_;
    std::string stage_ = "search";
    std::size_t start_ = 0;
    std::size_t starts_ = 1;
    std::size_t evaluations_ = 0;
    std::size_t analyses_ = 0;
    // The best point so far, as the searches rank them: meeting the limits
    // first, then the larger least figure; of two that miss, the smaller
    // violation.
    std::optional<double> bestLeast_;
    std::optional<double> bestViolation_;
    LimitMargins bestMargins_{0.0, 0.0};
    bool timedOut_ = false;
};

}  // namespace flaron
