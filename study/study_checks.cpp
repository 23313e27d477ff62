/*
 * Refuses arguments that a study cannot compute or that would make a run too large, by throwing an
 * InputError that names the argument and, in most messages, the value at fault. The simple checks
 * test one value against its range; the others combine values, or ask the model how large a horn
 * would result. A sweep or list of S is probed at three points at most where asking at every one
 * is not needed. Range tests are largely written as negated conditions, because every comparison
 * with a NaN is false and it is thus refused.
 */
#include "study/study_checks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "model/horn.hpp"
#include "model/pattern_method.hpp"
#include "numeric/single.hpp"
#include "study/study_cell.hpp"

namespace flaron {
namespace {

// Makes an owned string, since a view cannot be joined to a literal with +.
std::string text(std::string_view shown) {
    return std::string(shown);
}

std::string decimal(float value) {
    return shortestDecimal(StudyCell{value});
}

// A figure the model derived, to two decimals.
std::string hundredths(double value) {
    std::array<char, 64> shown{};
    // snprintf stops at the buffer's size and ends the text with a zero, so a huge figure is cut
    // short, not written past the end.
    std::snprintf(shown.data(), shown.size(), "%.2f", value);
    return shown.data();
}

}  // namespace

void checkRows(double rows) {
    // Exactly kMostRows passes. The count stays a double for the comparison and is made an integer
    // only for the message.
    if (rows > double(kMostRows)) {
        throw InputError(Argument::None, "the run would write " +
                                             std::to_string(static_cast<long long>(rows)) +
                                             " rows, more than " + std::to_string(kMostRows));
    }
}

float checkPositive(float value, Argument argument, std::string_view shown) {
    // A NaN and a zero are both refused, while an infinity passes, so a caller that needs a finite
    // value must test for that itself.
    if (!(value > 0.0f)) {
        throw InputError(argument, text(shown) + " is not above 0");
    }
    return value;
}

float checkLevel(float levelDb, Argument argument, std::string_view shown) {
    // 40 dB itself is allowed and 0 is not.
    if (!(levelDb > 0.0f && levelDb <= 40.0f)) {
        throw InputError(argument, text(shown) + " dB is outside (0, 40]");
    }
    return levelDb;
}

// The texts in shown must run parallel to the levels, one for each, as they are indexed together.
void checkLevels(const std::vector<float>& levelsDb, Method method,
                 std::span<const std::string> shown) {
    for (std::size_t i = 0; i < levelsDb.size(); ++i) {
        checkLevel(levelsDb[i], Argument::Levels, shown[i]);
        // Searches only the levels before this one, so the repeat is what gets reported: in 3, 10,
        // 3 the throw comes at the third. Values are compared as floats, so two spellings of one
        // number count as the same.
        if (std::find(levelsDb.begin(), levelsDb.begin() + static_cast<std::ptrdiff_t>(i),
                      levelsDb[i]) != levelsDb.begin() + static_cast<std::ptrdiff_t>(i)) {
            throw InputError(Argument::Levels, shown[i] + " dB is given twice");
        }
    }
    if (method != Method::Tables) {
        return;
    }
    for (const float value : levelsDb) {
        // Exact comparison works here because these four whole numbers have exact float values.
        if (value != 3.0f && value != 6.0f && value != 10.0f && value != 20.0f) {
            throw InputError(
                Argument::MethodTables,
                "the tables know 3, 6, 10 and 20 dB only, not " + decimal(value) + " dB");
        }
    }
}

void checkBeamwidth(float beamwidthDegrees, std::string_view shown) {
    // Both ends are excluded, unlike the edge angle below, where 90 is allowed.
    if (!(beamwidthDegrees > 0.0f && beamwidthDegrees < 180.0f)) {
        throw InputError(Argument::Beamwidth, text(shown) + " is outside (0, 180)");
    }
}

void checkEdgeAngle(float edgeAngleDegrees, std::string_view shown) {
    if (!(edgeAngleDegrees > 0.0f && edgeAngleDegrees <= 90.0f)) {
        throw InputError(Argument::EdgeAngle, text(shown) + " is outside (0, 90]");
    }
}

namespace {
// S not below 0, not above 100, and the aperture the beamwidth asks for at
// each probed S within a run's bounded work.
void checkDesignS(const DesignInputs& inputs, std::span<const float> probes,
                  std::string_view shownBeamwidth) {
    // All probes are tested for sign before any is tested for size, so for 150 and -1 the negative
    // one is reported. A NaN slips past this test but is refused by the next loop.
    for (const float probe : probes) {
        if (probe < 0.0f) {
            throw InputError(Argument::S, "an S below 0 gives a negative slant radius");
        }
    }
    for (const float probe : probes) {
        if (!(probe <= kLargestPhaseDeviation)) {
            throw InputError(Argument::S, "an S above 100 cycles is beyond what a run computes");
        }
    }
    for (const float probe : probes) {
        const std::optional<double> radius = designedApertureWavelengths(
            probe, inputs.beamwidthDegrees, inputs.levelDb, inputs.method == Method::Tables);
        // Where the model gives no radius there is nothing to bound, and the probe passes.
        if (radius && !(*radius <= kLargestApertureWavelengths)) {
            // Takes the radius as inversely proportional to the beamwidth, which is why the
            // message says "about": if 0.5 deg needs 2000 wavelengths and the limit is 1000, the
            // least is 0.5 * 2000 / 1000 = 1 deg.
            const double least = inputs.beamwidthDegrees * *radius / kLargestApertureWavelengths;
            throw InputError(Argument::Beamwidth,
                             text(shownBeamwidth) + " deg needs an aperture radius " +
                                 "of more than 1000 wavelengths at S = " + decimal(probe) +
                                 ", beyond what a run computes; at least about " +
                                 decimal(static_cast<float>(least)) + " deg");
        }
    }
}
}  // namespace

void checkDesignSweep(const DesignInputs& inputs, const Sweep& s, std::string_view shownBeamwidth) {
    // STOP is tested itself, though the sweep may not land on it: from 1 to -0.5 by -1 the points
    // are 1 and 0, yet the sweep is refused.
    if (s.start < 0.0f || s.stop < 0.0f) {
        throw InputError(Argument::S, "an S below 0 gives a negative slant radius");
    }
    checkRows(double(s.count()));
    // The first, middle and last points; of five points, those at 0, 2 and 4. The sweep must hold
    // at least one point, or the last index would wrap.
    const std::array<float, 3> probes{s.start, s.at(s.count() / 2), s.at(s.count() - 1)};
    checkDesignS(inputs, probes, shownBeamwidth);
}

void checkDesignValues(const DesignInputs& inputs, std::span<const float> s,
                       std::string_view shownBeamwidth) {
    checkRows(double(s.size()));
    // Every listed value is a probe here, since a list need not be in order and its ends say
    // nothing about the rest.
    checkDesignS(inputs, s, shownBeamwidth);
}

void checkSweep(const Sweep& sweep, Argument argument, std::string_view shown) {
    // Must come first, as the next test divides by the step.
    if (sweep.step == 0.0f) {
        throw InputError(argument, "the step of '" + text(shown) + "' is 0");
    }
    // The quotient is the number of steps from START to STOP: 10 to 0 by -1 gives 10, by 1 gives
    // -10 and is refused. START equal to STOP gives 0 and passes. The difference is taken in
    // double, so large floats of opposite sign do not overflow.
    if (!((double(sweep.stop) - sweep.start) / sweep.step >= 0.0)) {
        throw InputError(argument, "the step of '" + text(shown) + "' points away from STOP");
    }
}

void checkRadii(const HornRadii& radii, std::string_view shownAperture,
                std::string_view shownSlant) {
    checkPositive(radii.givenAperture, Argument::Aperture, shownAperture);
    // Compared in the unit as given, so rounding in the conversion to inches cannot change the
    // outcome. Equal radii are refused; an infinite slant passes.
    if (!(radii.givenSlant > radii.givenAperture)) {
        throw InputError(
            Argument::Slant,
            text(shownSlant) + " is not larger than the aperture radius: no cone has it");
    }
    // A tiny radius can be above 0 as typed and still round to 0 once converted.
    if (!(radii.apertureInches > 0.0f)) {
        throw InputError(Argument::Aperture,
                         text(shownAperture) + " is 0 in single precision once in inches");
    }
}

void checkFrequencies(std::span<const float> frequenciesGHz, bool eachShown) {
    for (const float frequency : frequenciesGHz) {
        if (!(frequency > 0.0f)) {
            // The flag decides whether the message quotes the value or speaks of a frequency in
            // general.
            throw InputError(Argument::Frequency, eachShown ? decimal(frequency) + " is not above 0"
                                                            : "a frequency is not above 0");
        }
    }
}

void checkAngles(const Sweep& thetaDegrees) {
    // A sweep runs one way, so its two ends bound all its points. The last point is used and not
    // STOP: 0 to 181 by 90 ends at 180 and passes.
    const std::array<float, 2> ends{thetaDegrees.start, thetaDegrees.at(thetaDegrees.count() - 1)};
    checkAngles(ends);
}

void checkAngles(std::span<const float> thetaDegrees) {
    for (const float angle : thetaDegrees) {
        if (!(angle >= 0.0f && angle <= 180.0f)) {
            throw InputError(Argument::Theta, "an angle is outside [0, 180]");
        }
    }
}

void checkFocus(const FeedFocus& focus, bool withEdgeAngle, std::string_view shown) {
    // Picks which argument to blame should the edge angle be missing; the frequency goes first
    // where it is set.
    const Argument argument = focus.frequencyGHz ? Argument::FocusFrequency : Argument::FocusOffset;
    if (focus.frequencyGHz && focus.offsetInches) {
        throw InputError(Argument::FocusOffset,
                         "the focus frequency and the focus offset exclude each other; give one");
    }
    if (!withEdgeAngle) {
        throw InputError(argument, "places a fixed feed, so it needs the edge angle of the rim");
    }
    if (focus.frequencyGHz) {
        checkPositive(*focus.frequencyGHz, Argument::FocusFrequency, shown);
    } else if (!focus.offsetInches || !std::isfinite(*focus.offsetInches)) {
        throw InputError(Argument::FocusOffset, text(shown) + " is not a finite length");
    }
}

void checkHornBounded(const HornRadii& radii, float highestFrequencyGHz, bool everyRowIsAFarField) {
    // A horn's size in wavelengths grows with frequency, so the highest frequency stands for the
    // whole run.
    const Horn horn{highestFrequencyGHz, radii.apertureInches, radii.slantInches};
    std::optional<HornError> error = checkBounded(horn);
    // The far field is asked about only if the first check passed, and refuses the run only where
    // every row depends on it.
    if (!error && everyRowIsAFarField) {
        error = checkFarField(horn);
    }
    if (error) {
        throw InputError(Argument::Frequency, "at " + decimal(highestFrequencyGHz) + " GHz " +
                                                  std::string(describe(*error)) +
                                                  ", beyond what a run computes");
    }
}

float checkFOverD(float fOverD, std::string_view shown) {
    checkPositive(fOverD, Argument::FOverD, shown);
    // The rim's half-angle grows as f/D falls: 0.25 gives 90 deg, the most allowed, and 0.2 gives
    // about 102.7 deg and is refused.
    const float edge = edgeAngleOfFOverD(fOverD);
    if (!(edge > 0.0f && edge <= 90.0f)) {
        throw InputError(Argument::FOverD,
                         text(shown) + " puts the rim " + hundredths(edge) +
                             " deg off the axis, outside (0, 90]: f/D is at least 0.25");
    }
    return edge;
}

void checkFeedTarget(const FeedInputs& inputs, std::string_view shown) {
    if (inputs.target == FeedTarget::EdgeTaper) {
        checkLevel(inputs.targetDb, Argument::EdgeTaper, shown);
        return;
    }
    // What is left is the best-feed target, which has no level to check.
    if (inputs.target != FeedTarget::EdgeIllumination) {
        return;
    }
    const double spaceLoss = spaceLossDb(inputs.edgeAngleDegrees);
    const float taper = single(feedTaperDb(inputs));
    // Written out before the tests because both refusals quote it. With a space loss of 2.50 dB,
    // 10 dB at the rim leaves a taper of 7.50 dB, while 2 dB leaves -0.50 dB and is refused.
    const std::string figures = text(shown) + " dB at the rim less the space loss of " +
                                hundredths(spaceLoss) + " dB leaves the feed a taper of " +
                                hundredths(taper) + " dB";
    if (!(taper > 0.0f)) {
        throw InputError(Argument::EdgeIllumination, figures + ": it must be above the space loss");
    }
    if (!(taper <= 40.0f)) {
        throw InputError(Argument::EdgeIllumination, figures + ", above 40 dB");
    }
}

namespace {
// The aperture radius a feed row asks for at S, roughly: the bracket's
// widest for the best, else the target's.
std::optional<double> feedRadiusProbe(const FeedInputs& inputs, float s) {
    if (inputs.target == FeedTarget::Best) {
        // The upper end of the bracket is the largest aperture the search may try, so bounding it
        // bounds the search.
        const std::optional<RadiusBracket> bracket = bestRadiusBracket(s, inputs.edgeAngleDegrees);
        return bracket ? std::optional<double>(bracket->largest) : std::nullopt;
    }
    return apertureRadiusForTaper(s, inputs.edgeAngleDegrees, feedTaperDb(inputs));
}

// S within [0, 100] at each of `values`, and the horn within a run's bounded
// work at each of `probes`.
void checkFeedS(const FeedInputs& inputs, std::span<const float> values,
                std::span<const float> probes, Argument geometry, std::string_view shownGeometry) {
    // Goes first so that the radius is never asked for at an S out of range, as long as the probes
    // are taken from the values.
    for (const float value : values) {
        if (!(value >= 0.0f && value <= kLargestPhaseDeviation)) {
            throw InputError(Argument::S, "an S outside [0, 100] cycles: " + decimal(value));
        }
    }
    for (const float probe : probes) {
        const std::optional<double> radius = feedRadiusProbe(inputs, probe);
        if (radius && !(*radius <= kLargestApertureWavelengths)) {
            // Blames the argument the caller passes as geometry rather than S.
            throw InputError(geometry, text(shownGeometry) +
                                           " needs an aperture radius of more than 1000 "
                                           "wavelengths at S = " +
                                           decimal(probe) + ", beyond what a run computes");
        }
    }
}

void checkFeedRows(std::size_t rows) {
    if (rows > kMostFeedRows) {
        throw InputError(Argument::S, std::to_string(rows) + " values of S, more than the " +
                                          std::to_string(kMostFeedRows) + " a feed study takes");
    }
}
}  // namespace

void checkFeedSweep(const FeedInputs& inputs, const Sweep& s, Argument geometry,
                    std::string_view shownGeometry) {
    checkFeedRows(s.count());
    const std::array<float, 3> probes{s.start, s.at(s.count() / 2), s.at(s.count() - 1)};
    // The three points serve as values too: first and last bound every S of the sweep, so testing
    // them covers the range.
    checkFeedS(inputs, probes, probes, geometry, shownGeometry);
}

void checkFeedValues(const FeedInputs& inputs, std::span<const float> s, Argument geometry,
                     std::string_view shownGeometry) {
    checkFeedRows(s.size());
    // An empty list has no least or most element to read below.
    if (s.empty()) {
        return;
    }
    const auto [least, most] = std::minmax_element(s.begin(), s.end());
    // A list may be in any order, so its extremes are looked up. The middle probe is the middle by
    // position, not by size: 5, 0.1, 2 gives the probes 0.1, 0.1 and 5. The range test still
    // covers every value.
    const std::array<float, 3> probes{*least, s[s.size() / 2], *most};
    checkFeedS(inputs, s, probes, geometry, shownGeometry);
}

void checkSlotWall(std::optional<float> depthInches, std::optional<float> slotRatio,
                   std::string_view shownDepth, std::string_view shownRatio) {
    // Without a depth there is no real wall: a ratio alone is an error, and neither is fine.
    if (!depthInches) {
        if (slotRatio) {
            throw InputError(Argument::SlotRatio, "a slot ratio needs the slot depth");
        }
        return;
    }
    // Tests the depth in inches, so one that became 0 or infinite in the conversion is refused as
    // well.
    if (!(*depthInches > 0.0f && std::isfinite(*depthInches))) {
        throw InputError(Argument::SlotDepth, text(shownDepth) + " is not a depth above 0");
    }
    if (slotRatio && !(*slotRatio > 0.0f && *slotRatio <= 1.0f)) {
        throw InputError(Argument::SlotRatio, text(shownRatio) + " is outside (0, 1]");
    }
}

}  // namespace flaron
