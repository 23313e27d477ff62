#include "model/machined_horn.hpp"

#include <numeric>
#include <span>
#include <utility>

#include "numeric/counter_draws.hpp"

namespace flaron {
namespace {

// The draws of one attempt at one sample.
class AttemptErrors {
public:
    AttemptErrors(const MachiningTolerances& tolerances, std::uint64_t seed, std::uint64_t sample,
                  std::uint64_t attempt)
        : tolerances_(tolerances), seed_(seed), sample_(sample), attempt_(attempt) {}

    double of(MachiningError error, std::size_t element) const {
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
std::optional<std::vector<modes::Section>> machinedPeriods(const profile::HornProfile& profile,
                                                           const AttemptErrors& errors) {
    std::vector<modes::Section> sections{{profile.frame.inputRadiusMm, profile.guideLengthMm}};
    sections.reserve(1 + 2 * profile.slots.size());
    for (std::size_t i = 0; i < profile.slots.size(); ++i) {
        const profile::ProfileSlot& slot = profile.slots[i];
        const double radius = slot.radiusMm + errors.of(MachiningError::Radius, i);
        const double depth = slot.depthMm + errors.of(MachiningError::Depth, i);
        const double widthError = errors.of(MachiningError::Width, i);
        const double slotWidth = slot.slotWidthMm + widthError;
        const double toothWidth = slot.toothWidthMm - widthError;
        if (!(radius > 0.0 && depth >= 0.0)) {
            return std::nullopt;
        }
        sections.push_back({radius + depth, slotWidth});
        sections.push_back({radius, toothWidth});
    }
    return sections;
}

std::optional<std::vector<modes::Section>> machinedRadii(std::span<const modes::Section> nominal,
                                                         const AttemptErrors& errors) {
    std::vector<modes::Section> sections(nominal.begin(), nominal.end());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        sections[i].radius += errors.of(MachiningError::Radius, i);
        if (!(sections[i].radius > 0.0)) {
            return std::nullopt;
        }
    }
    return sections;
}

// Every length scaled by the machined overall length over the nominal one;
// false where the machined length is not above zero.
bool spreadLengthError(std::vector<modes::Section>& sections, const AttemptErrors& errors) {
    const double nominal = std::accumulate(
        sections.begin(), sections.end(), 0.0,
        [](double sum, const modes::Section& section) { return sum + section.length; });
    const double machined = nominal + errors.of(MachiningError::Length, 0);
    if (!(machined > 0.0)) {
        return false;
    }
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

std::optional<std::vector<modes::Section>> machinedAttempt(const NominalHorn& horn,
                                                           const AttemptErrors& errors) {
    const auto* profile = std::get_if<profile::HornProfile>(&horn);
    std::optional<std::vector<modes::Section>> sections =
        profile ? machinedPeriods(*profile, errors)
                : machinedRadii(std::get<std::vector<modes::Section>>(horn), errors);
    if (!sections || !spreadLengthError(*sections, errors)) {
        return std::nullopt;
    }
    if (profile && !periodsMachinable(*sections, profile->frame.wavelengthCMm)) {
        return std::nullopt;
    }
    return sections;
}

}  // namespace

std::vector<modes::Section> nominalSections(const NominalHorn& horn) {
    if (const auto* sections = std::get_if<std::vector<modes::Section>>(&horn)) {
        return *sections;
    }
    std::vector<modes::Section> sections;
    for (const profile::ProfileSection& section :
         profile::profileSections(std::get<profile::HornProfile>(horn))) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return sections;
}

std::uint64_t machiningErrorIndex(MachiningError error, std::size_t element) {
    if (error == MachiningError::Length) {
        return 0;
    }
    return 3 * std::uint64_t(element) + std::uint64_t(error);
}

double machiningError(double toleranceMm, ErrorDistribution distribution, std::uint64_t seed,
                      std::uint64_t sample, std::uint64_t attempt, std::uint64_t index) {
    if (toleranceMm == 0.0) {
        return 0.0;
    }
    const DrawCounter counter{seed, sample, attempt, index};
    if (distribution == ErrorDistribution::Uniform) {
        return toleranceMm * (2.0 * counterUniform(counter) - 1.0);
    }
    return toleranceMm * counterNormal(counter);
}

std::optional<MachinedHorn> machinedHorn(const NominalHorn& horn,
                                         const MachiningTolerances& tolerances, std::uint64_t seed,
                                         std::uint64_t sample) {
    if (sample == 0) {
        return MachinedHorn{nominalSections(horn), 0};
    }
    for (std::uint64_t attempt = 0; attempt <= kMostRedraws; ++attempt) {
        std::optional<std::vector<modes::Section>> sections =
            machinedAttempt(horn, AttemptErrors(tolerances, seed, sample, attempt));
        if (sections) {
            return MachinedHorn{std::move(*sections), attempt};
        }
    }
    return std::nullopt;
}

}  // namespace flaron
