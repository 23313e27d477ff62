/*
 * Builds the row of one frequency: responseRow evaluates the horn once with hornResponse, then
 * takes beamwidths and gain from that result or from the far-field pattern, depending on the
 * method. A figure that cannot be had is left empty and its reason goes into the row's edge set,
 * so a band keeps its row. One phase reference is chosen per row and handed to both the feed and
 * the hybrid figures, so the two can be compared. Running withFocusFixed before the rows leaves
 * focusInches a stored offset to return instead of a fit to repeat.
 */
#include "study/response/response_rows.hpp"

#include "classic/beamwidth.hpp"
#include "classic/table_method.hpp"
#include "classic/universal_tables.hpp"
#include "model/pattern_method.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {

// The beamwidths of a response row at its levels, by its method.
std::vector<std::optional<ModelNumber>> responseBeamwidths(const ResponseInputs& inputs,
                                                           const Horn& horn,
                                                           const HornResponse& response) {
    std::vector<std::optional<ModelNumber>> widths;
    if (inputs.method == Method::Tables) {
        for (const float level : inputs.levelsDb) {
            // The level has to be one the tables hold, because its index selects the slot of the
            // array that hornResponse filled.
            const float width = response.beamwidths[levelSlot(tableLevelIndex(level))];
            // kNoBeamwidth is a marker inside a plain float, so it becomes an empty value here
            // before it can be shown or compared as a width.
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
    // checkFarField returns an error when there is one, so a true result means failure; row.hybrid
    // then stays empty.
    if (checkFarField(horn)) {
        row.edges.add(ModelEdge::FarFieldUnresolved);
        return;
    }
    const HybridRowFigures hybrid = hybridFigures(horn, *inputs.slots, inputs.levelsDb,
                                                  inputs.edgeAngleDegrees, phaseReference);
    row.hybrid = hybrid.figures;
    row.edges.add(ModelEdge::BelowTm11CutOff, row.hybrid && isBelowTm11CutOff(horn));
    // Below cut-off is tested first because the second branch takes whatever error is left: a new
    // HybridModeError would be flagged as slots past half a wave unless it gets its own branch.
    if (hybrid.error == HybridModeError::BelowCutOff) {
        row.edges.add(ModelEdge::HybridBelowCutOff);
    } else if (hybrid.error) {
        row.edges.add(ModelEdge::SlotsPastHalfWave);
    }
}

double numberValue(const ModelNumber& number) {
    return std::visit([](auto value) { return double(value); }, number);
}

}  // namespace

ResponseRow responseRow(const ResponseInputs& inputs, float frequencyGHz) {
    const HornResponse response =
        hornResponse(frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches,
                     kTenDecibelIndex, kTableLevels);
    const Horn horn{frequencyGHz, inputs.apertureRadiusInches, inputs.slantRadiusInches};
    // The values are given by position in the order of ResponseRow's fields, so a field moved or
    // added there must be moved or added here. Gain, feed, defocus and hybrid start empty and are
    // filled below.
    ResponseRow row{
        frequencyGHz, {},           std::nullopt, response.phaseCentre, response.phaseDeviation,
        beamOf(horn), std::nullopt, std::nullopt, std::nullopt,         {}};
    row.edges.add(ModelEdge::OutsideTables, response.phaseDeviation > kLargestTabulatedS);
    row.edges.add(ModelEdge::BelowCutOff, isBelowCutOff(horn));
    const bool resolved =
        farFieldFor(horn, inputs.method, inputs.edgeAngleDegrees.has_value(), row.edges);
    if (inputs.method == Method::Pattern && !resolved) {
        // Empty for the far field, flagged as such: not levels the lobe misses.
        row.beamwidthsDegrees.assign(inputs.levelsDb.size(), std::nullopt);
    } else {
        row.beamwidthsDegrees = responseBeamwidths(inputs, horn, response);
        for (const std::optional<ModelNumber>& width : row.beamwidthsDegrees) {
            row.edges.add(ModelEdge::NoBeamwidth, !width);
            // Widths are full angles: 190 degrees means 95 to each side of the axis, past ninety.
            // The test of width comes first so that an empty one is not dereferenced.
            row.edges.add(ModelEdge::PastNinety, width && numberValue(*width) > 180.0);
        }
    }
    if (inputs.method == Method::Tables) {
        row.gainDbi = response.gain;
    } else if (resolved) {
        row.gainDbi = axisDirectivityDbi(horn);
    }
    // The phase of the feed figures: about the fixed focus of a feed that
    // stays where it is, else about the row's own phase centre.
    const float phaseReference = inputs.focus ? focusInches(inputs) : response.phaseCentre;
    row.feed = feedOf(horn, inputs.edgeAngleDegrees, phaseReference);
    if (inputs.focus) {
        row.defocusInches = single(double(response.phaseCentre) - double(phaseReference));
    }
    if (inputs.slots) {
        addHybridFigures(inputs, horn, phaseReference, row);
    }
    return row;
}

ResponseInputs withFocusFixed(ResponseInputs inputs) {
    if (inputs.focus && inputs.focus->frequencyGHz) {
        // focusInches still sees the frequency here, since the new focus is built before it
        // replaces the old one.
        inputs.focus = FeedFocus{std::nullopt, focusInches(inputs)};
    }
    return inputs;
}

float focusInches(const ResponseInputs& inputs) {
    if (!inputs.focus) {
        return 0.0f;
    }
    if (inputs.focus->offsetInches) {
        return *inputs.focus->offsetInches;
    }
    // Without an offset the frequency is dereferenced unchecked, so a FeedFocus must hold at least
    // one of the two.
    return hornResponse(*inputs.focus->frequencyGHz, inputs.apertureRadiusInches,
                        inputs.slantRadiusInches, kTenDecibelIndex, kTableLevels)
        .phaseCentre;
}

MethodNotes responseMethods(Method method, bool withSlots) {
    MethodNotes notes = commonMethods(method);
    notes.emplace_back("beamwidth", beamwidthMethod(method));
    if (withSlots) {
        notes.emplace_back("hybrid", kHybridModeMethod.data());
    }
    return notes;
}

}  // namespace flaron
