#pragma once

// The classic universal-table method, one row at a time, in inches and GHz:
// the horn designed to a beamwidth at a phase deviation S, and the response
// of a horn of given radii at one frequency. The console dialogue prints
// these rows; other front ends share them rather than computing their own.

#include <array>

#include "classic/universal_tables.hpp"

namespace flaron {

// The table levels with the entry at the level index replaced by the design
// level: the levels at which a frequency response reports beamwidths.
using DerivedLevels = std::array<float, kLevelCount>;

// The derived levels of a design level standing in for the table level of
// `levelIndex` (1..4).
DerivedLevels deriveLevels(float designLevel, int levelIndex);

struct DesignedHorn {
    float apertureRadius;  // inches
    float slantRadius;     // inches; infinite at S = 0
    float gain;            // dB over isotropic
    float phaseCentre;     // inches behind the aperture
};

// The horn designed at phase deviation s to the design beamwidth (degrees)
// at the level at `levelIndex` of `levels`, at the design frequency (GHz).
DesignedHorn designHorn(float s, float designFrequency, float designBeamwidth, int levelIndex,
                        const DerivedLevels& levels);

// The horn of aperture radius `radiusWavelengths` at phase deviation s and
// the design frequency, with its gain and phase centre (fitted over its 10 dB
// table beamwidth), whatever method found the radius.
DesignedHorn hornOfRadius(float s, float designFrequency, float radiusWavelengths);

struct HornResponse {
    std::array<float, kLevelCount>
        beamwidths;        // degrees at the derived levels; kNoBeamwidth if none
    float gain;            // dB over isotropic
    float phaseCentre;     // inches behind the aperture
    float phaseDeviation;  // S in cycles
};

// The horn of the given radii (inches) at `frequency` (GHz).
HornResponse hornResponse(float frequency, float apertureRadius, float slantRadius, int levelIndex,
                          const DerivedLevels& levels);

}  // namespace flaron
