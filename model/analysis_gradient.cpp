/*
 * Finds a horn's figures at one frequency and how each of them changes with the horn's parameters.
 * The mode-matching solution gives the waves and their Jacobians; each figure is then given a
 * complex weight per wave, and the real part of weights times Jacobian is its slope. The aperture
 * radius also changes the far field directly, so its column gets a further part from a central
 * difference at fixed waves. The places where the pattern is read are settled first, on the
 * nominal horn, and shared by the figures, the weights and the differences. An input at or below
 * cut-off, or waves or far-field figures that are not usable numbers, give no result.
 */
#include "model/analysis_gradient.hpp"

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>

#include "feed_slopes.hpp"
#include "model/beamwidth_gradient.hpp"
#include "modes/aperture_radiation.hpp"
#include "modes/horn_gradient.hpp"
#include "modes/mode_matching.hpp"
#include "numeric/physical_constants.hpp"

namespace flaron {
namespace {

using Complex = std::complex<double>;
constexpr double kPi = std::numbers::pi;
// Turns a relative change into decibels: a power ratio that grows by 0.001 of itself gains about
// 0.00434 dB.
const double kDbPerLn = 10.0 / std::log(10.0);  // 10 log10(x) per ln(x)
// The aperture radius's own part is a central difference of the far field
// at fixed waves, this far either side (relative): smooth in the radius, its
// error is about this squared.
constexpr double kRadiusStep = 1e-5;
// The cross-polar angle is refined to a root of its level's slope in theta,
// itself a central difference this wide (radians), by regula falsi.
constexpr double kAngleStep = 1e-6;
// Ends the search even if the bracket has not narrowed to its target width by then.
constexpr int kAngleIterations = 60;

// Where the figures are read: the sphere's nodes, the cross-polar angle and
// the dish's rim; fixed at the nominal horn.
struct Reading {
    std::vector<QuadratureNode> sphere;
    // Held still while the slopes are taken: at a peak the level has no first-order change with
    // the angle, so a shift of the peak adds nothing.
    double crossPolarTheta = 0.0;
    // Empty without a dish; the dish's figures are computed just where this is set.
    std::optional<RimReading> rim;
};

// The figures of one pattern at one Reading. The directivity is a plain ratio here, not decibels,
// and feed is set exactly when the reading has a rim.
struct Radiated {
    double directivity;
    double crossPolarDb;
    std::optional<FeedValues> feed;
};

// int (|A|^2 + |B|^2) sin over the sphere's nodes.
double radiatedPower(const TwoPlanePattern& pattern, const std::vector<QuadratureNode>& nodes) {
    double power = 0.0;
    for (const QuadratureNode& node : nodes) {
        const HybridField at = pattern.field(node.theta);
        power += node.weight * (std::norm(at.a) + std::norm(at.b)) * std::sin(node.theta);
    }
    return power;
}

// The directivity 4 |A(0)|^2 / int (|A|^2 + |B|^2) sin, the cross-polar
// level at its angle and the dish's figures.
Radiated radiatedOf(const TwoPlanePattern& pattern, const Reading& reading) {
    // A check on the scale: A = B = 1 in all directions gives a power of 2 * 2 = 4 and a
    // directivity of 4 / 4 = 1, that of an isotropic source.
    const double power = radiatedPower(pattern, reading.sphere);
    const Complex axis = pattern.field(0.0).a;
    const HybridField peak = pattern.field(reading.crossPolarTheta);
    Radiated figures{4.0 * std::norm(axis) / power,
                     20.0 * std::log10(std::abs((peak.a - peak.b) / 2.0) / std::abs(axis)),
                     std::nullopt};
    if (reading.rim) {
        figures.feed = feedValuesOf(pattern, *reading.rim, power);
    }
    return figures;
}

// The cross-polar angle refined from the search's: a root of the slope of
// |(A - B) / 2|^2 in theta within two of its tolerances, where the slope
// changes sign there; else the search's angle (the bound, or a flat peak).
double refinedPeakAngle(const TwoPlanePattern& pattern, const CrossPolarPeak& peak) {
    const double found = peak.thetaDegrees * kRadiansPerDegreeDouble;
    // A peak at the search bound need not have a zero slope, and a level of minus infinity has no
    // slope to follow.
    if (peak.atSearchBound || !std::isfinite(peak.levelDb)) {
        return found;
    }
    const auto level = [&](double theta) {
        const HybridField at = pattern.field(theta);
        return std::norm((at.a - at.b) / 2.0);
    };
    // The difference is left undivided by its width: the root search needs just its sign and the
    // ratio of its values at the two ends.
    const auto slope = [&](double theta) {
        return level(theta + kAngleStep) - level(theta - kAngleStep);
    };
    constexpr double kReach = 0.02 * kRadiansPerDegreeDouble;
    // Keeps theta - kAngleStep from falling below zero, and the upper end within the range the
    // search covered.
    double low = std::max(found - kReach, kAngleStep);
    double high = std::min(found + kReach, kCrossPolarSearchDegrees * kRadiansPerDegreeDouble);
    double slopeLow = slope(low);
    double slopeHigh = slope(high);
    // A maximum rises before it and falls after it. Written as a negation so that a NaN slope also
    // falls back to the search's angle.
    if (!(slopeLow > 0.0 && slopeHigh < 0.0)) {
        return found;
    }
    for (int i = 0; i < kAngleIterations && high - low > 1e-13; ++i) {
        // The zero of the chord through both ends: slopes 3 at 0 and -1 at 1 give 0.75. Halving
        // the slope of the end that stays draws the next zero towards that end, so one end does
        // not stay put while the other creeps in.
        const double theta = (low * slopeHigh - high * slopeLow) / (slopeHigh - slopeLow);
        const double at = slope(theta);
        if (at > 0.0) {
            low = theta;
            slopeLow = at;
            slopeHigh /= 2.0;  // Illinois: the end that stays is halved
        } else {
            high = theta;
            slopeHigh = at;
            slopeLow /= 2.0;
        }
    }
    return (low + high) / 2.0;
}

// The weights h_n of the radiating modes' waves in each figure's slope,
// d figure = Re(sum h_n db_n), from each mode's far field alone.
struct WaveWeights {
    Eigen::VectorXcd power;  // of the radiated power
    // This weight and the next are already in decibels per unit of wave; the power's stays linear,
    // as the dish's weights take it.
    Eigen::VectorXcd directivityDb;
    Eigen::VectorXcd crossPolarDb;
};

// The field is linear in the waves, so mode n at unit amplitude is the field's derivative by wave
// n. Needs the patterns in alone at the same radius and wavenumber as the whole, in the order of
// the Jacobian's rows.
WaveWeights waveWeights(const TwoPlanePattern& pattern,
                        const std::vector<std::unique_ptr<modes::ApertureModesPattern>>& alone,
                        const Reading& reading, const Radiated& figures) {
    const auto count = Eigen::Index(alone.size());
    WaveWeights weights{Eigen::VectorXcd(count), Eigen::VectorXcd(count), Eigen::VectorXcd(count)};
    const double power = radiatedPower(pattern, reading.sphere);
    const Complex axis = pattern.field(0.0).a;
    const HybridField peak = pattern.field(reading.crossPolarTheta);
    const Complex cross = (peak.a - peak.b) / 2.0;
    for (Eigen::Index n = 0; n < count; ++n) {
        const TwoPlanePattern& mode = *alone[std::size_t(n)];
        Complex powerSlope = 0.0;
        for (const QuadratureNode& node : reading.sphere) {
            const HybridField total = pattern.field(node.theta);
            const HybridField own = mode.field(node.theta);
            // From d|A|^2 = Re(2 conj(A) dA). With A = 2i, a unit mode and db = 0.1i, the weight
            // -4i gives 0.4, against a true change of 2.1^2 - 4 = 0.41.
            powerSlope += 2.0 * node.weight * std::sin(node.theta) *
                          (std::conj(total.a) * own.a + std::conj(total.b) * own.b);
        }
        weights.power(n) = powerSlope;
        const Complex axisOwn = mode.field(0.0).a;
        const double directivity = figures.directivity;
        // The quotient rule on 4 |A(0)|^2 / power, then divided by the directivity to make the
        // change relative before it becomes decibels.
        weights.directivityDb(n) =
            kDbPerLn *
            (8.0 * std::conj(axis) * axisOwn / power - directivity / power * powerSlope) /
            directivity;
        const HybridField peakOwn = mode.field(reading.crossPolarTheta);
        // conj(c) / |c|^2 is 1 / c, so this is the relative change of the cross-polar field less
        // that of the axis field. The factor 2 is there because the level is 20 log10 of
        // amplitudes.
        weights.crossPolarDb(n) =
            2.0 * kDbPerLn *
            (std::conj(cross) * (peakOwn.a - peakOwn.b) / 2.0 / std::norm(cross) -
             std::conj(axis) * axisOwn / std::norm(axis));
    }
    return weights;
}

// Gives one slope per column of the Jacobian, that is, per parameter. The transpose must not
// conjugate, since the weights already carry the conjugate; the Jacobian needs at least as many
// rows as there are weights.
std::vector<double> slopeOf(const Eigen::VectorXcd& weights, const Eigen::MatrixXcd& jacobian) {
    const Eigen::RowVectorXcd slope = weights.transpose() * jacobian.topRows(weights.size());
    std::vector<double> real(std::size_t(slope.size()));
    for (Eigen::Index p = 0; p < slope.size(); ++p) {
        real[std::size_t(p)] = slope(p).real();
    }
    return real;
}

// The radiating modes at the aperture: those that propagate and those
// within the blend below their cut-off.
std::size_t radiatingModes(const modes::Staircase& horn, double k) {
    const double radius = horn.sections().back().radius;
    // A mode below cut-off decays at sqrt((chi / radius)^2 - k^2), so this bound admits those that
    // decay at less than kCutOffBlendLimit times k.
    const double limit = k * std::sqrt(1.0 + modes::kCutOffBlendLimit * modes::kCutOffBlendLimit);
    std::size_t count = 0;
    // Stops at the first mode past the limit, so it relies on the modes standing in order of
    // increasing chi. The count then names a leading run, and index n means the same mode in the
    // patterns, weights and Jacobian rows.
    while (count < horn.modeCount(horn.sections().size() - 1) &&
           horn.modes()[count].chi / radius < limit) {
        ++count;
    }
    return count;
}

// One NaN or infinite wave would spread through each sum it enters, so the solution is tested
// before any figure is taken from it.
bool finite(const modes::HornSolution& solution) {
    const auto finiteValue = [](Complex value) {
        return std::isfinite(value.real()) && std::isfinite(value.imag());
    };
    return std::all_of(solution.reflected.begin(), solution.reflected.end(), finiteValue) &&
           std::all_of(solution.aperture.begin(), solution.aperture.end(), finiteValue);
}

// Amplitude i belongs to mode i; there must be no more amplitudes than modes.
std::vector<modes::ApertureWave> apertureWaves(const modes::Staircase& horn,
                                               const std::vector<Complex>& amplitudes) {
    std::vector<modes::ApertureWave> waves;
    for (std::size_t i = 0; i < amplitudes.size(); ++i) {
        waves.push_back({horn.modes()[i], amplitudes[i]});
    }
    return waves;
}

// The aperture radius's own part of each figure's slope, at fixed waves:
// the figures either side.
struct RadiusSides {
    Radiated above;
    Radiated below;
    double step;
    double of(double Radiated::*figure) const {
        return (above.*figure - below.*figure) / (2.0 * step);
    }
    // Reads feed without a test, so it may be called just when the reading had a rim; dishSlopes
    // is reached on that condition.
    double of(double FeedValues::*figure) const {
        return (*above.feed.*figure - *below.feed.*figure) / (2.0 * step);
    }
};

// The waves stay as they are on both sides because their own change with the radius is already in
// the Jacobian and would otherwise count twice. A radius of 50 mm is moved by 0.0005 mm each way.
RadiusSides radiusSides(const modes::Staircase& horn, double k,
                        const std::vector<modes::ApertureWave>& waves, const Reading& reading) {
    const double radius = horn.sections().back().radius;
    const double step = kRadiusStep * radius;
    const modes::ApertureModesPattern wider(radius + step, k, waves);
    const modes::ApertureModesPattern narrower(radius - step, k, waves);
    return {radiatedOf(wider, reading), radiatedOf(narrower, reading), step};
}

// Node counts depend on ka through a ceiling. Choosing them once keeps both sides of the radius
// difference on the same nodes, so the count cannot jump between them and pass for a slope.
Reading readingOf(const TwoPlanePattern& pattern, const CrossPolarPeak& peak,
                  const std::optional<DishFeed>& dish, double frequencyGHz) {
    const double ka = 2.0 * kPi * pattern.apertureRadiusWavelengths();
    Reading reading;
    // Larger apertures have narrower lobes and need a finer division: ka = 30 asks for 4 + 10 =
    // 14.
    reading.sphere = quadratureNodes(kPi, 4 + static_cast<int>(std::ceil(ka / 3.0)));
    reading.crossPolarTheta = refinedPeakAngle(pattern, peak);
    if (dish) {
        const double edge = dish->edgeAngleDegrees * kRadiansPerDegreeDouble;
        reading.rim =
            RimReading{quadratureNodes(edge, 2 + static_cast<int>(std::ceil(ka * edge / 3.0))),
                       edge, dish->focusMm / wavelengthMm(frequencyGHz)};
    }
    return reading;
}

// The dish's figures and their slopes: through the waves, and the aperture
// radius's own part.
DishFigureSlopes dishSlopes(const TwoPlanePattern& pattern,
                            const std::vector<std::unique_ptr<modes::ApertureModesPattern>>& alone,
                            const Reading& reading, const Eigen::VectorXcd& powerSlope,
                            const RadiusSides& sides, const auto& slopeWith) {
    const FeedValues values =
        feedValuesOf(pattern, *reading.rim, radiatedPower(pattern, reading.sphere));
    const FeedWeights weights = feedWeightsOf(pattern, alone, *reading.rim,
                                              radiatedPower(pattern, reading.sphere), powerSlope);
    // One member pointer picks both the value and its radius part, so the two cannot come from
    // different figures; the weight passed beside it must match.
    const auto figure = [&](double FeedValues::*value, const Eigen::VectorXcd& weight) {
        return FigureSlope{values.*value, slopeWith(weight, sides.of(value))};
    };
    // Filled by position, so this order must follow the members of DishFigureSlopes.
    return {figure(&FeedValues::edgeTaperDb, weights.edgeTaperDb),
            figure(&FeedValues::spillover, weights.spillover),
            figure(&FeedValues::polarisation, weights.polarisation),
            figure(&FeedValues::illumination, weights.illumination),
            figure(&FeedValues::phase, weights.phase),
            figure(&FeedValues::aperture, weights.aperture)};
}

// The far field's figures and their slopes, with the waves' Jacobian.
bool addRadiatedSlopes(const modes::Staircase& horn, double frequencyGHz,
                       const modes::HornGradient& gradient, std::size_t radiating,
                       const std::optional<DishFeed>& dish, std::optional<double> beamwidthLevelDb,
                       AnalysisGradient& result) {
    const double k = modes::wavenumberPerMm(frequencyGHz);
    const double radius = horn.sections().back().radius;
    const std::vector<modes::ApertureWave> waves = apertureWaves(horn, gradient.solution.aperture);
    const modes::ApertureModesPattern pattern(radius, k, waves);
    // Each radiating mode by itself at unit amplitude, on the nominal radius and wavenumber.
    std::vector<std::unique_ptr<modes::ApertureModesPattern>> alone;
    for (std::size_t n = 0; n < radiating; ++n) {
        alone.push_back(std::make_unique<modes::ApertureModesPattern>(
            radius, k, std::vector<modes::ApertureWave>{{horn.modes()[n], 1.0}}));
    }
    // Comes before the reading, which refines this peak's angle.
    result.crossPolar = crossPolarPeak(pattern);
    const Reading reading = readingOf(pattern, result.crossPolar, dish, frequencyGHz);
    const Radiated figures = radiatedOf(pattern, reading);
    // A level of minus infinity, no cross-polar field at all, is let through; NaN is not. On false
    // the result is already partly filled and the caller drops it.
    if (!std::isfinite(figures.directivity) || std::isnan(result.crossPolar.levelDb)) {
        return false;  // as the analysis gives no figures there
    }
    const WaveWeights weights = waveWeights(pattern, alone, reading, figures);
    const RadiusSides sides = radiusSides(horn, k, waves, reading);
    // The aperture is the last section, so its radius's column alone takes the direct part.
    const std::size_t radiusColumn = modes::radiusParameter(horn.sections().size() - 1);
    const auto slopeWith = [&](const Eigen::VectorXcd& weight, double radiusPart) {
        std::vector<double> slope = slopeOf(weight, gradient.aperture);
        slope[radiusColumn] += radiusPart;
        return slope;
    };
    // The weights are in decibels already, but the difference is of the plain directivity and has
    // to be converted.
    result.directivityDbi = {
        10.0 * std::log10(figures.directivity),
        slopeWith(weights.directivityDb,
                  kDbPerLn * sides.of(&Radiated::directivity) / figures.directivity)};
    // With no cross-polar field the weights would divide by zero, so the slope is left unset.
    if (std::isfinite(result.crossPolar.levelDb)) {
        result.crossPolarSlope = slopeWith(weights.crossPolarDb, sides.of(&Radiated::crossPolarDb));
    }
    if (reading.rim) {
        result.dish = dishSlopes(pattern, alone, reading, weights.power, sides, slopeWith);
    }
    // Where no width is found at this level, the beamwidth is left unset and the other figures
    // still stand.
    if (beamwidthLevelDb) {
        if (const auto width = meanBeamwidthWeights(radius, k, waves, alone, *beamwidthLevelDb)) {
            result.meanBeamwidthDeg = {width->meanDegrees,
                                       slopeWith(width->weights, width->radiusPart)};
        }
    }
    return true;
}

}  // namespace

std::optional<AnalysisGradient> analysisGradientAt(const modes::Staircase& horn,
                                                   double frequencyGHz,
                                                   const std::optional<DishFeed>& dish,
                                                   std::optional<double> beamwidthLevelDb) {
    if (frequencyGHz <= inputCutOffGHz(horn.sections().front().radius)) {
        return std::nullopt;
    }
    // Counted before the solution, which is asked for just these modes at the aperture.
    const std::size_t radiating = radiatingModes(horn, modes::wavenumberPerMm(frequencyGHz));
    const modes::HornGradient gradient =
        modes::solveHornWithGradient(horn, frequencyGHz, {.apertureModes = radiating});
    if (!finite(gradient.solution)) {
        return std::nullopt;
    }
    AnalysisGradient result;
    result.nearCutOff = gradient.nearCutOff;
    result.leastBetaOverK = gradient.leastBetaOverK;
    const Complex s11 = gradient.solution.s11();
    result.returnLossDb.value = -20.0 * std::log10(std::abs(s11));
    Eigen::VectorXcd returnLossWeight(1);
    // From d(-20 log10 |s|) = -2 kDbPerLn Re(ds / s): s11 = 0.1 is a return loss of 20 dB, and a
    // rise of 0.001 lowers it by about 0.087 dB. The single weight meets the first row of the
    // reflected Jacobian, which must be that of s11.
    returnLossWeight(0) = -2.0 * kDbPerLn * std::conj(s11) / std::norm(s11);
    result.returnLossDb.slope = slopeOf(returnLossWeight, gradient.reflected);
    if (!addRadiatedSlopes(horn, frequencyGHz, gradient, radiating, dish, beamwidthLevelDb,
                           result)) {
        return std::nullopt;
    }
    return result;
}

}  // namespace flaron
