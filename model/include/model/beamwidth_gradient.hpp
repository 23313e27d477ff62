#pragma once

// The mean of a horn's E- and H-plane beamwidths at a level, and its slope
// in the aperture waves. Each plane's half-width is the first angle theta*
// where g(theta) = 20 log10 |F(theta) / A(0)| falls to -level (F = A in the
// E plane, B in the H plane); along a change of the waves it moves by the
// implicit function theorem, d theta* = -(dg at fixed theta) / (dg /
// d theta). The far field is linear in the waves, so dg = Re(sum h_n db_n)
// with h_n from each mode's own far field; the aperture radius's own part
// (at fixed waves) is a central difference of theta* itself.

#include <Eigen/Dense>
#include <complex>
#include <memory>
#include <optional>
#include <vector>

#include "modes/aperture_radiation.hpp"

namespace flaron {

struct BeamwidthWeights {
    double meanDegrees;  // (full E width + full H width) / 2
    // d mean = Re(sum_n weights_n db_n) + radiusPart da, per degree.
    Eigen::VectorXcd weights;
    double radiusPart;
};

// At the aperture of radius `radius` and wavenumber k with its waves and
// each radiating mode's pattern alone; none where a plane's main lobe ends
// above the level.
std::optional<BeamwidthWeights> meanBeamwidthWeights(
    double radius, double k, const std::vector<modes::ApertureWave>& waves,
    const std::vector<std::unique_ptr<modes::ApertureModesPattern>>& alone, double levelDb);

}  // namespace flaron
