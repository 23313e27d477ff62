/*
 * Refuses input that a run cannot take by throwing an InputError with the option's key and a
 * message. The checks keep no state and stop at the first fault, so the order of the tests decides
 * which message appears. Single values go through small range checks that the larger ones build
 * on, while the horn is tested at one frequency the caller passes, for which highestOf gives a
 * sweep's top value. Text for the messages comes in beside the number, or is made from it as a
 * decimal.
 */
#include "study/common/checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "classic/table_method.hpp"
#include "model/feed_design.hpp"
#include "model/horn.hpp"
#include "model/pattern_method.hpp"
#include "numeric/decimal_text.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"
#include "profile/corrugation_rules.hpp"
#include "profile/horn_profile.hpp"
#include "study/cell.hpp"
#include "study/common/rule_ranges.hpp"
#include "study/engine/values.hpp"

namespace flaron {

std::string shownText(std::string_view shown) {
    return std::string(shown);
}

std::string shownDecimal(float value) {
    return shortestDecimal(StudyCell{value});
}

// snprintf cuts the text at 63 characters and ends it with a null, so a huge value comes out
// shortened and cannot overrun the array.
std::string shownHundredths(double value) {
    std::array<char, 64> shown{};
    std::snprintf(shown.data(), shown.size(), "%.2f", value);
    return shown.data();
}

void checkRows(double rows, std::string_view key) {
    if (rows > double(kMostRows)) {
        throw InputError(key,
                         "the run would write more than " + std::to_string(kMostRows) + " rows");
    }
}

float checkPositive(float value, std::string_view key, std::string_view shown) {
    // The condition is negated because NaN fails every comparison: value <= 0 would let it
    // through. Infinity passes here, so a ceiling is up to the caller.
    if (!(value > 0.0f)) {
        throw InputError(key, shownText(shown) + " is not above 0");
    }
    return value;
}

float checkLevel(float levelDb, std::string_view key, std::string_view shown) {
    if (!(levelDb > 0.0f && levelDb <= 40.0f)) {
        throw InputError(key, shownText(shown) + " dB is outside (0, 40]");
    }
    return levelDb;
}

// Needs one text in shown for each level, in the same order, as both are read with the same index.
void checkLevels(const std::vector<float>& levelsDb, Method method,
                 std::span<const std::string> shown) {
    for (std::size_t i = 0; i < levelsDb.size(); ++i) {
        checkLevel(levelsDb[i], "levels", shown[i]);
        // Searches only the levels before this one, so a level never matches itself and the later
        // of two equals is reported: 3, 10, 3 fails at the third.
        if (std::find(levelsDb.begin(), levelsDb.begin() + static_cast<std::ptrdiff_t>(i),
                      levelsDb[i]) != levelsDb.begin() + static_cast<std::ptrdiff_t>(i)) {
            throw InputError("levels", shown[i] + " dB is given twice");
        }
    }
    if (method != Method::Tables) {
        return;
    }
    for (const float value : levelsDb) {
        // Exact comparison works because these four whole numbers have exact float values; a level
        // of 3.01 is refused, not rounded to 3.
        if (value != 3.0f && value != 6.0f && value != 10.0f && value != 20.0f) {
            throw InputError(
                "method",
                "the tables know 3, 6, 10 and 20 dB only, not " + shownDecimal(value) + " dB",
                "tables");
        }
    }
}

void checkRadii(const HornRadii& radii, std::string_view shownAperture,
                std::string_view shownSlant) {
    checkPositive(radii.givenAperture, "aperture", shownAperture);
    // An equal slant is refused too, since it would leave the cone no length. An infinite aperture
    // also ends here, as nothing is larger than it.
    if (!(radii.givenSlant > radii.givenAperture)) {
        throw InputError("slant", shownText(shownSlant) +
                                      " is not larger than the aperture radius: no cone has it");
    }
    // A tiny radius can be above 0 as given and still round to 0 in the conversion, so the
    // converted value needs its own test.
    if (!(radii.apertureInches > 0.0f)) {
        throw InputError("aperture",
                         shownText(shownAperture) + " is 0 in single precision once in inches");
    }
}

float checkFrequency(float frequencyGHz, std::string_view key, std::string_view shown) {
    checkPositive(frequencyGHz, key, shown);
    if (!(frequencyGHz <= kHighestFrequencyGHz)) {
        throw InputError(key, shownText(shown) + " is above " + shownDecimal(kHighestFrequencyGHz) +
                                  " GHz: frequencies are in GHz");
    }
    return frequencyGHz;
}

void checkFrequencies(const SweepRead& frequenciesGHz) {
    if (frequenciesGHz.range) {
        // Only the two ends of a range are tested, which relies on the steps staying between them.
        for (const float frequency : {frequenciesGHz.range->start, frequenciesGHz.range->stop}) {
            if (!(frequency > 0.0f)) {
                throw InputError("frequency", "a frequency is not above 0");
            }
            checkFrequency(frequency, "frequency", shownDecimal(frequency));
        }
        return;
    }
    for (const float frequency : frequenciesGHz.list) {
        checkFrequency(frequency, "frequency", shownDecimal(frequency));
    }
}

std::vector<Read<float>> levelsOf(const SweepRead& sweep) {
    // Tested before the loop, so an overlong range is refused before its values are built.
    if (sweep.count() > kMostListed) {
        throw InputError(sweep.key, "'" + sweep.shown + "' gives more than " +
                                        std::to_string(kMostListed) + " values");
    }
    std::vector<Read<float>> values;
    const std::vector<std::string_view> typed = splitList(sweep.shown);
    for (std::size_t i = 0; i < sweep.count(); ++i) {
        const float value = sweep.at(i);
        // The typed pieces are used only when they match the list one for one. A range has no
        // list, so its values are written as decimals.
        values.push_back({value, sweep.list.empty() || typed.size() != sweep.list.size()
                                     ? shownDecimal(value)
                                     : std::string(typed[i])});
    }
    return values;
}

float highestOf(const SweepRead& sweep) {
    if (sweep.range) {
        // The start is compared as well because a range may run downwards: from 12 to 8 the
        // highest is 12.
        return std::fmax(sweep.range->start, sweep.at(sweep.count() - 1));
    }
    // The list must hold a value here: for an empty one max_element returns end(), which must not
    // be dereferenced.
    return *std::max_element(sweep.list.begin(), sweep.list.end());
}

void checkHornBounded(const HornRadii& radii, float highestFrequencyGHz, bool everyRowIsAFarField,
                      std::string_view key) {
    const Horn horn{highestFrequencyGHz, radii.apertureInches, radii.slantInches};
    std::optional<HornError> error = checkBounded(horn);
    // The far-field test runs only if the first one passed, so the first error is the one
    // reported.
    if (!error && everyRowIsAFarField) {
        error = checkFarField(horn);
    }
    if (error) {
        throw InputError(key, "at " + shownDecimal(highestFrequencyGHz) + " GHz " +
                                  std::string(describe(*error)) + ", beyond what a run computes");
    }
}

// Returns the rim's angle off the axis in degrees, not the ratio it was given.
float checkFOverD(float fOverD, std::string_view shown) {
    checkPositive(fOverD, "f-over-d", shown);
    if (!(fOverD <= kLargestFOverD)) {
        throw InputError("f-over-d", shownText(shown) + " is above " +
                                         shownDecimal(kLargestFOverD) +
                                         ": f/D is a ratio, e.g. 0.38");
    }
    const float edge = edgeAngleOfFOverD(fOverD);
    // For a paraboloid the angle is 2 atan(1 / (4 f/D)): 0.25 gives 90 degrees, and 0.2 gives
    // about 102.7 and is refused.
    if (!(edge > 0.0f && edge <= 90.0f)) {
        throw InputError("f-over-d",
                         shownText(shown) + " puts the rim " + shownHundredths(edge) +
                             " deg off the axis, outside (0, 90]: f/D is at least 0.25");
    }
    return edge;
}

void checkHybridBounded(const HornRadii& radii, float highestFrequencyGHz, double most) {
    const Horn horn{highestFrequencyGHz, radii.apertureInches, radii.slantInches};
    // An aperture spans more wavelengths as frequency rises, so passing at the highest frequency
    // covers the lower ones.
    const double wavelengths = apertureInWavelengths(horn);
    if (!(wavelengths <= most)) {
        throw InputError("slot-depth",
                         "a real wall's hybrid mode is computed for apertures up to " +
                             shownDecimal(float(most)) + " wavelengths; at " +
                             shownDecimal(highestFrequencyGHz) + " GHz this one is " +
                             shownHundredths(wavelengths));
    }
}

void checkSlotWall(std::optional<float> depthInches, std::optional<float> slotRatio,
                   std::string_view shownDepth, std::string_view shownRatio) {
    // Without a depth there is nothing to check, but a ratio on its own is an error and not
    // ignored.
    if (!depthInches) {
        if (slotRatio) {
            throw InputError("slot-ratio", "a slot ratio needs the slot depth");
        }
        return;
    }
    // Infinity is above 0, so it needs the separate isfinite test; NaN fails both.
    if (!(*depthInches > 0.0f && std::isfinite(*depthInches))) {
        throw InputError("slot-depth", shownText(shownDepth) + " is not a depth above 0");
    }
    if (slotRatio) {
        checkBuildableSlotRatio(double(*slotRatio), shownText(shownRatio));
    }
}

}  // namespace flaron
