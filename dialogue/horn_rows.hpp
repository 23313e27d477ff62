#pragma once

// The computation behind one row of each sweep, in inches and GHz.

#include <array>

namespace flaron {

// Pattern levels (dB) of the four universal beamwidth tables, by level index
// 1..4 (element 0 is index 1).
constexpr std::array<float, 4> kTableLevels{3.0f, 6.0f, 10.0f, 20.0f};

// The table levels with the entry at the level index replaced by the design
// level: the levels at which a frequency response reports beamwidths.
using DerivedLevels = std::array<float, 4>;

struct PhaseDeviationRow {
    float apertureRadius;  // inches
    float slantRadius;     // inches; infinite at S = 0
    float gain;            // dB
    float phaseCentre;     // inches behind the aperture
};

// The horn designed at phase deviation s to the design beamwidth at the
// level at `levelIndex` of `levels`, at the design frequency.
PhaseDeviationRow phaseDeviationRow(float s, float designFrequency, float designBeamwidth,
                                    int levelIndex, const DerivedLevels& levels);

struct ResponseRow {
    std::array<float, 4> beamwidths;  // degrees, at the derived levels
    float gain;                       // dB
    float phaseCentre;                // inches behind the aperture
};

// The horn of the given radii (inches) at `frequency`.
ResponseRow responseRow(float frequency, float apertureRadius, float slantRadius, int levelIndex,
                        const DerivedLevels& levels);

}  // namespace flaron
