/*
 * Supplies the extra variables of a horn search that shape its geometry: their start values,
 * bounds, effect on the horn and constraints. There are two modes. A start from sections makes
 * each radius after the first a variable, while a free-form profile gets spline corrections to its
 * depths and radii. The order of variables in geometryStart, appendGeometryBounds and the
 * functions that apply them must agree, as must geometryConstraintCount and the number of values
 * from geometryConstraintsOf.
 */
#include "model/search_geometry.hpp"

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>

namespace flaron {
namespace {

// The constraints' unit: a tenth of lambda_c, so that a tooth a tenth of a
// wavelength out of line weighs as a limit missed by 10 dB.
constexpr double kConstraintWavelengths = 0.1;

// The sections' positions of a free-form horn's slot j (0-based): the
// input guide first, then each period's slot and tooth.
std::size_t slotSection(std::size_t j) {
    return 1 + 2 * j;
}
std::size_t toothSection(std::size_t j) {
    return 2 + 2 * j;
}

// The knots of the corrections in z / L: the depths' from the throat to the
// aperture, the radius's with the throat's fixed zero before them.
std::vector<double> depthKnots(std::size_t controlPoints) {
    std::vector<double> knots;
    for (std::size_t k = 0; k < controlPoints; ++k) {
        // Three control points give 0, 0.5 and 1. At least two are needed, since one would divide
        // zero by zero.
        knots.push_back(double(k) / double(controlPoints - 1));
    }
    return knots;
}

std::vector<double> radiusKnots(std::size_t controlPoints) {
    std::vector<double> knots{0.0};
    for (std::size_t k = 1; k <= controlPoints; ++k) {
        // Three control points give the knots 0, 1/3, 2/3 and 1, one more than there are
        // variables.
        knots.push_back(double(k) / double(controlPoints));
    }
    return knots;
}

// The least size each step of a sections start keeps: the thinnest one
// can machine, or the start's own where it is smaller.
double leastStep(const SearchGeometry& geometry, std::size_t i) {
    const double start =
        std::fabs(geometry.startSections[i + 1].radius - geometry.startSections[i].radius);
    // Taking the smaller of the two lets the start meet its own constraints even where its steps
    // are finer than the limit.
    return std::min(profile::kThinnestCorrugationWavelengths * geometry.wavelengthCMm, start);
}

}  // namespace

std::size_t SearchGeometry::extraVariables() const {
    if (fromSections()) {
        return startSections.size() - 1;
    }
    return 2 * freeControlPoints;
}

double naturalSpline(std::span<const double> knots, std::span<const double> values, double u) {
    const auto count = Eigen::Index(knots.size());
    // The second derivatives at the knots, zero at both ends.
    Eigen::MatrixXd system = Eigen::MatrixXd::Identity(count, count);
    Eigen::VectorXd right = Eigen::VectorXd::Zero(count);
    for (Eigen::Index i = 1; i + 1 < count; ++i) {
        const auto at = std::size_t(i);
        const double before = knots[at] - knots[at - 1];
        const double after = knots[at + 1] - knots[at];
        system(i, i - 1) = before;
        system(i, i) = 2.0 * (before + after);
        system(i, i + 1) = after;
        right(i) =
            6.0 * ((values[at + 1] - values[at]) / after - (values[at] - values[at - 1]) / before);
    }
    const Eigen::VectorXd curvature = system.partialPivLu().solve(right);
    std::size_t i = 0;
    // Stops at the last interval, so a u outside the knots extends the nearest end's cubic.
    while (i + 2 < knots.size() && u > knots[i + 1]) {
        ++i;
    }
    const double h = knots[i + 1] - knots[i];
    const double t = (u - knots[i]) / h;
    const double s = 1.0 - t;
    // A straight line between the knots plus a cubic term that vanishes at both. For knots 0, 0.5,
    // 1 and values 0, 1, 0 the middle curvature is -24 / 2 = -12, and u = 0.25 gives 0.5 + 0.25 /
    // 6 * 4.5 = 0.6875.
    return s * values[i] + t * values[i + 1] +
           h * h / 6.0 *
               ((s * s * s - s) * curvature(Eigen::Index(i)) +
                (t * t * t - t) * curvature(Eigen::Index(i + 1)));
}

profile::HornProfile correctedProfile(profile::HornProfile horn, std::size_t controlPoints,
                                      std::span<const double> extra) {
    const std::vector<double> depthAt = depthKnots(controlPoints);
    const std::vector<double> radiusAt = radiusKnots(controlPoints);
    const std::span<const double> depths = extra.subspan(0, controlPoints);
    // The fixed zero at the throat keeps the radius there unchanged; extra holds the depth values
    // first and then the radius shares, controlPoints of each.
    std::vector<double> shares{0.0};
    shares.insert(shares.end(), extra.begin() + std::ptrdiff_t(controlPoints),
                  extra.begin() + std::ptrdiff_t(2 * controlPoints));
    const double length = horn.frame.lengthMm;
    for (profile::ProfileSlot& slot : horn.slots) {
        const double u = length > 0.0 ? slot.zMm / length : 0.0;
        // Depth corrections are in units of lambda_c and added, while radius corrections are
        // relative. With lambda_c at 30 mm, 0.02 deepens a slot by 0.6 mm, and a share of 0.01
        // takes a radius of 20 to 20.2.
        slot.depthMm += naturalSpline(depthAt, depths, u) * horn.frame.wavelengthCMm;
        slot.radiusMm *= 1.0 + naturalSpline(radiusAt, shares, u);
    }
    return horn;
}

std::vector<modes::Section> sectionsWithRadii(std::span<const modes::Section> start,
                                              std::span<const double> extra) {
    std::vector<modes::Section> sections(start.begin(), start.end());
    for (std::size_t i = 1; i < sections.size(); ++i) {
        // The first section's radius and the lengths stay as they were; extra needs one value for
        // each later section.
        sections[i].radius = extra[i - 1];
    }
    return sections;
}

std::vector<double> geometryStart(const SearchGeometry& geometry) {
    std::vector<double> start;
    if (geometry.fromSections()) {
        for (std::size_t i = 1; i < geometry.startSections.size(); ++i) {
            start.push_back(geometry.startSections[i].radius);
        }
        return start;
    }
    // Zero corrections reproduce the uncorrected profile.
    return std::vector<double>(geometry.extraVariables(), 0.0);
}

void appendGeometryBounds(const SearchGeometry& geometry, std::vector<double>& lower,
                          std::vector<double>& upper) {
    const double wavelength = geometry.wavelengthCMm;
    if (geometry.fromSections()) {
        const double reach = kSectionsRadiusWavelengths * wavelength;
        const double thinnest = profile::kThinnestCorrugationWavelengths * wavelength;
        for (std::size_t i = 1; i < geometry.startSections.size(); ++i) {
            const double radius = geometry.startSections[i].radius;
            // Keeps the radius from falling below the thinnest size, or below the start's own
            // radius if that is smaller, so the start always lies within its bounds. A radius of
            // 10 with a reach of 12 and a thinnest size of 0.5 gets the range 0.5 to 22.
            lower.push_back(std::max(radius - reach, std::min(thinnest, radius)));
            upper.push_back(radius + reach);
        }
        return;
    }
    for (std::size_t k = 0; k < geometry.freeControlPoints; ++k) {
        lower.push_back(-kFreeDepthWavelengths);
        upper.push_back(kFreeDepthWavelengths);
    }
    for (std::size_t k = 0; k < geometry.freeControlPoints; ++k) {
        lower.push_back(-kFreeRadiusShare);
        upper.push_back(kFreeRadiusShare);
    }
}

std::size_t geometryConstraintCount(const SearchGeometry& geometry, int slots) {
    if (geometry.fromSections()) {
        return geometry.startSections.size() - 1;
    }
    if (geometry.freeForm()) {
        // One depth per slot and one step between each pair of neighbouring teeth: 3 slots give 3
        // + 2 = 5.
        return 2 * std::size_t(std::max(slots, 1)) - 1;
    }
    return 0;
}

std::optional<std::vector<double>> geometryConstraintsOf(const SearchGeometry& geometry,
                                                         std::span<const modes::Section> sections) {
    const double unit = kConstraintWavelengths * geometry.wavelengthCMm;
    std::vector<double> values;
    if (geometry.fromSections()) {
        if (sections.size() != geometry.startSections.size()) {
            return std::nullopt;
        }
        for (std::size_t i = 0; i + 1 < sections.size(); ++i) {
            // Each step must keep the direction it has in the start. Equal radii count as rising,
            // with a least step of zero.
            const double direction =
                geometry.startSections[i + 1].radius >= geometry.startSections[i].radius ? 1.0
                                                                                         : -1.0;
            const double step = direction * (sections[i + 1].radius - sections[i].radius);
            // Positive where the step is too small or reversed, zero where it just meets the
            // limit.
            values.push_back((leastStep(geometry, i) - step) / unit);
        }
        return values;
    }
    // A free-form horn has the input guide plus a slot and a tooth per period, so its section
    // count is odd and at least 3.
    if (!geometry.freeForm() || sections.size() < 3 || sections.size() % 2 == 0) {
        return std::nullopt;
    }
    const std::size_t slots = (sections.size() - 1) / 2;
    const double thinnest = profile::kThinnestCorrugationWavelengths * geometry.wavelengthCMm;
    for (std::size_t j = 0; j < slots; ++j) {
        const double depth = sections[slotSection(j)].radius - sections[toothSection(j)].radius;
        values.push_back((thinnest - depth) / unit);
    }
    for (std::size_t j = 0; j + 1 < slots; ++j) {
        // Positive where the tooth radius shrinks towards the aperture: from 20 to 19.7 mm with
        // lambda_c at 30 mm gives 0.3 / 3 = 0.1.
        values.push_back((sections[toothSection(j)].radius - sections[toothSection(j + 1)].radius) /
                         unit);
    }
    return values;
}

}  // namespace flaron
