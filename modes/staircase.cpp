#include "modes/staircase.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace flaron::modes {
namespace {

constexpr double kPi = std::numbers::pi;
// Cut-off wavenumbers this close (relative) are taken as equal: the closed
// forms are 0 / 0 there and their limits hold.
constexpr double kEqualCutOff = 1e-9;

// The coupling integral I over the narrow disc (radius a1) of mode m of the
// narrow guide (cut-off k1) with mode n of the wide one (k2), given J1 and
// J1' of the wide mode at k2 a1.
double couplingIntegral(const CircularMode& narrowMode, double k1, const CircularMode& wideMode,
                        double k2, double a1, double j1, double j1Prime) {
    const bool equal = std::fabs(k1 - k2) <= kEqualCutOff * k1;
    if (narrowMode.kind == ModeKind::TE && wideMode.kind == ModeKind::TE) {
        if (equal) {
            // With J1''(chi') = -(1 - 1/chi'^2) J1(chi'): (chi'^2 - 1) J1(chi')^2 / 2.
            const double chi = narrowMode.chi;
            return (chi * chi - 1.0) * narrowMode.besselAtChi * narrowMode.besselAtChi / 2.0;
        }
        return a1 * k2 * narrowMode.besselAtChi * j1Prime * k1 * k1 / (k1 * k1 - k2 * k2);
    }
    if (narrowMode.kind == ModeKind::TM && wideMode.kind == ModeKind::TM) {
        if (equal) {
            const double chi = narrowMode.chi;
            return chi * chi * narrowMode.besselAtChi * narrowMode.besselAtChi / 2.0;
        }
        return a1 * k1 * k2 * k2 * narrowMode.besselAtChi * j1 / (k2 * k2 - k1 * k1);
    }
    if (narrowMode.kind == ModeKind::TE) {
        return narrowMode.besselAtChi * j1;  // TE of the narrow guide, TM of the wide
    }
    return 0.0;  // a TM mode of the narrow guide has no TE component to meet
}

}  // namespace

double cutOffLimitFor(double widest, std::size_t modesInWidest) {
    const std::vector<CircularMode> first = firstCircularModes(modesInWidest + 1);
    return (first[modesInWidest - 1].chi + first[modesInWidest].chi) / (2.0 * widest);
}

Eigen::MatrixXd stepCoupling(std::span<const CircularMode> modes, double narrow,
                             std::size_t narrowCount, double wide, std::size_t wideCount) {
    Eigen::MatrixXd coupling(narrowCount, wideCount);
    for (std::size_t n = 0; n < wideCount; ++n) {
        const double k2 = modes[n].chi / wide;
        const double x = k2 * narrow;
        const double j1 = ::j1(x);
        const double j1Prime = besselJ1Prime(x);
        for (std::size_t m = 0; m < narrowCount; ++m) {
            const double k1 = modes[m].chi / narrow;
            const double integral =
                couplingIntegral(modes[m], k1, modes[n], k2, narrow, j1, j1Prime);
            coupling(Eigen::Index(m), Eigen::Index(n)) =
                kPi * modes[m].norm * modes[n].norm * integral;
        }
    }
    return coupling;
}

std::vector<Section> mergedSections(std::span<const Section> sections) {
    std::vector<Section> merged;
    for (const Section& section : sections) {
        if (!merged.empty() && merged.back().radius == section.radius) {
            merged.back().length += section.length;
        } else {
            merged.push_back(section);
        }
    }
    return merged;
}

namespace {

double widestOf(std::span<const Section> sections) {
    double widest = 0.0;
    for (const Section& section : sections) {
        widest = std::max(widest, section.radius);
    }
    return widest;
}

// The number of sorted cut-offs `chi` below `below`.
std::size_t countBelow(std::span<const double> chi, double below) {
    return std::size_t(std::lower_bound(chi.begin(), chi.end(), below) - chi.begin());
}

}  // namespace

std::vector<std::size_t> sectionModeCounts(std::span<const Section> merged,
                                           std::size_t modesInWidest) {
    const double widest = widestOf(merged);
    const double limit = cutOffLimitFor(widest, modesInWidest);
    std::vector<double> chi;
    for (const CircularMode& mode : circularModesBelow(limit * widest)) {
        chi.push_back(mode.chi);
    }
    std::vector<std::size_t> counts;
    counts.reserve(merged.size());
    for (const Section& section : merged) {
        counts.push_back(countBelow(chi, limit * section.radius));
    }
    return counts;
}

double workOfCounts(std::span<const std::size_t> counts) {
    double total = 0.0;
    for (std::size_t j = 0; j + 1 < counts.size(); ++j) {
        const double wider = double(std::max(counts[j], counts[j + 1]));
        total += wider * wider * wider;
    }
    return total;
}

double cascadeBytesOfCounts(std::span<const std::size_t> counts) {
    constexpr double kComplexBytes = 16.0;
    // A section's waves: its propagation factors and wave impedances.
    constexpr double kVectorsPerSection = 4.0;
    // The load, the step matrix, the solve and its products of a step.
    constexpr double kSquaresOfAStep = 8.0;
    double junctions = 0.0;
    double sections = 0.0;
    double widest = 0.0;
    for (std::size_t j = 0; j < counts.size(); ++j) {
        sections += kVectorsPerSection * double(counts[j]);
        widest = std::max(widest, double(counts[j]));
        if (j + 1 < counts.size()) {
            junctions += double(counts[j]) * double(counts[j + 1]);
        }
    }
    return kComplexBytes * (junctions + sections + kSquaresOfAStep * widest * widest);
}

double couplingBytesOfCounts(std::span<const std::size_t> counts) {
    double junctions = 0.0;
    for (std::size_t j = 0; j + 1 < counts.size(); ++j) {
        junctions += double(counts[j]) * double(counts[j + 1]);
    }
    return double(sizeof(double)) * junctions;
}

Staircase::Staircase(std::span<const Section> sections, std::size_t modesInWidest)
    : sections_(mergedSections(sections)) {
    const double widest = widestOf(sections_);
    limit_ = cutOffLimitFor(widest, modesInWidest);
    modes_ = circularModesBelow(limit_ * widest);
    counts_ = sectionModeCounts(sections_, modesInWidest);
    for (std::size_t j = 0; j + 1 < sections_.size(); ++j) {
        const bool wider = widens(j);
        const std::size_t narrow = wider ? j : j + 1;
        const std::size_t wide = wider ? j + 1 : j;
        couplings_.push_back(stepCoupling(modes_, sections_[narrow].radius, counts_[narrow],
                                          sections_[wide].radius, counts_[wide]));
    }
}

double Staircase::work() const {
    return workOfCounts(counts_);
}

}  // namespace flaron::modes
