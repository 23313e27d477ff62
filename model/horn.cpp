/*
 * Checks a horn's inputs, expresses them as wavelengths and cycles of phase, and gets its far
 * field and phase centre from them. checkCone includes checkAperture, but checkBounded and
 * checkFarField test derived sizes alone, so they belong after one of those two. The last far
 * field is kept per thread for repeated calls with the same horn.
 */
#include "model/horn.hpp"

#include <cmath>

#include "classic/table_method.hpp"
#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {
constexpr int kTenDecibelIndex = 3;
}  // namespace

std::string_view describe(HornError error) {
    switch (error) {
        case HornError::NotPositiveFrequency:
            return "the frequency is not positive";
        case HornError::NotPositiveAperture:
            return "the aperture radius is not positive and finite";
        case HornError::NotPositiveSlant:
            return "the slant radius is not positive";
        case HornError::NotACone:
            return "the slant radius is not larger than the aperture radius: no cone has them";
        case HornError::EdgeAngleOutOfRange:
            return "the reflector edge angle is not in (0, 180] degrees";
        case HornError::ApertureTooLarge:
            return "the aperture radius is more than 1000 wavelengths";
        case HornError::PhaseTooLarge:
            return "the phase deviation S is more than 100 cycles";
        case HornError::FarFieldUnresolved:
            return "the horn is too large for the far-field integration (k a + 4 pi S above "
                   "1627: about 259 wavelengths of aperture radius at S = 0, 59 at S = 100)";
    }
    // Reached by a value outside the enum; the switch has no default, so a compiler can warn of a
    // new error left out.
    return "not a horn";
}

std::optional<HornError> checkAperture(const Horn& horn) {
    // Written as a negated comparison so that NaN fails as well.
    if (!(horn.frequencyGHz > 0.0f) || !std::isfinite(horn.frequencyGHz)) {
        return HornError::NotPositiveFrequency;
    }
    if (!(horn.apertureRadiusInches > 0.0f) || !std::isfinite(horn.apertureRadiusInches)) {
        return HornError::NotPositiveAperture;
    }
    // Infinity passes here, unlike for the aperture: it stands for a flat phase front.
    if (!(horn.slantRadiusInches > 0.0f)) {
        return HornError::NotPositiveSlant;
    }
    return std::nullopt;
}

std::optional<HornError> checkCone(const Horn& horn) {
    if (const std::optional<HornError> error = checkAperture(horn)) {
        return error;
    }
    if (!(horn.slantRadiusInches > horn.apertureRadiusInches)) {
        return HornError::NotACone;
    }
    return std::nullopt;
}

std::optional<HornError> checkBounded(const Horn& horn) {
    // Negated so that a NaN size is refused rather than let through.
    if (!(apertureInWavelengths(horn) <= kLargestApertureWavelengths)) {
        return HornError::ApertureTooLarge;
    }
    if (!(phaseDeviationOf(horn) <= kLargestPhaseDeviation)) {
        return HornError::PhaseTooLarge;
    }
    return std::nullopt;
}

std::optional<HornError> checkFarField(const Horn& horn) {
    if (!isFarFieldResolved(apertureInWavelengths(horn), phaseDeviationOf(horn))) {
        return HornError::FarFieldUnresolved;
    }
    return std::nullopt;
}

bool isBelowCutOff(const Horn& horn) {
    return apertureInWavelengths(horn) < kCutOffRadiusWavelengths;
}

bool isBelowTm11CutOff(const Horn& horn) {
    return apertureInWavelengths(horn) < kTm11CutOffRadiusWavelengths;
}

double wavelengthOf(const Horn& horn) {
    // The cast makes the division one of doubles, which the sizes derived from it rely on.
    return double(kWavelengthConstant) / horn.frequencyGHz;
}

double apertureInWavelengths(const Horn& horn) {
    return horn.apertureRadiusInches / wavelengthOf(horn);
}

double phaseDeviationOf(const Horn& horn) {
    if (std::isinf(horn.slantRadiusInches)) {
        return 0.0;
    }
    const double a = horn.apertureRadiusInches;
    // The path excess at the rim in cycles: a = 2 and a slant of 4 at a wavelength of 1 give 4 / 8
    // = 0.5.
    return a * a / (2.0 * wavelengthOf(horn) * horn.slantRadiusInches);
}

std::shared_ptr<const FarFieldPattern> farFieldOf(const Horn& horn) {
    // Per thread: the pattern's lazily filled caches are not shared.
    thread_local std::shared_ptr<const FarFieldPattern> last;
    const double radius = apertureInWavelengths(horn);
    const double deviation = phaseDeviationOf(horn);
    // Exact comparison is enough, as the same horn gives the same doubles. One pattern is kept, so
    // alternating between two horns rebuilds it on each call. Replacing it leaves earlier callers'
    // patterns alive through their own pointers.
    if (!last || last->apertureRadiusWavelengths() != radius ||
        last->phaseDeviation() != deviation) {
        last = std::make_shared<const FarFieldPattern>(radius, deviation);
    }
    return last;
}

float phaseCentreInches(const Horn& horn) {
    return hornResponse(horn.frequencyGHz, horn.apertureRadiusInches, horn.slantRadiusInches,
                        kTenDecibelIndex, kTableLevels)
        .phaseCentre;
}

}  // namespace flaron
