#pragma once

// A horn as the workshop makes it: the nominal horn with an independent
// error on every slot's depth, every slot's width (the tooth takes up the
// difference, so the pitch stays), every tooth's radius and the overall
// length, each one standard deviation (normal) or the half-width (uniform)
// of its tolerance. The depth is cut from the tooth's tip, so a slot's
// bottom lies at the machined tip radius plus the machined depth. The
// overall length's error is spread over every section of the staircase in
// proportion to its length (the input guide's too: the body is one piece).
// A staircase of sections marks no slots: there the radius tolerance
// applies to every section's radius and the length tolerance as for a
// profile; the depth and width tolerances are not used.
//
// Sample k's errors depend only on (seed, k, attempt): each is a
// counter-based draw (numeric/counter_draws.hpp) at its own error index, so
// any subset of samples, drawn in any order, on any number of threads or
// machines, gives the same horns. Sample 0 is the nominal horn. A draw that
// would make the horn non-physical (a depth below zero, a slot or a tooth
// thinner than 1 % of lambda_c, a radius or the length not above zero) is
// drawn again at the next attempt, up to kMostRedraws redraws; then the
// sample is refused.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <variant>
#include <vector>

#include "modes/staircase.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {

enum class ErrorDistribution { Normal, Uniform };

// The tolerances in mm.
struct MachiningTolerances {
    double depthMm = 0.0;
    double widthMm = 0.0;
    double radiusMm = 0.0;
    double lengthMm = 0.0;
    ErrorDistribution distribution = ErrorDistribution::Normal;
};

// The nominal horn: a profile's slots, or a staircase of sections in mm
// from the input guide on.
using NominalHorn = std::variant<profile::HornProfile, std::vector<modes::Section>>;

// Its sections as mode matching takes them: a profile's are
// profile::profileSections', as the analysis builds them.
std::vector<modes::Section> nominalSections(const NominalHorn& horn);

// The errors a sample draws, each at its own index: the overall length's
// at 0, then three for each slot (or section) i from 0: its depth at
// 1 + 3i, its width at 2 + 3i, its tooth's (or its) radius at 3 + 3i.
enum class MachiningError { Length, Depth, Width, Radius };
std::uint64_t machiningErrorIndex(MachiningError error, std::size_t element);

// The error of `tolerance` (mm) for one counter: tolerance times a
// standard normal, or times a uniform in (-1, 1).
double machiningError(double toleranceMm, ErrorDistribution distribution, std::uint64_t seed,
                      std::uint64_t sample, std::uint64_t attempt, std::uint64_t index);

constexpr std::uint64_t kMostRedraws = 100;

// One error a sample draws: its kind and its slot (or section); the
// length's is element 0.
struct MachiningErrorSlot {
    MachiningError error;
    std::size_t element;
};

// Every error a sample of the horn draws: the length's, then a profile's
// depth, width and radius of each slot, or a staircase's radius of each
// section.
std::vector<MachiningErrorSlot> machiningErrors(const NominalHorn& horn);

// The standard deviation of an error (mm): its tolerance for a normal
// error, the tolerance over sqrt(3) for a uniform one.
double errorStandardDeviationMm(const MachiningTolerances& tolerances, MachiningError error);

// How the sections (as nominalSections gives them, unmerged) move per mm of
// one error, applied as a sample applies it: d radius and d length of each.
std::vector<modes::Section> sectionSlopes(const NominalHorn& horn, MachiningErrorSlot error);

// The horn with these errors (mm, one for each of `errors`, the others
// none), applied as a sample applies its draws; none where it is not
// physical, as a sample's draw is refused.
std::optional<std::vector<modes::Section>> sectionsWithErrors(
    const NominalHorn& horn, std::span<const MachiningErrorSlot> errors,
    std::span<const double> valuesMm);

struct MachinedHorn {
    std::vector<modes::Section> sections;
    std::uint64_t redraws = 0;  // the attempt whose errors held: 0 at the first draw
};

// The horn of sample k (0: the nominal horn, exactly); none where the first
// draw and every one of kMostRedraws redraws made it non-physical.
std::optional<MachinedHorn> machinedHorn(const NominalHorn& horn,
                                         const MachiningTolerances& tolerances, std::uint64_t seed,
                                         std::uint64_t sample);

}  // namespace flaron
