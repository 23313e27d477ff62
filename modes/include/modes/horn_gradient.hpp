#pragma once

// The derivatives of a horn's waves with respect to its geometry: of the
// input guide's reflected waves (S11 first) and of the waves at the
// aperture, with respect to the radius and the length of every section of
// the staircase, at one frequency. The mode sets are held as they are at
// the given geometry: a section's mode count changes in steps with its
// radius (and every count with the widest radius, through the common
// cut-off), and the derivatives are those of the analysis with the counts
// fixed. Only where no count changes nearby do they match the analysis's
// own differences; radiusRangesKeepingModeSets (mode_set_range.hpp) gives
// how far each radius may move before one does.
//
// The horn is driven by unit waves from either end, its input or its
// aperture, with the other end matched (the aperture's drive found as the
// adjoint of the cascade's own sweep); by reciprocity (every block's
// scattering matrix is symmetric in power waves) the derivative of an
// output q is then a sum over the blocks of a^(q)T (dS/dp) a, a^(q) the
// waves incident on the block with the horn driven at q, a those of the
// horn's own TE11 drive. A section's dS/dp is its diagonal e^(-j beta l)
// differentiated; a step's, with E = a1 + b1 on its narrow side and
// V = a2 - b2 on its wide side, is
//     a'^T dS a = (V^T dF E' + V'^T dF E) / 2,
// dF from the closed-form slopes of the couplings (stepCouplingSlope) and
// of the wave impedances, d ln sqrt(z) / da = -/+ kc^2 / (2 a beta^2) (TE /
// TM) with d beta / da = kc^2 / (a beta). These grow without bound toward
// a cut-off: a mode within kGradientCutOffLimit of its cut-off (|beta| /
// k) is flagged.

#include <Eigen/Dense>
#include <cstddef>
#include <optional>
#include <span>

#include "modes/mode_matching.hpp"
#include "modes/staircase.hpp"

namespace flaron::modes {

// Below this |beta| / k in any section the derivatives are flagged.
constexpr double kGradientCutOffLimit = 0.05;

// Which outputs to differentiate: the first `reflectedModes` of the input
// guide (1: S11 alone; at most its mode count) and the first
// `apertureModes` of the aperture guide (none, or more than it has: all of
// them).
struct GradientOutputs {
    std::size_t reflectedModes = 1;
    std::optional<std::size_t> apertureModes{};
};

struct HornGradient {
    // The solution as the cascade gives it (to rounding: the aperture waves
    // come through the same transmissions, carried as a matrix of waves).
    HornSolution solution;
    // d output / d parameter, one row per output, one column per
    // parameter: the radius of every section (radiusParameter), then the
    // length of every section (lengthParameter); in 1/mm.
    Eigen::MatrixXcd reflected;
    Eigen::MatrixXcd aperture;
    // A mode of some section lies within kGradientCutOffLimit of its
    // cut-off, where the derivatives are large and change fast; the least
    // |beta| / k of any mode of any section.
    bool nearCutOff = false;
    double leastBetaOverK = 0.0;
};

// The column of section i's radius, and of its length.
inline std::size_t radiusParameter(std::size_t section) {
    return section;
}
inline std::size_t lengthParameter(const Staircase& horn, std::size_t section) {
    return horn.sections().size() + section;
}

// The horn at frequencyGHz with its derivatives. Its work: the cascade's
// sweep from the aperture back (what solveHorn does, keeping each step's
// reflection and the factors of its solve), then the unit waves of each
// output carried through every junction: those of the input forward
// through the transmissions, those of the aperture by the adjoint of the
// sweep (back through the transposed transmissions, then forward through
// each step's transposed solve), a few products and solves of n^2 per
// output column at each junction against the sweep's 4 n^3 or so; then the
// sums over the blocks, about n^2 per junction. The scalar figures of a
// horn (its few radiating modes) cost about 1.3 to 1.7 analyses, every
// aperture wave's derivatives (n of them) about 3. It holds, at its peak,
// the sweep's transmissions, reflections and factors (about three times
// the cascade's transmissions) and the waves of every section for every
// output (gradientBytesOfCounts). Safe to call from many threads at once.
HornGradient solveHornWithGradient(const Staircase& horn, double frequencyGHz,
                                   const GradientOutputs& outputs = {},
                                   CascadeBuild build = CascadeBuild::Fastest);

// The bytes solveHornWithGradient holds at its peak for a staircase of
// these mode counts and that many outputs in all.
double gradientBytesOfCounts(std::span<const std::size_t> counts, std::size_t outputs);

// Whether the fastest build of the gradient's waves is the AVX2 module.
bool gradientModuleInUse();

}  // namespace flaron::modes
