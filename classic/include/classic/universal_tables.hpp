#pragma once

// The universal design curves of the corrugated horn's aperture field
// J0(2.4048254 x) exp(-j 2 pi S x^2), held as constant tables over the phase
// deviation S, with their three-point lookups and the obliquity loss.

#include <array>
#include <cstddef>

#include "numeric/physical_constants.hpp"

namespace flaron {

constexpr int kLevelCount = 4;

// The four beamwidth tables by level index 1..4, and two spellings of their
// levels. The tables hold crossings of half power, half amplitude, 10 and
// 20 dB (10 log10 2 = 3.0103 and 20 log10 2 = 6.0206 dB for the first two).
// - kTableLevels are the levels as a user names them: the design level is
//   matched against them, and they head the beamwidth columns.
// - kCorrectionLevels are the levels the obliquity correction of CCBWD and
//   CCBWT scales with, the first two rounded to two decimals.
// Each set is used where the program always used it; printed beamwidths
// depend on which.
constexpr std::array<float, kLevelCount> kTableLevels{3.0f, 6.0f, 10.0f, 20.0f};
constexpr std::array<float, kLevelCount> kCorrectionLevels{3.01f, 6.02f, 10.0f, 20.0f};

// The array slot (0..3) of a level index (1..4); an index outside 1..4 is a
// programming error and trips an assertion.
std::size_t levelSlot(int levelIndex);

// The correction level of a level index (1..4).
float correctionLevel(int levelIndex);

// Beamwidth parameter u = k a sin(theta/2) at which the aperture pattern is
// down by the crossing level of levelIndex (1..4), at phase deviation S: the
// three-point Lagrange parabola (through ALGIP) over the window of the table
// that starts at the grid point at or below S; beyond S = 0.92 the last
// window, extrapolated for S > 1. The window never leaves the table: below
// S = 0 and for a NaN S the first window is used.
float beamwidthParameter(float phaseDeviation, int levelIndex);

// Gain loss (dB) of the aperture field below (k a)^2 at phase deviation S,
// from the gain-loss table by the same three-point formula, with the window
// offset by a tenth of a step.
float gainLoss(float phaseDeviation);

// Obliquity loss (dB) at the half-angle of a full beamwidth in degrees: the
// drop of the far-field factor (1 + cos)/2 that multiplies the aperture
// pattern.
float obliquityLoss(float beamwidthDegrees);

// The tables themselves, entry j (1-based) at S = step * (j - 1); exposed so
// that tests can check them against their defining integrals.
constexpr int kBeamwidthEntries = 26;
constexpr float kBeamwidthTableStep = 0.04f;
constexpr int kGainLossEntries = 51;
constexpr float kGainLossTableStep = 0.02f;
const std::array<std::array<float, kBeamwidthEntries>, kLevelCount>& beamwidthTables();
const std::array<float, kGainLossEntries>& gainLossTable();

}  // namespace flaron
