#include "study/common/horn_arguments.hpp"

#include <cmath>

#include "study/common/common_parameters.hpp"

namespace flaron {

Method methodOf(const ArgumentReader& read) {
    return *read.choice(kMethodParameter, kMethodChoices);
}

std::optional<float> edgeAngleOf(const ArgumentReader& read) {
    const std::optional<Read<float>> edge = read.number(kEdgeAngleParameter);
    return edge ? std::optional<float>(edge->value) : std::nullopt;
}

std::optional<float> rimOf(const ArgumentReader& read) {
    const std::optional<float> edgeAngle = edgeAngleOf(read);
    if (!read.given(kFOverDParameter)) {
        return edgeAngle;
    }
    if (edgeAngle) {
        throw InputError("", "{f-over-d} and {edge-angle} both give the rim; give one of them");
    }
    const Read<float> fOverD = *read.number(kFOverDParameter);
    return checkFOverD(fOverD.value, fOverD.shown);
}

std::optional<float> fOverDOf(const ArgumentReader& read) {
    if (!read.given(kFOverDParameter)) {
        return std::nullopt;
    }
    return read.number(kFOverDParameter)->value;
}

HornRadii radiiOf(const ArgumentReader& read, const LengthUnit& unit) {
    const Read<float> aperture = read.requiredNumber(kApertureParameter);
    const Read<float> slant = read.requiredNumber(kSlantParameter);
    const HornRadii radii{unit.toInches(aperture.value),
                          std::isinf(slant.value) ? slant.value : unit.toInches(slant.value),
                          aperture.value, slant.value};
    checkRadii(radii, aperture.shown, slant.shown);
    return radii;
}

std::optional<SlotWall> slotWallOf(const ArgumentReader& read, const LengthUnit& unit,
                                   float& typedDepth) {
    const std::optional<Read<float>> depth = read.number(kSlotDepthParameter);
    const std::optional<Read<float>> ratio = read.number(kSlotRatioParameter);
    std::optional<float> depthInches;
    if (depth) {
        typedDepth = depth->value;
        depthInches = unit.toInches(depth->value);
    }
    checkSlotWall(
        depthInches,
        read.given(kSlotRatioParameter) ? std::optional<float>(ratio->value) : std::nullopt,
        depth ? depth->shown : "", ratio->shown);
    if (!depthInches) {
        return std::nullopt;
    }
    return SlotWall{*depthInches, ratio->value};
}

}  // namespace flaron
