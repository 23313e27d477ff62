/*
 * Computes the numbers of one sweep row, working in wavelengths for the beamwidth calls and in
 * inches for the phase centre, the gain and the radii. One function starts from a phase deviation
 * and a design beamwidth and finds the radii; the other starts from the radii and finds the
 * deviation. Both rest on s = a * a / (2 * l), with aperture radius a and slant radius l in
 * wavelengths.
 */
#include "dialogue/horn_rows.hpp"

#include <cmath>
#include <cstddef>

#include "design/beamwidth.hpp"
#include "design/gain.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "pattern/phase_centre.hpp"

namespace flaron {
namespace {
constexpr int kTenDecibelIndex = 3;
// Level indices run from 1 to 4; an index of 0 would wrap to a huge slot.
std::size_t slot(int index) {
    return static_cast<std::size_t>(index - 1);
}
}  // namespace

PhaseDeviationRow phaseDeviationRow(float s, float designFrequency, float designBeamwidth,
                                    int levelIndex, const DerivedLevels& levels) {
    // A design beamwidth of 20 at 12 dB, with the 10 dB table chosen, becomes 20 * sqrt(10 / 12),
    // about 18.26.
    const std::size_t level = slot(levelIndex);
    const float wavelength = single(double(kWavelengthConstant) / designFrequency);
    // The design beamwidth moved to the level of the chosen table.
    const float tableLevelBeamwidth =
        single(double(designBeamwidth) * std::sqrt(double(kTableLevels[level]) / levels[level]));
    float radiusWavelengths = 0.0f;
    CCBWD(s, radiusWavelengths, tableLevelBeamwidth, levelIndex);
    float beamwidth10 = 0.0f;
    CCBWT(s, radiusWavelengths, beamwidth10, kTenDecibelIndex);

    PhaseDeviationRow row{};
    // With a wavelength of 1 inch, a radius of 3 wavelengths and s = 0.5, the slant radius is 9
    // inches.
    row.slantRadius =
        single(double(wavelength) * radiusWavelengths * radiusWavelengths / (2.0 * s));
    row.apertureRadius = single(double(wavelength) * radiusWavelengths);
    CHPCT(designFrequency, row.apertureRadius, row.slantRadius, beamwidth10, row.phaseCentre);
    CRNGN(designFrequency, row.apertureRadius, row.slantRadius, row.gain);
    return row;
}

ResponseRow responseRow(float frequency, float apertureRadius, float slantRadius, int levelIndex,
                        const DerivedLevels& levels) {
    const float wavelength = single(double(kWavelengthConstant) / frequency);
    const float radiusWavelengths = single(double(apertureRadius) / wavelength);
    const float slantWavelengths = single(double(slantRadius) / wavelength);
    const float s =
        single(double(radiusWavelengths) * radiusWavelengths / (2.0 * slantWavelengths));

    ResponseRow row{};
    for (int index = 1; index <= 4; ++index) {
        CCBWT(s, radiusWavelengths, row.beamwidths[slot(index)], index);
    }
    // Taken before the scaling below, which overwrites this entry when the design level replaces
    // the 10 dB one; CHPCT needs the unscaled value.
    const float beamwidth10 = row.beamwidths[slot(kTenDecibelIndex)];
    // The beamwidth at the design level, scaled from its table level.
    const std::size_t level = slot(levelIndex);
    row.beamwidths[level] = single(double(row.beamwidths[level]) *
                                   std::sqrt(double(levels[level]) / kTableLevels[level]));
    CHPCT(frequency, apertureRadius, slantRadius, beamwidth10, row.phaseCentre);
    CRNGN(frequency, apertureRadius, slantRadius, row.gain);
    return row;
}

}  // namespace flaron
