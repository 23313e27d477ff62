#include "profile/corrugation_rules.hpp"

#include <cmath>
#include <numbers>

#include "numeric/bessel_zeros.hpp"

namespace flaron::profile {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// The first zero of J1': the TE11 cut-off of a circular guide in k a.
constexpr double kTe11CutOffKa = kJ1PrimeFirstZero;
// A wideband converter starts at this much above fmin.
constexpr double kWideBandCentreFactor = 1.2;
// The variable-width converter's first slot is sigma lambda_c / 1.15 deep.
constexpr double kVariableWidthDepthDivisor = 1.15;

}  // namespace

double te11CutOffRadiusMm(double frequencyGHz) {
    return kTe11CutOffKa * kLightMmGHz / (kTwoPi * frequencyGHz);
}

bool isNarrowBand(double fMinGHz, double fMaxGHz) {
    return fMaxGHz <= kNarrowBandRatio * fMinGHz;
}

double centreFrequencyGHz(double fMinGHz, double fMaxGHz) {
    return isNarrowBand(fMinGHz, fMaxGHz) ? std::sqrt(fMinGHz * fMaxGHz)
                                          : kWideBandCentreFactor * fMinGHz;
}

double curvatureFactor(double ka) {
    return std::exp(1.0 / (2.114 * std::pow(ka, 1.134)));
}

const char* converterName(ConverterKind kind) {
    return kind == ConverterKind::VariableDepth ? "variable-depth" : "variable-width";
}

double converterDepthMm(ConverterKind kind, int j, int slots, double firstDepthRatio,
                        double wavelengthCMm, double radiusMm) {
    const double kappa = curvatureFactor(kTwoPi / wavelengthCMm * radiusMm);
    if (kind == ConverterKind::VariableDepth) {
        // From sigma lambda_c (about half a wave, where HE11 starts as the
        // TE11 of a smooth wall) towards a quarter wave after the converter.
        const double along = double(j - 1) / slots;
        return (firstDepthRatio - along * (firstDepthRatio - kappa / 4.0)) * wavelengthCMm;
    }
    const double along = slots > 1 ? double(j - 1) / (slots - 1) : 0.0;
    const double first = firstDepthRatio * wavelengthCMm / kVariableWidthDepthDivisor;
    return (first + along * (wavelengthCMm / 4.0 - first)) * kappa;
}

double converterSlotRatio(ConverterKind kind, int j, int slots, double minRatio, double ratio) {
    if (kind == ConverterKind::VariableDepth) {
        return ratio;
    }
    const double along = slots > 1 ? double(j - 1) / (slots - 1) : 0.0;
    return minRatio + along * (ratio - minRatio);
}

double apertureSlotDepthMm(double wavelengthOMm, double apertureMm) {
    return wavelengthOMm / 4.0 * curvatureFactor(kTwoPi / wavelengthOMm * apertureMm);
}

double hornSlotDepthMm(int j, int converterSlots, int slots, double wavelengthCMm,
                       double wavelengthOMm, double radiusMm, double apertureMm) {
    const double kc = kTwoPi / wavelengthCMm;
    const double along = double(j - converterSlots - 1) / (slots - converterSlots - 1);
    // kappa(kc a_o) inside the bracket, so that the last slot ends at the
    // aperture's quarter wave at fo exactly.
    const double fall = wavelengthCMm / 4.0 * curvatureFactor(kc * apertureMm) -
                        apertureSlotDepthMm(wavelengthOMm, apertureMm);
    return wavelengthCMm / 4.0 * curvatureFactor(kc * radiusMm) - along * fall;
}

}  // namespace flaron::profile
