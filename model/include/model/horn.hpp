#pragma once

// A horn as the model knows it, in the classic units (GHz and inches), and
// the error value of the figures that need an aperture or a real cone.

#include <cassert>
#include <memory>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "numeric/bessel_zeros.hpp"
#include "pattern/far_field.hpp"

namespace flaron {

struct Horn {
    float frequencyGHz;
    float apertureRadiusInches;
    float slantRadiusInches;  // may be infinite: no phase error, S = 0
};

// Why a figure that needs a real cone does not exist for a horn.
enum class HornError {
    NotPositiveFrequency,  // F <= 0, or not a number
    NotPositiveAperture,   // a <= 0, or not finite
    NotPositiveSlant,      // R <= 0, or not a number: the aperture's phase lag has no meaning
    NotACone,              // R <= a: no cone has that aperture and slant radius
    EdgeAngleOutOfRange,   // a reflector rim outside (0, 180] degrees
    ApertureTooLarge,      // a > kLargestApertureWavelengths
    PhaseTooLarge,         // S > kLargestPhaseDeviation
    FarFieldUnresolved,    // k a + 4 pi S beyond what the far-field quadrature resolves
};

// The error in words, for a message or a warning.
std::string_view describe(HornError error);

// A figure of a horn, or why it has none. Never holds a NaN in place of a
// value: a figure is computed only for a horn that passed checkCone.
template <class T>
class HornResult {
public:
    HornResult(T value) : state_(std::move(value)) {}  // NOLINT: a value converts implicitly
    HornResult(HornError error) : state_(error) {}     // NOLINT: an error converts implicitly

    bool hasValue() const { return std::holds_alternative<T>(state_); }
    explicit operator bool() const { return hasValue(); }
    const T& value() const {
        assert(hasValue() && "a horn figure read where there is none");
        return std::get<T>(state_);
    }
    const T* operator->() const { return &value(); }
    HornError error() const {
        assert(!hasValue() && "an error read where there is a value");
        return std::get<HornError>(state_);
    }

private:
    std::variant<T, HornError> state_;
};

// Whether the aperture model holds: F > 0, a > 0 finite and R > 0 (R may be
// infinite). R need not exceed a: the aperture field and all that follows
// from it (pattern, gain, phase centre, Gaussian beam, feed figures) are
// defined by a, R and the wavelength alone. The first error, if any.
std::optional<HornError> checkAperture(const Horn& horn);

// Whether the horn is also a real cone, R > a, as its geometry (flare angle,
// apex distance) needs. The first error, if any.
std::optional<HornError> checkCone(const Horn& horn);

// The work of a horn's far field grows with k a (the quadrature order and
// the panels of the sphere integral) and with S: beyond these a single row
// would run for minutes to days, so the front ends refuse such inputs.
constexpr double kLargestApertureWavelengths = 1000.0;
constexpr double kLargestPhaseDeviation = 100.0;
// Whether the horn's figures are within that work; the error if not.
std::optional<HornError> checkBounded(const Horn& horn);

// Whether the horn's far field is resolved over the whole sphere by the
// engine's largest quadrature rule (k a + 4 pi S within
// ApertureIntegral::largestResolvedSweep(), about 259 wavelengths of
// aperture radius on a flat phase front): every figure taken from the far
// field needs it, beyond it the integral would be aliased. Assumes
// checkAperture passed; the error if not resolved.
std::optional<HornError> checkFarField(const Horn& horn);

// The balanced hybrid HE11 mode is cut off in a corrugated guide of radius a
// below k a = 2.405, the first zero of J0: an aperture radius below
// 2.405 / (2 pi) = 0.3828 wavelengths cannot carry the model's field.
constexpr double kCutOffRadiusWavelengths = kJ0FirstZero / (2.0 * std::numbers::pi);
bool isBelowCutOff(const Horn& horn);

// A real corrugated aperture forms its hybrid mode from TE11 and TM11 in
// step; below k a = 3.8317, the first zero of J1, TM11 is cut off in the
// aperture guide and no hybrid mode forms there. The single hybrid mode's
// figures (and the balanced mode's) then flatter the horn, its cross-polar
// level most.
constexpr double kTm11CutOffRadiusWavelengths = kJ1FirstZero / (2.0 * std::numbers::pi);
bool isBelowTm11CutOff(const Horn& horn);

// Double-precision quantities of the far-field model: the wavelength in
// inches, the aperture radius in wavelengths, and S in cycles (0 for an
// infinite R).
double wavelengthOf(const Horn& horn);
double apertureInWavelengths(const Horn& horn);
double phaseDeviationOf(const Horn& horn);

// The far field of a horn that passed checkAperture. The last one made on
// this thread is kept, with its sphere integral once computed, so that the
// figures of one row (gain, beamwidths, feed) share one pattern rather than
// each integrating its own.
std::shared_ptr<const FarFieldPattern> farFieldOf(const Horn& horn);

// The phase centre in inches behind the aperture as the dialogue prints it:
// CHPCT fitted over the 10 dB table beamwidth (or over -180 where the
// tables find none).
float phaseCentreInches(const Horn& horn);

}  // namespace flaron
