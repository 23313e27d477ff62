#pragma once

// How each figure of a study was found, in words every front end gives
// (the JSON's "methods", Python's .methods).

#include <utility>
#include <vector>

#include "study/common/rows.hpp"

namespace flaron {

// (figure, method) pairs in the order the front ends list them.
using MethodNotes = std::vector<std::pair<const char*, const char*>>;
MethodNotes designMethods(Method method);
MethodNotes responseMethods(Method method, bool withSlots = false);
MethodNotes patternMethods(bool withSlots = false);

}  // namespace flaron
