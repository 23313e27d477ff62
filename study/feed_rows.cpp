/*
 * Designs a feed horn for one phase deviation at a time and then picks the best of the finished
 * rows. feedRow first settles an aperture radius, either by a search for the largest efficiency or
 * from the rim taper that feedTaperDb derives, and builds the horn and its figures from it.
 * markBestFeed runs on the whole set afterwards, because the best can only be told by comparing
 * rows. feedMethods words the same choice of radius for the reader.
 */
#include "feed_rows.hpp"

#include <string_view>

#include "numeric/single.hpp"

namespace flaron {
namespace {

std::optional<BestRadius> designedRadius(const FeedInputs& inputs, float s) {
    if (inputs.target == FeedTarget::Best) {
        return bestApertureRadius(s, inputs.frequencyGHz, inputs.edgeAngleDegrees);
    }
    const std::optional<double> radius =
        apertureRadiusForTaper(s, inputs.edgeAngleDegrees, feedTaperDb(inputs));
    // A radius solved from a taper carries BracketEnd::None, so feedRow raises neither of the two
    // bracket-end flags for it.
    return radius ? std::optional<BestRadius>({*radius, BracketEnd::None}) : std::nullopt;
}

}  // namespace

double feedTaperDb(const FeedInputs& inputs) {
    if (inputs.target == FeedTarget::EdgeIllumination) {
        // With the rim at 90 degrees the space loss is -20 log10(0.5), about 6.02 dB, so 10 dB of
        // illumination leaves about 3.98 dB of taper. The difference is not clamped: a target
        // below the space loss gives a negative taper.
        return double(inputs.targetDb) - spaceLossDb(inputs.edgeAngleDegrees);
    }
    return inputs.targetDb;
}

FeedRow feedRow(const FeedInputs& inputs, float s) {
    FeedRow row;
    row.spaceLossDb = spaceLossDb(inputs.edgeAngleDegrees);
    const std::optional<BestRadius> radius = designedRadius(inputs, s);
    if (!radius) {
        // Nothing else fills s on this path, and horn keeps its default; the space loss is already
        // set, so a row without a horn still reports it.
        row.s = s;
        row.edges.add(ModelEdge::OutsideTables, s > kLargestTabulatedS);
        row.edges.add(ModelEdge::NoFeedHorn);
        return row;
    }
    const DesignedHorn designed =
        hornOfRadius(s, inputs.frequencyGHz, single(radius->radiusWavelengths));
    // Assigns only the DesignRow part, which keeps the space loss set above but replaces the base
    // members, edges among them. The flags below must therefore be added after it.
    static_cast<DesignRow&>(row) = rowOfDesignedHorn(designed, s, inputs.frequencyGHz,
                                                     Method::Pattern, inputs.edgeAngleDegrees);
    row.bracketEnd = radius->end;
    row.edges.add(ModelEdge::BestAtWorkBound, radius->end == BracketEnd::WorkBound);
    row.edges.add(ModelEdge::BestAtCutOff, radius->end == BracketEnd::CutOff);
    return row;
}

std::optional<std::size_t> markBestFeed(std::span<FeedRow> rows) {
    std::optional<std::size_t> best;
    double bestEfficiency = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        rows[i].best = false;
        const std::optional<DesignedFigures>& horn = rows[i].horn;
        if (!horn || !horn->cone || !horn->feed) {
            continue;
        }
        const double efficiency = horn->feed->apertureEfficiency;
        // The first candidate enters whatever its efficiency, and the strict comparison keeps the
        // earlier row on a tie: 0.50, 0.52, 0.52 marks index 1.
        if (!best || efficiency > bestEfficiency) {
            best = i;
            bestEfficiency = efficiency;
        }
    }
    if (best) {
        rows[*best].best = true;
    }
    return best;
}

MethodNotes feedMethods(FeedTarget target) {
    MethodNotes notes = designMethods(Method::Pattern);
    // The aperture radius comes from the target rather than a beamwidth.
    for (auto& [figure, method] : notes) {
        if (std::string_view(figure) == "aperture_radius") {
            method = target == FeedTarget::Best
                         ? "the largest aperture efficiency: a scan of the radii between 3 and 30 "
                           "dB of feed taper at the rim, refined by golden section to 1e-4 of "
                           "the radius"
                         : "solved from the far-field pattern for the feed taper at the rim";
        }
    }
    notes.emplace_back("space_loss",
                       "prime-focus paraboloid: -20 log10((1 + cos theta_e) / 2) at the rim");
    notes.emplace_back("reflector",
                       "prime-focus paraboloid only; offset and dual reflectors are "
                       "outside the study");
    return notes;
}

}  // namespace flaron
