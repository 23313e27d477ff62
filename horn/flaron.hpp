#pragma once

// All that a front end of FLARON includes: the studies of the horn model
// (design, frequency response, far-field pattern, feed for a dish, the
// corrugation profile), their
// rows and columns, the sweeps and units they take, the warnings at the
// model's edges, and the classic dialogue's own table method.

#include "horn/feed_study.hpp"
#include "horn/horn.hpp"
#include "horn/length_unit.hpp"
#include "horn/pattern_method.hpp"
#include "horn/profile_study.hpp"
#include "horn/studies.hpp"
#include "horn/study_cell.hpp"
#include "horn/study_checks.hpp"
#include "horn/study_columns.hpp"
#include "horn/study_warnings.hpp"
#include "horn/sweep.hpp"
