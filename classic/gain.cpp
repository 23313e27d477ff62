#include "classic/gain.hpp"

#include <cmath>

#include "classic/universal_tables.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {
constexpr float kInverseWavenumber = 1.878482f;  // 11.80285 / (2 pi): a F / this = k a
// 20 / ln 10 as the gain routine holds it: one float step below the pattern
// routine's 8.68589. Both spellings stay, since printed digits depend on each.
constexpr float kDbPerNeper = 8.685889f;
}  // namespace

void CRNGN(const float& F, const float& a, const float& R, float& G) {
    const float wavelength = wavelengthInches(F);
    const float lossDb = gainLoss(phaseDeviation(a, R, wavelength));
    G = single(double(kDbPerNeper) * std::log(double(a) * F / kInverseWavenumber) - lossDb);
}

}  // namespace flaron
