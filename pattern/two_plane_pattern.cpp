/*
 * Derives directivity and Ludwig-3 components from A and B: in the E plane (phi = 0) coPolar gives
 * A, in the H plane B, and crossPolar vanishes in both.
 */
#include "pattern/two_plane_pattern.hpp"

#include <cmath>

namespace flaron {

double TwoPlanePattern::axisDirectivity() const {
    return 4.0 * std::norm(axisField().a) / radiatedPower();
}

std::complex<double> TwoPlanePattern::coPolar(const HybridField& field, double phi) {
    return (field.a + field.b) / 2.0 + (field.a - field.b) / 2.0 * std::cos(2.0 * phi);
}

std::complex<double> TwoPlanePattern::crossPolar(const HybridField& field, double phi) {
    return (field.a - field.b) / 2.0 * std::sin(2.0 * phi);
}

}  // namespace flaron
