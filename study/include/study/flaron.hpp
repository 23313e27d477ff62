#pragma once

// All that a front end of FLARON includes: the descriptions of the studies
// (design, response, pattern, feed, profile), the arguments it hands them,
// and the run that gives it rows of cells, warnings and a summary.

#include "study/arguments.hpp"
#include "study/cell.hpp"
#include "study/description.hpp"
#include "study/run.hpp"
#include "study/sweep.hpp"
