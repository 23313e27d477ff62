/*
 * Passes one frequency's spherical-wave coefficients and their power to the run's sink, or warns
 * and leaves the block out when a number in it is not finite.
 */
#include "study/common/spherical_wave_blocks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <utility>
#include <vector>

#include "study/engine/values.hpp"

namespace flaron {
namespace {

bool allFinite(const std::vector<std::array<std::complex<double>, 2>>& side) {
    return std::all_of(side.begin(), side.end(), [](const auto& pair) {
        return std::isfinite(pair[0].real()) && std::isfinite(pair[0].imag()) &&
               std::isfinite(pair[1].real()) && std::isfinite(pair[1].imag());
    });
}

}  // namespace

void emitSphericalWaves(RunSink& sink, std::string title, double frequencyGHz,
                        const SphericalWaves& waves) {
    const double power = blockPower(waves);
    // The power is tested beside the coefficients, since finite terms can still add up to an
    // overflow. One NaN or infinity on either side drops the whole frequency, and the early return
    // keeps its block from the sink.
    if (!std::isfinite(power) || !allFinite(waves.minusOne) || !allFinite(waves.plusOne)) {
        sink.warning("the .sph file leaves out " + shortestText(frequencyGHz) +
                     " GHz: its spherical-wave coefficients are not finite");
        return;
    }
    sink.sphericalWaves({.title = std::move(title),
                         .frequencyGHz = frequencyGHz,
                         .nMax = waves.nMax,
                         .minusOne = waves.minusOne,
                         .plusOne = waves.plusOne,
                         .power = power});
}

}  // namespace flaron
