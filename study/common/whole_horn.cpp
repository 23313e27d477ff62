/*
 * Builds the horn that a whole-horn analysis works on and refuses one it cannot take. The wall
 * comes as given sections or is drawn from profile options, and either way ends as one list of
 * sections in millimetres, beside the frequencies and the mode count. readWholeHorn must run
 * first, as the two public checks read the WholeHorn it fills. checkModeCount weighs the modes the
 * horn needs against the work a row may take, and checkFrequenciesOfHorn compares the sweep with
 * the input guide's cut-off.
 */
#include "study/common/whole_horn.hpp"

#include <algorithm>
#include <string>

#include "model/horn_search.hpp"
#include "numeric/decimal_text.hpp"
#include "profile/corrugation_rules.hpp"
#include "study/common/checks.hpp"
#include "study/common/horn_arguments.hpp"
#include "study/common/presentation.hpp"
#include "study/common/profile_checks.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/common/sections_file.hpp"
#include "study/engine/values.hpp"

namespace flaron {
namespace {

// Longest horn analysed, in wavelengths at the highest frequency, as the
// other studies bound a horn's size: a longer staircase is no horn, and its
// phases (a length of 1e300 mm) would hold no digit.
constexpr double kLongestHornWavelengths = 1000.0;

// The horn's sections: from a file or Python's rows, or the profile its
// options draw; exactly one of the two.
void readHorn(const ArgumentReader& read, const LengthUnit& unit, WholeHorn& horn) {
    const bool bySections = read.given(kSectionsParameter);
    const bool byProfile = anyProfileOption(read);
    // Equal flags mean both ways or neither, and bySections tells which of the two messages fits.
    if (bySections == byProfile) {
        throw InputError("", bySections ? "give the horn one way: {sections}, or the profile's "
                                          "options ({band}, {aperture}, ...)"
                                        : "give the horn: {sections}, or {band} and {aperture} "
                                          "with {slant} or {length} as flaron profile takes them");
    }
    if (bySections) {
        horn.sections = givenSections(read, unit, horn.sectionsShown);
        return;
    }
    if (!read.given(kBandParameter) || !read.given(kProfileApertureParameter)) {
        // Names the option that is missing; with both missing, the band is asked for first.
        throw InputError(
            read.given(kBandParameter) ? kProfileApertureParameter.key : kBandParameter.key,
            "is required with a profile");
    }
    // The inputs are checked before the design is made from them, and the profile is kept because
    // its band can later supply the frequencies.
    ProfileInputs inputs = profileInputsOf(read, millimetresPerUnit(unit));
    checkProfile(inputs);
    horn.profile = designProfile(inputs);
    horn.sections = sectionsOfProfile(*horn.profile);
    horn.sectionsShown = "profile";
}

// The frequencies: as given, or a profile's band at its 201 points.
void readHornFrequencies(const ArgumentReader& read, WholeHorn& horn) {
    if (read.given(kWholeHornFrequenciesParameter)) {
        horn.frequencies = readFrequencies(read, kWholeHornFrequenciesParameter);
        return;
    }
    if (!horn.profile) {
        throw InputError("frequency", "is required with {sections}");
    }
    const ProfileInputs& inputs = horn.profile->inputs;
    horn.frequencies =
        SweepRead{.range = std::nullopt, .list = {}, .shown = {}, .key = "frequency"};
    for (std::size_t i = 0; i < kProfileBandFrequencies; ++i) {
        // Dividing by one less than the count puts a point on both ends of the band: for 10 to 12
        // GHz the step is 0.01 GHz, point 0 is 10, point 100 is 11 and point 200 is 12.
        horn.frequencies.list.push_back(
            float(inputs.fMinGHz + (inputs.fMaxGHz - inputs.fMinGHz) * double(i) /
                                       double(kProfileBandFrequencies - 1)));
    }
    horn.frequencies.shown = shownOf(horn.frequencies.list.front()) + ":" +
                             shownOf(horn.frequencies.list.back()) + " at 201 points";
}

// The horn within kLongestHornWavelengths at the highest frequency.
void checkHornLength(const WholeHorn& horn) {
    double lengthMm = 0.0;
    for (const modes::Section& section : horn.sections) {
        lengthMm += section.length;
    }
    const float highest = highestOf(horn.frequencies);
    // Length over wavelength, with the wavelength as c / f: 300 mm at 10 GHz is about 10
    // wavelengths.
    const double wavelengths = lengthMm * double(highest) / profile::kLightMmGHz;
    // Written as a negation so that a NaN, which fails every such comparison, is refused too.
    if (!(wavelengths <= kLongestHornWavelengths)) {
        throw InputError("sections", "the horn is " + shortestDecimal(lengthMm) +
                                         " mm long, more than " +
                                         shortestDecimal(kLongestHornWavelengths) +
                                         " wavelengths at " + shownOf(highest) + " GHz");
    }
}

// The fewest modes a horn needs, each bound with what it keeps: every
// section's TE11 mode (with the convergence check, at 3/4 of N too) and
// every mode that propagates at the highest frequency; none where more
// than the most an analysis takes are needed.
struct FewestModes {
    std::optional<std::size_t> fewest;
    std::string keeps;
};

// The order matters: checkModeCount takes the TE11 bound from index 0 and the propagating bound
// from index 1.
std::vector<FewestModes> fewestModesOf(const WholeHorn& horn, bool checkConvergence) {
    std::optional<std::size_t> te11 = fewestModesWithTe11(horn.sections);
    std::string keeps = "the narrowest section keeps its TE11 mode";
    if (checkConvergence && te11) {
        // Rounds 4/3 of the count up, so that 3/4 of the result is no less than the count needed:
        // 10 becomes 42 / 3 = 14, and 3/4 of 14 is 10.5; 9 becomes 12, and 3/4 of 12 is 9.
        te11 = (4 * *te11 + 2) / 3;
        keeps += " (at 3/4 of the count too, for {check-convergence})";
        // The raised count can pass the limit though the plain one did not; it then turns to none,
        // which the refusal words as "more than" the limit.
        if (*te11 > kMostAnalysisModes) {
            te11.reset();
        }
    }
    const float highest = highestOf(horn.frequencies);
    return {{te11, keeps},
            {fewestModesKeepingPropagating(horn.sections, double(highest)),
             "every mode that propagates at " + shownOf(highest) + " GHz is kept"}};
}

// Where no N fits the horn: a refusal that says so, with the bounds that
// cross.
void checkSomeModeCountFits(const WholeHorn& horn, bool checkConvergence, std::size_t most) {
    std::string unmet;
    for (const FewestModes& need : fewestModesOf(horn, checkConvergence)) {
        // A need is met when its count fits under the work limit; one without a count cannot be
        // met. Needs that fail are gathered, so one message can name both.
        if (need.fewest && *need.fewest <= most) {
            continue;
        }
        unmet += (unmet.empty() ? "" : ", and ") + need.keeps + " only with " +
                 (need.fewest ? "at least " + std::to_string(*need.fewest)
                              : "more than " + std::to_string(kMostAnalysisModes));
    }
    if (unmet.empty()) {
        return;
    }
    throw InputError("modes", "no mode count fits these " + std::to_string(horn.sections.size()) +
                                  " sections (modes counted in the widest): " + unmet +
                                  ", while a row's work allows at most " + std::to_string(most));
}

}  // namespace

std::vector<modes::Section> givenSections(const ArgumentReader& read, const LengthUnit& unit,
                                          std::string& shown) {
    const std::string_view key = kSectionsParameter.key;
    // Call this only where {sections} is given, as readHorn makes sure of.
    const GivenValue& value = *read.table(kSectionsParameter);
    if (const auto* path = std::get_if<std::string>(&value)) {
        shown = *path;
        return readSectionsFile(*path, key);
    }
    if (const auto* rows = std::get_if<TableGiven>(&value)) {
        // Counted before the rows are checked, so a table of no columns is divided by 1 instead of
        // 0. Six values in two columns show as "3 rows".
        shown =
            std::to_string(rows->values.size() / std::max<std::size_t>(rows->columns, 1)) + " rows";
        return sectionsOfRows(*rows, millimetresPerUnit(unit), key);
    }
    throw InputError(key, "takes a file's path or rows of (radius, length)");
}

// The order is needed: the default frequencies come from the profile that readHorn stores, and the
// length check needs both sections and frequencies. The mode count is only read here;
// checkModeCount judges it.
WholeHorn readWholeHorn(const ArgumentReader& read, const LengthUnit& unit) {
    WholeHorn horn;
    readHorn(read, unit, horn);
    readHornFrequencies(read, horn);
    checkHornLength(horn);
    horn.modes = std::size_t(read.wholeNumber(kModesParameter));
    return horn;
}

void checkModeCount(const WholeHorn& horn, bool checkConvergence) {
    const std::string n = std::to_string(horn.modes);
    const std::size_t most = mostModesWithinWork(horn.sections, checkConvergence);
    const std::vector<FewestModes> fewest = fewestModesOf(horn, checkConvergence);
    const bool withinWork =
        analysisWork(horn.sections, horn.modes, checkConvergence) <= kMostAnalysisWork;
    const bool enough = std::all_of(fewest.begin(), fewest.end(), [&](const FewestModes& need) {
        return need.fewest && horn.modes >= *need.fewest;
    });
    if (withinWork && enough) {
        return;
    }
    // If this returns, some mode count meets every bound, so both entries of fewest hold a value,
    // and so does te11 below. What is left to find is which bound the given count breaks.
    checkSomeModeCountFits(horn, checkConvergence, most);
    const std::optional<std::size_t> te11 = fewestModesWithTe11(horn.sections);
    if (horn.modes < *te11) {
        throw InputError("modes", n +
                                      " modes leave the narrowest section without its TE11 mode: "
                                      "give at least " +
                                      std::to_string(*te11));
    }
    // Reached only with the convergence check on, since the two bounds are equal without it. With
    // a TE11 need of 10 the bound is 14: 8 modes are refused above, 12 here, as 3/4 of 12 is 9.
    if (horn.modes < *fewest[0].fewest) {
        throw InputError("check-convergence",
                         "3/4 of " + n +
                             " modes leave the narrowest section without its TE11 "
                             "mode: give {modes} of at least " +
                             std::to_string(*fewest[0].fewest));
    }
    if (!withinWork) {
        throw InputError("modes", n + " modes in " + std::to_string(horn.sections.size()) +
                                      " sections make more work a frequency than a row may "
                                      "take: give at most " +
                                      std::to_string(most));
    }
    // Left by elimination: the work fits and the TE11 bound is met, so the propagating modes are
    // what is missing.
    throw InputError("modes", n + " modes leave out modes that propagate at " +
                                  shownOf(highestOf(horn.frequencies)) + " GHz: give at least " +
                                  std::to_string(*fewest[1].fewest));
}

// The first section is the input guide. One frequency above its cut-off is enough to go on, so a
// sweep may start below it; a highest frequency equal to the cut-off is refused.
void checkFrequenciesOfHorn(const WholeHorn& horn, bool risingFrequencies) {
    const double cutOff = inputCutOffGHz(horn.sections.front().radius);
    if (!(double(highestOf(horn.frequencies)) > cutOff)) {
        throw InputError("frequency", "every frequency is below " + fixedDecimals(cutOff, 4) +
                                          " GHz, the TE11 cut-off of the input guide");
    }
    if (risingFrequencies) {
        for (std::size_t i = 1; i < horn.frequencies.count(); ++i) {
            // Strictly rising, so a repeated frequency is refused as well: 10, 10, 11 fails at the
            // second.
            if (!(horn.frequencies.at(i) > horn.frequencies.at(i - 1))) {
                throw InputError("frequency", "a Touchstone file takes rising frequencies");
            }
        }
    }
}

}  // namespace flaron
