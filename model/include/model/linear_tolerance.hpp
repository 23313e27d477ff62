#pragma once

// The first-order estimate of a tolerance run: each figure's standard
// deviation as sqrt(sum_i (df/dx_i sigma_i)^2) over the errors x_i a
// machined sample draws (machined_horn.hpp), their slopes df/dx_i chained
// from the analysis's gradient in every section's radius and length
// (analysis_gradient.hpp) through the way each error moves the sections.
// It holds for errors small enough that the figures are linear in them
// across their spread: no mode set changes (mode_set_range.hpp), no
// cross-polar lobe overtakes another, no mode crosses its cut-off.

#include <cstddef>
#include <optional>
#include <vector>

#include "model/machined_horn.hpp"
#include "modes/staircase.hpp"

namespace flaron {

// One error's standard deviation and how it moves the staircase's
// parameters (modes::radiusParameter, modes::lengthParameter), per mm.
struct ErrorParameterSlopes {
    MachiningErrorSlot error;
    double standardDeviationMm;
    std::vector<double> perMm;
};

// The slopes of every error with a tolerance, the sections merged as the
// staircase merges them; or, where an error would split a merged section
// (two neighbours of equal radius, one moved alone), the first of its
// sections (unmerged, from 0) and no slopes: the analysis has no gradient
// for a step of zero height.
struct ErrorSlopes {
    std::vector<ErrorParameterSlopes> errors;
    std::optional<std::size_t> splitSection;
};
// The parameters are numbered as modes::radiusParameter and
// modes::lengthParameter number them on the staircase of these sections.
ErrorSlopes errorSlopes(const NominalHorn& horn, const MachiningTolerances& tolerances);

// One figure to first order: its nominal value and standard deviation, NaN
// where the analysis gives no figure or no slope (a cross-polar level with
// no cross-polar field, or two lobes tied). The estimate is checked once
// along the figure's own direction: the horn machined with the errors
// that, to first order, move the figure by 1.6449 standard deviations to
// its worst side (e_i = -/+ 1.6449 c_i sigma_i^2 / sigma, c_i its slope in
// error i: the likeliest errors that do so) is solved, and its change is
// the secant; the figure is linear over the errors' spread where the
// secant lies within kLinearityTolerance of the prediction.
struct LinearFigure {
    double value = 0.0;
    double standardDeviation = 0.0;
    double secantRatio = 1.0;  // the change found over the change predicted
    bool linear = true;
};

constexpr double kLinearityTolerance = 0.25;

struct LinearEstimate {
    double frequencyGHz = 0.0;
    LinearFigure returnLossDb;  // worst side: lower
    LinearFigure crossPolarDb;  // worst side: higher
};

// The figures at one frequency of the nominal horn (as `staircase`, with
// `modesInWidest`, holds it).
LinearEstimate linearEstimateAt(const NominalHorn& horn, const modes::Staircase& staircase,
                                std::size_t modesInWidest,
                                const std::vector<ErrorParameterSlopes>& errors,
                                double frequencyGHz);

// The normal distribution's 95th percentile: a first-order estimate's p5
// and p95 lie this many standard deviations either side of the nominal.
constexpr double kNormalQuantile95 = 1.6448536269514722;

}  // namespace flaron
