#pragma once

// The horn an optimiser may draw beyond the profile's options.
//
// Free form: the profile the options draw, with two smooth corrections
// along it, each a natural cubic spline in the slot's place z / L: one to
// the slot depths (in lambda_c, K control points from the throat to the
// aperture) and one to the profile's radius (a share of the tooth radius,
// K control points at z / L = 1 / K .. 1 beside a fixed zero at the throat,
// so that the input radius, the interface, stays). The slot widths stay
// the rules'.
//
// A sections start: a staircase of sections whose radii vary, each within
// its own bounds, the input guide (the first section) and every length
// held.
//
// Either way a depth of 0 would merge two sections and change the mode
// matching's staircase, so the search holds constraints: each depth at
// least the thinnest one can machine, and for free form a flare that never
// narrows toward the aperture (each tooth radius at least the one before);
// for sections, each step keeps its sign and at least the same least size.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "modes/staircase.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {

// The corrections' largest sizes at a control point.
constexpr double kFreeDepthWavelengths = 0.15;  // of lambda_c
constexpr double kFreeRadiusShare = 0.10;       // of the tooth radius
// How far a sections start's radii move, in lambda_c.
constexpr double kSectionsRadiusWavelengths = 0.1;
// The fewest control points a correction's spline takes.
constexpr std::size_t kFewestControlPoints = 2;

struct SearchGeometry {
    // K control points of each free-form correction; 0: the profile alone.
    std::size_t freeControlPoints = 0;
    // A sections start (merged, mm, the input guide first); empty: a profile.
    std::vector<modes::Section> startSections{};
    // The wavelength (mm) the corrections, bounds and constraints scale
    // with: the rules' lambda_c of a profile, the band centre's of sections.
    double wavelengthCMm = 0.0;

    bool freeForm() const { return freeControlPoints > 0; }
    bool fromSections() const { return !startSections.empty(); }
    // The result is a list of sections, not what the profile's options draw.
    bool drawsSections() const { return freeForm() || fromSections(); }
    // The variables beyond the profile's options.
    std::size_t extraVariables() const;
};

// The natural cubic spline through (knots[i], values[i]) at u (knots
// rising, at least two); linear beyond the ends.
double naturalSpline(std::span<const double> knots, std::span<const double> values, double u);

// The free-form horn: the profile with the corrections `extra` (K depth
// values in lambda_c, then K radius shares) applied to its slots.
profile::HornProfile correctedProfile(profile::HornProfile horn, std::size_t controlPoints,
                                      std::span<const double> extra);

// A sections start's sections with the radii `extra` (the sections after
// the input guide).
std::vector<modes::Section> sectionsWithRadii(std::span<const modes::Section> start,
                                              std::span<const double> extra);

// The extra variables' start values and bounds.
std::vector<double> geometryStart(const SearchGeometry& geometry);
void appendGeometryBounds(const SearchGeometry& geometry, std::vector<double>& lower,
                          std::vector<double>& upper);

// The geometric constraints of the unmerged sections a point draws, each
// met where <= 0, in tenths of lambda_c: for free form each depth at least
// the thinnest, then each tooth radius at least the one before; for
// sections each step at least its least size, in its start's direction.
// Their count is fixed for a search (the start's slots or steps); none
// where the sections have another count.
std::size_t geometryConstraintCount(const SearchGeometry& geometry, int slots);
std::optional<std::vector<double>> geometryConstraintsOf(const SearchGeometry& geometry,
                                                         std::span<const modes::Section> sections);

}  // namespace flaron
