#include "pattern/aperture_pattern.hpp"

#include <cmath>

#include "numeric/bessel.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/quadrature.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {
// 2 pi as the pattern routine holds it: one float step above the beamwidth
// routines' 6.283185. Both spellings stay, since printed digits depend on each.
constexpr float kTwoPi = 6.2831853f;
constexpr float kFirstZeroOfJ0 = 2.4048254f;  // the aperture field vanishes at the rim
constexpr float kLowerLimit = 0.0f;
constexpr float kUpperLimit = 1.0f;
constexpr int kQuadratureOrder = 16;
constexpr float kRealPart = 0.0f;
constexpr float kImaginaryPart = 1.0f;
constexpr float kMagnitudeFloor = 1.0E-6f;
constexpr float kFloorAmplitudeDb = -120.0f;
// 20 / ln 10 as the pattern routine holds it: one float step above the gain
// routine's 8.685889. Both spellings stay, since printed digits depend on each.
constexpr float kDbPerNeper = 8.68589f;

const IntegrandBlock& blockOf(const float& abscissa) {
    // The abscissa is the first member of a standard-layout block, so the two
    // are pointer-interconvertible.
    return *reinterpret_cast<const IntegrandBlock*>(&abscissa);
}
}  // namespace

float FX2(const float& abscissa) {
    const IntegrandBlock& block = blockOf(abscissa);
    const float x = block.abscissa;
    const float taperArgument = single(double(kFirstZeroOfJ0) * x);
    float f = single(double(BESJ0(taperArgument)) * x);
    if (block.transverseFactor != 0.0f) {
        // On the axis J0(0) = 1 and the kernel is skipped.
        const float kernelArgument = single(double(block.transverseFactor) * x);
        f = single(double(BESJ0(kernelArgument)) * f);
    }
    const double phase = double(block.phaseCoefficient) * x * x;
    if (block.partSelector == kRealPart) {
        f = single(std::cos(phase) * f);
    }
    if (block.partSelector == kImaginaryPart) {
        f = single(-(std::sin(phase) * f));
    }
    return f;
}

void CCH11(const float& F, const float& a, const float& R, const float& theta, float& amplitude,
           float& phase) {
    const float wavelength = wavelengthInches(F);
    const int order = kQuadratureOrder;
    const float s = phaseDeviation(a, R, wavelength);
    const float u = single(std::fabs(std::sin(double(theta))) * (double(kTwoPi) * a) / wavelength);

    IntegrandBlock block{};
    block.transverseFactor = u;
    block.phaseCoefficient = single(double(kTwoPi) * s);
    float realPart = 0.0f;
    float imaginaryPart = 0.0f;
    block.partSelector = kRealPart;
    GLINT(kLowerLimit, kUpperLimit, block.abscissa, FX2, order, realPart);
    block.partSelector = kImaginaryPart;
    GLINT(kLowerLimit, kUpperLimit, block.abscissa, FX2, order, imaginaryPart);

    const float magnitude =
        single(std::sqrt(double(imaginaryPart) * imaginaryPart + double(realPart) * realPart));
    amplitude = kFloorAmplitudeDb;
    phase = 0.0f;
    if (magnitude < kMagnitudeFloor) {
        return;
    }
    amplitude = single(double(kDbPerNeper) * std::log(double(magnitude)));
    phase = single(std::atan2(double(imaginaryPart), double(realPart)) / kRadiansPerDegree);
}

}  // namespace flaron
