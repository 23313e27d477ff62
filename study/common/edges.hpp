#pragma once

// The edges of the model a row can meet, each a warning of the front ends
// (warnings.cpp holds their words, in this order).

#include <bitset>
#include <cstddef>

namespace flaron {

enum class ModelEdge {
    NoHorn,              // a design: no horn has the beamwidth at that level
    NoFeedHorn,          // a feed: no horn has the taper at the rim
    NoCone,              // R <= a: no cone has the radii
    NoBeamwidth,         // a level the main lobe does not reach
    BelowCutOff,         // a < 0.3828 wavelengths: no hybrid mode
    PastNinety,          // a level crossing more than 90 degrees off the axis
    FarFieldUnresolved,  // far-field figures asked for, but too large a far field
    HybridBelowCutOff,   // slots given: the slotted guide carries no HE11 mode
    SlotsPastHalfWave,   // slots given: past half a wave deep, the mode is TE11
    BestAtWorkBound,     // a feed's best: at the work bound that cut its search
    BestAtCutOff,        // a feed's best: at the small end of its search, below cut-off
    BestAtThroat,        // a feed of one length: its best at the profile's throat
    BelowTm11CutOff,     // single-mode figures where the aperture is below TM11's cut-off
    InputCutOff,         // mode matching: the input guide carries no TE11 wave
    NotConverged,        // mode matching: S11 moves with the mode count
    NoSolution,          // mode matching: no finite figures (a wave impedance unbounded)
    ApertureNearCutOff,  // mode matching: an aperture mode radiates the cut-off blend
    CrossPolarAtBound,   // the cross-polar peak lies on the search's 90 degree bound
    NotDrawn,            // a band's feed: the profile rules do not draw the row's horn
    OutsideTables,       // S above 1: the gain and phase-centre tables extrapolate
};
constexpr std::size_t kModelEdgeCount = static_cast<std::size_t>(ModelEdge::OutsideTables) + 1;

// The edges a row met.
class EdgeSet {
public:
    void add(ModelEdge edge, bool met = true) {
        if (met) {
            bits_.set(static_cast<std::size_t>(edge));
        }
    }
    bool has(ModelEdge edge) const { return bits_.test(static_cast<std::size_t>(edge)); }
    bool none() const { return bits_.none(); }

private:
    std::bitset<kModelEdgeCount> bits_;
};

}  // namespace flaron
