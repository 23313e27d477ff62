#include "study/common/profile_parameters.hpp"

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

std::optional<double> optionalDecimal(const ArgumentReader& read, std::string_view key) {
    const std::optional<Read<float>> number = read.number(key);
    return number ? std::optional<double>(decimalOf(*number)) : std::nullopt;
}

int wholeNumber(const Read<float>& read, std::string_view key) {
    const double value = decimalOf(read);
    if (!(value == std::floor(value) && std::fabs(value) < 1e9)) {
        throw InputError(key, "'" + read.shown + "' is not a whole number");
    }
    return static_cast<int>(value);
}

// The profile from exactly one of the slant radius (the cone) and a length
// with a shape.
void readGeometry(const ArgumentReader& read, double millimetres, ProfileInputs& inputs) {
    if (read.given("slant") == read.given("length")) {
        throw InputError("", "give one of {slant} (the cone) and {length} with {shape}");
    }
    const std::optional<Read<std::string>> shape = read.word("shape");
    if (read.given("slant")) {
        const float slant = read.number("slant")->value;
        inputs.slantRadiusMm =
            std::isinf(slant) ? double(slant) : decimalValue(StudyCell{slant}) * millimetres;
        if (shape && shape->value != "linear") {
            throw InputError("shape", "a shape other than linear takes {length}, not {slant}");
        }
        return;
    }
    if (!shape) {
        throw InputError("length",
                         "needs {shape}: linear, sinusoid, tangential, xpower, asym-sine2, "
                         "exponential, hyperbolic or polynomial");
    }
    inputs.lengthMm = decimalOf(*read.number("length")) * millimetres;
    inputs.shape = *profile::shapeNamed(shape->value);
}

void readRules(const ArgumentReader& read, double millimetres, ProfileInputs& inputs) {
    inputs.foFactor = optionalDecimal(read, "fo-factor");
    if (const std::optional<double> radius = optionalDecimal(read, "input-radius")) {
        inputs.inputRadiusMm = *radius * millimetres;
    }
    if (const std::optional<double> wall = optionalDecimal(read, "wall")) {
        inputs.wallMm = *wall * millimetres;
    }
    inputs.pitchDivisor = decimalOf(read.requiredNumber("pitch-divisor"));
    inputs.slotRatio = decimalOf(read.requiredNumber("slot-ratio"));
    inputs.firstDepth = decimalOf(read.requiredNumber("first-depth"));
    inputs.minSlotRatio = decimalOf(read.requiredNumber("min-slot-ratio"));
    inputs.shapeParameters = {decimalOf(read.requiredNumber("shape-a")),
                              decimalOf(read.requiredNumber("rho")),
                              decimalOf(read.requiredNumber("gamma"))};
    inputs.converterSlots = wholeNumber(read.requiredNumber("converter-slots"), "converter-slots");
    if (const std::optional<Read<float>> slots = read.number("slots")) {
        inputs.slots = wholeNumber(*slots, "slots");
    }
    inputs.converter = read.word("converter")->value == "variable-depth"
                           ? ConverterKind::VariableDepth
                           : ConverterKind::VariableWidth;
}

}  // namespace

profile::ProfileInputs profileInputsOf(const ArgumentReader& read, double millimetres) {
    ProfileInputs inputs;
    std::tie(inputs.fMinGHz, inputs.fMaxGHz) = read.band("band");
    inputs.apertureRadiusMm = decimalOf(read.requiredNumber("aperture")) * millimetres;
    readGeometry(read, millimetres, inputs);
    readRules(read, millimetres, inputs);
    return inputs;
}

}  // namespace flaron
