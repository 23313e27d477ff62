/*
 * Gives the wording for how each figure was found, as pairs of string literals, so the pointers in
 * them stay valid for the whole run. designMethods takes the list of commonMethods and appends its
 * own entries, which keeps the shared figures first. The method changes only the gain and
 * beamwidth texts.
 */
#include "study/common/methods.hpp"

namespace flaron {

MethodNotes commonMethods(Method method) {
    // Only Pattern integrates the sphere; any other method gets the table wording.
    return {{"gain", method == Method::Pattern
                         ? "directivity on the axis, from the power integrated over the sphere"
                         : "universal gain-loss table of S"},
            {"phase_centre",
             "phase of the aperture integral fitted from the axis to the 10 dB beam edge of the "
             "universal tables"},
            {"gaussian_beam",
             "fundamental Gaussian beam best coupled to the J0 aperture field (w = 0.6435 a)"},
            {"feed",
             "integrated over the far-field pattern, phase about the phase centre, split at "
             "nulls"}};
}

const char* beamwidthMethod(Method method) {
    return method == Method::Pattern ? "solved from the far-field pattern at each level"
                                     : "universal beamwidth tables with the obliquity correction";
}

MethodNotes designMethods(Method method) {
    MethodNotes notes = commonMethods(method);
    notes.emplace_back("aperture_radius", beamwidthMethod(method));
    notes.emplace_back("slant_radius", "from the aperture radius and S");
    notes.emplace_back("geometry", "the cone through the aperture rim, where R > a");
    return notes;
}

}  // namespace flaron
