/*
 * Refuses a design sweep before a row is computed, by throwing InputError under the key of the
 * input to change. The sweep's row count is checked first, then a few probed S values stand for
 * the whole sweep: their sign, their size and the aperture they lead to. An oversized aperture is
 * blamed on the beamwidth, not on S.
 */
#include "study/design/design_checks.hpp"

#include <array>
#include <cmath>

#include "classic/table_method.hpp"
#include "model/pattern_method.hpp"
#include "numeric/single.hpp"
#include "study/common/checks.hpp"
#include "study/engine/values.hpp"

namespace flaron {

namespace {

// S not below 0, not above 100, and the aperture the beamwidth asks for at
// each probed S within a run's bounded work.
void checkDesignS(const DesignInputs& inputs, std::span<const float> probes,
                  std::string_view shownBeamwidth) {
    // The sign has a loop of its own so that it is reported first: the list 200,-1 is refused for
    // -1.
    for (const float probe : probes) {
        if (probe < 0.0f) {
            throw InputError("s", "an S below 0 gives a negative slant radius");
        }
    }
    for (const float probe : probes) {
        // Written as a negated comparison so that NaN, which passes the loop above, is refused
        // here.
        if (!(probe <= kLargestPhaseDeviation)) {
            throw InputError("s", "an S above 100 cycles is beyond what a run computes");
        }
    }
    for (const float probe : probes) {
        // No radius at a probe is no refusal here: designRow marks such an S as a row without a
        // horn.
        const std::optional<double> radius = designedApertureWavelengths(
            probe, inputs.beamwidthDegrees, inputs.levelDb, inputs.method == Method::Tables);
        if (radius && !(*radius <= kLargestApertureWavelengths)) {
            // Takes the aperture as inverse to the beamwidth: if 10 deg needs 2000 wavelengths,
            // about 20 deg needs 1000.
            const double least = inputs.beamwidthDegrees * *radius / kLargestApertureWavelengths;
            throw InputError("beamwidth",
                             shownText(shownBeamwidth) + " deg needs an aperture radius " +
                                 "of more than 1000 wavelengths at S = " + shownDecimal(probe) +
                                 ", beyond what a run computes; at least about " +
                                 shownDecimal(static_cast<float>(least)) + " deg");
        }
    }
}
}  // namespace

void checkDesignSweep(const DesignInputs& inputs, const SweepRead& s,
                      std::string_view shownBeamwidth) {
    if (!s.range) {
        checkRows(double(s.list.size()), "s");
        checkDesignS(inputs, s.list, shownBeamwidth);
        return;
    }
    const Sweep& range = *s.range;
    if (range.start < 0.0f || range.stop < 0.0f) {
        throw InputError("s", "an S below 0 gives a negative slant radius");
    }
    checkRows(double(range.count()), "s");
    // For 0:1:0.1, which has 11 rows, these are rows 0, 5 and 10.
    const std::array<float, 3> probes{range.start, range.at(range.count() / 2),
                                      range.at(range.count() - 1)};
    checkDesignS(inputs, probes, shownBeamwidth);
}

}  // namespace flaron
