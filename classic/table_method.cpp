#include "classic/table_method.hpp"

#include <cmath>

#include "classic/beamwidth.hpp"
#include "classic/gain.hpp"
#include "classic/phase_centre.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {
// The phase centre is always fitted over the 10 dB beamwidth.
constexpr int kTenDecibelIndex = 3;
}  // namespace

DerivedLevels deriveLevels(float designLevel, int levelIndex) {
    DerivedLevels levels = kTableLevels;
    levels[levelSlot(levelIndex)] = designLevel;
    return levels;
}

DesignedHorn designHorn(float s, float designFrequency, float designBeamwidth, int levelIndex,
                        const DerivedLevels& levels) {
    const std::size_t level = levelSlot(levelIndex);
    // The design beamwidth moved to the level of the chosen table.
    const float tableLevelBeamwidth =
        single(double(designBeamwidth) * std::sqrt(double(kTableLevels[level]) / levels[level]));
    float radiusWavelengths = 0.0f;
    CCBWD(s, radiusWavelengths, tableLevelBeamwidth, levelIndex);
    return hornOfRadius(s, designFrequency, radiusWavelengths);
}

DesignedHorn hornOfRadius(float s, float designFrequency, float radiusWavelengths) {
    const float wavelength = wavelengthInches(designFrequency);
    float beamwidth10 = 0.0f;
    CCBWT(s, radiusWavelengths, beamwidth10, kTenDecibelIndex);

    DesignedHorn horn{};
    horn.slantRadius =
        single(double(wavelength) * radiusWavelengths * radiusWavelengths / (2.0 * s));
    horn.apertureRadius = single(double(wavelength) * radiusWavelengths);
    CHPCT(designFrequency, horn.apertureRadius, horn.slantRadius, beamwidth10, horn.phaseCentre);
    CRNGN(designFrequency, horn.apertureRadius, horn.slantRadius, horn.gain);
    return horn;
}

HornResponse hornResponse(float frequency, float apertureRadius, float slantRadius, int levelIndex,
                          const DerivedLevels& levels) {
    const float wavelength = wavelengthInches(frequency);
    const float radiusWavelengths = single(double(apertureRadius) / wavelength);
    const float slantWavelengths = single(double(slantRadius) / wavelength);
    // S from the radii in wavelengths, rounded as the beamwidth tables are
    // read (the gain and phase-centre routines form it from inches).
    const float s =
        single(double(radiusWavelengths) * radiusWavelengths / (2.0 * slantWavelengths));

    HornResponse response{};
    response.phaseDeviation = s;
    for (int index = 1; index <= kLevelCount; ++index) {
        CCBWT(s, radiusWavelengths, response.beamwidths[levelSlot(index)], index);
    }
    const float beamwidth10 = response.beamwidths[levelSlot(kTenDecibelIndex)];
    // The beamwidth at the design level, scaled from its table level.
    const std::size_t level = levelSlot(levelIndex);
    response.beamwidths[level] = single(double(response.beamwidths[level]) *
                                        std::sqrt(double(levels[level]) / kTableLevels[level]));
    CHPCT(frequency, apertureRadius, slantRadius, beamwidth10, response.phaseCentre);
    CRNGN(frequency, apertureRadius, slantRadius, response.gain);
    return response;
}

}  // namespace flaron
