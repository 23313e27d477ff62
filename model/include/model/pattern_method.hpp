#pragma once

// The pattern method: beamwidths, and the designed aperture, solved from the
// far field itself at any level, so that they are smooth in the level; the
// gain is the directivity integrated over the sphere. The phase centre stays
// that of CHPCT.

#include <optional>
#include <span>
#include <vector>

#include "classic/table_method.hpp"
#include "model/horn.hpp"

namespace flaron {

// The horn designed at phase deviation s (cycles) to the full beamwidth
// (degrees) at levelDb (0 to 40) at the design frequency (GHz). Empty where
// no horn has that beamwidth.
std::optional<DesignedHorn> designHornByPattern(float s, float designFrequency,
                                                float designBeamwidth, float levelDb);

// The full beamwidths in degrees at each level of a horn with F > 0, a > 0
// and R > 0 (a cone or not: the model's S is defined either way) whose far
// field is resolved (checkFarField); none where the main lobe ends above
// the level.
std::vector<std::optional<double>> beamwidthsByPattern(const Horn& horn,
                                                       std::span<const float> levelsDb);

// The aperture radius in wavelengths that a design at phase deviation s
// asks for, by the tables (levelDb a table level) or from the pattern,
// without computing the horn's figures: cheap, so that a front end can
// bound a run's work before it starts. Empty where no horn has it.
std::optional<double> designedApertureWavelengths(float s, float designBeamwidth, float levelDb,
                                                  bool byTables);

// The gain of the pattern method: the directivity on the axis, 2 |E(0)|^2
// over the power integrated over the sphere, in dBi, of a horn whose
// aperture model holds (checkAperture) and whose far field is resolved
// (checkFarField).
double axisDirectivityDbi(const Horn& horn);

}  // namespace flaron
