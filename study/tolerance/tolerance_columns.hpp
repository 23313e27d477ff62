#pragma once

// The columns of the tolerance study: per frequency, the nominal horn's
// return loss and cross-polar peak and their spread over the machined
// samples; and the side table of each sample's band-worst figures.

#include <cstdint>
#include <vector>

#include "model/tolerance_run.hpp"
#include "modes/staircase.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"

namespace flaron {

// A sample's figures at their worst over the frequencies: the lowest return
// loss and the highest cross-polar peak (NaN for a refused or unsolved one).
struct SampleWorst {
    std::uint64_t sample = 0;
    std::uint64_t redraws = 0;
    bool refused = false;
    double returnLossDb = 0.0;
    double crossPolarDb = 0.0;
};
SampleWorst sampleWorst(const SampleFigures& figures);

// One sample's figures at one frequency: a row of the samples' figures,
// which parts of a run give and the whole run's statistics take.
struct SampleAtFrequency {
    const SampleFigures* sample = nullptr;
    std::size_t frequency = 0;  // its place among the run's frequencies
    double frequencyGHz = 0.0;
};

std::vector<RunColumn<FrequencyStatistics>> toleranceColumns(const LengthUnit& unit);
std::vector<RunColumn<SampleWorst>> sampleWorstColumns(const LengthUnit& unit);
std::vector<RunColumn<SampleAtFrequency>> sampleFigureColumns(const LengthUnit& unit);
// A machined horn's sections, as analyse --sections reads them.
std::vector<RunColumn<modes::Section>> machinedSectionColumns(const LengthUnit& unit);

}  // namespace flaron
