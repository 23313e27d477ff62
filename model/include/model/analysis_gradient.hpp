#pragma once

// The gradients of a whole horn's figures at one frequency, as the analysis
// computes them, with respect to the radius and the length of every section
// of its staircase (modes::radiusParameter, modes::lengthParameter): the
// return loss, the cross-polar peak, the directivity and, for a dish, its
// edge taper and efficiencies. Each is a function of S11 or of the radiating
// aperture waves b (and, directly, of the aperture radius): its slope is
// Re(sum_n h_n db_n/dp) over the waves' derivatives (the Jacobian of
// modes::solveHornWithGradient, for the radiating modes only), with h_n
// from the far field of each mode alone, since the far field is linear in
// b; the aperture radius's own part (at fixed b) by central differences of
// the far field. The mode sets are held fixed, as there.
//
// The cross-polar peak's slope is taken at its angle (the angle found, then
// refined to a root of the level's slope in theta): a peak that moves does
// not change its level to first order. Where two lobes tie the level has
// no gradient (either lobe's is one-sided), and at the search's 90 degree
// bound the slope is that of the level at the bound; the peak says which.

#include <optional>
#include <vector>

#include "model/horn_analysis.hpp"
#include "modes/staircase.hpp"
#include "pattern/hybrid_figures.hpp"

namespace flaron {

// The dish the feed figures are for.
struct DishFeed {
    double edgeAngleDegrees;
    double focusMm;  // behind the aperture, held fixed
};

// A figure and its slope per parameter (per mm).
struct FigureSlope {
    double value;
    std::vector<double> slope;
};

// A dish's figures, as the analysis gives them about the fixed focus (the
// edge illumination is the edge taper and a constant).
struct DishFigureSlopes {
    FigureSlope edgeTaperDb;
    FigureSlope spilloverEfficiency;  // both polarisations
    FigureSlope polarisationEfficiency;
    FigureSlope illuminationEfficiency;
    FigureSlope phaseEfficiency;
    FigureSlope apertureEfficiency;
};

struct AnalysisGradient {
    FigureSlope returnLossDb;
    FigureSlope directivityDbi;
    // Minus infinity and no slope where there is no cross-polar field.
    CrossPolarPeak crossPolar;
    std::vector<double> crossPolarSlope;
    std::optional<DishFigureSlopes> dish;  // with a dish
    // The mean of the E- and H-plane full beamwidths (degrees) at the level
    // asked for; none where a plane's main lobe ends above it
    // (model/beamwidth_gradient.hpp).
    std::optional<FigureSlope> meanBeamwidthDeg;
    // Some section has a mode within modes::kGradientCutOffLimit of its
    // cut-off: the slopes there are large and change fast; the least
    // |beta| / k of any mode of any section.
    bool nearCutOff = false;
    double leastBetaOverK = 0.0;
};

// The figures and their gradients; none where the analysis has none (the
// input guide passes no TE11, or the solution or the far field is not
// finite).
std::optional<AnalysisGradient> analysisGradientAt(const modes::Staircase& horn,
                                                   double frequencyGHz,
                                                   const std::optional<DishFeed>& dish = {},
                                                   std::optional<double> beamwidthLevelDb = {});

}  // namespace flaron
