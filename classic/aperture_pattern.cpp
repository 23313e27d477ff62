#include "classic/aperture_pattern.hpp"

#include <cmath>
#include <cstddef>

#include "classic/bessel.hpp"
#include "classic/quadrature.hpp"
#include "numeric/bessel_zeros.hpp"
#include "numeric/physical_constants.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {
// 2 pi as the pattern routine holds it: one float step above the beamwidth
// routines' 6.283185. Both spellings stay, since printed digits depend on each.
constexpr float kTwoPi = 6.2831853f;
// The aperture field vanishes at the rim: J0's first zero, held in single
// precision as the classic routines hold every quantity (2.4048254).
constexpr float kFirstZeroOfJ0 = single(kJ0FirstZero);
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

namespace {

// Transverse factor u = k a |sin theta| of the Bessel kernel.
float transverseFactor(float theta, float a, float wavelength) {
    return single(std::fabs(std::sin(double(theta))) * (double(kTwoPi) * a) / wavelength);
}

// The magnitude of the integral from its parts; below the floor, the
// sample is the floor's amplitude at phase 0.
float magnitudeOf(float realPart, float imaginaryPart) {
    return single(std::sqrt(double(imaginaryPart) * imaginaryPart + double(realPart) * realPart));
}

float phaseOf(float realPart, float imaginaryPart) {
    return single(std::atan2(double(imaginaryPart), double(realPart)) / kRadiansPerDegree);
}

ApertureSample sampleFromParts(float realPart, float imaginaryPart) {
    const float magnitude = magnitudeOf(realPart, imaginaryPart);
    if (magnitude < kMagnitudeFloor) {
        return {kFloorAmplitudeDb, 0.0f};
    }
    return {single(double(kDbPerNeper) * std::log(double(magnitude))),
            phaseOf(realPart, imaginaryPart)};
}

// The 16-point rule on [0, 1] as CCH11 evaluates it, with the taper
// x J0(2.4048254 x) at each node as FX2 forms it. They depend on nothing
// but the nodes, so they are computed once per program.
struct ApertureNodes {
    GaussLegendreSchedule schedule;
    std::array<float, AperturePatternSampler::kNodes> tapers{};
};

const ApertureNodes& apertureNodes() {
    static const ApertureNodes kApertureNodes = [] {
        ApertureNodes made{gaussLegendreSchedule(kLowerLimit, kUpperLimit, kQuadratureOrder), {}};
        for (std::size_t i = 0; i < made.tapers.size(); ++i) {
            const float x = made.schedule.abscissas[i];
            const float taperArgument = single(double(kFirstZeroOfJ0) * x);
            made.tapers[i] = single(double(BESJ0(taperArgument)) * x);
        }
        return made;
    }();
    return kApertureNodes;
}

}  // namespace

void CCH11(const float& F, const float& a, const float& R, const float& theta, float& amplitude,
           float& phase) {
    const float wavelength = wavelengthInches(F);
    const int order = kQuadratureOrder;
    const float s = phaseDeviation(a, R, wavelength);

    IntegrandBlock block{};
    block.transverseFactor = transverseFactor(theta, a, wavelength);
    block.phaseCoefficient = single(double(kTwoPi) * s);
    float realPart = 0.0f;
    float imaginaryPart = 0.0f;
    block.partSelector = kRealPart;
    GLINT(kLowerLimit, kUpperLimit, block.abscissa, FX2, order, realPart);
    block.partSelector = kImaginaryPart;
    GLINT(kLowerLimit, kUpperLimit, block.abscissa, FX2, order, imaginaryPart);

    const ApertureSample sample = sampleFromParts(realPart, imaginaryPart);
    amplitude = sample.amplitudeDb;
    phase = sample.phaseDegrees;
}

AperturePatternSampler::AperturePatternSampler(float F, float a, float R)
    : wavelength_(wavelengthInches(F)), apertureRadius_(a) {
    const float phaseCoefficient = single(double(kTwoPi) * phaseDeviation(a, R, wavelength_));
    const ApertureNodes& nodes = apertureNodes();
    abscissas_ = &nodes.schedule;
    tapers_ = &nodes.tapers;
    for (std::size_t i = 0; i < cosines_.size(); ++i) {
        const float x = nodes.schedule.abscissas[i];
        const double phase = double(phaseCoefficient) * x * x;
        cosines_[i] = std::cos(phase);
        sines_[i] = std::sin(phase);
    }
}

std::pair<float, float> AperturePatternSampler::parts(float theta) const {
    const float u = transverseFactor(theta, apertureRadius_, wavelength_);
    // The real product of taper and kernel at each node, as FX2 forms it
    // before it applies the cosine or the sine.
    std::array<float, kNodes> amplitudes = *tapers_;
    if (u != 0.0f) {
        std::array<float, kNodes> kernels{};
        BESJ0OfMultiples(u, std::span(abscissas_->abscissas).first<kNodes>(), kernels);
        for (std::size_t i = 0; i < amplitudes.size(); ++i) {
            amplitudes[i] = single(double(kernels[i]) * amplitudes[i]);
        }
    }
    const auto node = [](int i) { return static_cast<std::size_t>(i); };
    const float realPart = sumGaussLegendreOf<kNodes>(
        *abscissas_, [&](int i) { return single(cosines_[node(i)] * amplitudes[node(i)]); });
    const float imaginaryPart = sumGaussLegendreOf<kNodes>(
        *abscissas_, [&](int i) { return single(-(sines_[node(i)] * amplitudes[node(i)])); });
    return {realPart, imaginaryPart};
}

ApertureSample AperturePatternSampler::at(float theta) const {
    const auto [realPart, imaginaryPart] = parts(theta);
    return sampleFromParts(realPart, imaginaryPart);
}

float AperturePatternSampler::phaseAt(float theta) const {
    const auto [realPart, imaginaryPart] = parts(theta);
    if (magnitudeOf(realPart, imaginaryPart) < kMagnitudeFloor) {
        return 0.0f;
    }
    return phaseOf(realPart, imaginaryPart);
}

}  // namespace flaron
