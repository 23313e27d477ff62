/*
 * Splits the rows of a sweep into runs, separately for each limit: add() takes the rows in order,
 * and finish() then marks the runs still open at the last row.
 */
#include "study/common/band.hpp"

namespace flaron {

void CrossPolarBand::add(float frequencyGHz, std::optional<double> crossPolarPeakDb) {
    for (std::size_t i = 0; i < limits_.size(); ++i) {
        const bool within = crossPolarPeakDb && *crossPolarPeakDb <= limits_[i];
        if (within && !open_[i]) {
            runs_[i].push_back({frequencyGHz, frequencyGHz, first_, false});
        }
        if (within) {
            runs_[i].back().toGHz = frequencyGHz;
        }
        // A row above the limit, or without a peak, only clears this flag; the run keeps the toGHz
        // of its last row within.
        open_[i] = within;
    }
    first_ = false;
}

const std::vector<std::vector<BandRun>>& CrossPolarBand::finish() {
    for (std::size_t i = 0; i < limits_.size(); ++i) {
        if (open_[i] && !runs_[i].empty()) {
            runs_[i].back().openAbove = true;
        }
    }
    return runs_;
}

std::vector<double> crossPolarBandLimits() {
    return {-30.0, -35.0};
}

}  // namespace flaron
