#pragma once

// The optimiser's starts and goal beyond the profile's options: a horn of
// sections whose radii vary, free-form corrections of a profile's depths
// and radius, and a beamwidth held over the band in place of a dish.

#include <array>
#include <optional>
#include <string>

#include "model/horn_search.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/whole_horn.hpp"
#include "study/description.hpp"
#include "study/engine/length_unit.hpp"
#include "study/engine/reader.hpp"

namespace flaron {

inline constexpr Parameter kFreeParameter{
    .key = "free",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "K control points (2 to 20) of two splines along the horn: corrections to the slot "
        "depths (within 0.15 lambda_c) and to the profile's radius (within 10 %), the input "
        "radius held; the result is then its sections",
    .bounds = wholeBetween(2, 20)};
inline constexpr Parameter kOptimiseSectionsParameter =
    withHelp(kSectionsParameter,
             "a start of uniform circular sections (the file analyse reads), with --band: "
             "each radius varies within 0.1 lambda_c, the input guide and the lengths held");
inline constexpr Parameter kOptimiseBeamwidthParameter{
    .key = "beamwidth",
    .unit = "deg",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "the goal in place of a dish: the mean of the E- and H-plane full beamwidths at "
        "--level held at this many degrees over the band (0, 180)",
    .bounds = openBetween(0, 180)};
inline constexpr Parameter kOptimiseLevelParameter =
    withHelp(kLevelParameter, "the level in dB (0, 40] of --beamwidth");
inline constexpr Parameter kBeamwidthToleranceParameter{
    .key = "beamwidth-tolerance",
    .unit = "deg",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "how far in degrees a verified mean beamwidth may lie from --beamwidth and hold it",
    .defaultValue = "1",
    .bounds = above(0)};

inline constexpr std::array<Parameter, 5> kOptimiseGeometryParameters{
    kFreeParameter, kOptimiseSectionsParameter, kOptimiseBeamwidthParameter,
    kOptimiseLevelParameter, kBeamwidthToleranceParameter};

// Whether the start is a sections file (or Python's rows).
bool startsFromSections(const ArgumentReader& read);

// A sections start: its band (the profile's options refused beside it),
// and into `search` its sections, lambda_c and the file's name in `shown`.
profile::ProfileInputs readSectionsStart(const ArgumentReader& read, const LengthUnit& unit,
                                         HornSearch& search, std::string& shown);

// Free-form corrections of a profile start (checked, its slots fixed), if
// asked for.
void readFreeForm(const ArgumentReader& read, HornSearch& search);

// The beamwidth goal, if given; refused beside a dish.
std::optional<HornGoals::Beamwidth> readBeamwidthGoal(const ArgumentReader& read, bool withDish);

}  // namespace flaron
