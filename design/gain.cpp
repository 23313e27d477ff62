/*
 * Works out a gain in dB as 20 log10(k a) less the loss that gainLoss returns for the phase
 * deviation a² / (2 wavelength R).
 */
#include "design/gain.hpp"

#include <cmath>

#include "design/universal_tables.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {
constexpr float kInverseWavenumber = 1.878482f;  // 11.80285 / (2 pi): a F / this = k a
constexpr float kDbPerNeper = 8.685889f;         // 20 / ln 10
}  // namespace

void CRNGN(const float& F, const float& a, const float& R, float& G) {
    const float wavelength = single(double(kWavelengthConstant) / F);
    const float phaseDeviation = single(double(a) * a / (double(wavelength) * 2.0 * R));
    const float lossDb = gainLoss(phaseDeviation);
    // kDbPerNeper turns the natural logarithm into 20 log10, so doubling a adds about 6 dB before
    // the loss.
    G = single(double(kDbPerNeper) * std::log(double(a) * F / kInverseWavenumber) - lossDb);
}

}  // namespace flaron
