#pragma once

// Beamwidths at any level from the far field itself, obliquity factor
// included, and the aperture that gives a beamwidth: the smooth counterpart
// of the universal tables, which know four levels only.

#include <optional>

#include "pattern/far_field.hpp"

namespace flaron {

// Largest level (dB below the axis) the solvers take.
constexpr double kDeepestBeamwidthLevelDb = 40.0;

// Level tolerance of every solve: the far field at the solved half-angle is
// within this of minus the level.
constexpr double kBeamwidthLevelToleranceDb = 1e-4;

// The full angle in degrees at which the pattern first falls `levelDb`
// (0 < levelDb <= 40) below the axis. The half-angle runs from 0 to 180
// degrees, so the full angle of a small horn can pass 180. Empty when the
// main lobe (up to the first local minimum of the level) ends above it.
std::optional<double> beamwidthAtLevel(const FarFieldPattern& pattern, double levelDb);

// The first u at which |P(u) / P(0)| of the aperture integral alone (no
// obliquity factor) falls `levelDb` below its axis value: the quantity the
// universal beamwidth tables hold. Empty when its main lobe ends above it.
std::optional<double> apertureCrossing(double phaseDeviation, double levelDb);

// The aperture radius in wavelengths of the horn with phase deviation S
// whose full beamwidth at `levelDb` is `beamwidthDegrees` (0 to 180). Empty
// where no horn has it (the obliquity factor alone already falls further at
// that angle, or the aperture pattern's main lobe never reaches the level).
std::optional<double> apertureRadiusForBeamwidth(double phaseDeviation, double beamwidthDegrees,
                                                 double levelDb);

}  // namespace flaron
