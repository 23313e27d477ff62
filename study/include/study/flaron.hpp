#pragma once

// All that a front end of FLARON includes: the studies of the horn model
// (design, frequency response, far-field pattern, feed for a dish, the
// corrugation profile), their
// rows and columns, the sweeps and units they take, the warnings at the
// model's edges, and the classic dialogue's own table method.

#include "model/horn.hpp"
#include "model/pattern_method.hpp"
#include "study/feed_study.hpp"
#include "study/length_unit.hpp"
#include "study/profile_study.hpp"
#include "study/studies.hpp"
#include "study/study_cell.hpp"
#include "study/study_checks.hpp"
#include "study/study_columns.hpp"
#include "study/study_warnings.hpp"
#include "study/sweep.hpp"
