#pragma once

// The inputs a study refuses, checked alike for every front end: each check
// throws InputError naming the argument and what is wrong with it, and the
// front end shows the argument by its own name (--beamwidth on the command
// line, beamwidth_deg in Python). Values in a message are shown as the
// front end passes them: as typed, or as the value's shortest decimal.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "model/hybrid_wall.hpp"
#include "study/common/rows.hpp"
#include "study/engine/reader.hpp"
#include "study/run.hpp"
#include "study/sweep.hpp"

namespace flaron {

// A value as a message shows it: as the front end passed it, a float as its
// shortest decimal, a figure the model derived to two decimals.
std::string shownText(std::string_view shown);
std::string shownDecimal(float value);
std::string shownHundredths(double value);

// Most rows a run may write (for a pattern: frequencies x angles, x cut
// planes in a .cut file).
constexpr std::size_t kMostRows = 10'000'000;

// A run of more rows than kMostRows, named by the sweep that makes them.
void checkRows(double rows, std::string_view key);
float checkPositive(float value, std::string_view key, std::string_view shown);
// A beamwidth level: above 0 and at most 40 dB below the peak.
float checkLevel(float levelDb, std::string_view key, std::string_view shown);
// Levels given once each, each a level; by the tables, table levels only.
void checkLevels(const std::vector<float>& levelsDb, Method method,
                 std::span<const std::string> shown);
// The radii as given (in the front end's unit) and in inches.
struct HornRadii {
    float apertureInches;
    float slantInches;  // may be infinite
    float givenAperture;
    float givenSlant;
};
// The horn's radii: an aperture above 0, a slant radius larger than it, and
// an aperture that is not 0 once in inches.
void checkRadii(const HornRadii& radii, std::string_view shownAperture,
                std::string_view shownSlant);
// The highest frequency a study takes: a frequency in Hz typed as GHz would
// pass every other check and give a horn of no size.
constexpr float kHighestFrequencyGHz = 10'000.0f;
// A frequency in GHz above 0 and at most kHighestFrequencyGHz.
float checkFrequency(float frequencyGHz, std::string_view key, std::string_view shown);
// Frequencies so: the ends of a range, each value of a list (the first that
// is not named).
void checkFrequencies(const SweepRead& frequenciesGHz);
// The values of a short sweep (levels, cut planes), each as shown: at most
// kMostListed of them.
constexpr std::size_t kMostListed = 64;
std::vector<Read<float>> levelsOf(const SweepRead& sweep);

// The highest value of a sweep.
float highestOf(const SweepRead& sweep);

// The largest f/D a dish study takes: a percentage typed as a ratio would
// pass and give a huge horn.
constexpr float kLargestFOverD = 10.0f;
// A dish's f/D: above 0, at most kLargestFOverD, and a rim half-angle 2 atan(1 / (4 f/D)) within
// (0, 90] (f/D at least 0.25). Returns the half-angle in degrees.
float checkFOverD(float fOverD, std::string_view shown);
// A real wall's slots: a depth above 0 (finite) and a slot ratio in (0, 1);
// a slot ratio only with a depth.
void checkSlotWall(std::optional<float> depthInches, std::optional<float> slotRatio,
                   std::string_view shownDepth, std::string_view shownRatio);

// A real wall's hybrid mode of a horn at its highest frequency: an aperture
// within kLargestHybridApertureWavelengths (`most`, for a run of many such
// figures), named as the slots' depth.
void checkHybridBounded(const HornRadii& radii, float highestFrequencyGHz,
                        double most = kLargestHybridApertureWavelengths);

// A horn whose figures at its highest frequency would be beyond a run's
// bounded work (more than 1000 wavelengths, or S above 100), and where
// every row is a far field, beyond what its integration resolves.
void checkHornBounded(const HornRadii& radii, float highestFrequencyGHz, bool everyRowIsAFarField,
                      std::string_view key = "frequency");

}  // namespace flaron
