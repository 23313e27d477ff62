/*
 * Reads the optimiser's choices that the profile's own options don't cover: a start made of
 * sections, free-form control points and a beamwidth goal. The two starts write into the caller's
 * `HornSearch`, while the goal comes back as a value, empty when it wasn't asked for. A conflict
 * between options or a value out of range throws an `InputError` under the parameter's key, before
 * anything is solved. `readFreeForm` reads `search.start`, so the profile start must be in place,
 * with its slots, before it is called.
 */
#include "study/optimise/optimise_geometry.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "model/horn_analysis.hpp"
#include "profile/corrugation_rules.hpp"
#include "study/common/checks.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/engine/values.hpp"

namespace flaron {
namespace {

std::string decimal(double value) {
    return shortestDecimal(StudyCell{value});
}

// A cut-off frequency as a message gives it, to the MHz.
std::string megahertz(double frequencyGHz) {
    std::array<char, 32> shown{};
    std::snprintf(shown.data(), shown.size(), "%.3f", frequencyGHz);
    return shown.data();
}

}  // namespace

bool startsFromSections(const ArgumentReader& read) {
    return read.given(kOptimiseSectionsParameter);
}

profile::ProfileInputs readSectionsStart(const ArgumentReader& read, const LengthUnit& unit,
                                         HornSearch& search, std::string& shown) {
    // The band is the one profile option let through, since sections carry no frequencies of their
    // own.
    for (const Parameter& parameter : kProfileGeometryParameters) {
        if (parameter.key != kBandParameter.key && read.given(parameter)) {
            throw InputError(parameter.key,
                             "draws a profile start: give the start one way, {sections} with "
                             "{band}, or the profile's options");
        }
    }
    if (read.given(kFreeParameter)) {
        throw InputError(kFreeParameter.key,
                         "corrects a profile start: a sections start varies each radius already");
    }
    // Only the band is filled in here; the other inputs keep their initial values.
    profile::ProfileInputs band;
    std::tie(band.fMinGHz, band.fMaxGHz) = read.band(kBandParameter);
    // Written as a negated condition so that a NaN is refused too.
    if (!(band.fMinGHz > 0.0 && band.fMaxGHz > band.fMinGHz)) {
        throw InputError(kBandParameter.key, "FMIN must be above 0 and below FMAX");
    }
    // The count is taken after merging, and the first section is the held input guide, so two is
    // the least that leaves a radius to vary.
    std::vector<modes::Section> sections = modes::mergedSections(givenSections(read, unit, shown));
    if (sections.size() < 2) {
        throw InputError(kOptimiseSectionsParameter.key,
                         "holds one section: there is no radius to vary beside the input guide");
    }
    // The first section alone sets this cut-off. A band that starts exactly on it is refused as
    // well.
    const double cutOff = inputCutOffGHz(sections.front().radius);
    if (!(band.fMinGHz > cutOff)) {
        throw InputError(kBandParameter.key,
                         "starts at " + decimal(band.fMinGHz) +
                             " GHz, at or below the input guide's TE11 cut-off, " +
                             megahertz(cutOff) + " GHz");
    }
    // Moved only after the last look at the front section's radius. For a band of 11 to 13 GHz the
    // centre below is sqrt(143) = 11.958 GHz, a wavelength of about 25.07 mm.
    search.geometry.startSections = std::move(sections);
    // The radii's reach is a share of the wavelength at the band's centre,
    // where the dish's focus is placed too: a horn of sections follows no
    // rules' fc.
    search.geometry.wavelengthCMm = profile::kLightMmGHz / std::sqrt(band.fMinGHz * band.fMaxGHz);
    return band;
}

void readFreeForm(const ArgumentReader& read, HornSearch& search) {
    const std::optional<int> points = read.optionalWholeNumber(kFreeParameter);
    if (!points) {
        return;
    }
    // A start without a slot count is taken as having none, so any number of control points is
    // then refused.
    const int slots = search.start.slots.value_or(0);
    if (*points > slots) {
        throw InputError(kFreeParameter.key, "asks " + std::to_string(*points) +
                                                 " control points of a horn of " +
                                                 std::to_string(slots) + " slots");
    }
    search.geometry.freeControlPoints = std::size_t(*points);
    // The wavelength comes from the start profile's own frame, unlike that of a sections start,
    // which comes from the band.
    search.geometry.wavelengthCMm = profile::profileFrame(search.start).wavelengthCMm;
}

std::optional<HornGoals::Beamwidth> readBeamwidthGoal(const ArgumentReader& read, bool withDish) {
    if (!read.given(kOptimiseBeamwidthParameter)) {
        // Without the goal these two would have no effect, so giving either is an error rather
        // than being ignored.
        for (const Parameter& parameter : {kOptimiseLevelParameter, kBeamwidthToleranceParameter}) {
            if (read.given(parameter)) {
                throw InputError(parameter.key, "belongs to the {beamwidth} goal, not given");
            }
        }
        return std::nullopt;
    }
    if (withDish) {
        throw InputError(kOptimiseBeamwidthParameter.key,
                         "is a goal of its own: give a dish ({f-over-d} or {edge-angle}) or "
                         "a beamwidth, not both");
    }
    return HornGoals::Beamwidth{
        decimalValue(StudyCell{read.requiredNumber(kOptimiseBeamwidthParameter).value}),
        decimalValue(StudyCell{read.requiredNumber(kOptimiseLevelParameter).value}),
        decimalValue(StudyCell{read.requiredNumber(kBeamwidthToleranceParameter).value})};
}

}  // namespace flaron
