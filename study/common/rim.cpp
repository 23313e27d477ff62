/*
 * Settles a dish's rim as one half-angle from whichever of two arguments was given, and writes it
 * into the inputs used. Rim::required runs Rim::read first and adds only the refusal of a missing
 * rim.
 */
#include "study/common/rim.hpp"

#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/presentation.hpp"

namespace flaron {

Rim Rim::read(const ArgumentReader& read) {
    const std::optional<Read<float>> edge = read.number(kEdgeAngleParameter);
    if (!read.given(kFOverDParameter)) {
        return {edge ? std::optional<float>(edge->value) : std::nullopt, std::nullopt};
    }
    if (edge) {
        throw InputError("", "{f-over-d} and {edge-angle} both give the rim; give one of them");
    }
    const Read<float> fOverD = *read.number(kFOverDParameter);
    // The f/D is kept beside the angle it gave, as echo shows it only when it was the input.
    return {checkFOverD(fOverD.value, fOverD.shown), fOverD.value};
}

Rim Rim::required(const ArgumentReader& read) {
    Rim rim = Rim::read(read);
    if (!rim.edgeAngleDegrees) {
        throw InputError("", "give the dish's rim: one of {f-over-d} and {edge-angle}");
    }
    return rim;
}

void Rim::echo(nlohmann::ordered_json& used) const {
    used[keywordOf(kEdgeAngleParameter)] = optionalJson(edgeAngleDegrees);
    if (fOverD) {
        used[keywordOf(kFOverDParameter)] = jsonValue(*fOverD);
    }
}

}  // namespace flaron
