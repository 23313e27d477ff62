#pragma once

// What a designer reads from an unbalanced hybrid mode's far field: the
// cross-polar peak in the 45 degree plane and the E- and H-plane
// beamwidths.

#include <optional>

#include "pattern/hybrid_far_field.hpp"

namespace flaron {

struct CrossPolarPeak {
    double levelDb;  // 20 log10 of the largest |(A - B) / 2| over |A(0)|
    double thetaDegrees;
};
// The largest Ludwig-3 cross-polar level in the 45 degree plane, over the
// forward half-space, found to 0.01 degree; minus infinity (at 0 degrees)
// where there is none (the balanced mode).
CrossPolarPeak crossPolarPeak(const HybridFarField& pattern);

enum class PatternPlane { E, H };
// The full beamwidth in degrees at levelDb (0 to 40) below the axis in the E
// plane (|A|) or the H plane (|B|); empty where the main lobe ends above it.
std::optional<double> planeBeamwidth(const HybridFarField& pattern, PatternPlane plane,
                                     double levelDb);

}  // namespace flaron
