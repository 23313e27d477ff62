/*
 * Applies machining errors to a nominal horn, given either as a corrugated profile or as plain
 * sections, and returns the sections that result. The core, appliedErrors, is a template over an
 * error source with a method of(kind, element), so random draws, a single unit error, given values
 * and no error run through the same geometry. machinedHorn uses it for random samples,
 * sectionSlopes for derivatives and sectionsWithErrors for chosen errors. machiningErrorIndex ties
 * these together, as it numbers both the draws and the given values.
 */
#include "model/machined_horn.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <utility>

#include "model/horn_search.hpp"
#include "numeric/counter_draws.hpp"

namespace flaron {
namespace {

// The draws of one attempt at one sample.
class AttemptErrors {
public:
    // Keeps a reference to the tolerances, so they must outlive this object.
    AttemptErrors(const MachiningTolerances& tolerances, std::uint64_t seed, std::uint64_t sample,
                  std::uint64_t attempt)
        : tolerances_(tolerances), seed_(seed), sample_(sample), attempt_(attempt) {}

    double of(MachiningError error, std::size_t element) const {
        // The value depends on the seed, sample, attempt and index alone and not on the order of
        // calls, so asking twice for the same error gives the same value.
        return machiningError(toleranceOf(error), tolerances_.distribution, seed_, sample_,
                              attempt_, machiningErrorIndex(error, element));
    }

private:
    double toleranceOf(MachiningError error) const {
        switch (error) {
            case MachiningError::Length:
                return tolerances_.lengthMm;
            case MachiningError::Depth:
                return tolerances_.depthMm;
            case MachiningError::Width:
                return tolerances_.widthMm;
            case MachiningError::Radius:
                break;
        }
        return tolerances_.radiusMm;
    }

    const MachiningTolerances& tolerances_;
    std::uint64_t seed_;
    std::uint64_t sample_;
    std::uint64_t attempt_;
};

// The profile's periods machined, before the length's error; none where a
// depth falls below zero, a slot or a tooth below the thinnest that can be
// machined, or a tooth's radius to zero.
template <class Errors>
std::optional<std::vector<modes::Section>> machinedPeriods(const profile::HornProfile& profile,
                                                           const Errors& errors) {
    // Section 0 is the input guide, which gets no radius, depth or width error of its own; slot i
    // becomes section 1 + 2i and its tooth 2 + 2i.
    std::vector<modes::Section> sections{{profile.frame.inputRadiusMm, profile.guideLengthMm}};
    sections.reserve(1 + 2 * profile.slots.size());
    for (std::size_t i = 0; i < profile.slots.size(); ++i) {
        const profile::ProfileSlot& slot = profile.slots[i];
        const double radius = slot.radiusMm + errors.of(MachiningError::Radius, i);
        const double depth = slot.depthMm + errors.of(MachiningError::Depth, i);
        const double widthError = errors.of(MachiningError::Width, i);
        const double slotWidth = slot.slotWidthMm + widthError;
        // What the slot gains the tooth loses, so the period keeps its length: a slot of 2 and a
        // tooth of 1 with an error of 0.1 become 2.1 and 0.9.
        const double toothWidth = slot.toothWidthMm - widthError;
        // A depth of exactly zero passes, and a NaN fails. The widths are not tested here, as
        // periodsMachinable looks at them after the length's scaling.
        if (!(radius > 0.0 && depth >= 0.0)) {
            return std::nullopt;
        }
        sections.push_back({radius + depth, slotWidth});
        sections.push_back({radius, toothWidth});
    }
    return sections;
}

template <class Errors>
std::optional<std::vector<modes::Section>> machinedRadii(std::span<const modes::Section> nominal,
                                                         const Errors& errors) {
    std::vector<modes::Section> sections(nominal.begin(), nominal.end());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        // Here the element counts sections from the first one, so the input section has an error
        // too, matching the list machiningErrors gives.
        sections[i].radius += errors.of(MachiningError::Radius, i);
        if (!(sections[i].radius > 0.0)) {
            return std::nullopt;
        }
    }
    return sections;
}

// Every length scaled by the machined overall length over the nominal one;
// false where the machined length is not above zero.
template <class Errors>
bool spreadLengthError(std::vector<modes::Section>& sections, const Errors& errors) {
    // The sum is still the nominal length although width errors are already in the sections,
    // because each one cancels within its period.
    const double nominal = std::accumulate(
        sections.begin(), sections.end(), 0.0,
        [](double sum, const modes::Section& section) { return sum + section.length; });
    const double machined = nominal + errors.of(MachiningError::Length, 0);
    if (!(machined > 0.0)) {
        return false;
    }
    // A length of 100 with an error of 0.05 gives a scale of 1.0005, so a section of 2 becomes
    // 2.001. The input guide is scaled like the rest.
    const double scale = machined / nominal;
    for (modes::Section& section : sections) {
        section.length *= scale;
    }
    return true;
}

// Every slot and tooth of the machined profile (sections 1, 2, ... after
// the input guide) at least the thinnest that can be machined.
bool periodsMachinable(std::span<const modes::Section> sections, double wavelengthCMm) {
    const double thinnestMm = profile::kThinnestCorrugationWavelengths * wavelengthCMm;
    for (std::size_t i = 1; i < sections.size(); ++i) {
        if (!(sections[i].length >= thinnestMm)) {
            return false;
        }
    }
    return true;
}

// The errors applied as a sample applies them, before the check that every
// slot and tooth can be machined; none where a depth, a radius or the
// length would not be above zero.
template <class Errors>
std::optional<std::vector<modes::Section>> appliedErrors(const NominalHorn& horn,
                                                         const Errors& errors) {
    const auto* profile = std::get_if<profile::HornProfile>(&horn);
    // The length's error has to come last, since it scales the lengths that the width errors have
    // already changed.
    std::optional<std::vector<modes::Section>> sections =
        profile ? machinedPeriods(*profile, errors)
                : machinedRadii(std::get<std::vector<modes::Section>>(horn), errors);
    if (!sections || !spreadLengthError(*sections, errors)) {
        return std::nullopt;
    }
    return sections;
}

std::optional<std::vector<modes::Section>> machinedAttempt(const NominalHorn& horn,
                                                           const AttemptErrors& errors) {
    const auto* profile = std::get_if<profile::HornProfile>(&horn);
    std::optional<std::vector<modes::Section>> sections = appliedErrors(horn, errors);
    if (!sections) {
        return std::nullopt;
    }
    // The thinnest size applies to profiles alone; a horn given as sections has no such limit
    // here.
    if (profile && !periodsMachinable(*sections, profile->frame.wavelengthCMm)) {
        return std::nullopt;
    }
    return sections;
}

// One error of 1 mm, every other none.
struct UnitError {
    MachiningError error;
    std::size_t element;
    double of(MachiningError kind, std::size_t at) const {
        // The length has a single error for the whole horn, so its element is ignored.
        return kind == error && (kind == MachiningError::Length || at == element) ? 1.0 : 0.0;
    }
};

// Given errors, by their draw's index.
struct GivenErrors {
    std::vector<double> byIndex;
    double of(MachiningError kind, std::size_t at) const {
        const std::uint64_t index = machiningErrorIndex(kind, at);
        // An index beyond the list means no error was given for it, hence zero.
        return index < byIndex.size() ? byIndex[std::size_t(index)] : 0.0;
    }
};

struct NoError {
    double of(MachiningError /*kind*/, std::size_t /*at*/) const { return 0.0; }
};

}  // namespace

std::vector<modes::Section> nominalSections(const NominalHorn& horn) {
    if (const auto* sections = std::get_if<std::vector<modes::Section>>(&horn)) {
        return *sections;
    }
    return sectionsOfProfile(std::get<profile::HornProfile>(horn));
}

std::uint64_t machiningErrorIndex(MachiningError error, std::size_t element) {
    if (error == MachiningError::Length) {
        return 0;
    }
    // The indices stay distinct if the three other kinds have consecutive values that do not start
    // at 0: with 1 to 3, element 0 takes indices 1 to 3 and element 1 takes 4 to 6. A change here
    // or in the enum's values assigns other draws to the errors, so the same seed would give other
    // horns.
    return 3 * std::uint64_t(element) + std::uint64_t(error);
}

double machiningError(double toleranceMm, ErrorDistribution distribution, std::uint64_t seed,
                      std::uint64_t sample, std::uint64_t attempt, std::uint64_t index) {
    // Leaving early shifts no other error's draw, because each has its own counter.
    if (toleranceMm == 0.0) {
        return 0.0;
    }
    const DrawCounter counter{seed, sample, attempt, index};
    if (distribution == ErrorDistribution::Uniform) {
        // Maps a draw in the unit interval to both sides of zero: 0.75 with a tolerance of 0.02
        // gives 0.02 * 0.5 = 0.01. In the normal case below, the tolerance is the standard
        // deviation itself.
        return toleranceMm * (2.0 * counterUniform(counter) - 1.0);
    }
    return toleranceMm * counterNormal(counter);
}

std::optional<MachinedHorn> machinedHorn(const NominalHorn& horn,
                                         const MachiningTolerances& tolerances, std::uint64_t seed,
                                         std::uint64_t sample) {
    // Sample 0 is reserved for the nominal horn, so random samples start at 1.
    if (sample == 0) {
        return MachinedHorn{nominalSections(horn), 0};
    }
    // The attempt is part of each draw's counter, so a rejected horn is redrawn as a whole. The
    // bound is inclusive: one first try and up to kMostRedraws more, after which the result is
    // empty.
    for (std::uint64_t attempt = 0; attempt <= kMostRedraws; ++attempt) {
        std::optional<std::vector<modes::Section>> sections =
            machinedAttempt(horn, AttemptErrors(tolerances, seed, sample, attempt));
        if (sections) {
            return MachinedHorn{std::move(*sections), attempt};
        }
    }
    return std::nullopt;
}

std::vector<MachiningErrorSlot> machiningErrors(const NominalHorn& horn) {
    // The length comes first, then the errors slot by slot or section by section.
    std::vector<MachiningErrorSlot> errors{{MachiningError::Length, 0}};
    if (const auto* profile = std::get_if<profile::HornProfile>(&horn)) {
        for (std::size_t i = 0; i < profile->slots.size(); ++i) {
            for (const MachiningError kind :
                 {MachiningError::Depth, MachiningError::Width, MachiningError::Radius}) {
                errors.push_back({kind, i});
            }
        }
        return errors;
    }
    for (std::size_t i = 0; i < std::get<std::vector<modes::Section>>(horn).size(); ++i) {
        errors.push_back({MachiningError::Radius, i});
    }
    return errors;
}

double errorStandardDeviationMm(const MachiningTolerances& tolerances, MachiningError error) {
    double tolerance = tolerances.radiusMm;
    if (error == MachiningError::Length) {
        tolerance = tolerances.lengthMm;
    } else if (error == MachiningError::Depth) {
        tolerance = tolerances.depthMm;
    } else if (error == MachiningError::Width) {
        tolerance = tolerances.widthMm;
    }
    // A uniform error in (-T, T) has the standard deviation T / sqrt(3).
    return tolerances.distribution == ErrorDistribution::Uniform ? tolerance / std::sqrt(3.0)
                                                                 : tolerance;
}

std::vector<modes::Section> sectionSlopes(const NominalHorn& horn, MachiningErrorSlot error) {
    // Each error moves the sections affinely (the length's scales every
    // length by (L + e) / L), so the change at 1 mm is the slope exactly; no
    // error of 1 mm added to one depth, radius or the length takes any of
    // them to zero.
    const std::vector<modes::Section> nominal = *appliedErrors(horn, NoError{});
    std::vector<modes::Section> moved = *appliedErrors(horn, UnitError{error.error, error.element});
    for (std::size_t i = 0; i < moved.size(); ++i) {
        // From here on the entries hold changes per mm of error and not a geometry.
        moved[i].radius -= nominal[i].radius;
        moved[i].length -= nominal[i].length;
    }
    return moved;
}

std::optional<std::vector<modes::Section>> sectionsWithErrors(
    const NominalHorn& horn, std::span<const MachiningErrorSlot> errors,
    std::span<const double> valuesMm) {
    GivenErrors given;
    for (std::size_t i = 0; i < errors.size(); ++i) {
        const auto index = std::size_t(machiningErrorIndex(errors[i].error, errors[i].element));
        // Errors may come in any order and leave gaps, which stay zero; if one is listed twice,
        // the later value holds. valuesMm needs a value for each error.
        given.byIndex.resize(std::max(given.byIndex.size(), index + 1), 0.0);
        given.byIndex[index] = valuesMm[i];
    }
    std::optional<std::vector<modes::Section>> sections = appliedErrors(horn, given);
    const auto* profile = std::get_if<profile::HornProfile>(&horn);
    // The same limit as for a random sample, but with no redraw: a horn that can't be machined
    // gives an empty result.
    if (sections && profile && !periodsMachinable(*sections, profile->frame.wavelengthCMm)) {
        return std::nullopt;
    }
    return sections;
}

}  // namespace flaron
