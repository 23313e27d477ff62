#pragma once

// The horn as the feed of a focal-fed paraboloid of half-angle theta_e seen
// from the focus, its phase centre at the focus: edge taper and the
// efficiencies, by integration over the feed pattern.

#include <algorithm>
#include <cmath>
#include <complex>
#include <span>

#include "horn/horn.hpp"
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

// The integral of f over [0, edge] by the 16-point rule on about `panels`
// equal panels, split at each of `breaks` (increasing, inside (0, edge)):
// a break at a null of the pattern, where |E| has a kink, keeps every piece
// smooth, so that the rule converges there as everywhere else.
template <class F>
double integrateWithBreaks(F&& f, double edge, int panels, std::span<const double> breaks) {
    constexpr int kOrder = 16;
    double total = 0.0;
    double from = 0.0;
    for (std::size_t i = 0; i <= breaks.size(); ++i) {
        const double to = i < breaks.size() ? breaks[i] : edge;
        const int piecePanels = std::max(1, int(std::ceil(panels * (to - from) / edge)));
        total += integrateGaussLegendre(f, from, to, kOrder, piecePanels);
        from = to;
    }
    return total;
}

// The figures of any rotationally symmetric feed pattern: directivity(theta)
// linear (integrating to 2 against sin theta over [0, pi]) and
// phase(theta) in radians, for a rim at edgeAngle radians (0 to pi),
// integrated by `panels` panels of the 16-point rule, split at `breaks`
// (the nulls of the pattern inside the rim).
template <class Directivity, class Phase>
FeedFigures feedFigures(Directivity&& directivity, Phase&& phase, double edgeAngle, int panels,
                        std::span<const double> breaks = {}) {
    const auto integrate = [&](auto&& f) {
        return integrateWithBreaks(f, edgeAngle, panels, breaks);
    };
    const double powerWithin =
        integrate([&](double theta) { return directivity(theta) * std::sin(theta); });
    // The aperture field of the reflector in magnitude, and in phase.
    const double inPhase = integrate(
        [&](double theta) { return std::sqrt(directivity(theta)) * std::tan(theta / 2.0); });
    const auto phased = [&](auto part) {
        return integrate([&](double theta) {
            return std::sqrt(directivity(theta)) * part(phase(theta)) * std::tan(theta / 2.0);
        });
    };
    const double realPart = phased([](double angle) { return std::cos(angle); });
    const double imaginaryPart = phased([](double angle) { return std::sin(angle); });
    const double cotangent = 1.0 / std::tan(edgeAngle / 2.0);

    FeedFigures figures{};
    figures.edgeTaperDb = -10.0 * std::log10(directivity(edgeAngle) / directivity(0.0));
    const double halfEdgeCosine = std::cos(edgeAngle / 2.0);
    figures.edgeIlluminationDb =
        figures.edgeTaperDb + 20.0 * std::log10(1.0 / (halfEdgeCosine * halfEdgeCosine));
    figures.spilloverEfficiency = powerWithin / 2.0;
    figures.illuminationEfficiency =
        powerWithin > 0.0 ? 2.0 * cotangent * cotangent * inPhase * inPhase / powerWithin : 0.0;
    figures.phaseEfficiency =
        inPhase > 0.0 ? (realPart * realPart + imaginaryPart * imaginaryPart) / (inPhase * inPhase)
                      : 1.0;
    figures.apertureEfficiency =
        cotangent * cotangent * (realPart * realPart + imaginaryPart * imaginaryPart);
    return figures;
}

// The figures of a horn whose aperture model holds (a cone or not), for a
// rim at edgeAngleDegrees (0 < theta_e <= 180); the phase is taken about the
// horn's own phase centre (CHPCT). The integrals are split at the nulls of
// the pattern inside the rim.
HornResult<FeedFigures> reflectorFeed(const Horn& horn, double edgeAngleDegrees);

}  // namespace flaron
