#include "classic/universal_tables.hpp"

#include <cassert>
#include <cmath>
#include <cstddef>

#include "classic/interpolation.hpp"
#include "numeric/single.hpp"

namespace flaron {
namespace {

// Beamwidth parameter u (the smallest u > 0 at which 20 log10 |P(u)/P(0)| of
// the aperture integral P(u) = int_0^1 f(x) J0(u x) x dx reaches minus the
// crossing level) for S = 0, 0.04, ..., 1.00; one table per level index:
// 10 log10 2, 20 log10 2, 10 and 20 dB. As the phase error grows, the main
// lobe fills in and widens, slowly at first, then fast once the 20 dB level
// merges with the first sidelobe region.
constexpr std::array<std::array<float, kBeamwidthEntries>, kLevelCount> kBeamwidthTables{{
    {2.077948f, 2.079126f, 2.082687f, 2.088718f, 2.097361f, 2.108829f, 2.123423f,
     2.141534f, 2.163687f, 2.190569f, 2.223088f, 2.26245f,  2.310278f, 2.368799f,
     2.441116f, 2.53167f,  2.646942f, 2.796551f, 2.994612f, 3.259663f, 3.60609f,
     4.018924f, 4.447527f, 4.85362f,  5.233142f, 5.598391f},
    {2.87668f,  2.878914f, 2.885682f, 2.897174f, 2.91372f,  2.935814f, 2.964156f,
     2.999698f, 3.043733f, 3.098007f, 3.164913f, 3.247745f, 3.35108f,  3.481292f,
     3.647004f, 3.858696f, 4.125004f, 4.442953f, 4.79077f,  5.14186f,  5.484654f,
     5.823429f, 6.170955f, 6.544096f, 6.959558f, 7.420911f},
    {3.597773f, 3.602028f, 3.614957f, 3.637064f, 3.669239f, 3.712862f, 3.769938f,
     3.843345f, 3.93717f,  4.057178f, 4.211246f, 4.40895f,  4.657804f, 4.953253f,
     5.271952f, 5.587811f, 5.891289f, 6.187748f, 6.489644f, 6.813403f, 7.178843f,
     7.604236f, 8.085205f, 8.57728f,  9.039486f, 9.470125f},
    {4.671149f,  4.687815f,  4.74047f,  4.838681f,  5.006063f,  5.305258f,  5.845149f,
     6.337917f,  6.661299f,  6.917881f, 7.15341f,   7.393873f,  7.66329f,   7.993631f,
     8.426123f,  8.947212f,  9.435171f, 9.851454f,  10.233665f, 10.625013f, 11.074522f,
     11.635614f, 12.265827f, 12.82365f, 13.305925f, 13.770584f},
}};

// Gain loss -10 log10(eta) in dB for S = 0, 0.02, ..., 1.00, where eta is the
// aperture efficiency 2 |int f x dx|^2 / int |f|^2 x dx of the same field:
// 1.601 dB for the in-phase J0 taper, growing with the quadratic phase error.
constexpr std::array<float, kGainLossEntries> kGainLossTable{
    1.601f, 1.605f, 1.615f, 1.633f, 1.658f, 1.690f,  1.729f,  1.776f, 1.829f, 1.890f, 1.958f,
    2.033f, 2.115f, 2.205f, 2.302f, 2.406f, 2.517f,  2.636f,  2.763f, 2.896f, 3.037f, 3.186f,
    3.342f, 3.506f, 3.677f, 3.855f, 4.041f, 4.234f,  4.435f,  4.644f, 4.859f, 5.082f, 5.312f,
    5.549f, 5.792f, 6.043f, 6.300f, 6.563f, 6.832f,  7.106f,  7.385f, 7.669f, 7.956f, 8.247f,
    8.540f, 8.834f, 9.129f, 9.423f, 9.715f, 10.004f, 10.288f,
};

// Three-point window over one table: step h, offset c and the largest first
// entry, so that the window always lies inside the table.
struct Window {
    float step;
    float offset;
    int largestFirstEntry;
};
constexpr Window kBeamwidthWindow{kBeamwidthTableStep, 1.0f, kBeamwidthEntries - 2};
constexpr Window kGainLossWindow{kGainLossTableStep, 1.1f, kGainLossEntries - 2};
constexpr int kWindowPoints = 3;

// K = trunc(S/h + c), clamped to 1..Kmax (NaN gives 1); nodes (K+i-2) h and
// entries K..K+2; the Lagrange parabola through them at S.
float threePointLookup(const float* table, const Window& window, float phaseDeviation) {
    const int first = truncateClamped(double(phaseDeviation) / window.step + window.offset, 1,
                                      window.largestFirstEntry);
    std::array<float, kWindowPoints> nodes{};
    std::array<float, kWindowPoints> values{};
    for (int i = 0; i < kWindowPoints; ++i) {
        nodes[static_cast<std::size_t>(i)] = single(double(first + i - 1) * window.step);
        values[static_cast<std::size_t>(i)] = table[first - 1 + i];
    }
    return ALGIP(phaseDeviation, nodes.data(), values.data(), kWindowPoints);
}

}  // namespace

std::size_t levelSlot(int levelIndex) {
    assert(levelIndex >= 1 && levelIndex <= kLevelCount && "level index must be 1..4");
    return static_cast<std::size_t>(levelIndex - 1);
}

float correctionLevel(int levelIndex) {
    return kCorrectionLevels[levelSlot(levelIndex)];
}

float beamwidthParameter(float phaseDeviation, int levelIndex) {
    return threePointLookup(kBeamwidthTables[levelSlot(levelIndex)].data(), kBeamwidthWindow,
                            phaseDeviation);
}

float gainLoss(float phaseDeviation) {
    return threePointLookup(kGainLossTable.data(), kGainLossWindow, phaseDeviation);
}

float obliquityLoss(float beamwidthDegrees) {
    const double halfAngle = double(beamwidthDegrees) * kRadiansPerDegree / 2.0;
    return single(-20.0 * std::log10((1.0 + std::cos(halfAngle)) / 2.0));
}

const std::array<std::array<float, kBeamwidthEntries>, kLevelCount>& beamwidthTables() {
    return kBeamwidthTables;
}

const std::array<float, kGainLossEntries>& gainLossTable() {
    return kGainLossTable;
}

}  // namespace flaron
