#include "study/common/horn_arguments.hpp"

#include <cmath>

namespace flaron {

Method methodNamed(std::string_view word) {
    return word == "tables" ? Method::Tables : Method::Pattern;
}

std::optional<float> edgeAngleOf(const ArgumentReader& read) {
    const std::optional<Read<float>> edge = read.number("edge-angle");
    if (!edge) {
        return std::nullopt;
    }
    checkEdgeAngle(edge->value, edge->shown);
    return edge->value;
}

std::optional<float> rimOf(const ArgumentReader& read) {
    const std::optional<float> edgeAngle = edgeAngleOf(read);
    if (!read.given("f-over-d")) {
        return edgeAngle;
    }
    if (edgeAngle) {
        throw InputError("", "{f-over-d} and {edge-angle} both give the rim; give one of them");
    }
    const Read<float> fOverD = *read.number("f-over-d");
    return checkFOverD(fOverD.value, fOverD.shown);
}

std::optional<float> fOverDOf(const ArgumentReader& read) {
    if (!read.given("f-over-d")) {
        return std::nullopt;
    }
    return read.number("f-over-d")->value;
}

HornRadii radiiOf(const ArgumentReader& read, const LengthUnit& unit) {
    const Read<float> aperture = read.requiredNumber("aperture");
    checkPositive(aperture.value, "aperture", aperture.shown);
    const Read<float> slant = read.requiredNumber("slant");
    const HornRadii radii{unit.toInches(aperture.value),
                          std::isinf(slant.value) ? slant.value : unit.toInches(slant.value),
                          aperture.value, slant.value};
    checkRadii(radii, aperture.shown, slant.shown);
    return radii;
}

std::optional<SlotWall> slotWallOf(const ArgumentReader& read, const LengthUnit& unit,
                                   float& typedDepth) {
    const std::optional<Read<float>> depth = read.number("slot-depth");
    const std::optional<Read<float>> ratio = read.number("slot-ratio");
    std::optional<float> depthInches;
    if (depth) {
        typedDepth = depth->value;
        depthInches = unit.toInches(depth->value);
    }
    checkSlotWall(depthInches,
                  read.given("slot-ratio") ? std::optional<float>(ratio->value) : std::nullopt,
                  depth ? depth->shown : "", ratio->shown);
    if (!depthInches) {
        return std::nullopt;
    }
    return SlotWall{*depthInches, ratio->value};
}

}  // namespace flaron
