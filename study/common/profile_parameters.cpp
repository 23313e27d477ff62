/*
 * Reads the typed options of a profile into a ProfileInputs, with lengths scaled to millimetres
 * and ratios left as they are. profileInputsOf takes the band and aperture first, then the
 * geometry, then the rules, and the first option that cannot be read or does not fit ends it with
 * an error. Options left out stay unset where the inputs allow it, so the code that uses them can
 * apply its own default.
 */
#include "study/common/profile_parameters.hpp"

#include <algorithm>
#include <cmath>

#include "study/common/profile_checks.hpp"
#include "study/engine/values.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

// A number as the double of its shortest decimal in single precision (0.42
// is 0.42), as every other parameter reads it.
double decimalOf(const Read<float>& read) {
    return decimalValue(StudyCell{read.value});
}

std::optional<double> optionalDecimal(const ArgumentReader& read, const Parameter& parameter) {
    const std::optional<Read<float>> number = read.number(parameter);
    return number ? std::optional<double>(decimalOf(*number)) : std::nullopt;
}

// The profile from exactly one of the slant radius (the cone) and a length
// with a shape.
void readGeometry(const ArgumentReader& read, double millimetres, ProfileInputs& inputs) {
    // Equal answers mean both or neither was given, and both cases are refused.
    if (read.given(kProfileSlantParameter) == read.given(kLengthParameter)) {
        throw InputError("", "give one of {slant} (the cone) and {length} with {shape}");
    }
    // Read before the branch because the cone looks at it too: with a slant radius, "linear" is
    // accepted as redundant and any other shape is refused.
    const std::optional<profile::Shape> shape = read.choice(kShapeParameter, kShapeChoices);
    if (read.given(kProfileSlantParameter)) {
        const float slant = read.number(kProfileSlantParameter)->value;
        // Infinity skips the decimal conversion and the scaling and is passed on as it is;
        // checkProfile refuses it with a message of its own.
        inputs.slantRadiusMm =
            std::isinf(slant) ? double(slant) : decimalValue(StudyCell{slant}) * millimetres;
        if (shape && *shape != profile::Shape::Linear) {
            throw InputError("shape", "a shape other than linear takes {length}, not {slant}");
        }
        // The length and shape are left as ProfileInputs initialises them.
        return;
    }
    if (!shape) {
        throw InputError("length",
                         "needs {shape}: linear, sinusoid, tangential, xpower, asym-sine2, "
                         "exponential, hyperbolic or polynomial");
    }
    inputs.lengthMm = decimalOf(*read.number(kLengthParameter)) * millimetres;
    inputs.shape = *shape;
}

void readRules(const ArgumentReader& read, double millimetres, ProfileInputs& inputs) {
    inputs.foFactor = optionalDecimal(read, kFoFactorParameter);
    // Left unset when not typed, because the default follows from the band's centre wavelength and
    // not from an option.
    if (const std::optional<double> radius = optionalDecimal(read, kInputRadiusParameter)) {
        inputs.inputRadiusMm = *radius * millimetres;
    }
    if (const std::optional<double> wall = optionalDecimal(read, kWallParameter)) {
        inputs.wallMm = *wall * millimetres;
    }
    // From here on the values are ratios, counts or depths in wavelengths, so none is scaled by
    // `millimetres`.
    inputs.pitchDivisor = decimalOf(read.requiredNumber(kPitchDivisorParameter));
    inputs.slotRatio = decimalOf(read.requiredNumber(kProfileSlotRatioParameter));
    inputs.firstDepth = decimalOf(read.requiredNumber(kFirstDepthParameter));
    inputs.minSlotRatio = decimalOf(read.requiredNumber(kMinSlotRatioParameter));
    inputs.shapeParameters = {decimalOf(read.requiredNumber(kShapeAParameter)),
                              decimalOf(read.requiredNumber(kRhoParameter)),
                              decimalOf(read.requiredNumber(kGammaParameter))};
    inputs.converterSlots = read.wholeNumber(kConverterSlotsParameter);
    inputs.slots = read.optionalWholeNumber(kSlotsParameter);
    // Dereferenced without a test: the parameter has a default, so a choice is expected even when
    // nothing is typed.
    inputs.converter = *read.choice(kConverterParameter, kConverterChoices);
}

}  // namespace

bool anyProfileOption(const ArgumentReader& read) {
    // Goes through the shared list, so an option added there counts here without further change.
    return std::any_of(kProfileGeometryParameters.begin(), kProfileGeometryParameters.end(),
                       [&](const Parameter& parameter) { return read.given(parameter); });
}

profile::ProfileInputs profileInputsOf(const ArgumentReader& read, double millimetres) {
    ProfileInputs inputs;
    // The band comes as a pair, lower end first; checkBand tests that order later.
    std::tie(inputs.fMinGHz, inputs.fMaxGHz) = read.band(kBandParameter);
    // `millimetres` is the size of the user's length unit: an aperture of 5 with a factor of 10
    // becomes 50 mm.
    inputs.apertureRadiusMm =
        decimalOf(read.requiredNumber(kProfileApertureParameter)) * millimetres;
    readGeometry(read, millimetres, inputs);
    readRules(read, millimetres, inputs);
    return inputs;
}

}  // namespace flaron
