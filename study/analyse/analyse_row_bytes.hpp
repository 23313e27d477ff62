/*
 * Lists, record by record, the members an archive is to visit, from the small records up to the
 * whole analysis row, which reaches the others through its members. The record's type is deduced,
 * so that one list can serve a constant record and one being filled. Members are told apart by
 * their place in the list and carry no names, so both ends of a transfer need the same lists. A
 * member added to a record but not here would not travel with the row.
 */
#pragma once

// The fields of an analysis row, for its bytes (engine/row_bytes.hpp): a
// part of an analysis made by another worker hands its rows over so, every
// figure the row's cells, tables, cuts, spherical waves, gradient, free
// focus and band summary are made from.

#include "model/analysis_gradient.hpp"
#include "model/horn_analysis.hpp"
#include "study/analyse/analysis_rows.hpp"
#include "study/engine/row_bytes.hpp"

namespace flaron {

template <class Archive, FieldsOf<CrossPolarPeak> Peak>
void rowFields(Archive& archive, Peak& peak) {
    archive(peak.levelDb, peak.thetaDegrees, peak.atSearchBound);
}

template <class Archive, FieldsOf<FeedSamples::Node> Node>
void rowFields(Archive& archive, Node& node) {
    archive(node.theta, node.weight, node.directivity, node.phase, node.field, node.axialPath);
}

template <class Archive, FieldsOf<FeedSamples> Samples>
void rowFields(Archive& archive, Samples& samples) {
    archive(samples.nodes, samples.edgeAngle, samples.axisDirectivity, samples.edgeTaperDb,
            samples.spillover);
}

// The samples travel as well as the figures made from them: a free focus is sought from the
// co-polar samples of all the rows, after they have been gathered.
template <class Archive, FieldsOf<HybridFeedSamples> Samples>
void rowFields(Archive& archive, Samples& samples) {
    archive(samples.coPolar, samples.spillover);
}

template <class Archive, FieldsOf<HybridFeedFigures> Figures>
void rowFields(Archive& archive, Figures& feed) {
    archive(feed.edgeTaperDb, feed.edgeIlluminationDb, feed.spilloverEfficiency,
            feed.polarisationEfficiency, feed.illuminationEfficiency, feed.phaseEfficiency,
            feed.apertureEfficiency);
}

// The kind and index must arrive intact, as the mode's label is worked out from them when the row
// is emitted.
template <class Archive, FieldsOf<modes::CircularMode> Mode>
void rowFields(Archive& archive, Mode& mode) {
    archive(mode.kind, mode.index, mode.chi, mode.norm, mode.besselAtChi);
}

template <class Archive, FieldsOf<HybridField> Field>
void rowFields(Archive& archive, Field& field) {
    archive(field.a, field.b);
}

template <class Archive, FieldsOf<SphericalWaves> Waves>
void rowFields(Archive& archive, Waves& waves) {
    archive(waves.nMax, waves.minusOne, waves.plusOne);
}

// The aperture's modes and waves are parallel lists, read by one index when the tables are
// written. The far field is carried because the cuts and patterns are written from the gathered
// row and not where it was made.
template <class Archive, FieldsOf<AnalysisFigures> Figures>
void rowFields(Archive& archive, Figures& figures) {
    archive(figures.s11, figures.returnLossDb, figures.modePowers, figures.directivityDbi,
            figures.crossPolar, figures.beamwidthsE, figures.beamwidthsH, figures.phaseCentreMm,
            figures.feedSamples, figures.feed, figures.converged, figures.apertureNearCutOff,
            figures.apertureModes, figures.apertureWaves, figures.farField, figures.sphericalWaves);
}

template <class Archive, FieldsOf<AnalysisRow> Row>
void rowFields(Archive& archive, Row& row) {
    archive(row.frequencyGHz, row.inputCutOff, row.figures, row.noSolution);
}

template <class Archive, FieldsOf<FigureSlope> Slope>
void rowFields(Archive& archive, Slope& figure) {
    archive(figure.value, figure.slope);
}

template <class Archive, FieldsOf<DishFigureSlopes> Slopes>
void rowFields(Archive& archive, Slopes& dish) {
    archive(dish.edgeTaperDb, dish.spilloverEfficiency, dish.polarisationEfficiency,
            dish.illuminationEfficiency, dish.phaseEfficiency, dish.apertureEfficiency);
}

template <class Archive, FieldsOf<AnalysisGradient> Gradient>
void rowFields(Archive& archive, Gradient& gradient) {
    archive(gradient.returnLossDb, gradient.directivityDbi, gradient.crossPolar,
            gradient.crossPolarSlope, gradient.dish, gradient.nearCutOff, gradient.leastBetaOverK);
}

// The outermost record. The dish's directivity is already set here where the focus was known
// beforehand; with a free focus it is filled in after the rows are gathered.
template <class Archive, FieldsOf<AnalyseRow> Row>
void rowFields(Archive& archive, Row& row) {
    archive(row.frequencyGHz, row.analysis, row.dishDirectivityDbi, row.gradient);
}

}  // namespace flaron
