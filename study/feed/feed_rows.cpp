/*
 * Turns each value of the study's sweep into a row. feedRow starts from S: a plain single
 * frequency solves for a radius on the balanced pattern and builds the horn from it, while a band
 * or real slots go through a BandFeed. feedRowOfLength starts from an axial length and finds S
 * last. Where no horn fits, the row has no horn and is flagged NoFeedHorn. addDrawingAndDish then
 * completes a computed row, and markBestFeed compares the scores once all rows exist.
 */
#include "study/feed/feed_rows.hpp"

#include <cmath>
#include <numbers>
#include <string_view>

#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {

// The balanced path's radius, in wavelengths. A taper is solved rather than searched for, so its
// bracket end is None and the row gets none of the flags for a best at a bound.
std::optional<BestRadius> designedRadius(const FeedInputs& inputs, float s) {
    if (inputs.target == FeedTarget::Best) {
        return bestApertureRadius(s, inputs.frequencyGHz, inputs.edgeAngleDegrees);
    }
    const std::optional<double> radius =
        apertureRadiusForTaper(s, inputs.edgeAngleDegrees, feedTaperDb(inputs));
    return radius ? std::optional<BestRadius>({*radius, BracketEnd::None}) : std::nullopt;
}

// A feed of the slots' hybrid pattern or of a band: the radius of its
// target and its figures about its focus.
std::optional<BandFeed> bandFeedFor(const FeedInputs& inputs, float s) {
    // Without a band this is a band of one point, so slots at a single frequency share the band's
    // code.
    const BandFeedInputs band = bandInputsOf(inputs);
    // A band comes with the Best target only, as prepareFeed refuses the others; the taper
    // solution below therefore serves slots at one frequency.
    if (inputs.target == FeedTarget::Best) {
        return bestBandFeed(band, s);
    }
    // A taper's radius solved on the hybrid pattern, from the balanced one.
    const std::optional<double> balanced =
        apertureRadiusForTaper(s, inputs.edgeAngleDegrees, feedTaperDb(inputs));
    // The balanced radius is the hybrid solution's starting point, so without it the hybrid one is
    // not attempted.
    if (!balanced) {
        return std::nullopt;
    }
    const std::optional<double> radius =
        hybridRadiusForTaper(band, s, feedTaperDb(inputs), *balanced);
    return radius ? bandFeedOfRadius(band, s, *radius, std::nullopt) : std::nullopt;
}

// The balanced figures of the hybrid pattern's feed: what the feed columns
// show (the polarisation efficiency has a column of its own).
FeedFigures feedFiguresOf(const HybridFeedFigures& hybrid) {
    // Values are matched to the members of FeedFigures by position, not by name, so a change of
    // order there must be followed here.
    return {hybrid.edgeTaperDb,         hybrid.edgeIlluminationDb,
            hybrid.spilloverEfficiency, hybrid.illuminationEfficiency,
            hybrid.phaseEfficiency,     hybrid.apertureEfficiency};
}

// Needs a dish diameter and a row with a score; addDrawingAndDish tests both first. The score is
// what guarantees that the horn and its feed figures, dereferenced below, are present.
DishFigures dishOf(const FeedInputs& inputs, const FeedRow& row) {
    DishFigures dish{};
    const double diameter = *inputs.diameterInches;
    // Slots alone also fill row.feed, but with one frequency; testing the band too keeps such a
    // row from listing the same directivity three times. A band's come in the order fmin, fc,
    // fmax.
    if (row.feed && inputs.band) {
        const BandFeed& feed = *row.feed;
        for (const BandFeedPoint* point :
             {&feed.points.front(), &feed.centre, &feed.points.back()}) {
            dish.directivityDbi.push_back(
                dishDirectivityDbi(point->feed.apertureEfficiency, diameter, point->frequencyGHz));
        }
    } else {
        dish.directivityDbi.push_back(
            dishDirectivityDbi(row.horn->feed->apertureEfficiency, diameter, inputs.frequencyGHz));
    }
    // The body the profile draws for the row's horn blocks the dish.
    if (row.drawing && row.drawing->outerDiameterMm) {
        // The drawing is in millimetres and the dish in inches. A body of 50.8 mm is 2 in: before
        // a 20 in dish the ratio is 0.1 and the efficiency (1 - 0.01)^2 = 0.9801. Without a body
        // both figures stay empty, not zero.
        const DishBlockage blockage =
            feedBlockage(*row.drawing->outerDiameterMm / kMillimetresPerInch, diameter);
        dish.blockageRatio = blockage.ratio;
        dish.blockageEfficiency = blockage.efficiency;
    }
    return dish;
}

// A row of a band's feed or of the slots' hybrid pattern: the horn at the
// design frequency (fc), its feed figures those of its pattern about its
// focus, its gain the pattern's directivity.
FeedRow bandFeedRow(const FeedInputs& inputs, float s, FeedRow row) {
    const std::optional<BandFeed> feed = bandFeedFor(inputs, s);
    if (!feed) {
        row.edges.add(ModelEdge::NoFeedHorn);
        return row;
    }
    // Assigns only the DesignRow part, so FeedRow's own fields, such as the space loss feedRow has
    // already set, survive.
    static_cast<DesignRow&>(row) = rowOfDesignedHorn(
        feed->horn, s, inputs.frequencyGHz, Method::Pattern,
        inputs.band ? std::nullopt : std::optional<float>(inputs.edgeAngleDegrees));
    if (row.horn) {
        // Decibels of a power ratio: a directivity of 100 is 20 dBi. This and the next line
        // replace the gain and feed figures of the designed row with those of the BandFeed at its
        // centre.
        row.horn->gainDbi = 10.0 * std::log10(feed->centreDirectivity);
        row.horn->feed = feedFiguresOf(feed->centre.feed);
    }
    row.bracketEnd = feed->end;
    row.feed = feed;
    row.shownSlotDepth = inputs.shownSlotDepth;
    return row;
}

// Whether a row's aperture is below TM11's cut-off at the lowest frequency
// its figures take, where they are single-mode figures a real wall may not
// give: the slots' hybrid mode, or the best radius of either model (the
// search runs down to the balanced mode's own cut-off, well below TM11's).
bool singleModeBelowTm11(const FeedInputs& inputs, const FeedRow& row) {
    // A balanced horn solved for a taper is exempt, as is a row without a horn.
    if (!row.horn || !(inputs.slots || inputs.target == FeedTarget::Best)) {
        return false;
    }
    // The first point is the band's bottom, where the aperture is smallest in wavelengths, so one
    // that clears the cut-off there clears it over the whole band. A radius of 0.70 wavelengths at
    // 12.75 GHz is only 0.59 at 10.7 GHz, below TM11's 0.61.
    const float lowest = row.feed ? row.feed->points.front().frequencyGHz : inputs.frequencyGHz;
    return isBelowTm11CutOff(
        Horn{lowest, row.horn->apertureRadiusInches, row.horn->slantRadiusInches});
}

}  // namespace

BandFeedInputs bandInputsOf(const FeedInputs& inputs) {
    BandFeedInputs band;
    band.edgeAngleDegrees = inputs.edgeAngleDegrees;
    band.slots = inputs.slots;
    if (inputs.band) {
        band.fMinGHz = inputs.band->fMinGHz;
        band.fMaxGHz = inputs.band->fMaxGHz;
        band.points = inputs.band->points;
        band.criterion = inputs.band->criterion;
        band.focus = inputs.band->focus;
        // Set only where the focus choice names a frequency for the phase centre; otherwise the
        // default of BandFeedInputs stands.
        if (inputs.band->choice.phaseCentreGHz) {
            band.phaseCentreGHz = double(*inputs.band->choice.phaseCentreGHz);
        }
        band.fixedFocusInches = inputs.band->fixedFocusInches;
        return band;
    }
    // Equal ends make fc = sqrt(f f) the design frequency itself. The criterion can keep its
    // default, since the worst and the mean of one point are the same.
    band.fMinGHz = double(inputs.frequencyGHz);
    band.fMaxGHz = double(inputs.frequencyGHz);
    band.points = 1;
    band.focus = FocusPlacement::PhaseCentre;
    return band;
}

double feedTaperDb(const FeedInputs& inputs) {
    if (inputs.target == FeedTarget::EdgeIllumination) {
        // The space loss already darkens the rim, so the feed supplies only the rest. With a rim
        // at 60 degrees it is -20 log10(0.75) = 2.50 dB, and 12 dB of illumination asks for a
        // taper of 9.50 dB.
        return double(inputs.targetDb) - spaceLossDb(inputs.edgeAngleDegrees);
    }
    // A taper target is already the feed's own. Best has no level to return, so the callers here
    // branch on it before asking.
    return inputs.targetDb;
}

FeedRow feedRow(const FeedInputs& inputs, float s) {
    FeedRow row;
    row.s = s;
    // Set before any horn is sought, so a row without one still shows the rim's loss.
    row.spaceLossDb = spaceLossDb(inputs.edgeAngleDegrees);
    row.edges.add(ModelEdge::OutsideTables, s > kLargestTabulatedS);
    if (inputs.band || inputs.slots) {
        row = bandFeedRow(inputs, s, row);
    } else {
        const std::optional<BestRadius> radius = designedRadius(inputs, s);
        if (!radius) {
            row.edges.add(ModelEdge::NoFeedHorn);
            return row;
        }
        const DesignedHorn designed =
            hornOfRadius(s, inputs.frequencyGHz, single(radius->radiusWavelengths));
        static_cast<DesignRow&>(row) = rowOfDesignedHorn(designed, s, inputs.frequencyGHz,
                                                         Method::Pattern, inputs.edgeAngleDegrees);
        row.bracketEnd = radius->end;
    }
    // These flags wait until both paths have joined: they read the bracket end, the horn and the
    // feed, which either path may have set.
    row.edges.add(ModelEdge::BestAtWorkBound, row.bracketEnd == BracketEnd::WorkBound);
    row.edges.add(ModelEdge::BestAtCutOff, row.bracketEnd == BracketEnd::CutOff);
    row.edges.add(ModelEdge::BestAtThroat, row.bracketEnd == BracketEnd::Throat);
    row.edges.add(ModelEdge::BelowTm11CutOff, singleModeBelowTm11(inputs, row));
    // Only a band sets this. A row of slots at one frequency has a feed too, but score() falls
    // back to its aperture efficiency. For efficiencies of 0.70, 0.80 and 0.78 the worst is 0.70
    // and the mean 0.76.
    if (inputs.band && row.feed) {
        row.bandScore = inputs.band->criterion == BandCriterion::Worst ? row.feed->worstEfficiency
                                                                       : row.feed->meanEfficiency;
    }
    return row;
}

// Needs a band, which is dereferenced below without a test, and always seeks the best horn
// whatever the target; readLengths ensures both a band and the Best target.
FeedRow feedRowOfLength(const FeedInputs& inputs, float shown, double lengthMm) {
    FeedRow row;
    row.length = shown;
    row.spaceLossDb = spaceLossDb(inputs.edgeAngleDegrees);
    const BandFeedInputs band = bandInputsOf(inputs);
    const std::optional<BandFeed> feed = bestBandFeedOfLength(band, lengthMm);
    if (!feed) {
        row.edges.add(ModelEdge::NoFeedHorn);
        return row;
    }
    // S is a result here, not an input: it follows from the length and the radius just found, so
    // the test against the tables' range has to come later than in feedRow.
    row.s = coneS(band, lengthMm, feed->radiusWavelengths);
    static_cast<DesignRow&>(row) =
        rowOfDesignedHorn(feed->horn, row.s, inputs.frequencyGHz, Method::Pattern, std::nullopt);
    if (row.horn) {
        row.horn->gainDbi = 10.0 * std::log10(feed->centreDirectivity);
        row.horn->feed = feedFiguresOf(feed->centre.feed);
    }
    row.edges.add(ModelEdge::OutsideTables, row.s > kLargestTabulatedS);
    row.bracketEnd = feed->end;
    row.feed = feed;
    row.shownSlotDepth = inputs.shownSlotDepth;
    row.edges.add(ModelEdge::BestAtWorkBound, row.bracketEnd == BracketEnd::WorkBound);
    row.edges.add(ModelEdge::BestAtCutOff, row.bracketEnd == BracketEnd::CutOff);
    row.edges.add(ModelEdge::BestAtThroat, row.bracketEnd == BracketEnd::Throat);
    row.edges.add(ModelEdge::BelowTm11CutOff, singleModeBelowTm11(inputs, row));
    row.bandScore = inputs.band->criterion == BandCriterion::Worst ? feed->worstEfficiency
                                                                   : feed->meanEfficiency;
    return row;
}

void addDrawingAndDish(const FeedInputs& inputs, const LengthUnit& unit, FeedRow& row) {
    if (inputs.band && row.horn) {
        // Lengths are converted to the run's unit because they become the words of the profile's
        // options. An infinite slant radius is passed as none, which optionWords writes as "inf";
        // where a length is given, it is used and the slant ignored.
        const FeedCone cone{
            .fMinGHz = inputs.band->fMinGHz,
            .fMaxGHz = inputs.band->fMaxGHz,
            .aperture = unit.fromInches(row.horn->apertureRadiusInches),
            .slant = std::isinf(row.horn->slantRadiusInches)
                         ? std::nullopt
                         : std::optional<float>(unit.fromInches(row.horn->slantRadiusInches)),
            .length = row.length,
            .slotRatio =
                inputs.slots ? std::optional<float>(inputs.slots->slotRatio) : std::nullopt};
        row.drawing = drawFeedHorn(cone, unit);
        row.edges.add(ModelEdge::NotDrawn, !row.drawing->drawn());
    }
    // Must follow the drawing, whose outer diameter gives the blockage. A row without a score has
    // no efficiency to work from and gets no dish figures.
    if (inputs.diameterInches && row.score()) {
        row.dish = dishOf(inputs, row);
    }
}

// The band's criterion comes first because the horn of such a row also holds an aperture
// efficiency, but that of the centre frequency alone.
std::optional<double> FeedRow::score() const {
    if (bandScore) {
        return bandScore;
    }
    if (!horn || !horn->feed) {
        return std::nullopt;
    }
    return horn->feed->apertureEfficiency;
}

std::optional<std::size_t> markBestFeed(std::span<FeedRow> rows) {
    std::optional<std::size_t> best;
    double bestScore = 0.0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Clears every row's mark, so marking the same rows again leaves at most one best.
        rows[i].best = false;
        const std::optional<double> score = rows[i].score();
        // The horn is tested apart from the score, since a band's score is stored in the row and
        // does not itself prove there is a horn. A horn that is no cone is passed over however
        // high it scores.
        if (!rows[i].horn || !rows[i].horn->cone || !score) {
            continue;
        }
        // The strict comparison keeps the earlier row on a tie: scores of 0.78, 0.81 and 0.81 mark
        // the second. The first candidate is taken whatever its score.
        if (!best || *score > bestScore) {
            best = i;
            bestScore = *score;
        }
    }
    if (best) {
        rows[*best].best = true;
    }
    return best;
}

MethodNotes feedMethods(const FeedInputs& inputs, bool lengths) {
    MethodNotes notes = designMethods(Method::Pattern);
    // The aperture radius comes from the target rather than a beamwidth.
    for (auto& [figure, method] : notes) {
        // Notes are found by the figure's name, compared by content through string_view. A name
        // changed in designMethods would match nothing here and silently keep the general wording.
        if (std::string_view(figure) == "aperture_radius") {
            method = inputs.target == FeedTarget::Best
                         ? "the largest aperture efficiency: a scan of the radii between 3 and 30 "
                           "dB of feed taper at the rim (from the mode's cut-off), refined by "
                           "Brent's method to 1e-4 of the radius"
                         : "solved from the far-field pattern for the feed taper at the rim";
        }
        if (lengths && std::string_view(figure) == "slant_radius") {
            // Taking data() relies on these constants viewing whole string literals, which end in
            // a null and last as long as the program.
            method = kLengthSlantMethod.data();
        }
    }
    notes.emplace_back("space_loss",
                       "prime-focus paraboloid: -20 log10((1 + cos theta_e) / 2) at the rim");
    notes.emplace_back("reflector",
                       "prime-focus paraboloid only; offset and dual reflectors are "
                       "outside the study");
    notes.emplace_back("model", inputs.slots ? kHybridFeedModel.data() : kBalancedFeedModel.data());
    // Notes on the band and the dish are added only for runs that have them.
    if (inputs.band) {
        notes.emplace_back("band", kBandFeedMethod.data());
        notes.emplace_back("profile", kFeedProfileMethod.data());
    }
    if (inputs.diameterInches) {
        notes.emplace_back("dish_directivity", "10 log10(eta_a (pi D / lambda)^2)");
        notes.emplace_back("blockage", kBlockageMethod.data());
    }
    return notes;
}

}  // namespace flaron
