#pragma once

// How each figure of a study was found, in words every front end gives
// (the JSON's "methods", Python's .methods).

#include <utility>
#include <vector>

#include "study/common/rows.hpp"

namespace flaron {

// (figure, method) pairs in the order the front ends list them.
using MethodNotes = std::vector<std::pair<const char*, const char*>>;
// The figures every study names: gain (by the study's method), phase
// centre, Gaussian beam and feed figures.
MethodNotes commonMethods(Method method);
// How a beamwidth is found by the method.
const char* beamwidthMethod(Method method);
// A design's, and the design a feed starts from.
MethodNotes designMethods(Method method);

}  // namespace flaron
