#pragma once

// The published design rules of a conical corrugated horn's corrugations,
// in millimetres and GHz: the design frequencies of a band, the curvature
// factor of a slot's resonant depth, and the depths of the mode converter
// and of the slots after it.

namespace flaron::profile {

// The speed of light in mm GHz: a wavelength in mm is this over the GHz.
constexpr double kLightMmGHz = 299.792458;

// The radius (mm) below which a smooth circular guide does not pass TE11 at
// frequencyGHz: x'11 = 1.84118 over the wavenumber.
double te11CutOffRadiusMm(double frequencyGHz);

// A band is narrow up to fmax = 1.4 fmin: its slots are centred on the
// geometric mean; a wider band starts its converter at 1.2 fmin.
constexpr double kNarrowBandRatio = 1.4;
bool isNarrowBand(double fMinGHz, double fMaxGHz);
// fc: sqrt(fmin fmax) for a narrow band, 1.2 fmin for a wide one.
double centreFrequencyGHz(double fMinGHz, double fMaxGHz);

// The curvature factor of a slot's resonant depth on a wall of radius a,
// kappa(ka) = exp(1 / (2.114 (ka)^1.134)): a slot in a curved wall must be a
// little deeper than a quarter wave to present an open circuit at its mouth
// (it reproduces the resonance of a shorted radial line within 0.2 % for
// 2 <= ka <= 30).
double curvatureFactor(double ka);

// The two mode converters the rules draw: slots of falling depth from
// about half a wave (fmax up to 1.8 fmin), or of rising width at the same
// depth rule scaled by 1.15 (up to 2.05 fmin).
enum class ConverterKind { VariableDepth, VariableWidth };
constexpr double kVariableDepthLargestRatio = 1.8;
constexpr double kVariableWidthLargestRatio = 2.05;
const char* converterName(ConverterKind kind);  // "variable-depth", "variable-width"

// Depth (mm) of converter slot j (1..slots) of tooth radius radiusMm.
double converterDepthMm(ConverterKind kind, int j, int slots, double firstDepthRatio,
                        double wavelengthCMm, double radiusMm);
// Its slot-to-pitch ratio: delta for the variable depth, rising from
// minRatio to delta across a variable-width converter.
double converterSlotRatio(ConverterKind kind, int j, int slots, double minRatio, double ratio);

// Depth (mm) of the slot at an aperture of radius apertureMm: a quarter wave
// at fo (wavelength wavelengthOMm), corrected for the aperture's curvature.
double apertureSlotDepthMm(double wavelengthOMm, double apertureMm);

// Depth (mm) of slot j (converterSlots + 1 .. slots) after the converter:
// from a quarter wave at fc (corrected for its own radius) to a quarter wave
// at fo at the aperture (radius apertureMm).
double hornSlotDepthMm(int j, int converterSlots, int slots, double wavelengthCMm,
                       double wavelengthOMm, double radiusMm, double apertureMm);

}  // namespace flaron::profile
