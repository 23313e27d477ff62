/*
 * Turns a point of search variables into the terms and constraints, with gradients, that an
 * optimiser works on. evaluateHorn draws the horn at the point, takes the sections' slopes by
 * central differences, solves the frequency grid in parallel, and chains each figure's slope per
 * section into one per variable. Larger terms are better, and a constraint is met at zero or
 * below. The constraint rows run in a fixed order: two per grid frequency, then the body limits,
 * then the geometry constraints. A point or frequency that gives no figure keeps the missed values
 * filled in beforehand.
 */
#include "model/horn_search.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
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

// A point's horn as mode matching takes it (merged) and as a machinist
// sees it: a profile's body, or a sections start's (its length and widest
// radius; no teeth of its own to hold).
struct Drawn {
    std::vector<modes::Section> sections;
    BodyFigures body;
};

BodyFigures bodyOfSections(const std::vector<modes::Section>& sections) {
    BodyFigures body{0.0, 0.0, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::infinity()};
    for (const modes::Section& section : sections) {
        body.lengthMm += section.length;
        body.diameterMm = std::max(body.diameterMm, 2.0 * section.radius);
    }
    return body;
}

std::optional<Drawn> drawnAt(const HornSearch& search, std::span<const double> x) {
    const SearchGeometry& geometry = search.geometry;
    if (geometry.fromSections()) {
        // The body is measured on the sections as drawn, the solver gets them merged.
        const std::optional<std::vector<modes::Section>> drawn = sectionsAt(search, x);
        if (!drawn) {
            return std::nullopt;
        }
        return Drawn{modes::mergedSections(*drawn), bodyOfSections(*drawn)};
    }
    try {
        profile::HornProfile horn = profile::designProfile(inputsAt(search, x));
        if (geometry.freeForm()) {
            // The point holds the profile variables first and the geometry's own parameters after
            // them. The min keeps the offset within a point shorter than the variables, where
            // subspan would be undefined.
            const std::span<const double> extra =
                x.subspan(std::min(x.size(), search.variables.size()));
            horn = correctedProfile(std::move(horn), geometry.freeControlPoints, extra);
        }
        // Body figures come from the profile itself, since merged sections no longer tell teeth
        // from slots.
        return Drawn{modes::mergedSections(sectionsOfProfile(horn)), bodyFiguresOf(horn)};
    } catch (const std::exception&) {
        return std::nullopt;  // no profile the rules draw
    }
}

constexpr std::size_t kBodyFigures = 4;

// The positions here are the numbers in BodyLimit::figure; a new or moved entry has to change
// bodyLimitsOf as well.
std::array<double, kBodyFigures> bodyValues(const BodyFigures& body) {
    return {body.lengthMm, body.diameterMm, body.thinnestToothMm, body.shallowestSlotMm};
}

// The slopes of the geometry by central differences, one column per
// variable: d(radius, length of each section) (zero where a step changes
// the sections' count, a merge, which the search then does not follow) and
// d(body figures).
struct GeometrySlopes {
    std::vector<std::vector<double>> sections;
    std::vector<std::array<double, kBodyFigures>> body;
};

GeometrySlopes geometrySlopes(const HornSearch& search, std::span<const double> x,
                              std::size_t count) {
    GeometrySlopes slopes;
    for (std::size_t j = 0; j < x.size(); ++j) {
        // Radii fill the first `count` entries and lengths the next, the layout `chained` expects
        // of the columns.
        std::vector<double> column(2 * count, 0.0);
        std::array<double, kBodyFigures> bodyColumn{};
        // Relative for large values, absolute below 1: x = 40 steps by 4e-5, x = 0.5 by 1e-6. The
        // step is not clamped to the box, so a point on a bound is also drawn slightly outside it.
        const double h = kGeometryStep * std::max(1.0, std::fabs(x[j]));
        std::vector<double> up(x.begin(), x.end());
        std::vector<double> down(x.begin(), x.end());
        up[j] += h;
        down[j] -= h;
        const std::optional<Drawn> above = drawnAt(search, up);
        const std::optional<Drawn> below = drawnAt(search, down);
        // Sections are paired by index, which means nothing unless both steps have as many as the
        // point itself. Otherwise the column stays zero.
        if (above && below && above->sections.size() == count && below->sections.size() == count) {
            for (std::size_t i = 0; i < count; ++i) {
                column[i] = (above->sections[i].radius - below->sections[i].radius) / (2.0 * h);
                column[count + i] =
                    (above->sections[i].length - below->sections[i].length) / (2.0 * h);
            }
        }
        // The body has a fixed number of figures, so its slopes do not need the section counts to
        // agree.
        if (above && below) {
            const auto high = bodyValues(above->body);
            const auto low = bodyValues(below->body);
            for (std::size_t k = 0; k < kBodyFigures; ++k) {
                bodyColumn[k] = (high[k] - low[k]) / (2.0 * h);
            }
        }
        slopes.sections.push_back(std::move(column));
        slopes.body.push_back(bodyColumn);
    }
    return slopes;
}

// A figure's slope per variable: its slope per section parameter through
// the geometry's columns (radius i at i, length i at count + i).
std::vector<double> chained(const std::vector<double>& slope,
                            const std::vector<std::vector<double>>& columns) {
    std::vector<double> result(columns.size(), 0.0);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        // The chain rule over the section parameters: slopes 2 and 3 through a column of 0.5 and 1
        // give 4. The loop stops at the shorter of the two lists.
        for (std::size_t p = 0; p < slope.size() && p < columns[j].size(); ++p) {
            result[j] += slope[p] * columns[j][p];
        }
    }
    return result;
}

// Takes a copy, so the caller's slope stays as it was and can be scaled again.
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
    // At 150 MiB a gradient, 400 MiB allow 2 threads; at 600 MiB the floor is 0 and the clamp
    // below raises it to 1. The max keeps a zero estimate from dividing by zero.
    const double fit = std::floor(kGradientMemoryBytes / std::max(bytes, 1.0));
    // A thread setting of 0 counts as 1, so the clamp's upper bound is not below its lower one.
    return unsigned(std::clamp(fit, 1.0, double(std::max(1U, search.threads))));
}
#endif

// A grid frequency and the staircase (mode count) it is solved with.
struct GridPoint {
    double frequencyGHz;
    // Not owned: the staircases are locals of evaluateHorn and have to outlive the grid.
    const modes::Staircase* horn;
};

// The search's own frequencies come first and the check ones after them. The index in this list is
// the index i of the rows in the evaluation, so the order must stay fixed.
std::vector<GridPoint> gridOf(const HornSearch& search, const modes::Staircase& horn,
                              const modes::Staircase* check) {
    std::vector<GridPoint> grid;
    for (const double f : search.frequenciesGHz) {
        grid.push_back({f, &horn});
    }
    for (const double f : search.checkFrequenciesGHz) {
        grid.push_back({f, check});
    }
    return grid;
}

std::size_t gridSize(const HornSearch& search) {
    return search.frequenciesGHz.size() +
           (search.checkModes > 0 ? search.checkFrequenciesGHz.size() : 0);
}

// Each grid frequency's gradient, on the search's threads.
std::vector<std::optional<AnalysisGradient>> gradientsAt(const HornSearch& search,
                                                         const std::vector<GridPoint>& grid,
                                                         const modes::Staircase& widest) {
    // Sized before the parallel loop: each task writes its own element, so no lock is needed and
    // nothing reallocates under the threads.
    std::vector<std::optional<AnalysisGradient>> gradients(grid.size());
    const std::optional<DishFeed> dish =
        search.goals.edgeAngleDegrees ? std::optional<DishFeed>(DishFeed{
                                            *search.goals.edgeAngleDegrees, search.goals.focusMm})
                                      : std::nullopt;
    const std::optional<double> beamwidthLevel =
        search.goals.beamwidth ? std::optional<double>(search.goals.beamwidth->levelDb)
                               : std::nullopt;
#ifdef FLARON_NO_THREADS
    const unsigned threads = 1;
    (void)widest;
#else
    // The staircase with more modes needs more memory per gradient, so the thread count that fits
    // it is used for the whole grid.
    const unsigned threads = threadsWithinMemory(search, widest);
#endif
    parallelFor(grid.size(), threads, [&](std::size_t i) {
        gradients[i] =
            analysisGradientAt(*grid[i].horn, grid[i].frequencyGHz, dish, beamwidthLevel);
    });
    return gradients;
}

// The body's limits as constraints: the figure (in bodyValues' order), its
// limit, and +1 where it is a most, -1 where a least.
struct BodyLimit {
    std::size_t figure;
    double limitMm;
    // Makes both kinds of limit read as met below zero: a length of 110 against a most of 100
    // gives +10, a tooth of 1.5 against a least of 1 gives -0.5.
    double sign;
};

// The order of these entries is the order of the body's constraint rows. missedEverywhere sizes
// them from this list and addBodyConstraints walks it again, so both must see the same limits.
std::vector<BodyLimit> bodyLimitsOf(const GeometryLimits& limits) {
    std::vector<BodyLimit> active;
    if (limits.maxLengthMm) {
        active.push_back({0, *limits.maxLengthMm, 1.0});
    }
    if (limits.maxDiameterMm) {
        active.push_back({1, *limits.maxDiameterMm, 1.0});
    }
    // Zero means no limit, and then no row is made.
    if (limits.minToothMm > 0.0) {
        active.push_back({2, limits.minToothMm, -1.0});
    }
    if (limits.minDepthMm > 0.0) {
        active.push_back({3, limits.minDepthMm, -1.0});
    }
    return active;
}

// With five grid points: ten terms without a dish, five with one, and a single term where the
// dish's mean efficiency is the goal.
std::size_t termCount(const HornSearch& search) {
    if (!search.goals.edgeAngleDegrees) {
        return 2 * gridSize(search);
    }
    return search.goals.meanEfficiency ? 1 : gridSize(search);
}

// A term missed where the model gives no figure: a margin by kMissing, a
// beamwidth by as much as it is (the main lobe ends above the level).
double missedTerm(const HornGoals& goals) {
    // A goal of 30 degrees is missed by 3, as a beamwidth of zero would be; a goal of 5 degrees
    // still by 1.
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
    // A mean of 23 degrees against a goal of 20 gives terms of 0.3 and -0.3. Raising the lesser of
    // the two pulls the beamwidth towards the goal from either side, without the kink of an
    // absolute value. The slope takes the same tenth as the value.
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
    // Taken from the start's slots rather than the drawn horn's, so the number of rows is the same
    // at all points of a search.
    const std::size_t count =
        geometryConstraintCount(search.geometry, search.start.slots.value_or(1));
    if (count == 0) {
        return;
    }
    const auto valuesAt = [&](std::span<const double> point) -> std::optional<std::vector<double>> {
        const std::optional<std::vector<modes::Section>> drawn = sectionsAt(search, point);
        std::optional<std::vector<double>> values =
            drawn ? geometryConstraintsOf(search.geometry, *drawn) : std::nullopt;
        // A list of another length is treated as no values, which keeps the indexing by c below
        // within range.
        return values && values->size() == count ? values : std::nullopt;
    };
    const std::optional<std::vector<double>> here = valuesAt(x);
    std::vector<std::vector<double>> slopes(count, std::vector<double>(x.size(), 0.0));
    // The loop does not run where the point itself gives no values; the slopes then stay zero
    // beside the missed constraint. A variable with a step that fails on either side also keeps
    // zero.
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
        // These rows are appended, whereas the earlier ones are written by index, so the
        // evaluation must already hold its grid and body rows.
        at.constraints.push_back(here ? (*here)[c] : kMissing);
        at.constraintGradients.push_back(std::move(slopes[c]));
    }
}

// Every figure missed by kMissing, with no slope: a point the model cannot
// solve is one the search leaves.
search::Evaluation missedEverywhere(const HornSearch& search, std::size_t variables) {
    search::Evaluation at;
    const std::vector<double> flat(variables, 0.0);
    const std::size_t terms = termCount(search);
    const std::size_t constraints = 2 * gridSize(search) + bodyLimitsOf(search.limits).size();
    // With a dish the terms are efficiencies, whose missed value is 0; without one they are
    // margins or deviations, and a miss is negative.
    at.terms.assign(terms, search.goals.edgeAngleDegrees ? 0.0 : -missedTerm(search.goals));
    at.termGradients.assign(terms, flat);
    at.constraints.assign(constraints, kMissing);
    at.constraintGradients.assign(constraints, flat);
    return at;
}

// The body's limits at a drawn point, after the grid's constraints, in
// tenths of lambda_c.
void addBodyConstraints(search::Evaluation& at, const HornSearch& search, const Drawn& drawn,
                        const GeometrySlopes& slopes) {
    // The unit comes from the start, not from the point, so it does not vary with x and needs no
    // slope of its own. For a lambda_c of 30 mm, a body 6 mm too long gives 6 / 3 = 2.
    const double tenth = 0.1 * profile::profileFrame(search.start).wavelengthCMm;
    const auto values = bodyValues(drawn.body);
    // The first row after the two per grid frequency.
    std::size_t row = 2 * gridSize(search);
    for (const BodyLimit& limit : bodyLimitsOf(search.limits)) {
        at.constraints[row] = limit.sign * (values[limit.figure] - limit.limitMm) / tenth;
        for (std::size_t j = 0; j < slopes.body.size(); ++j) {
            at.constraintGradients[row][j] = limit.sign * slopes.body[j][limit.figure] / tenth;
        }
        ++row;
    }
}

// One grid frequency's constraints and, without a dish, its terms (a
// beamwidth's deviation, or the margins themselves); a dish's efficiency is
// returned with its slope.
std::optional<FigureSlope> addFrequency(search::Evaluation& at, const HornSearch& search,
                                        std::size_t i, const AnalysisGradient& g,
                                        const GeometrySlopes& slopes) {
    const HornGoals& goals = search.goals;
    const std::size_t variables = slopes.sections.size();
    // A horn with no cross-polar field has a level of minus infinity. The floor keeps the
    // constraint finite, and at the floor the slope is set to zero to match the constant value.
    const double crossPolar = std::max(g.crossPolar.levelDb, kLowestCrossPolarDb);
    const std::vector<double> dReturnLoss = chained(g.returnLossDb.slope, slopes.sections);
    const std::vector<double> dCrossPolar = g.crossPolar.levelDb > kLowestCrossPolarDb
                                                ? chained(g.crossPolarSlope, slopes.sections)
                                                : std::vector<double>(variables, 0.0);
    // In tens of dB, positive when missed: a goal of 25 dB met by 22 gives 0.3, by 28 gives -0.3.
    // Return loss is to be high, so its slope changes sign.
    at.constraints[2 * i] = (goals.returnLossDb - g.returnLossDb.value) / 10.0;
    at.constraintGradients[2 * i] = scaled(dReturnLoss, -0.1);
    // The cross-polar level is to be low, so here the goal is subtracted: -27 dB against a goal of
    // -30 gives 0.3.
    at.constraints[2 * i + 1] = (crossPolar - goals.crossPolarDb) / 10.0;
    at.constraintGradients[2 * i + 1] = scaled(dCrossPolar, 0.1);
    if (goals.beamwidth) {
        setBeamwidthTerms(goals, g, slopes.sections, i, at);
        return std::nullopt;
    }
    if (!goals.edgeAngleDegrees) {
        // The terms are the margins, the constraints with their sign turned. Raising the least
        // term improves the worst figure over the band even after the goals are met.
        for (const std::size_t row : {2 * i, 2 * i + 1}) {
            at.terms[row] = -at.constraints[row];
            at.termGradients[row] = scaled(at.constraintGradients[row], -1.0);
        }
        return std::nullopt;
    }
    // The constraints above are already written; the efficiency alone is missing and keeps its
    // missed value of 0.
    if (!g.dish) {
        return std::nullopt;
    }
    return FigureSlope{g.dish->apertureEfficiency.value,
                       chained(g.dish->apertureEfficiency.slope, slopes.sections)};
}

}  // namespace

std::vector<modes::Section> sectionsOfProfile(const profile::HornProfile& horn) {
    std::vector<modes::Section> sections;
    for (const profile::ProfileSection& section : profile::profileSections(horn)) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return sections;
}

std::vector<ProfileVariable> shapeVariables(profile::Shape shape) {
    using profile::Shape;
    switch (shape) {
        case Shape::Sinusoid:
        case Shape::Tangential:
        case Shape::XPower:
            return {ProfileVariable::ShapeA, ProfileVariable::Rho};
        case Shape::AsymSine2:
            return {ProfileVariable::Gamma};
        case Shape::Polynomial:
            return {ProfileVariable::Rho};
        // The other shapes have no parameter to vary, so they add no variable.
        default:
            return {};
    }
}

BodyFigures bodyFiguresOf(const profile::HornProfile& horn) {
    BodyFigures body{.lengthMm = horn.guideLengthMm + horn.throatToApertureMm,
                     .diameterMm = 2.0 * horn.outerRadiusMm,
                     .thinnestToothMm = std::numeric_limits<double>::infinity(),
                     .shallowestSlotMm = std::numeric_limits<double>::infinity()};
    for (const profile::ProfileSlot& slot : horn.slots) {
        body.thinnestToothMm = std::min(body.thinnestToothMm, slot.toothWidthMm);
        body.shallowestSlotMm = std::min(body.shallowestSlotMm, slot.depthMm);
    }
    return body;
}

std::vector<std::string_view> brokenLimits(const BodyFigures& body, const GeometryLimits& limits) {
    std::vector<std::string_view> broken;
    // The comparisons are strict, so a body exactly at its limit is not reported.
    if (limits.maxLengthMm && body.lengthMm > *limits.maxLengthMm) {
        broken.emplace_back("max-length");
    }
    if (limits.maxDiameterMm && body.diameterMm > *limits.maxDiameterMm) {
        broken.emplace_back("max-diameter");
    }
    if (body.thinnestToothMm < limits.minToothMm) {
        broken.emplace_back("min-tooth");
    }
    return broken;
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
        case ProfileVariable::ShapeA:
            return "shape-a";
        case ProfileVariable::Rho:
            return "rho";
        case ProfileVariable::Gamma:
            return "gamma";
    }
    // Reached by a value outside the enum, for which the name is empty.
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
            // An unset factor reads as the band's default, so that startPoint has a definite
            // number to begin from.
            return inputs.foFactor.value_or(
                profile::defaultFoFactor(inputs.fMinGHz, inputs.fMaxGHz));
        case ProfileVariable::FirstDepth:
            return inputs.firstDepth;
        case ProfileVariable::MinSlotRatio:
            return inputs.minSlotRatio;
        case ProfileVariable::SlotRatio:
            return inputs.slotRatio;
        case ProfileVariable::ShapeA:
            return inputs.shapeParameters.a;
        case ProfileVariable::Rho:
            return inputs.shapeParameters.rho;
        case ProfileVariable::Gamma:
            return inputs.shapeParameters.gamma;
    }
    return 0.0;
}

void setValue(ProfileInputs& inputs, ProfileVariable variable, double value) {
    switch (variable) {
        case ProfileVariable::Aperture:
            inputs.apertureRadiusMm = value;
            return;
        case ProfileVariable::Length:
            // Assigning fills the optional, so varying a length on a start without one would turn
            // it into a horn with a given length. defaultVariables avoids this by offering the
            // length where the start has it.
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
        case ProfileVariable::ShapeA:
            inputs.shapeParameters.a = value;
            return;
        case ProfileVariable::Rho:
            inputs.shapeParameters.rho = value;
            return;
        case ProfileVariable::Gamma:
            inputs.shapeParameters.gamma = value;
            return;
    }
}

std::vector<VariableRange> defaultVariables(const ProfileInputs& start) {
    const auto around = [&](ProfileVariable variable, double share) {
        const double value = valueOf(start, variable);
        // An aperture of 50 with a share of 0.2 ranges from 40 to 60. The value must be positive
        // for the lower bound to lie below the upper.
        return VariableRange{variable, value * (1.0 - share), value * (1.0 + share)};
    };
    const auto within = [&](ProfileVariable variable, double lower, double upper) {
        const double value = valueOf(start, variable);
        // The usual range, widened where needed to contain the start: a factor of 1.3 turns 0.95
        // to 1.2 into 0.95 to 1.3. The search thus begins inside its box.
        return VariableRange{variable, std::min(lower, value), std::max(upper, value)};
    };
    std::vector<VariableRange> variables{around(ProfileVariable::Aperture, 0.2)};
    // Length or slant is varied, not both, depending on which one the start gives. An infinite
    // slant is left out, as its bounds would be infinite too.
    if (start.lengthMm) {
        variables.push_back(around(ProfileVariable::Length, 0.3));
    } else if (start.slantRadiusMm && std::isfinite(*start.slantRadiusMm)) {
        variables.push_back(around(ProfileVariable::Slant, 0.3));
    }
    variables.push_back(within(ProfileVariable::FoFactor, 0.95, 1.2));
    variables.push_back(within(ProfileVariable::FirstDepth, 0.3, 0.6));
    variables.push_back(within(ProfileVariable::SlotRatio, 0.5, 0.95));
    if (start.converter == profile::ConverterKind::VariableWidth) {
        // The start's own slot ratio is the usual upper bound here, so this range depends on the
        // input.
        variables.push_back(within(ProfileVariable::MinSlotRatio, 0.1, start.slotRatio));
    }
    if (start.lengthMm) {
        for (const ProfileVariable shaping : shapeVariables(start.shape)) {
            // The usual ranges are 0 to 1 for ShapeA, 0.5 to 5 for Rho and 0.2 to 5 for Gamma.
            const double upper = shaping == ProfileVariable::ShapeA ? 1.0 : 5.0;
            const double lower = shaping == ProfileVariable::ShapeA ? 0.0
                                 : shaping == ProfileVariable::Rho  ? 0.5
                                                                    : 0.2;
            variables.push_back(within(shaping, lower, upper));
        }
    }
    return variables;
}

ProfileInputs inputsAt(const HornSearch& search, std::span<const double> x) {
    // Starts from a copy, so whatever is not varied keeps the start's value. The point must have
    // at least as many entries as there are variables; those beyond them are left to the geometry.
    ProfileInputs inputs = search.start;
    for (std::size_t j = 0; j < search.variables.size(); ++j) {
        setValue(inputs, search.variables[j].variable, x[j]);
    }
    return inputs;
}

std::size_t analysesPerPoint(const HornSearch& search) {
    // The cost of a point that can be drawn; evaluateHorn makes no analysis for one that cannot.
    return gridSize(search);
}

// Splits the point as drawnAt does but leaves the sections unmerged. Their number then does not
// change when neighbouring radii meet, which the geometry constraints need to keep a steady row
// count.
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
        // The order set here, variables first and the geometry's parameters after, is the one
        // inputsAt, sectionsAt and boxOf rely on.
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
    const std::optional<Drawn> drawn = drawnAt(search, x);
    if (!drawn) {
        search::Evaluation missed = missedEverywhere(search, x.size());
        // Added for an undrawn point too, so that its evaluation has as many constraint rows as
        // any other.
        addGeometryConstraints(search, x, missed);
        return missed;
    }
    const modes::Staircase horn(drawn->sections, search.modes);
    std::optional<modes::Staircase> check;
    if (search.checkModes > 0 && !search.checkFrequenciesGHz.empty()) {
        check.emplace(drawn->sections, search.checkModes);
    }
    // Takes the section count from the staircase, since the gradients' slopes are per section of
    // the staircase that was solved.
    const GeometrySlopes slopes = geometrySlopes(search, x, horn.sections().size());
    const std::vector<GridPoint> grid = gridOf(search, horn, check ? &*check : nullptr);
    // Picks the staircase with more modes for the memory estimate in gradientsAt.
    const bool checkWider = check && search.checkModes > search.modes;
    const std::vector<std::optional<AnalysisGradient>> gradients =
        gradientsAt(search, grid, checkWider ? *check : horn);
    // Frequencies that gave no gradient count as well, since the attempt was made. The counter is
    // atomic, so evaluations on several threads can share it.
    analyses += gradients.size();
    // Begins with all rows missed and then overwrites those that have figures. A frequency that
    // fails therefore needs no handling of its own, and the sizes are right before any row is
    // written by index.
    search::Evaluation at = missedEverywhere(search, x.size());
    addBodyConstraints(at, search, *drawn, slopes);
    FigureSlope mean{0.0, std::vector<double>(x.size(), 0.0)};
    for (std::size_t i = 0; i < grid.size(); ++i) {
        if (!gradients[i]) {
            continue;  // missed by kMissing, as set
        }
        const std::optional<FigureSlope> efficiency =
            addFrequency(at, search, i, *gradients[i], slopes);
        // Without a dish addFrequency has already written the terms, so there is nothing more to
        // do for this frequency.
        if (!efficiency) {
            continue;
        }
        if (!search.goals.meanEfficiency) {
            at.terms[i] = efficiency->value;
            at.termGradients[i] = efficiency->slope;
            continue;
        }
        // Shared over the whole grid, not over the frequencies that succeeded: efficiencies of 0.8
        // and 0.6 with one failure average 0.467, not 0.7, so a failure cannot raise the mean.
        const double share = 1.0 / double(grid.size());
        mean.value += share * efficiency->value;
        for (std::size_t j = 0; j < x.size(); ++j) {
            mean.slope[j] += share * efficiency->slope[j];
        }
    }
    // Written after the loop because the mean is complete only then; term 0 is the sole term in
    // this case.
    if (search.goals.edgeAngleDegrees && search.goals.meanEfficiency) {
        at.terms[0] = mean.value;
        at.termGradients[0] = mean.slope;
    }
    // Comes last, as it appends its rows behind those written by index.
    addGeometryConstraints(search, x, at);
    return at;
}

}  // namespace flaron
