#pragma once

// The feed figures of a dish as functions of the waves at the horn's
// aperture, and their slopes in those waves. The far field is linear in
// the waves b, so each figure is a ratio of sums over the rule's nodes of
// |A|^2 + |B|^2, |CO|^2, |CO| and CO e^(-j psi) (CO = (A + B) / 2), whose
// slopes follow from each radiating mode's own field: d figure =
// Re(sum_n h_n db_n). The figures are those the analysis gives a dish
// (hybridFiguresAbout), on the same nodes.

#include <Eigen/Dense>
#include <memory>
#include <span>
#include <vector>

#include "modes/aperture_radiation.hpp"
#include "pattern/two_plane_pattern.hpp"

namespace flaron {

struct QuadratureNode {
    double theta;
    double weight;
};
// The 16-point rule on `panels` equal panels of [0, to], as the far field's
// integrals take it.
std::vector<QuadratureNode> quadratureNodes(double to, int panels);

// The dish as its figures read the pattern: the rim's nodes, the edge, and
// the focus behind the aperture in wavelengths.
struct RimReading {
    std::vector<QuadratureNode> nodes;
    double edgeAngle;  // radians
    double phaseCentreWavelengths;
};

// The figures, with the pattern's radiated power `power` (over the sphere's
// nodes).
struct FeedValues {
    double edgeTaperDb;
    double spillover;
    double polarisation;
    double illumination;
    double phase;
    double aperture;
};
FeedValues feedValuesOf(const TwoPlanePattern& pattern, const RimReading& rim, double power);

// Each figure's weights h_n, one per radiating mode; powerSlope holds the
// power's own.
struct FeedWeights {
    Eigen::VectorXcd edgeTaperDb;
    Eigen::VectorXcd spillover;
    Eigen::VectorXcd polarisation;
    Eigen::VectorXcd illumination;
    Eigen::VectorXcd phase;
    Eigen::VectorXcd aperture;
};
FeedWeights feedWeightsOf(const TwoPlanePattern& pattern,
                          std::span<const std::unique_ptr<modes::ApertureModesPattern>> alone,
                          const RimReading& rim, double power, const Eigen::VectorXcd& powerSlope);

}  // namespace flaron
