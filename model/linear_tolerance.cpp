/*
 * Estimates how far machining errors spread a horn's return loss and cross-polar level, using
 * first-order slopes, then tests that estimate against one full analysis. errorSlopes turns each
 * error into slopes of the merged sections' radii and lengths, and linearEstimateAt combines them
 * with the figures' gradient at one frequency. Both must index the same merged sections, so the
 * staircase and the errors have to come from the same horn. A figure that can't be found stays
 * NaN, with its linear flag false.
 */
#include "model/linear_tolerance.hpp"

#include <cmath>
#include <limits>

#include "model/analysis_gradient.hpp"
#include "model/horn_analysis.hpp"

namespace flaron {
namespace {

constexpr double kNoFigure = std::numeric_limits<double>::quiet_NaN();

// The merged section each unmerged one falls in: a new one wherever the
// radius changes, as the staircase merges them.
std::vector<std::size_t> mergedIndices(const std::vector<modes::Section>& sections) {
    std::vector<std::size_t> merged;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const bool same = i > 0 && sections[i].radius == sections[i - 1].radius;
        // Radii 5, 5, 6 give 0, 0, 1. The comparison is exact, so radii a rounding error apart
        // stay separate.
        merged.push_back(i == 0 ? 0 : merged.back() + (same ? 0 : 1));
    }
    return merged;
}

}  // namespace

ErrorSlopes errorSlopes(const NominalHorn& horn, const MachiningTolerances& tolerances) {
    const std::vector<modes::Section> sections = nominalSections(horn);
    const std::vector<std::size_t> merged = mergedIndices(sections);
    // Needs a horn of at least one section, since the last index is read.
    const std::size_t count = merged.back() + 1;
    ErrorSlopes result;
    for (const MachiningErrorSlot& error : machiningErrors(horn)) {
        const double sigma = errorStandardDeviationMm(tolerances, error.error);
        // An error without tolerance adds no spread, and skipping it here also keeps it from
        // causing a split below.
        if (sigma == 0.0) {
            continue;
        }
        const std::vector<modes::Section> moved = sectionSlopes(horn, error);
        ErrorParameterSlopes slopes{error, sigma, std::vector<double>(2 * count, 0.0)};
        for (std::size_t i = 0; i < moved.size(); ++i) {
            const std::size_t m = merged[i];
            // Parts of one merged section that move by different amounts can't share one radius
            // slope. A slot of zero depth does this: its depth error moves the slot's radius by 1
            // and the tooth's by 0. The slopes found so far are then dropped, and splitSection
            // gives the earlier part's unmerged index.
            if (i > 0 && merged[i - 1] == m && moved[i].radius != moved[i - 1].radius) {
                result.splitSection = i - 1;
                result.errors.clear();
                return result;
            }
            // A merged section's radius is each of its parts'; its length
            // is their sum.
            slopes.perMm[m] = moved[i].radius;
            slopes.perMm[count + m] += moved[i].length;
        }
        result.errors.push_back(std::move(slopes));
    }
    return result;
}

namespace {

// The figure's slope in each error (per mm).
std::vector<double> errorSlopesOf(const std::vector<double>& gradient,
                                  const std::vector<ErrorParameterSlopes>& errors) {
    std::vector<double> slopes;
    for (const ErrorParameterSlopes& error : errors) {
        double slope = 0.0;
        for (std::size_t p = 0; p < gradient.size(); ++p) {
            // The chain rule, entry by entry: the gradient must list the merged radii first and
            // then the lengths, as perMm does.
            slope += gradient[p] * error.perMm[p];
        }
        slopes.push_back(slope);
    }
    return slopes;
}

// The figure at one frequency of a horn, as the analysis gives it; NaN
// where it gives none.
using FigureOf = double (*)(const AnalysisFigures&);

double figureOfHorn(const std::vector<modes::Section>& sections, std::size_t modesInWidest,
                    double frequencyGHz, FigureOf figure) {
    if (!everySectionHasTe11(sections, modesInWidest)) {
        return kNoFigure;
    }
    const HornAnalysis analysis(sections, modesInWidest, {});
    const AnalysisRow row = analysis.at(frequencyGHz, false);
    return row.figures ? figure(*row.figures) : kNoFigure;
}

struct FigureCheck {
    const NominalHorn& horn;
    std::size_t modesInWidest;
    const std::vector<ErrorParameterSlopes>& errors;
    double frequencyGHz;
};

// The figure's spread, and the secant along its worst side's direction.
LinearFigure checkedFigure(const FigureCheck& check, double value,
                           const std::vector<double>& gradient, double worstSide, FigureOf figure) {
    LinearFigure result{value, kNoFigure, kNoFigure, false};
    if (!std::isfinite(value) || gradient.empty()) {
        return result;
    }
    const std::vector<double> slopes = errorSlopesOf(gradient, check.errors);
    double sum = 0.0;
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        const double part = slopes[i] * check.errors[i].standardDeviationMm;
        sum += part * part;
    }
    result.standardDeviation = std::sqrt(sum);
    // Zero spread counts as linear. The negated comparison also catches a NaN spread, which ends
    // here with linear false.
    if (!(result.standardDeviation > 0.0)) {
        result.secantRatio = 1.0;
        result.linear = std::isfinite(result.standardDeviation);
        return result;
    }
    std::vector<MachiningErrorSlot> slots;
    std::vector<double> moved;
    for (std::size_t i = 0; i < slopes.size(); ++i) {
        const double sigma = check.errors[i].standardDeviationMm;
        slots.push_back(check.errors[i].error);
        // The most likely set of errors that shifts the linear figure by 1.645-like quantile times
        // its spread. With slopes 3 and 4 and both deviations 0.01, the spread is 0.05 and the
        // moves are 0.006 and 0.008 times the quantile, which change the linear figure by 0.018 +
        // 0.032 = 0.05 times the quantile.
        moved.push_back(worstSide * kNormalQuantile95 * slopes[i] * sigma * sigma /
                        result.standardDeviation);
    }
    const std::optional<std::vector<modes::Section>> sections =
        sectionsWithErrors(check.horn, slots, moved);
    if (!sections) {
        return result;
    }
    const double found =
        figureOfHorn(*sections, check.modesInWidest, check.frequencyGHz, figure) - value;
    result.secantRatio = found / (worstSide * kNormalQuantile95 * result.standardDeviation);
    // A NaN from the analysis makes the ratio NaN, which fails this comparison and leaves linear
    // false.
    result.linear = std::abs(result.secantRatio - 1.0) <= kLinearityTolerance;
    return result;
}

double returnLossOf(const AnalysisFigures& figures) {
    return figures.returnLossDb;
}

double crossPolarOf(const AnalysisFigures& figures) {
    return figures.crossPolar.levelDb;
}

}  // namespace

LinearEstimate linearEstimateAt(const NominalHorn& horn, const modes::Staircase& staircase,
                                std::size_t modesInWidest,
                                const std::vector<ErrorParameterSlopes>& errors,
                                double frequencyGHz) {
    LinearEstimate estimate{frequencyGHz,
                            {kNoFigure, kNoFigure, kNoFigure, false},
                            {kNoFigure, kNoFigure, kNoFigure, false}};
    const std::optional<AnalysisGradient> gradient = analysisGradientAt(staircase, frequencyGHz);
    if (!gradient) {
        return estimate;
    }
    const FigureCheck check{horn, modesInWidest, errors, frequencyGHz};
    // Return loss is worse when lower, hence -1; cross-polar level is worse when higher, hence 1.
    estimate.returnLossDb = checkedFigure(check, gradient->returnLossDb.value,
                                          gradient->returnLossDb.slope, -1.0, returnLossOf);
    estimate.crossPolarDb = checkedFigure(check, gradient->crossPolar.levelDb,
                                          gradient->crossPolarSlope, 1.0, crossPolarOf);
    return estimate;
}

}  // namespace flaron
