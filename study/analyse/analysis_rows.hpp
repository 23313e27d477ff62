#pragma once

// The analysis study's rows: the whole horn by mode matching at each
// frequency, as columns every front end reads, the summary of its band, and
// the words of its method. The figures are the far-field engine's, in double
// precision.

#include <cstddef>
#include <string_view>
#include <vector>

#include "model/analysis_gradient.hpp"
#include "model/horn_analysis.hpp"
#include "study/common/band.hpp"
#include "study/common/edges.hpp"
#include "study/common/methods.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"
#include "study/run.hpp"

namespace flaron {

struct AnalyseRow {
    float frequencyGHz;  // as the sweep gives it; the model works at its decimal
    AnalysisRow analysis;
    std::optional<double> dishDirectivityDbi{};  // with a dish and the feed's figures
    // The figures' slopes in the staircase's radii and lengths, where asked.
    std::optional<AnalysisGradient> gradient{};
};

// The edges a row met: its input guide cut off, no finite solution, a
// level its main lobe does not reach, S11 that moves with the mode count,
// an aperture mode at its cut-off, a cross-polar peak on the search's 90
// degree bound.
EdgeSet analysisEdges(const AnalyseRow& row);

// The columns of a run: frequency, return loss, S11, the four lowest
// aperture modes' powers, directivity, the cross-polar peak and its angle,
// the E- and H-plane beamwidths at each level, the phase centre,
// input_cut_off, no_solution, near_cut_off; `converged` with the
// convergence check, the feed figures of the pattern with a rim, and the
// dish's directivity with its diameter.
std::vector<RunColumn<AnalyseRow>> analysisColumns(const LengthUnit& unit,
                                                   const std::vector<float>& levelsDb,
                                                   bool withFeed, bool withConvergence,
                                                   bool withDish = false);

// The band of a run as its rows come: the runs where the return loss is at
// least 20 dB (and at least a limit given), where the cross-polar peak is at
// or below -30 and -35 dB, and the worst of each.
class AnalysisBand {
public:
    explicit AnalysisBand(std::vector<double> returnLossLimitsDb);
    void add(const AnalyseRow& row);
    // The JSON's summary and the table's footer lines.
    StudySummary summary();

private:
    std::vector<double> returnLossLimits_;
    CrossPolarBand returnLoss_;  // of the return loss negated: at or below -limit
    CrossPolarBand crossPolar_;
    std::optional<std::pair<double, float>> worstReturnLoss_;  // dB, GHz
    std::optional<std::pair<double, float>> worstCrossPolar_;
};

// The return loss every band is held to: 20 dB.
constexpr double kBandReturnLossDb = 20.0;

MethodNotes analysisMethods(bool withFeed, bool withDish = false);

}  // namespace flaron
