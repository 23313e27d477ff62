#pragma once

// The profile study: the corrugations of the horn one can build, as a slot
// table, a summary of the design rules' figures, and the half-section of its
// body. Every front end checks its inputs here and reads its rows through
// the columns below.

#include <optional>
#include <string_view>
#include <vector>

#include "model/hybrid_wall.hpp"
#include "profile/horn_profile.hpp"
#include "study/common/band.hpp"
#include "study/common/edges.hpp"
#include "study/common/methods.hpp"
#include "study/common/profile_checks.hpp"
#include "study/common/profile_tables.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"

namespace flaron {

// The profile's columns: j, kind ("converter" or "horn"), z, radius (the
// tooth tip), depth, slot width and tooth width, lengths in the unit.
std::vector<RunColumn<ProfileSlot>> profileColumns(const LengthUnit& unit);

// One figure of the profile's summary: its name (with the unit's suffix for
// a length), and its value or its words.
struct ProfileFigure {
    std::string name;
    StudyCell value;
};
std::vector<ProfileFigure> profileSummary(const HornProfile& profile, const LengthUnit& unit);

// A note every front end gives for a shape other than the cone.
constexpr std::string_view kShapeNote =
    "FLARON's pattern model describes the linear profile only; S and the phase centre of "
    "this shape are the estimates a_o^2 / (2 lambda L) and (1 - exp(-4.8 S^2)) L "
    "(s_estimate_at_fc and phase_centre_at_fo; s_at_fc and s_at_fo, a cone's, are empty)";

// The band of the horn the profile draws, as the single hybrid mode gives
// it: at 201 frequencies from fmin to fmax, its aperture radius and slot
// depth (the last slot's) with the slot ratio, and S of its cone (the
// estimate a_o^2 / (2 lambda L) of a shape), the cross-polar peak; a
// CrossPolarBand makes the runs of the band from them.
struct BandPoint {
    float frequencyGHz;
    std::optional<double> crossPolarPeakDb;  // none: no hybrid mode there
    EdgeSet edges{};                         // the mode's, where it has one
};
BandPoint profileBandPoint(const HornProfile& profile, std::size_t index);

MethodNotes profileMethods();

}  // namespace flaron
