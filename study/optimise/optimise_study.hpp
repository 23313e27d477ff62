#pragma once

// The optimiser study's description, its entry point: the registry of the
// studies lists it, and every front end finds it there.

#include "study/description.hpp"

namespace flaron {

const StudyDescription& optimiseStudy();

}  // namespace flaron
