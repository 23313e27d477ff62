#include "pattern/spherical_waves.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "numeric/gauss_legendre_rule.hpp"

namespace flaron {
namespace {

using Complex = std::complex<double>;
constexpr Complex kI{0.0, 1.0};

// Modes beyond k a that the expansion keeps: the field of an aperture of
// radius a falls off fast past n = k a.
constexpr std::size_t kModesBeyondKa = 10;
// Points of the rule in cos(theta) beyond twice NMAX: the integrand of a
// field within NMAX is a polynomial of degree about 2 NMAX, so the rule is
// exact for it with room for the field's small part beyond NMAX.
constexpr std::size_t kExtraPoints = 40;

// (-i)^n.
Complex minusIPower(std::size_t n) {
    constexpr std::array<Complex, 4> kCycle{Complex{1.0, 0.0}, Complex{0.0, -1.0},
                                            Complex{-1.0, 0.0}, Complex{0.0, 1.0}};
    return kCycle[n % 4];
}

// The theta parts of K_1mn and K_2mn (theta and phi components) for m = +-1
// at x = cos(theta), n = 1 ... nMax, from the Legendre polynomials P_n and
// their derivatives, which the recurrences give stably up to the poles.
struct ThetaParts {
    std::vector<std::array<Complex, 2>> first;   // k^theta_1, k^phi_1
    std::vector<std::array<Complex, 2>> second;  // k^theta_2, k^phi_2
};

ThetaParts thetaPartsAt(double x, int m, std::size_t nMax) {
    ThetaParts parts;
    parts.first.resize(nMax);
    parts.second.resize(nMax);
    const double sign = m > 0 ? -1.0 : 1.0;  // (-m/|m|)^m
    double previous = 1.0;                   // P_{n-1}
    double previousDerivative = 0.0;         // P'_{n-1}
    double current = x;                      // P_n, from n = 1
    for (std::size_t n = 1; n <= nMax; ++n) {
        const auto order = double(n);
        const double derivative = x * previousDerivative + order * previous;  // P'_n
        const double normalised = std::sqrt((2.0 * order + 1.0) / (2.0 * order * (order + 1.0)));
        const double overSin = normalised * derivative;  // Pbar_n^1 / sin
        const double byTheta = normalised * (order * (order + 1.0) * current - x * derivative);
        const double scale = std::sqrt(2.0 / (order * (order + 1.0))) * sign;
        const Complex im = kI * double(m) * overSin;
        const Complex firstPhase = scale * minusIPower(n + 1);
        const Complex secondPhase = scale * minusIPower(n);
        parts.first[n - 1] = {firstPhase * im, -firstPhase * byTheta};
        parts.second[n - 1] = {secondPhase * byTheta, secondPhase * im};
        const double next = ((2.0 * order + 1.0) * x * current - order * previous) / (order + 1.0);
        previous = current;
        previousDerivative = derivative;
        current = next;
    }
    return parts;
}

// The nodes in x = cos(theta) on [-1, 1] and their weights: one rule of
// `points`, or panels of the largest rule where that is more.
struct Nodes {
    std::vector<double> x;
    std::vector<double> weights;
};

Nodes nodesOf(std::size_t points) {
    const auto most = std::size_t(kMostGaussLegendreOrder);
    const std::size_t panels = (points + most - 1) / most;
    const std::size_t order = std::min(points, most);
    const GaussLegendreRule rule = gaussLegendreRule(int(order));
    Nodes nodes;
    const double width = 2.0 / double(panels);
    for (std::size_t panel = 0; panel < panels; ++panel) {
        const double centre = -1.0 + (double(panel) + 0.5) * width;
        for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
            nodes.x.push_back(centre + 0.5 * width * rule.nodes[i]);
            nodes.weights.push_back(0.5 * width * rule.weights[i]);
        }
    }
    return nodes;
}

}  // namespace

std::size_t sphericalModesFor(double kTimesRadius) {
    return std::size_t(std::ceil(kTimesRadius)) + kModesBeyondKa;
}

SphericalWaves sphericalWavesOf(const std::function<HybridField(double theta)>& field,
                                std::size_t nMax) {
    SphericalWaves waves{nMax, std::vector<WavePair>(nMax), std::vector<WavePair>(nMax)};
    const Nodes nodes = nodesOf(2 * nMax + kExtraPoints);
    for (std::size_t i = 0; i < nodes.x.size(); ++i) {
        const double x = nodes.x[i];
        const HybridField at = field(std::acos(x));
        // (1/2) w A_{-m} and (1/2) w B_{-m}: A_{+-1} = A/2, B_{-1} = -i B/2, B_{+1} = i B/2.
        const double half = 0.25 * nodes.weights[i];
        const Complex thetaPart = half * at.a;
        for (const int m : {-1, 1}) {
            const Complex phiPart = (m > 0 ? -kI : kI) * half * at.b;
            const ThetaParts parts = thetaPartsAt(x, m, nMax);
            std::vector<WavePair>& out = m > 0 ? waves.plusOne : waves.minusOne;
            for (std::size_t n = 0; n < nMax; ++n) {
                out[n][0] += thetaPart * parts.first[n][0] + phiPart * parts.first[n][1];
                out[n][1] += thetaPart * parts.second[n][0] + phiPart * parts.second[n][1];
            }
        }
    }
    return waves;
}

SphericalWaves sphericalWavesOf(const TwoPlanePattern& pattern) {
    const double scale = 2.0 / std::sqrt(pattern.radiatedPower());
    const double kTimesRadius = 2.0 * std::numbers::pi * pattern.apertureRadiusWavelengths();
    return sphericalWavesOf(
        [&](double theta) {
            const HybridField at = pattern.field(theta);
            return HybridField{at.a * scale, at.b * scale};
        },
        sphericalModesFor(kTimesRadius));
}

double blockPower(const SphericalWaves& waves) {
    double sum = 0.0;
    for (const std::vector<WavePair>* side : {&waves.minusOne, &waves.plusOne}) {
        for (const WavePair& pair : *side) {
            sum += std::norm(pair[0]) + std::norm(pair[1]);
        }
    }
    return 0.5 * sum;
}

bool allFinite(const SphericalWaves& waves) {
    for (const std::vector<WavePair>* side : {&waves.minusOne, &waves.plusOne}) {
        for (const WavePair& pair : *side) {
            for (const Complex& value : pair) {
                if (!std::isfinite(value.real()) || !std::isfinite(value.imag())) {
                    return false;
                }
            }
        }
    }
    return true;
}

std::array<Complex, 2> farFieldOfWaves(const SphericalWaves& waves, double theta, double phi) {
    std::array<Complex, 2> total{};
    const double x = std::cos(theta);
    for (const int m : {-1, 1}) {
        const ThetaParts parts = thetaPartsAt(x, m, waves.nMax);
        const std::vector<WavePair>& side = m > 0 ? waves.plusOne : waves.minusOne;
        const Complex turn = std::polar(1.0, -double(m) * phi);  // conj(e^{i m phi})
        for (std::size_t n = 0; n < waves.nMax; ++n) {
            for (std::size_t component = 0; component < 2; ++component) {
                total[component] += turn * (side[n][0] * std::conj(parts.first[n][component]) +
                                            side[n][1] * std::conj(parts.second[n][component]));
            }
        }
    }
    return total;
}

}  // namespace flaron
