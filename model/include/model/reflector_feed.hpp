#pragma once

// The horn as the feed of a focal-fed paraboloid of half-angle theta_e seen
// from the focus, its phase centre at the focus: edge taper and the
// efficiencies, by integration over the feed pattern.

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>
#include <utility>
#include <vector>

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

// A rotationally symmetric feed pattern sampled at the nodes of its rim
// integrals (the 16-point rule on equal panels, split at the pattern's
// nulls), its phase about the aperture centre: the figures about any point
// on the axis are taken from these samples, so that a feed moved along the
// axis costs no new field evaluation.
struct FeedSamples {
    struct Node {
        double theta;
        double weight;
        double directivity;  // linear, integrating to 2 against sin theta over [0, pi]
        double phase;        // radians from the axis's, about the aperture centre
        double field;        // sqrt(directivity) tan(theta / 2) weight
        double axialPath;    // 1 - cos theta: the path to a point on the axis, per length
    };
    std::vector<Node> nodes;
    double edgeAngle = 0.0;        // radians
    double axisDirectivity = 0.0;  // D(0), linear
    double edgeTaperDb = 0.0;      // -10 log10(D(edge) / D(0))
    double spillover = 0.0;        // the power within the rim, half the integral of D sin
};

// The samples over [0, edge] by the 16-point rule on about `panels` equal
// panels, split at each of `breaks` (increasing, inside (0, edge)): a break
// at a null of the pattern, where |E| has a kink, keeps every piece smooth,
// so that the rule converges there as everywhere else. sample(theta) gives
// the directivity (linear) and the phase (radians) about the aperture
// centre.
template <class Sample>
FeedSamples sampleFeed(Sample&& sample, double edge, int panels,
                       std::span<const double> breaks = {}) {
    const GaussLegendreRule rule = gaussLegendreRule(16);
    FeedSamples samples;
    samples.edgeAngle = edge;
    samples.axisDirectivity = sample(0.0).first;
    samples.edgeTaperDb = -10.0 * std::log10(sample(edge).first / samples.axisDirectivity);
    double powerWithin = 0.0;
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
                powerWithin += directivity * std::sin(theta) * weight;
                samples.nodes.push_back({theta, weight, directivity, phase,
                                         std::sqrt(directivity) * std::tan(theta / 2.0) * weight,
                                         1.0 - std::cos(theta)});
            }
        }
        from = to;
    }
    samples.spillover = powerWithin / 2.0;
    return samples;
}

// The figures of sampled feed, its phase taken about the point
// centreWavelengths behind the aperture (0: the aperture centre).
FeedFigures figuresAbout(const FeedSamples& samples, double centreWavelengths);
// Its aperture efficiency alone, as figuresAbout gives it, for a search
// along the axis.
double apertureEfficiencyAbout(const FeedSamples& samples, double centreWavelengths);

// The figures of any rotationally symmetric feed pattern: sample(theta)
// gives the directivity (linear, integrating to 2 against sin theta over
// [0, pi]) and the phase in radians, for a rim at edgeAngle radians (0 to
// pi), integrated by `panels` panels of the 16-point rule, split at
// `breaks` (the nulls of the pattern inside the rim).
template <class Sample>
FeedFigures feedFiguresOf(Sample&& sample, double edgeAngle, int panels,
                          std::span<const double> breaks = {}) {
    return figuresAbout(sampleFeed(sample, edgeAngle, panels, breaks), 0.0);
}

// A horn's balanced pattern sampled for a rim at edgeAngleDegrees (0 <
// theta_e <= 180), where its aperture model holds and its far field is
// resolved.
HornResult<FeedSamples> feedSamplesOf(const Horn& horn, double edgeAngleDegrees);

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
