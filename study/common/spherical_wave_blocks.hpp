#pragma once

// A frequency's spherical-wave coefficients handed to the run's .sph file:
// the block with its power, or, where a coefficient is not finite (a row the
// model could not compute), a warning naming the frequency in its place.

#include <string>

#include "pattern/spherical_waves.hpp"
#include "study/run.hpp"

namespace flaron {

void emitSphericalWaves(RunSink& sink, std::string title, double frequencyGHz,
                        const SphericalWaves& waves);

}  // namespace flaron
