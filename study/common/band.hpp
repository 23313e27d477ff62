#pragma once

// The band over which a real wall's cross-polar level holds below a limit:
// runs of consecutive rows, as they come.

#include <optional>
#include <utility>
#include <vector>

namespace flaron {

// The runs of consecutive rows of a band whose cross-polar peak is at or
// below each limit, as the rows come: each run's first and last frequency,
// open where it touches an end of the sweep.
struct BandRun {
    float fromGHz;
    float toGHz;
    bool openBelow;  // starts at the sweep's first row
    bool openAbove;  // ends at its last row
};
class CrossPolarBand {
public:
    explicit CrossPolarBand(std::vector<double> limitsDb) : limits_(std::move(limitsDb)) {
        runs_.resize(limits_.size());
        open_.assign(limits_.size(), false);
    }
    // The next row: its frequency and cross-polar peak (none: no mode).
    void add(float frequencyGHz, std::optional<double> crossPolarPeakDb);
    // The runs of each limit, once the rows are done.
    const std::vector<std::vector<BandRun>>& finish();
    const std::vector<double>& limits() const { return limits_; }

private:
    std::vector<double> limits_;
    std::vector<std::vector<BandRun>> runs_;
    std::vector<bool> open_;  // a run in progress
    bool first_ = true;
};

// The limits of the band a response gives: -30 and -35 dB.
std::vector<double> crossPolarBandLimits();

}  // namespace flaron
