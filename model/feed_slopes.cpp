/*
 * Integrates a pattern over a dish's rim and turns the sums into the feed figures and into their
 * slopes in the mode amplitudes. feedValuesOf makes one pass of rimSumsOf over the nodes;
 * feedWeightsOf makes the same pass, then one pass of rimSlopesOf per mode, and joins the two by
 * the quotient rule. The pattern, its power and the power's slope come from the caller and must
 * belong together. Nothing is kept between calls.
 */
#include "feed_slopes.hpp"

#include <cmath>
#include <complex>
#include <numbers>

#include "numeric/gauss_legendre_rule.hpp"

namespace flaron {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
// 10 / ln 10, about 4.343: a small relative change du/u of a power moves its level by 4.343 du/u
// dB.
const double kDbPerLn = 10.0 / std::log(10.0);

// The sums over the rim the figures are made of.
struct RimSums {
    double within = 0.0;     // sum w sin (|A|^2 + |B|^2)
    double coWithin = 0.0;   // sum w sin |CO|^2
    double magnitude = 0.0;  // sum w tan(t/2) |CO|
    Complex coherent = 0.0;  // sum w tan(t/2) CO e^(-j psi)
    Complex edge = 0.0;      // CO at the edge
    Complex axis = 0.0;      // CO on the axis
};

// The rim's weights of CO in the coherent sum: w tan(t/2) e^(-j psi).
Complex coherentWeight(const QuadratureNode& node, const RimReading& rim) {
    // The phase in radians relative to the axis, where it is zero. A focus 0.5 wavelengths behind
    // the aperture gives pi/2 at 60 degrees: 2 pi * 0.5 * (1 - 0.5).
    const double path = 2.0 * kPi * rim.phaseCentreWavelengths * (1.0 - std::cos(node.theta));
    return std::tan(node.theta / 2.0) * node.weight * std::polar(1.0, -path);
}

Complex coPolarOf(const HybridField& field) {
    return (field.a + field.b) / 2.0;
}

RimSums rimSumsOf(const TwoPlanePattern& pattern, const RimReading& rim) {
    RimSums sums;
    for (const QuadratureNode& node : rim.nodes) {
        const HybridField at = pattern.field(node.theta);
        const Complex co = coPolarOf(at);
        const double sine = std::sin(node.theta) * node.weight;
        sums.within += sine * (std::norm(at.a) + std::norm(at.b));
        sums.coWithin += sine * std::norm(co);
        sums.magnitude += std::tan(node.theta / 2.0) * node.weight * std::abs(co);
        sums.coherent += co * coherentWeight(node, rim);
    }
    sums.edge = coPolarOf(pattern.field(rim.edgeAngle));
    sums.axis = coPolarOf(pattern.field(0.0));
    return sums;
}

double cotangentSquared(double edgeAngle) {
    // An edge at 90 degrees gives 1, one at 60 degrees gives 3. The angle must not be zero, where
    // the tangent vanishes.
    const double cotangent = 1.0 / std::tan(edgeAngle / 2.0);
    return cotangent * cotangent;
}

// The same sums' slopes for one mode alone, given the total field's sums.
struct RimSlopes {
    Complex within = 0.0;
    Complex coWithin = 0.0;
    Complex magnitude = 0.0;
    Complex coherent = 0.0;
    Complex edge = 0.0;
    Complex axis = 0.0;
};

RimSlopes rimSlopesOf(const TwoPlanePattern& pattern, const TwoPlanePattern& mode,
                      const RimReading& rim) {
    RimSlopes slopes;
    for (const QuadratureNode& node : rim.nodes) {
        const HybridField at = pattern.field(node.theta);
        const HybridField own = mode.field(node.theta);
        const Complex co = coPolarOf(at);
        const Complex coOwn = coPolarOf(own);
        const double sine = std::sin(node.theta) * node.weight;
        // A change db of the mode's wave moves |A|^2 by Re(2 conj(A) a db), a being the mode's own
        // field. The complex factor is kept whole, and the real part is taken after multiplying by
        // db.
        slopes.within += 2.0 * sine * (std::conj(at.a) * own.a + std::conj(at.b) * own.b);
        slopes.coWithin += 2.0 * sine * std::conj(co) * coOwn;
        // |CO| has no slope where CO is zero, and the division would give NaN; such a node adds
        // nothing.
        if (std::abs(co) > 0.0) {
            slopes.magnitude +=
                std::tan(node.theta / 2.0) * node.weight * std::conj(co) * coOwn / std::abs(co);
        }
        // This sum is linear in the field, so its slope is the mode's own sum, with no conjugate.
        slopes.coherent += coOwn * coherentWeight(node, rim);
    }
    slopes.edge = coPolarOf(mode.field(rim.edgeAngle));
    slopes.axis = coPolarOf(mode.field(0.0));
    return slopes;
}

}  // namespace

std::vector<QuadratureNode> quadratureNodes(double to, int panels) {
    const GaussLegendreRule rule = gaussLegendreRule(16);
    const double width = to / panels;
    std::vector<QuadratureNode> nodes;
    for (int panel = 0; panel < panels; ++panel) {
        // The rule's nodes on [-1, 1] are moved to this panel. With to = 1 and two panels the
        // width is 0.5, the centres are 0.25 and 0.75, and the nodes come out in rising order.
        const double centre = (panel + 0.5) * width;
        for (std::size_t i = 0; i < rule.nodes.size(); ++i) {
            nodes.push_back({centre + 0.5 * width * rule.nodes[i], 0.5 * width * rule.weights[i]});
        }
    }
    return nodes;
}

FeedValues feedValuesOf(const TwoPlanePattern& pattern, const RimReading& rim, double power) {
    const RimSums sums = rimSumsOf(pattern, rim);
    const double cot2 = cotangentSquared(rim.edgeAngle);
    const double spillover = sums.within / power;
    // The factor 2 makes the ratio to spillover 1 where A = B, since |A|^2 + |B|^2 is then 2
    // |CO|^2. Where A = -B it is 0.
    const double coSpillover = 2.0 * sums.coWithin / power;
    const double inPhase = 2.0 * sums.magnitude / std::sqrt(power);
    // The values follow FeedValues' order. Where no guard applies, spillover, polarisation,
    // illumination and phase multiply out to the aperture figure, so a change to one factor has to
    // keep that product.
    return {
        -10.0 * std::log10(std::norm(sums.edge) / std::norm(sums.axis)),
        spillover,
        spillover > 0.0 ? coSpillover / spillover : 0.0,
        coSpillover > 0.0 ? cot2 * inPhase * inPhase / coSpillover : 0.0,
        sums.magnitude > 0.0 ? std::norm(sums.coherent) / (sums.magnitude * sums.magnitude) : 1.0,
        cot2 * 4.0 * std::norm(sums.coherent) / power};
}

FeedWeights feedWeightsOf(const TwoPlanePattern& pattern,
                          std::span<const std::unique_ptr<modes::ApertureModesPattern>> alone,
                          const RimReading& rim, double power, const Eigen::VectorXcd& powerSlope) {
    const auto count = Eigen::Index(alone.size());
    FeedWeights weights{Eigen::VectorXcd(count), Eigen::VectorXcd(count), Eigen::VectorXcd(count),
                        Eigen::VectorXcd(count), Eigen::VectorXcd(count), Eigen::VectorXcd(count)};
    const RimSums sums = rimSumsOf(pattern, rim);
    const double cot2 = cotangentSquared(rim.edgeAngle);
    const double spillover = sums.within / power;
    const double coSpillover = 2.0 * sums.coWithin / power;
    const double root = std::sqrt(power);
    const double inPhase = 2.0 * sums.magnitude / root;
    const double magnitude = sums.magnitude;
    const double coherent = std::norm(sums.coherent);
    for (Eigen::Index n = 0; n < count; ++n) {
        // Entry n of `alone`, of powerSlope and of the weights must mean the same mode; the index
        // is all that ties them.
        const RimSlopes own = rimSlopesOf(pattern, *alone[std::size_t(n)], rim);
        const Complex dPower = powerSlope(n);
        const Complex dSpillover = own.within / power - sums.within * dPower / (power * power);
        const Complex dCoSpillover =
            2.0 * (own.coWithin / power - sums.coWithin * dPower / (power * power));
        // The slope of 2 M / sqrt(P): the second term comes from -1/2 P^(-3/2) dP, which cancels
        // the 2.
        const Complex dInPhase = 2.0 * own.magnitude / root - magnitude * dPower / (power * root);
        const Complex dCoherent = 2.0 * std::conj(sums.coherent) * own.coherent;
        // The slope of a logarithm is relative, so edge and axis each enter divided by their own
        // power.
        weights.edgeTaperDb(n) = -2.0 * kDbPerLn *
                                 (std::conj(sums.edge) * own.edge / std::norm(sums.edge) -
                                  std::conj(sums.axis) * own.axis / std::norm(sums.axis));
        weights.spillover(n) = dSpillover;
        weights.polarisation(n) =
            dCoSpillover / spillover - coSpillover * dSpillover / (spillover * spillover);
        weights.illumination(n) =
            cot2 * (2.0 * inPhase * dInPhase / coSpillover -
                    inPhase * inPhase * dCoSpillover / (coSpillover * coSpillover));
        weights.phase(n) = dCoherent / (magnitude * magnitude) -
                           2.0 * coherent * own.magnitude / (magnitude * magnitude * magnitude);
        weights.aperture(n) =
            cot2 * 4.0 * (dCoherent / power - coherent * dPower / (power * power));
    }
    return weights;
}

}  // namespace flaron
