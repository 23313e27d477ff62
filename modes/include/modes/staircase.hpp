#pragma once

// A horn as mode matching sees it: a staircase of uniform circular
// sections from the input guide to the aperture guide, consecutive ones
// meeting at a plane step. Every section keeps the modes (TE1n and TM1n)
// whose cut-off wavenumber is below one common limit K, halfway between the
// N-th and (N+1)-th cut-offs of the widest section, so that a section's
// mode count grows with its radius (relative convergence: other ratios
// converge slowly or to a wrong answer at a thin iris). The coupling of the
// modes at each step depends on the radii only, so it is computed once for
// every frequency.

#include <Eigen/Dense>
#include <cstddef>
#include <span>
#include <vector>

#include "modes/circular_modes.hpp"

namespace flaron::modes {

// Lengths in millimetres.
struct Section {
    double radius;
    double length;
};

class Staircase {
public:
    // The sections from the input guide on, those of equal radius merged;
    // `modesInWidest` (N) modes in the widest. Needs at least one section,
    // radii above 0 and lengths of 0 or more, N of 1 or more.
    Staircase(std::span<const Section> sections, std::size_t modesInWidest);

    const std::vector<Section>& sections() const { return sections_; }
    std::size_t junctions() const { return sections_.size() - 1; }
    // The modes of every section, sorted by cut-off; section i keeps the
    // first modeCount(i) of them.
    const std::vector<CircularMode>& modes() const { return modes_; }
    std::size_t modeCount(std::size_t section) const { return counts_[section]; }
    // K, the common cut-off limit, in 1/mm.
    double cutOffLimit() const { return limit_; }
    // The coupling X of the step between sections j and j + 1: the modes of
    // the narrower guide (rows) with those of the wider (columns) over the
    // narrower one's disc, X_mn = pi N_m N_n I_mn.
    const Eigen::MatrixXd& coupling(std::size_t junction) const { return couplings_[junction]; }
    // Whether the guide widens at junction j (section j + 1 the wider).
    bool widens(std::size_t junction) const {
        return sections_[junction + 1].radius > sections_[junction].radius;
    }
    // The work of a frequency, as the sum over the steps of the cube of the
    // wider guide's mode count.
    double work() const;

private:
    std::vector<Section> sections_;
    std::vector<CircularMode> modes_;
    std::vector<std::size_t> counts_;
    double limit_ = 0.0;
    std::vector<Eigen::MatrixXd> couplings_;
};

// The modes of azimuthal order 1 whose cut-off wavenumber lies below K in
// the widest section of radius `widest` when it keeps N of them: K.
double cutOffLimitFor(double widest, std::size_t modesInWidest);

// The sections with those of equal radius merged, as a staircase keeps
// them.
std::vector<Section> mergedSections(std::span<const Section> sections);
// The mode count of each (merged) section with N modes in the widest, and
// the work of a frequency (Staircase::work) that they cost, without the
// couplings: what bounds N before a staircase is built.
std::vector<std::size_t> sectionModeCounts(std::span<const Section> merged,
                                           std::size_t modesInWidest);
double workOfCounts(std::span<const std::size_t> counts);
// The bytes a frequency's cascade holds at its peak with those counts: the
// transmission of every junction, kept from the backward sweep for the
// forward one (complex, narrow x wide), the waves of every section, and
// the few square matrices of the widest step under way.
double cascadeBytesOfCounts(std::span<const std::size_t> counts);
// The bytes of the couplings a staircase keeps (real, narrow x wide).
double couplingBytesOfCounts(std::span<const std::size_t> counts);

// The coupling of the modes of a guide of radius `narrow` (the first
// `narrowCount` of `modes`) with those of a guide of radius `wide` >=
// `narrow` (the first `wideCount`), over the narrow disc. At equal radii
// it is the identity.
Eigen::MatrixXd stepCoupling(std::span<const CircularMode> modes, double narrow,
                             std::size_t narrowCount, double wide, std::size_t wideCount);

}  // namespace flaron::modes
