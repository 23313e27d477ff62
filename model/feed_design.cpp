#include "model/feed_design.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "classic/table_method.hpp"
#include "model/horn.hpp"
#include "model/reflector_feed.hpp"
#include "numeric/minimiser.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "pattern/beamwidth_at_level.hpp"

namespace flaron {
namespace {

// The bracket of the best radius, in dB of feed taper at the rim: below 3 dB
// most of the power spills past the rim, beyond 30 dB the dish is lit by a
// beam far narrower than it; the best lies near 11 dB of edge illumination.
constexpr double kLeastBracketTaperDb = 3.0;
constexpr double kDeepestBracketTaperDb = 30.0;
// Where a rim lies so far off the axis that the obliquity factor alone
// falls more than 3 dB there, the bracket starts this far above that fall:
// the smallest horns, whose aperture pattern is all but flat.
constexpr double kAboveObliquityDb = 0.1;
// Where the main lobe stops short of 30 dB (its first minimum filled in by
// the phase error), the bracket ends at the deepest whole dB it reaches.
constexpr double kBracketLevelStepDb = 1.0;

// The refinement stops when the interval is about 1e-4 of the radius wide.
// The efficiency is flat at its maximum, so a radius fixed to that holds
// the efficiency to about 1e-8.
constexpr double kRadiusTolerance = 1e-4;

// The fall of the obliquity factor (1 + cos theta) / 2 at the rim in dB.
double obliquityFallDb(double edgeAngleDegrees) {
    return -20.0 * std::log10((1.0 + std::cos(edgeAngleDegrees * kRadiansPerDegreeDouble)) / 2.0);
}

// The places of the (at most) two highest local maxima of a scan, ends
// included.
std::vector<int> highestPeaks(const std::vector<double>& scanned) {
    const std::size_t count = scanned.size();
    std::vector<int> peaks;
    for (std::size_t i = 0; i < count; ++i) {
        const bool aboveLeft = i == 0 || scanned[i] >= scanned[i - 1];
        const bool aboveRight = i + 1 == count || scanned[i] >= scanned[i + 1];
        if (aboveLeft && aboveRight) {
            peaks.push_back(int(i));
        }
    }
    std::sort(peaks.begin(), peaks.end(), [&](int first, int second) {
        return scanned[std::size_t(first)] > scanned[std::size_t(second)];
    });
    constexpr std::size_t kRefinedPeaks = 2;
    if (peaks.size() > kRefinedPeaks) {
        peaks.resize(kRefinedPeaks);
    }
    return peaks;
}

}  // namespace

float edgeAngleOfFOverD(float fOverD) {
    return single(2.0 * std::atan(1.0 / (4.0 * double(fOverD))) / kRadiansPerDegreeDouble);
}

double spaceLossDb(double edgeAngleDegrees) {
    // The same fall as the obliquity factor's: (1 + cos) / 2 = cos^2(theta / 2).
    return obliquityFallDb(edgeAngleDegrees);
}

std::optional<double> apertureRadiusForTaper(float s, double edgeAngleDegrees, double taperDb) {
    // A taper T at the rim is a full beamwidth of 2 theta_e at level T.
    return apertureRadiusForBeamwidth(s, 2.0 * edgeAngleDegrees, taperDb);
}

std::optional<RadiusBracket> bestRadiusBracket(float s, double edgeAngleDegrees) {
    const double least =
        std::fmax(kLeastBracketTaperDb, obliquityFallDb(edgeAngleDegrees) + kAboveObliquityDb);
    const std::optional<double> smallest = apertureRadiusForTaper(s, edgeAngleDegrees, least);
    if (!smallest) {
        return std::nullopt;
    }
    for (double level = kDeepestBracketTaperDb; level > least; level -= kBracketLevelStepDb) {
        const std::optional<double> largest = apertureRadiusForTaper(s, edgeAngleDegrees, level);
        if (largest && *largest > *smallest) {
            return RadiusBracket{*smallest, *largest};
        }
    }
    return std::nullopt;
}

std::optional<double> apertureEfficiencyAt(float s, float frequencyGHz, double edgeAngleDegrees,
                                           double radiusWavelengths) {
    const DesignedHorn designed = hornOfRadius(s, frequencyGHz, single(radiusWavelengths));
    const Horn horn{frequencyGHz, designed.apertureRadius, designed.slantRadius};
    const HornResult<FeedFigures> feed =
        reflectorFeed(horn, edgeAngleDegrees, designed.phaseCentre);
    if (!feed) {
        return std::nullopt;
    }
    return feed.value().apertureEfficiency;
}

std::optional<RadiusSearch> radiusSearch(float s, double edgeAngleDegrees, double leastWavelengths,
                                         double mostWavelengths) {
    const std::optional<RadiusBracket> bracket = bestRadiusBracket(s, edgeAngleDegrees);
    if (!bracket) {
        return std::nullopt;
    }
    RadiusSearch search{std::fmax(bracket->smallest, leastWavelengths),
                        std::fmin(bracket->largest, mostWavelengths),
                        bracket->smallest<leastWavelengths, bracket->largest> mostWavelengths,
                        kRadiusScanSteps, false};
    if (!(search.smallest < search.largest)) {
        return std::nullopt;
    }
    return search;
}

std::optional<BestRadius> bestRadiusIn(const RadiusSearch& search,
                                       const std::function<double(double)>& efficiency) {
    // With a large phase error the efficiency can rise twice across the
    // bracket (the phase efficiency dips between), so a coarse scan finds
    // the peaks first and Brent's method refines the two highest.
    const int steps = search.scanSteps;
    const double step = (search.largest - search.smallest) / steps;
    std::vector<double> scanned(std::size_t(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        scanned[std::size_t(i)] = efficiency(search.smallest + i * step);
    }
    // Within half the tolerance of the best point: the interval closes to
    // about the tolerance itself.
    const auto tolerance = [](double radius) { return 0.5 * kRadiusTolerance * radius; };
    SearchPoint best{search.smallest, -1.0};
    for (const int peak : highestPeaks(scanned)) {
        const double low = search.smallest + std::max(peak - 1, 0) * step;
        const double high = search.smallest + std::min(peak + 1, steps) * step;
        const SearchPoint refined = brentMaximum(efficiency, Bracket{low, high}, tolerance);
        if (refined.value > best.value) {
            best = refined;
        }
    }
    if (best.value < 0.0) {
        return std::nullopt;
    }
    // At an end of the search: within the golden section's tolerance of it.
    const double nearEnd = 2.0 * kRadiusTolerance;
    if (search.cutAtWorkBound && best.x >= search.largest * (1.0 - nearEnd)) {
        return BestRadius{best.x, BracketEnd::WorkBound};
    }
    if (search.raisedToCutOff && best.x <= search.smallest * (1.0 + nearEnd)) {
        return BestRadius{best.x, BracketEnd::CutOff};
    }
    if (search.raisedToThroat && best.x <= search.smallest * (1.0 + nearEnd)) {
        return BestRadius{best.x, BracketEnd::Throat};
    }
    return BestRadius{best.x, BracketEnd::None};
}

std::optional<BestRadius> bestApertureRadius(float s, float frequencyGHz, double edgeAngleDegrees) {
    const std::optional<RadiusSearch> search =
        radiusSearch(s, edgeAngleDegrees, kCutOffRadiusWavelengths, kLargestBestSearchWavelengths);
    if (!search) {
        return std::nullopt;
    }
    // A radius whose far field is not resolved ranks below every other.
    return bestRadiusIn(*search, [&](double radius) {
        return apertureEfficiencyAt(s, frequencyGHz, edgeAngleDegrees, radius).value_or(-1.0);
    });
}

}  // namespace flaron
