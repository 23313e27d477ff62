/*
 * Refuses pattern angles outside 0 to 180 degrees, testing the first and last of a range or all
 * values of a list.
 */
#include "study/pattern/pattern_checks.hpp"

#include "study/common/checks.hpp"

namespace flaron {

void checkAngles(const SweepRead& thetaDegrees) {
    const std::vector<float> ends =
        thetaDegrees.range ? std::vector<float>{thetaDegrees.range->start,
                                                thetaDegrees.at(thetaDegrees.count() - 1)}
                           : thetaDegrees.list;
    for (const float angle : ends) {
        // The negated form refuses a NaN angle too.
        if (!(angle >= 0.0f && angle <= 180.0f)) {
            throw InputError("theta", "an angle is outside [0, 180]");
        }
    }
}

}  // namespace flaron
