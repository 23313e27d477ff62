#include "model/horn_search.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>

#include "model/analysis_gradient.hpp"
#include "modes/horn_gradient.hpp"
#include "modes/staircase.hpp"
#include "numeric/parallel_for.hpp"

namespace flaron {
namespace {

using profile::ProfileInputs;

// A limit missed where the model gives no figure, in tens of dB.
constexpr double kMissing = 1.0;
// The floor of a cross-polar level (a horn with no cross-polar field).
constexpr double kLowestCrossPolarDb = -200.0;
// A relative step of the geometry's central differences: the profile's
// sections move smoothly with its options while the slot count is held.
constexpr double kGeometryStep = 1e-6;

// The merged staircase a point draws, as mode matching takes it.
std::optional<std::vector<modes::Section>> sectionsOf(const HornSearch& search,
                                                      std::span<const double> x) {
    std::optional<std::vector<modes::Section>> drawn = sectionsAt(search, x);
    if (!drawn) {
        return std::nullopt;
    }
    return modes::mergedSections(*drawn);
}

// d(radius, length of each section) / d(each variable), by central
// differences: one column per variable, zero where a step changes the
// sections' count (a merge), which the search then does not follow.
std::vector<std::vector<double>> geometrySlopes(const HornSearch& search, std::span<const double> x,
                                                std::size_t count) {
    std::vector<std::vector<double>> columns;
    for (std::size_t j = 0; j < x.size(); ++j) {
        std::vector<double> column(2 * count, 0.0);
        const double h = kGeometryStep * std::max(1.0, std::fabs(x[j]));
        std::vector<double> up(x.begin(), x.end());
        std::vector<double> down(x.begin(), x.end());
        up[j] += h;
        down[j] -= h;
        const auto above = sectionsOf(search, up);
        const auto below = sectionsOf(search, down);
        if (above && below && above->size() == count && below->size() == count) {
            for (std::size_t i = 0; i < count; ++i) {
                column[i] = ((*above)[i].radius - (*below)[i].radius) / (2.0 * h);
                column[count + i] = ((*above)[i].length - (*below)[i].length) / (2.0 * h);
            }
        }
        columns.push_back(std::move(column));
    }
    return columns;
}

// A figure's slope per variable: its slope per section parameter through
// the geometry's columns (radius i at i, length i at count + i).
std::vector<double> chained(const std::vector<double>& slope,
                            const std::vector<std::vector<double>>& columns) {
    std::vector<double> result(columns.size(), 0.0);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        for (std::size_t p = 0; p < slope.size() && p < columns[j].size(); ++p) {
            result[j] += slope[p] * columns[j][p];
        }
    }
    return result;
}

std::vector<double> scaled(std::vector<double> values, double factor) {
    for (double& value : values) {
        value *= factor;
    }
    return values;
}

#ifndef FLARON_NO_THREADS
// The memory the gradients made at once may hold, so that a search stays
// within 512 MiB resident beside the staircase's couplings.
constexpr double kGradientMemoryBytes = 400.0 * 1024 * 1024;

// As many threads as the gradients' memory allows, at most the search's.
unsigned threadsWithinMemory(const HornSearch& search, const modes::Staircase& horn) {
    std::vector<std::size_t> counts;
    for (std::size_t i = 0; i < horn.sections().size(); ++i) {
        counts.push_back(horn.modeCount(i));
    }
    // Every radiating mode's derivatives at most: the aperture guide's modes.
    const double bytes = modes::gradientBytesOfCounts(counts, 1 + counts.back());
    const double fit = std::floor(kGradientMemoryBytes / std::max(bytes, 1.0));
    return unsigned(std::clamp(fit, 1.0, double(std::max(1U, search.threads))));
}
#endif

// Each frequency's gradient, on the search's threads.
std::vector<std::optional<AnalysisGradient>> gradientsAt(const HornSearch& search,
                                                         const modes::Staircase& horn) {
    const std::size_t count = search.frequenciesGHz.size();
    std::vector<std::optional<AnalysisGradient>> gradients(count);
    const std::optional<DishFeed> dish =
        search.goals.edgeAngleDegrees ? std::optional<DishFeed>(DishFeed{
                                            *search.goals.edgeAngleDegrees, search.goals.focusMm})
                                      : std::nullopt;
    const std::optional<double> beamwidthLevel =
        search.goals.beamwidth ? std::optional<double>(search.goals.beamwidth->levelDb)
                               : std::nullopt;
#ifdef FLARON_NO_THREADS
    const unsigned threads = 1;
#else
    const unsigned threads = threadsWithinMemory(search, horn);
#endif
    parallelFor(count, threads, [&](std::size_t i) {
        gradients[i] = analysisGradientAt(horn, search.frequenciesGHz[i], dish, beamwidthLevel);
    });
    return gradients;
}

// A term missed where the model gives no figure: a margin by kMissing, a
// beamwidth by as much as it is (the main lobe ends above the level).
double missedTerm(const HornGoals& goals) {
    return goals.beamwidth ? std::max(kMissing, goals.beamwidth->degrees / 10.0) : kMissing;
}

// The deviation of the mean beamwidth from its goal as two terms, +dev and
// -dev in tens of degrees, whose least is -|dev|; missed where there is no
// beamwidth.
void setBeamwidthTerms(const HornGoals& goals, const AnalysisGradient& g,
                       const std::vector<std::vector<double>>& columns, std::size_t i,
                       search::Evaluation& at) {
    if (!g.meanBeamwidthDeg) {
        return;  // missed, as set
    }
    const double deviation = (g.meanBeamwidthDeg->value - goals.beamwidth->degrees) / 10.0;
    const std::vector<double> slope = scaled(chained(g.meanBeamwidthDeg->slope, columns), 0.1);
    at.terms[2 * i] = deviation;
    at.termGradients[2 * i] = slope;
    at.terms[2 * i + 1] = -deviation;
    at.termGradients[2 * i + 1] = scaled(slope, -1.0);
}

// The geometric constraints of a free-form or sections search, after the
// figures', with their slopes by central differences of the sections the
// point draws (which costs no analysis); missed by kMissing with no slope
// where the rules draw no profile.
void addGeometryConstraints(const HornSearch& search, std::span<const double> x,
                            search::Evaluation& at) {
    const std::size_t count =
        geometryConstraintCount(search.geometry, search.start.slots.value_or(1));
    if (count == 0) {
        return;
    }
    const auto valuesAt = [&](std::span<const double> point) -> std::optional<std::vector<double>> {
        const std::optional<std::vector<modes::Section>> drawn = sectionsAt(search, point);
        std::optional<std::vector<double>> values =
            drawn ? geometryConstraintsOf(search.geometry, *drawn) : std::nullopt;
        return values && values->size() == count ? values : std::nullopt;
    };
    const std::optional<std::vector<double>> here = valuesAt(x);
    std::vector<std::vector<double>> slopes(count, std::vector<double>(x.size(), 0.0));
    for (std::size_t j = 0; here && j < x.size(); ++j) {
        const double h = kGeometryStep * std::max(1.0, std::fabs(x[j]));
        std::vector<double> up(x.begin(), x.end());
        std::vector<double> down(x.begin(), x.end());
        up[j] += h;
        down[j] -= h;
        const auto above = valuesAt(up);
        const auto below = valuesAt(down);
        for (std::size_t c = 0; above && below && c < count; ++c) {
            slopes[c][j] = ((*above)[c] - (*below)[c]) / (2.0 * h);
        }
    }
    for (std::size_t c = 0; c < count; ++c) {
        at.constraints.push_back(here ? (*here)[c] : kMissing);
        at.constraintGradients.push_back(std::move(slopes[c]));
    }
}

// Every figure missed by kMissing, with no slope: a point the model cannot
// solve is one the search leaves.
search::Evaluation missedEverywhere(const HornSearch& search, std::size_t variables) {
    search::Evaluation at;
    const std::vector<double> flat(variables, 0.0);
    const std::size_t terms = search.goals.edgeAngleDegrees
                                  ? (search.goals.meanEfficiency ? 1 : search.frequenciesGHz.size())
                                  : 2 * search.frequenciesGHz.size();
    at.terms.assign(terms, search.goals.edgeAngleDegrees ? 0.0 : -missedTerm(search.goals));
    at.termGradients.assign(terms, flat);
    at.constraints.assign(2 * search.frequenciesGHz.size(), kMissing);
    at.constraintGradients.assign(2 * search.frequenciesGHz.size(), flat);
    return at;
}

}  // namespace

std::vector<modes::Section> sectionsOfProfile(const profile::HornProfile& horn) {
    std::vector<modes::Section> sections;
    for (const profile::ProfileSection& section : profile::profileSections(horn)) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return sections;
}

std::string_view variableName(ProfileVariable variable) {
    switch (variable) {
        case ProfileVariable::Aperture:
            return "aperture";
        case ProfileVariable::Length:
            return "length";
        case ProfileVariable::Slant:
            return "slant";
        case ProfileVariable::FoFactor:
            return "fo-factor";
        case ProfileVariable::FirstDepth:
            return "first-depth";
        case ProfileVariable::MinSlotRatio:
            return "min-slot-ratio";
        case ProfileVariable::SlotRatio:
            return "slot-ratio";
    }
    return {};
}

double valueOf(const ProfileInputs& inputs, ProfileVariable variable) {
    switch (variable) {
        case ProfileVariable::Aperture:
            return inputs.apertureRadiusMm;
        case ProfileVariable::Length:
            return inputs.lengthMm.value_or(0.0);
        case ProfileVariable::Slant:
            return inputs.slantRadiusMm.value_or(0.0);
        case ProfileVariable::FoFactor:
            return inputs.foFactor.value_or(
                profile::defaultFoFactor(inputs.fMinGHz, inputs.fMaxGHz));
        case ProfileVariable::FirstDepth:
            return inputs.firstDepth;
        case ProfileVariable::MinSlotRatio:
            return inputs.minSlotRatio;
        case ProfileVariable::SlotRatio:
            return inputs.slotRatio;
    }
    return 0.0;
}

void setValue(ProfileInputs& inputs, ProfileVariable variable, double value) {
    switch (variable) {
        case ProfileVariable::Aperture:
            inputs.apertureRadiusMm = value;
            return;
        case ProfileVariable::Length:
            inputs.lengthMm = value;
            return;
        case ProfileVariable::Slant:
            inputs.slantRadiusMm = value;
            return;
        case ProfileVariable::FoFactor:
            inputs.foFactor = value;
            return;
        case ProfileVariable::FirstDepth:
            inputs.firstDepth = value;
            return;
        case ProfileVariable::MinSlotRatio:
            inputs.minSlotRatio = value;
            return;
        case ProfileVariable::SlotRatio:
            inputs.slotRatio = value;
            return;
    }
}

std::vector<VariableRange> defaultVariables(const ProfileInputs& start) {
    const auto around = [&](ProfileVariable variable, double share) {
        const double value = valueOf(start, variable);
        return VariableRange{variable, value * (1.0 - share), value * (1.0 + share)};
    };
    const auto within = [&](ProfileVariable variable, double lower, double upper) {
        const double value = valueOf(start, variable);
        return VariableRange{variable, std::min(lower, value), std::max(upper, value)};
    };
    std::vector<VariableRange> variables{around(ProfileVariable::Aperture, 0.2)};
    if (start.lengthMm) {
        variables.push_back(around(ProfileVariable::Length, 0.3));
    } else if (start.slantRadiusMm && std::isfinite(*start.slantRadiusMm)) {
        variables.push_back(around(ProfileVariable::Slant, 0.3));
    }
    variables.push_back(within(ProfileVariable::FoFactor, 0.95, 1.2));
    variables.push_back(within(ProfileVariable::FirstDepth, 0.3, 0.6));
    variables.push_back(within(ProfileVariable::SlotRatio, 0.5, 0.95));
    if (start.converter == profile::ConverterKind::VariableWidth) {
        variables.push_back(within(ProfileVariable::MinSlotRatio, 0.1, start.slotRatio));
    }
    return variables;
}

ProfileInputs inputsAt(const HornSearch& search, std::span<const double> x) {
    ProfileInputs inputs = search.start;
    for (std::size_t j = 0; j < search.variables.size(); ++j) {
        setValue(inputs, search.variables[j].variable, x[j]);
    }
    return inputs;
}

std::optional<std::vector<modes::Section>> sectionsAt(const HornSearch& search,
                                                      std::span<const double> x) {
    const SearchGeometry& geometry = search.geometry;
    const std::span<const double> extra = x.subspan(std::min(x.size(), search.variables.size()));
    if (geometry.fromSections()) {
        return sectionsWithRadii(geometry.startSections, extra);
    }
    try {
        profile::HornProfile horn = profile::designProfile(inputsAt(search, x));
        if (geometry.freeForm()) {
            horn = correctedProfile(std::move(horn), geometry.freeControlPoints, extra);
        }
        return sectionsOfProfile(horn);
    } catch (const std::exception&) {
        return std::nullopt;  // no profile the rules draw
    }
}

std::vector<double> startPoint(const HornSearch& search) {
    std::vector<double> x;
    for (const VariableRange& range : search.variables) {
        x.push_back(valueOf(search.start, range.variable));
    }
    const std::vector<double> extra = geometryStart(search.geometry);
    x.insert(x.end(), extra.begin(), extra.end());
    return x;
}

search::Box boxOf(const HornSearch& search) {
    search::Box box;
    for (const VariableRange& range : search.variables) {
        box.lower.push_back(range.lower);
        box.upper.push_back(range.upper);
    }
    appendGeometryBounds(search.geometry, box.lower, box.upper);
    return box;
}

search::Evaluation evaluateHorn(const HornSearch& search, std::span<const double> x,
                                std::atomic<std::size_t>& analyses) {
    const std::optional<std::vector<modes::Section>> sections = sectionsOf(search, x);
    if (!sections) {
        search::Evaluation missed = missedEverywhere(search, x.size());
        addGeometryConstraints(search, x, missed);
        return missed;
    }
    const modes::Staircase horn(*sections, search.modes);
    const std::vector<std::vector<double>> columns =
        geometrySlopes(search, x, horn.sections().size());
    const std::vector<std::optional<AnalysisGradient>> gradients = gradientsAt(search, horn);
    analyses += gradients.size();
    search::Evaluation at = missedEverywhere(search, x.size());
    const HornGoals& goals = search.goals;
    const std::size_t count = gradients.size();
    double meanEfficiency = 0.0;
    std::vector<double> meanSlope(x.size(), 0.0);
    for (std::size_t i = 0; i < count; ++i) {
        if (!gradients[i]) {
            continue;  // missed by kMissing, as set
        }
        const AnalysisGradient& g = *gradients[i];
        const double returnLoss = g.returnLossDb.value;
        const double crossPolar = std::max(g.crossPolar.levelDb, kLowestCrossPolarDb);
        const std::vector<double> dReturnLoss = chained(g.returnLossDb.slope, columns);
        const std::vector<double> dCrossPolar = g.crossPolar.levelDb > kLowestCrossPolarDb
                                                    ? chained(g.crossPolarSlope, columns)
                                                    : std::vector<double>(x.size(), 0.0);
        at.constraints[2 * i] = (goals.returnLossDb - returnLoss) / 10.0;
        at.constraintGradients[2 * i] = scaled(dReturnLoss, -0.1);
        at.constraints[2 * i + 1] = (crossPolar - goals.crossPolarDb) / 10.0;
        at.constraintGradients[2 * i + 1] = scaled(dCrossPolar, 0.1);
        if (goals.beamwidth) {
            setBeamwidthTerms(goals, g, columns, i, at);
            continue;
        }
        if (!goals.edgeAngleDegrees) {
            at.terms[2 * i] = -at.constraints[2 * i];
            at.termGradients[2 * i] = scaled(at.constraintGradients[2 * i], -1.0);
            at.terms[2 * i + 1] = -at.constraints[2 * i + 1];
            at.termGradients[2 * i + 1] = scaled(at.constraintGradients[2 * i + 1], -1.0);
            continue;
        }
        if (!g.dish) {
            continue;
        }
        const std::vector<double> dEfficiency = chained(g.dish->apertureEfficiency.slope, columns);
        if (goals.meanEfficiency) {
            meanEfficiency += g.dish->apertureEfficiency.value / double(count);
            for (std::size_t j = 0; j < x.size(); ++j) {
                meanSlope[j] += dEfficiency[j] / double(count);
            }
        } else {
            at.terms[i] = g.dish->apertureEfficiency.value;
            at.termGradients[i] = dEfficiency;
        }
    }
    if (goals.edgeAngleDegrees && goals.meanEfficiency) {
        at.terms[0] = meanEfficiency;
        at.termGradients[0] = meanSlope;
    }
    addGeometryConstraints(search, x, at);
    return at;
}

}  // namespace flaron
