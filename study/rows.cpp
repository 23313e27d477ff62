/*
 * Turns the inputs of the design, response and pattern studies into figures, by the tables or from
 * the far-field pattern. Design and response rows follow one course: get the horn, flag its edges,
 * find out whether the far field resolves, then fill what the method allows and leave the rest
 * empty. The pattern study works in two stages: patternFrequency does the costly work for a
 * frequency, and patternPoints and patternSphericalWaves draw on its result. Those two must
 * therefore be given the same inputs that patternFrequency had.
 */
#include "rows.hpp"

#include <numbers>

#include "classic/beamwidth.hpp"
#include "classic/table_method.hpp"
#include "classic/universal_tables.hpp"
#include "model/pattern_method.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {

// Counted from 1, as tableLevelIndex counts, so this is the third level and needs levelSlot before
// it can index an array.
constexpr int kTenDecibelIndex = 3;

// The level index (1..4) of a table level, or 0 when the level is none.
int tableLevelIndex(float levelDb) {
    // The comparison is exact, so a level slightly off a tabulated one gives 0, as does one that
    // is not a number. Counting from 1 is what leaves 0 free to mean none.
    for (int index = 1; index <= kLevelCount; ++index) {
        if (kTableLevels[levelSlot(index)] == levelDb) {
            return index;
        }
    }
    return 0;
}

// Whether a row that wants far-field figures (the pattern method, or the
// feed figures of a rim) has a far field the engine resolves; flags it if not.
bool farFieldFor(const Horn& horn, Method method, bool withFeed, EdgeSet& edges) {
    const bool resolved = !checkFarField(horn);
    // The flag and the result can differ: a tables run without a rim gets false back but no flag,
    // since none of its figures needed the far field.
    edges.add(ModelEdge::FarFieldUnresolved, !resolved && (method == Method::Pattern || withFeed));
    return resolved;
}

std::optional<GaussianBeam> beamOf(const Horn& horn) {
    // The reason for a failure is dropped: a row shows a missing beam as an empty value.
    const HornResult<GaussianBeam> beam = gaussianBeam(horn);
    return beam ? std::optional<GaussianBeam>(beam.value()) : std::nullopt;
}

// The feed figures of a row about the phase centre it fitted.
std::optional<FeedFigures> feedOf(const Horn& horn, std::optional<float> edgeAngleDegrees,
                                  float phaseCentreInches) {
    if (!edgeAngleDegrees) {
        return std::nullopt;
    }
    const HornResult<FeedFigures> feed = reflectorFeed(horn, *edgeAngleDegrees, phaseCentreInches);
    return feed ? std::optional<FeedFigures>(feed.value()) : std::nullopt;
}

// The tables are entered by the index of a level and the pattern by the level in decibels, so only
// the second can design for a level between the tabulated ones. Either may return no horn.
std::optional<DesignedHorn> designedHorn(const DesignInputs& inputs, float s) {
    if (inputs.method == Method::Tables) {
        return designHorn(s, inputs.frequencyGHz, inputs.beamwidthDegrees,
                          tableLevelIndex(inputs.levelDb), kTableLevels);
    }
    return designHornByPattern(s, inputs.frequencyGHz, inputs.beamwidthDegrees, inputs.levelDb);
}

// The beamwidths of a response row at its levels, by its method.
std::vector<std::optional<ModelNumber>> responseBeamwidths(const ResponseInputs& inputs,
                                                           const Horn& horn,
                                                           const HornResponse& response) {
    std::vector<std::optional<ModelNumber>> widths;
    if (inputs.method == Method::Tables) {
        for (const float level : inputs.levelsDb) {
            const float width = response.beamwidths[levelSlot(tableLevelIndex(level))];
            // The marker for no beamwidth is exchanged for an empty value, so both methods report
            // a missing width in the same way.
            widths.push_back(width == kNoBeamwidth ? std::nullopt
                                                   : std::optional<ModelNumber>(width));
        }
        return widths;
    }
    for (const std::optional<double>& width : beamwidthsByPattern(horn, inputs.levelsDb)) {
        widths.push_back(width ? std::optional<ModelNumber>(*width) : std::nullopt);
    }
    return widths;
}

// The hybrid mode's figures of a row with slots, or the flag of why it has
// none.
void addHybridFigures(const ResponseInputs& inputs, const Horn& horn, float phaseReference,
                      ResponseRow& row) {
    // This is checked again although responseRow has called farFieldFor, because a tables run
    // without an edge angle is not flagged there, yet its hybrid figures need the far field.
    if (checkFarField(horn)) {
        row.edges.add(ModelEdge::FarFieldUnresolved);
        return;
    }
    const HybridRowFigures hybrid = hybridFigures(horn, *inputs.slots, inputs.levelsDb,
                                                  inputs.edgeAngleDegrees, phaseReference);
    row.hybrid = hybrid.figures;
    // This cut-off is flagged only beside hybrid figures; without them the error below already
    // explains the gap.
    row.edges.add(ModelEdge::BelowTm11CutOff, row.hybrid && isBelowTm11CutOff(horn));
    if (hybrid.error == HybridModeError::BelowCutOff) {
        row.edges.add(ModelEdge::HybridBelowCutOff);
    } else if (hybrid.error) {
        row.edges.add(ModelEdge::SlotsPastHalfWave);
    }
}

// ModelNumber holds numbers of different types, a float from the tables or a double from the
// pattern. Widening to double lets one comparison serve both and loses nothing.
double numberValue(const ModelNumber& number) {
    return std::visit([](auto value) { return double(value); }, number);
}

}  // namespace

const char* methodName(Method method) {
    return method == Method::Pattern ? "pattern" : "tables";
}

DesignRow designRow(const DesignInputs& inputs, float s) {
    const std::optional<DesignedHorn> designed = designedHorn(inputs, s);
    // The tables extrapolated far beyond S = 1 can give an aperture of no
    // size (negative, or not a number): no horn either.
    if (!designed || !(designed->apertureRadius > 0.0f) || std::isinf(designed->apertureRadius)) {
        DesignRow row{s, std::nullopt, {}};
        // S alone decides this flag, so it is set even where no horn came out, and the row shows
        // both that the tables were left and that they gave nothing.
        row.edges.add(ModelEdge::OutsideTables, s > kLargestTabulatedS);
        row.edges.add(ModelEdge::NoHorn);
        return row;
    }
    return rowOfDesignedHorn(*designed, s, inputs.frequencyGHz, inputs.method,
                             inputs.edgeAngleDegrees);
}

// Takes a finished horn, so it also serves a caller that has one without going through designRow.
// The aperture is not tested again here: the caller must pass a positive, finite radius.
DesignRow rowOfDesignedHorn(const DesignedHorn& designed, float s, float frequencyGHz,
                            Method method, std::optional<float> edgeAngleDegrees) {
    DesignRow row{s, std::nullopt, {}};
    row.edges.add(ModelEdge::OutsideTables, s > kLargestTabulatedS);
    const Horn horn{frequencyGHz, designed.apertureRadius, designed.slantRadius};
    const HornResult<ConeGeometry> geometry = coneGeometry(horn);
    // A horn without a cone is flagged but not dropped: its radii, phase centre and other figures
    // are still filled in, with the geometry left empty.
    row.edges.add(ModelEdge::NoCone, !geometry);
    row.edges.add(ModelEdge::BelowCutOff, isBelowCutOff(horn));
    const bool resolved = farFieldFor(horn, method, edgeAngleDegrees.has_value(), row.edges);
    // Given by position, so the order must match the fields of DesignedFigures. The empty fourth
    // value is the gain, set below once the method is known.
    DesignedFigures figures{designed.apertureRadius,
                            designed.slantRadius,
                            bool(geometry),
                            std::nullopt,
                            designed.phaseCentre,
                            geometry ? std::optional<ConeGeometry>(geometry.value()) : std::nullopt,
                            beamOf(horn),
                            feedOf(horn, edgeAngleDegrees, designed.phaseCentre)};
    if (method == Method::Tables) {
        figures.gainDbi = designed.gain;
    } else if (resolved) {
        figures.gainDbi = axisDirectivityDbi(horn);
    }
    // The figures are copied into the row last, because a gain set after this point would not
    // reach it.
    row.horn = figures;
    return row;
}

ResponseRow responseRow(const ResponseInputs& inputs, float frequencyGHz) {
    const HornResponse response =
        hornResponse(frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches,
                     kTenDecibelIndex, kTableLevels);
    const Horn horn{frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches};
    ResponseRow row{
        frequencyGHz, {},           std::nullopt, response.phaseCentre, response.phaseDeviation,
        beamOf(horn), std::nullopt, std::nullopt, std::nullopt,         {}};
    row.edges.add(ModelEdge::OutsideTables, response.phaseDeviation > kLargestTabulatedS);
    row.edges.add(ModelEdge::BelowCutOff, isBelowCutOff(horn));
    const bool resolved =
        farFieldFor(horn, inputs.method, inputs.edgeAngleDegrees.has_value(), row.edges);
    // Only the pattern method stops here. A tables run takes the other branch even with an
    // unresolved far field, since its widths come from the response already fitted.
    if (inputs.method == Method::Pattern && !resolved) {
        // Empty for the far field, flagged as such: not levels the lobe misses.
        row.beamwidthsDegrees.assign(inputs.levelsDb.size(), std::nullopt);
    } else {
        row.beamwidthsDegrees = responseBeamwidths(inputs, horn, response);
        for (const std::optional<ModelNumber>& width : row.beamwidthsDegrees) {
            row.edges.add(ModelEdge::NoBeamwidth, !width);
            row.edges.add(ModelEdge::PastNinety, width && numberValue(*width) > 180.0);
        }
    }
    if (inputs.method == Method::Tables) {
        // The tables give a gain whether or not the far field resolves; the pattern method leaves
        // it empty when it does not.
        row.gainDbi = response.gain;
    } else if (resolved) {
        row.gainDbi = axisDirectivityDbi(horn);
    }
    // The phase of the feed figures: about the fixed focus of a feed that
    // stays where it is, else about the row's own phase centre.
    const float phaseReference = inputs.focus ? focusInches(inputs) : response.phaseCentre;
    row.feed = feedOf(horn, inputs.edgeAngleDegrees, phaseReference);
    if (inputs.focus) {
        // Subtracted in double and rounded once at the end. A phase centre 1.5 inches behind the
        // aperture with the focus at 1.25 gives 0.25.
        row.defocusInches = single(double(response.phaseCentre) - double(phaseReference));
    }
    if (inputs.slots) {
        addHybridFigures(inputs, horn, phaseReference, row);
    }
    return row;
}

ResponseInputs withFocusFixed(ResponseInputs inputs) {
    if (inputs.focus && inputs.focus->frequencyGHz) {
        // An offset, or no focus at all, passes through unchanged, so calling this twice does no
        // harm. After it, focusInches returns at once instead of fitting the horn for each row.
        inputs.focus = FeedFocus{std::nullopt, focusInches(inputs)};
    }
    return inputs;
}

float focusInches(const ResponseInputs& inputs) {
    if (!inputs.focus) {
        return 0.0f;
    }
    // The offset is looked at first and wins if a frequency is set as well.
    if (inputs.focus->offsetInches) {
        return *inputs.focus->offsetInches;
    }
    return hornResponse(*inputs.focus->frequencyGHz, inputs.apertureRadiusInches,
                        inputs.slantRadiusInches, kTenDecibelIndex, kTableLevels)
        .phaseCentre;
}

// Returns an error instead of a flagged row, since without a far field there is no pattern to
// show. The aperture is checked first, so its error is the one reported when both checks would
// fail.
HornResult<PatternFrequency> patternFrequency(const PatternInputs& inputs, float frequencyGHz) {
    const Horn horn{frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches};
    if (const std::optional<HornError> error = checkAperture(horn)) {
        return *error;
    }
    if (const std::optional<HornError> error = checkFarField(horn)) {
        return *error;
    }
    // One fit of the phase centre serves the summary, the feed and every
    // angle of the frequency.
    const HornResponse response =
        hornResponse(frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches,
                     kTenDecibelIndex, kTableLevels);
    PatternFrequency figures{frequencyGHz,
                             axisDirectivityDbi(horn),
                             response.phaseCentre,
                             response.phaseDeviation,
                             feedOf(horn, inputs.edgeAngleDegrees, response.phaseCentre),
                             {}};
    figures.edges.add(ModelEdge::OutsideTables, phaseDeviationOf(horn) > kLargestTabulatedS);
    figures.edges.add(ModelEdge::BelowCutOff, isBelowCutOff(horn));
    if (inputs.slots) {
        const HybridModeSolution solution = hybridModeOf(horn, *inputs.slots);
        if (solution.mode) {
            // Held by a shared pointer to const, so copies of the figures share one solved field,
            // and the points and spherical waves reuse it without solving the mode again.
            figures.hybrid = std::make_shared<const HybridFarField>(
                apertureInWavelengths(horn), phaseDeviationOf(horn), *solution.mode);
            figures.crossPolar = crossPolarPeak(*figures.hybrid);
            // The directivity is a plain ratio: 100 on the axis becomes 20 dBi.
            figures.hybridDirectivityDbi = 10.0 * std::log10(figures.hybrid->axisDirectivity());
            figures.edges.add(ModelEdge::BelowTm11CutOff, isBelowTm11CutOff(horn));
        } else if (solution.error == HybridModeError::BelowCutOff) {
            figures.edges.add(ModelEdge::HybridBelowCutOff);
        } else {
            figures.edges.add(ModelEdge::SlotsPastHalfWave);
        }
    }
    return figures;
}

SphericalWaves patternSphericalWaves(const PatternInputs& inputs, const PatternFrequency& figures) {
    // With a solved hybrid mode its own field is expanded; the balanced model below serves when
    // there were no slots or the wall carried no mode.
    if (figures.hybrid) {
        return sphericalWavesOf(*figures.hybrid);
    }
    // The model's rotationally symmetric field: A = B = E sqrt(2 / P), so
    // that |F|^2 = 2 |E|^2 / P is its directivity.
    const Horn horn{figures.frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches};
    // This pointer keeps the pattern alive while the reference to it is in use, so it must not be
    // shortened to a reference into a temporary.
    const std::shared_ptr<const FarFieldPattern> shared = farFieldOf(horn);
    const FarFieldPattern& pattern = *shared;
    // With a radiated power of 8 the scale is 0.5, so a field of magnitude 2 becomes 1, and 2 x 4
    // / 8 gives the same squared value of 1.
    const double scale = std::sqrt(2.0 / pattern.radiatedPower());
    // The function borrows pattern and scale by reference, so it may be called only before this
    // method returns. The number of modes follows from the aperture's circumference in
    // wavelengths: a radius of 2 wavelengths gives about 12.57.
    return sphericalWavesOf(
        [&](double theta) {
            const std::complex<double> field = pattern.field(theta) * scale;
            // Equal components are what make the field the same all round the axis.
            return HybridField{field, field};
        },
        sphericalModesFor(2.0 * std::numbers::pi * pattern.apertureRadiusWavelengths()));
}

std::vector<PatternPoint> patternPoints(const PatternInputs& inputs,
                                        const PatternFrequency& figures,
                                        std::span<const double> thetaDegrees) {
    // The horn is rebuilt from the frequency in the figures, so figures of one frequency cannot be
    // paired with the horn of another.
    const Horn horn{figures.frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches};
    std::vector<PatternPoint> points =
        patternPointsOf(horn, figures.axisDirectivityDbi, figures.phaseCentreInches, thetaDegrees);
    if (figures.hybrid) {
        // Both lengths are in inches, so the quotient is in wavelengths: 3 inches at a wavelength
        // of 1.5 gives 2. It is the same at each angle and is worked out once, outside the loop.
        const double centreWavelengths = figures.phaseCentreInches / wavelengthOf(horn);
        for (PatternPoint& point : points) {
            // The angle is taken from the point itself, so the hybrid values sit at the same angle
            // as the model's. Without a hybrid field the points keep the model's values alone.
            point.hybrid = hybridPointAt(*figures.hybrid, radiansFromDegrees(point.thetaDegrees),
                                         centreWavelengths);
        }
    }
    return points;
}

}  // namespace flaron
