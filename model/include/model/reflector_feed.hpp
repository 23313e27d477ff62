#pragma once

// The horn as the feed of a focal-fed paraboloid of half-angle theta_e seen
// from the focus, its phase centre at the focus: edge taper and the
// efficiencies, by integration over the feed pattern.

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <utility>

#include "model/horn.hpp"
#include "numeric/gauss_legendre_rule.hpp"

namespace flaron {

struct FeedFigures {
    double edgeTaperDb;          // -10 log10(D(theta_e) / D(0)): the feed taper alone
    double edgeIlluminationDb;   // the taper plus the space loss 20 log10(1 / cos^2(theta_e / 2))
    double spilloverEfficiency;  // power within the rim
    double illuminationEfficiency;
    double phaseEfficiency;     // with the phase about the phase centre
    double apertureEfficiency;  // the product of the three
};

// The four integrals over the rim that the figures come from: the power
// within it, and the reflector's aperture field in magnitude and in phase.
struct FeedIntegrals {
    double powerWithin = 0.0;    // int D sin
    double inPhase = 0.0;        // int sqrt(D) tan(theta / 2)
    double realPart = 0.0;       // int sqrt(D) cos(phase) tan(theta / 2)
    double imaginaryPart = 0.0;  // int sqrt(D) sin(phase) tan(theta / 2)
};

// The four integrals over [0, edge] by the 16-point rule on about `panels`
// equal panels, split at each of `breaks` (increasing, inside (0, edge)):
// a break at a null of the pattern, where |E| has a kink, keeps every piece
// smooth, so that the rule converges there as everywhere else. The pattern
// is sampled once per node for all four: sample(theta) gives the
// directivity (linear) and the phase (radians) there.
template <class Sample>
FeedIntegrals integrateFeed(Sample&& sample, double edge, int panels,
                            std::span<const double> breaks) {
    const GaussLegendreRule rule = gaussLegendreRule(16);
    FeedIntegrals sums;
    double from = 0.0;
    for (std::size_t piece = 0; piece <= breaks.size(); ++piece) {
        const double to = piece < breaks.size() ? breaks[piece] : edge;
        const int piecePanels = std::max(1, int(std::ceil(panels * (to - from) / edge)));
        const double width = (to - from) / piecePanels;
        for (int panel = 0; panel < piecePanels; ++panel) {
            const double centre = from + (panel + 0.5) * width;
            for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
                const double theta = centre + 0.5 * width * rule.nodes[i];
                const double weight = 0.5 * width * rule.weights[i];
                const auto [directivity, phase] = sample(theta);
                const double field = std::sqrt(directivity) * std::tan(theta / 2.0) * weight;
                sums.powerWithin += directivity * std::sin(theta) * weight;
                sums.inPhase += field;
                sums.realPart += field * std::cos(phase);
                sums.imaginaryPart += field * std::sin(phase);
            }
        }
        from = to;
    }
    return sums;
}

// The figures of any rotationally symmetric feed pattern: sample(theta)
// gives the directivity (linear, integrating to 2 against sin theta over
// [0, pi]) and the phase in radians, for a rim at edgeAngle radians (0 to
// pi), integrated by `panels` panels of the 16-point rule, split at
// `breaks` (the nulls of the pattern inside the rim).
template <class Sample>
FeedFigures feedFiguresOf(Sample&& sample, double edgeAngle, int panels,
                          std::span<const double> breaks = {}) {
    const FeedIntegrals sums = integrateFeed(sample, edgeAngle, panels, breaks);
    const double cotangent = 1.0 / std::tan(edgeAngle / 2.0);
    const double inPhase = sums.inPhase;
    const double coherent = sums.realPart * sums.realPart + sums.imaginaryPart * sums.imaginaryPart;

    FeedFigures figures{};
    figures.edgeTaperDb = -10.0 * std::log10(sample(edgeAngle).first / sample(0.0).first);
    const double halfEdgeCosine = std::cos(edgeAngle / 2.0);
    figures.edgeIlluminationDb =
        figures.edgeTaperDb + 20.0 * std::log10(1.0 / (halfEdgeCosine * halfEdgeCosine));
    figures.spilloverEfficiency = sums.powerWithin / 2.0;
    figures.illuminationEfficiency =
        sums.powerWithin > 0.0 ? 2.0 * cotangent * cotangent * inPhase * inPhase / sums.powerWithin
                               : 0.0;
    figures.phaseEfficiency = inPhase > 0.0 ? coherent / (inPhase * inPhase) : 1.0;
    figures.apertureEfficiency = cotangent * cotangent * coherent;
    return figures;
}

// The figures of a horn whose aperture model holds (a cone or not) and
// whose far field is resolved (checkFarField), for a rim at
// edgeAngleDegrees (0 < theta_e <= 180); the phase is taken about the
// horn's own phase centre (CHPCT). The integrals are split at the nulls of
// the pattern inside the rim.
HornResult<FeedFigures> reflectorFeed(const Horn& horn, double edgeAngleDegrees);
// The same about a phase centre already fitted for the row (CHPCT, inches
// behind the aperture), so that a row fits it once.
HornResult<FeedFigures> reflectorFeed(const Horn& horn, double edgeAngleDegrees,
                                      float phaseCentreInches);

}  // namespace flaron
