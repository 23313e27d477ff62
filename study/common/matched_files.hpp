#pragma once

// What the studies of a mode-matched horn write besides their rows, alike
// for every study that solves one: S11 at the input as the rows of a
// Touchstone file, the far field's cuts at phi = 0, 45 and 90 degrees for a
// reflector code, and the edges of the model a solved row meets.

#include <cstddef>
#include <span>
#include <vector>

#include "model/horn_analysis.hpp"
#include "study/common/edges.hpp"
#include "study/run.hpp"

namespace flaron {

// The columns of the "touchstone" table: frequency_ghz, s11_re, s11_im.
const std::vector<Column>& touchstoneColumns();

// The cuts of a frequency at phi = 0, 45 and 90 degrees, phase about the
// aperture centre, |co(0)|^2 the directivity; `frequencyGHz` as its row
// shows it.
void emitMatchedCuts(RunSink& sink, std::size_t modes, float frequencyGHz,
                     std::span<const HybridField> farField);

// The edges a solved row met: its input guide cut off, no finite solution,
// S11 that moved with the mode count (where the convergence was checked),
// an aperture mode at its cut-off, a cross-polar peak on the search's 90
// degree bound.
EdgeSet matchedEdges(const AnalysisRow& row);

}  // namespace flaron
