/*
 * Turns what was solved for a mode-matched horn into what a run hands out: the column list of the
 * Touchstone table, one cut per plane from the far-field samples, and the set of model edges read
 * off a row. The functions share no changing state; the column list is built on first use and
 * handed out by reference after that.
 */
#include "study/common/matched_files.hpp"

#include <array>
#include <string>

#include "numeric/physical_constants.hpp"
#include "study/engine/reader.hpp"

namespace flaron {
namespace {

// A column of a table besides the rows, named by its quantity.
Column named(std::string_view quantity) {
    return {.name = std::string(quantity), .quantity = quantity};
}

// The planes of a cut file, and its angles: 0 to 180 degrees by half a
// degree.
constexpr std::array<float, 3> kCutPlanes{0.0f, 45.0f, 90.0f};
// 361 samples half a degree apart end at 360 x 0.5 = 180 degrees. The build stops if either
// constant changes, since the cuts start at 0.0 and would no longer end at 180.
static_assert(kFarFieldSamples == 361 && kFarFieldStepDegrees == 0.5, "the cuts' angles");

}  // namespace

const std::vector<Column>& touchstoneColumns() {
    static const std::vector<Column> kColumns{named("frequency_ghz"), named("s11_re"),
                                              named("s11_im")};
    return kColumns;
}

void emitMatchedCuts(RunSink& sink, std::size_t modes, float frequencyGHz,
                     std::span<const HybridField> farField) {
    // One buffer serves the three planes: each pass overwrites all its entries before they are
    // handed on.
    std::vector<CutValue> values(farField.size());
    for (const float phi : kCutPlanes) {
        const double radians = radiansFromDegrees(double(phi));
        sink.cutBegin({"FLARON whole horn by mode matching (" + std::to_string(modes) +
                           " modes) F=" + shownOf(frequencyGHz) + " GHz phi=" + shownOf(phi) +
                           " deg, phase about the aperture centre",
                       0.0, kFarFieldStepDegrees, farField.size(), double(phi)});
        for (std::size_t i = 0; i < farField.size(); ++i) {
            values[i] = {TwoPlanePattern::coPolar(farField[i], radians),
                         TwoPlanePattern::crossPolar(farField[i], radians)};
        }
        sink.cutValues(values);
    }
}

EdgeSet matchedEdges(const AnalysisRow& row) {
    EdgeSet edges;
    edges.add(ModelEdge::InputCutOff, row.inputCutOff);
    edges.add(ModelEdge::NoSolution, row.noSolution);
    if (const std::optional<AnalysisFigures>& f = row.figures) {
        // An empty `converged` means the check was not made and meets no edge; only a check that
        // came out false does.
        edges.add(ModelEdge::NotConverged, f->converged.has_value() && !*f->converged);
        edges.add(ModelEdge::ApertureNearCutOff, f->apertureNearCutOff);
        edges.add(ModelEdge::CrossPolarAtBound, f->crossPolar.atSearchBound);
    }
    return edges;
}

}  // namespace flaron
