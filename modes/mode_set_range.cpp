#include "modes/mode_set_range.hpp"

#include <algorithm>
#include <limits>

namespace flaron::modes {
namespace {

constexpr double kUnbounded = std::numeric_limits<double>::infinity();

// The cut-offs (chi) of the kept modes and the first one beyond them.
std::vector<double> cutOffsWithNext(const Staircase& horn) {
    const std::vector<CircularMode> modes = firstCircularModes(horn.modes().size() + 1);
    std::vector<double> chi;
    chi.reserve(modes.size());
    for (const CircularMode& mode : modes) {
        chi.push_back(mode.chi);
    }
    return chi;
}

// The radius's range with the neighbours it must not meet.
RadiusRange withinNeighbours(const Staircase& horn, std::size_t i, RadiusRange range) {
    const std::vector<Section>& sections = horn.sections();
    const double radius = sections[i].radius;
    for (const std::size_t neighbour : {i - 1, i + 1}) {
        if (neighbour >= sections.size()) {
            continue;  // i - 1 wraps past 0
        }
        const double other = sections[neighbour].radius;
        if (other < radius) {
            range.below = std::max(range.below, other);
        } else {
            range.above = std::min(range.above, other);
        }
    }
    return range;
}

}  // namespace

std::vector<RadiusRange> radiusRangesKeepingModeSets(const Staircase& horn) {
    const std::vector<Section>& sections = horn.sections();
    const std::vector<double> chi = cutOffsWithNext(horn);
    const double limit = horn.cutOffLimit();
    double widestRadius = 0.0;
    for (const Section& section : sections) {
        widestRadius = std::max(widestRadius, section.radius);
    }
    // K times the widest radius: the same whichever section is the widest.
    const double product = limit * widestRadius;
    std::vector<RadiusRange> ranges;
    ranges.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const double radius = sections[i].radius;
        double others = 0.0;  // the widest of the other sections
        RadiusRange whileWidest{0.0, kUnbounded};
        for (std::size_t j = 0; j < sections.size(); ++j) {
            if (j == i) {
                continue;
            }
            const double other = sections[j].radius;
            others = std::max(others, other);
            // With section i the widest, K = product / a_i, and section j
            // keeps its count n while chi_(n-1) < K a_j <= chi_n.
            const std::size_t count = horn.modeCount(j);
            whileWidest.below = std::max(whileWidest.below, product * other / chi[count]);
            if (count > 0) {
                whileWidest.above = std::min(whileWidest.above, product * other / chi[count - 1]);
            }
        }
        const std::size_t count = horn.modeCount(i);
        const double lastKept = count > 0 ? chi[count - 1] : 0.0;
        RadiusRange range{};
        // Growing: the section's own count changes at chi_n / K, unless it
        // reaches the others' widest first, when it becomes the widest
        // with N modes (its count already) and the others' counts bound it.
        const double ownAbove = chi[count] / limit;
        range.above = ownAbove <= others ? ownAbove : whileWidest.above;
        // Shrinking: the widest keeps its count while the others' counts
        // hold, down to the others' widest, then loses a mode where its
        // cut-off meets the others' limit; any other loses one at chi_(n-1) / K.
        range.below = radius > others ? std::max(whileWidest.below, lastKept * others / product)
                                      : lastKept / limit;
        ranges.push_back(withinNeighbours(horn, i, range));
    }
    return ranges;
}

}  // namespace flaron::modes
