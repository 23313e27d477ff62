// What the optimiser draws beyond the profile's options: the corrections'
// spline, the geometric constraints that keep depths open and the flare
// monotone, and the gradients of a free-form, a sections and a beamwidth
// search's figures against central differences of the figures themselves.

#include "model/search_geometry.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <ostream>
#include <vector>

#include "case_name.hpp"
#include "model/horn_search.hpp"

namespace flaron {
namespace {

// One row for the spline: knots in ascending order, one value for each knot, and the place u at
// which the curve is read.
struct SplineCase {
    std::vector<double> knots;
    std::vector<double> values;
    double u;
    double expected;
    const char* why;
};

// Google Test finds PrintTo by the argument's namespace and uses it to show a row by its reason
// instead of its raw bytes. It must therefore stay in the namespace of the type.
[[maybe_unused]] void PrintTo(const SplineCase& c, std::ostream* out) {
    *out << c.why;
}

class NaturalSplineTest : public ::testing::TestWithParam<SplineCase> {};

TEST_P(NaturalSplineTest, Interpolates) {
    const SplineCase& c = GetParam();
    EXPECT_NEAR(naturalSpline(c.knots, c.values, c.u), c.expected, 1e-14);
}

// The hump by hand: with knot spacing 0.5 and zero end curvatures, 2 * (0.5 + 0.5) * M = 6 * (-2 -
// 2), so M = -12. Half-way along the first interval the chord gives 0.5 and the curvature adds
// 0.5^2 * 12 / 16 = 0.1875, together 0.6875.
INSTANTIATE_TEST_SUITE_P(
    Rows, NaturalSplineTest,
    ::testing::Values(
        SplineCase{{0.0, 1.0}, {0.0, 1.0}, 0.25, 0.25, "two control points draw a straight line"},
        SplineCase{{0.0, 0.25, 0.5, 1.0},
                   {1.0, 1.5, 2.0, 3.0},
                   0.37,
                   1.74,
                   "uneven knots on a line: a natural spline has no curvature to add"},
        SplineCase{{0.0, 0.5, 1.0}, {0.0, 1.0, 0.0}, 0.5, 1.0, "it passes through its knots"},
        SplineCase{{0.0, 0.5, 1.0},
                   {0.0, 1.0, 0.0},
                   0.25,
                   0.6875,
                   "a hump: the middle curvature -12 from the tridiagonal system"},
        SplineCase{{0.0, 0.5, 1.0}, {0.0, 1.0, 0.0}, 1.0, 0.0, "the last knot closes it"}),
    [](const ::testing::TestParamInfo<SplineCase>& row) {
        // Google Test needs names that are unique within the suite, so the rows' reasons must
        // still differ once they are cut.
        return testing::caseName(row.index, row.param.why).substr(0, 40);
    });

// The short cone the optimiser's study tests use, its slots held.
profile::ProfileInputs smallCone() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 11.0;
    inputs.fMaxGHz = 13.0;
    inputs.apertureRadiusMm = 40.0;
    inputs.slantRadiusMm = 160.0;
    // Set after the other inputs, because the frame is worked out from them. With the slot count
    // fixed, moving a variable cannot change the number of constraints, and the differences can
    // pair them one by one.
    inputs.slots = profile::profileFrame(inputs).slots;
    return inputs;
}

enum class Kind { Free, Sections, Beamwidth };

// Builds the search that both the gradient and the constraint tests start from. The kinds share
// the cone, the frequencies and the modes, and differ in what may vary and what is asked for.
HornSearch searchOf(Kind kind) {
    HornSearch search;
    search.start = smallCone();
    search.frequenciesGHz = {11.5, 12.5};
    search.modes = 12;
    // The control points' depths are in units of this wavelength, so it is taken from the same
    // cone as the start.
    search.geometry.wavelengthCMm = profile::profileFrame(search.start).wavelengthCMm;
    if (kind == Kind::Sections) {
        search.geometry.startSections =
            modes::mergedSections(sectionsOfProfile(profile::designProfile(search.start)));
        // Returns before the profile's variables are set: in a sections search the point holds
        // radii alone, and its extra variables begin at index 0.
        return search;
    }
    search.variables = defaultVariables(search.start);
    if (kind == Kind::Free) {
        // Three points for each of the two corrections add six extra variables after the profile's
        // own: depths at 0 to 2, radius shares at 3 to 5.
        search.geometry.freeControlPoints = 3;
    } else {
        search.goals.beamwidth = HornGoals::Beamwidth{28.0, 10.0, 1.0};
    }
    return search;
}

// The start moved off its symmetric point: every correction (or radius)
// by a share of its box, so that no slope vanishes by symmetry.
std::vector<double> movedPoint(const HornSearch& search) {
    std::vector<double> x = startPoint(search);
    const search::Box box = boxOf(search);
    for (std::size_t j = 0; j < x.size(); ++j) {
        // Even variables go up by 10 % of their box's width and odd ones down by 5 %: in a box 2
        // wide, by +0.2 and -0.1. The uneven shifts keep neighbouring control points from moving
        // together as one.
        x[j] += 0.1 * (box.upper[j] - box.lower[j]) * (j % 2 == 0 ? 1.0 : -0.5);
    }
    return x;
}

struct GradientCase {
    Kind kind;
    const char* why;
};

[[maybe_unused]] void PrintTo(const GradientCase& c, std::ostream* out) {
    *out << c.why;
}

class SearchGradientTest : public ::testing::TestWithParam<GradientCase> {};

// The differences' relative step, and the agreement of each figure's
// slope with them, against its largest component: the geometry's own
// differences and the cross-polar angle's refinement leave about 1e-7.
constexpr double kRelativeStep = 1e-5;
constexpr double kAgreement = 1e-5;

// Both tables hold a row for each figure and a column for each variable. The error is measured
// against the row's largest slope, so a component near zero is not held to its own tiny size: with
// a largest slope of 2, each component may be off by 2e-5.
void expectAgreement(const std::vector<std::vector<double>>& slopes,
                     const std::vector<std::vector<double>>& differences, const char* what) {
    for (std::size_t k = 0; k < slopes.size(); ++k) {
        double largest = 0.0;
        double error = 0.0;
        for (std::size_t j = 0; j < slopes[k].size(); ++j) {
            largest = std::max(largest, std::fabs(slopes[k][j]));
            error = std::max(error, std::fabs(slopes[k][j] - differences[k][j]));
        }
        // The small absolute term keeps a row whose slopes are all zero from demanding exact
        // equality.
        EXPECT_LE(error, kAgreement * largest + 1e-12) << what << " " << k;
    }
}

// One evaluation at the moved point supplies the gradients under test; two more for each variable
// supply the differences, taken from the figures alone.
TEST_P(SearchGradientTest, MatchesCentralDifferences) {
    const HornSearch search = searchOf(GetParam().kind);
    const std::vector<double> x = movedPoint(search);
    std::atomic<std::size_t> analyses{0};
    const search::Evaluation at = evaluateHorn(search, x, analyses);
    // The comparison walks the gradients' rows and indexes the differences by the same number, so
    // the constraints and their gradients must pair up before it starts.
    ASSERT_EQ(at.constraints.size(), at.constraintGradients.size());
    std::vector<std::vector<double>> termDifferences(at.terms.size());
    std::vector<std::vector<double>> constraintDifferences(at.constraints.size());
    for (std::size_t j = 0; j < x.size(); ++j) {
        // The step is relative only above 1: a variable at 40 moves by 4e-4, while one at 0 still
        // moves by 1e-5, where a purely relative step would be zero and the quotient 0 / 0.
        const double h = kRelativeStep * std::max(1.0, std::fabs(x[j]));
        // Both points are copied afresh from x, so that only variable j differs between them.
        std::vector<double> up = x;
        std::vector<double> down = x;
        up[j] += h;
        down[j] -= h;
        const search::Evaluation above = evaluateHorn(search, up, analyses);
        const search::Evaluation below = evaluateHorn(search, down, analyses);
        for (std::size_t k = 0; k < at.terms.size(); ++k) {
            // The outer loop runs over the variables, so appending puts the slope for variable j
            // at column j, the layout of the gradients.
            termDifferences[k].push_back((above.terms[k] - below.terms[k]) / (2.0 * h));
        }
        for (std::size_t k = 0; k < at.constraints.size(); ++k) {
            constraintDifferences[k].push_back((above.constraints[k] - below.constraints[k]) /
                                               (2.0 * h));
        }
    }
    expectAgreement(at.termGradients, termDifferences, "term");
    expectAgreement(at.constraintGradients, constraintDifferences, "constraint");
    // Zero slopes would agree with zero differences and prove nothing, so the first term must have
    // a slope in its first or its last variable.
    const double largestTermSlope = std::fabs(at.termGradients.front().front());
    EXPECT_GT(largestTermSlope + std::fabs(at.termGradients.front().back()), 0.0)
        << "the figures move with the point";
}

INSTANTIATE_TEST_SUITE_P(
    Searches, SearchGradientTest,
    ::testing::Values(
        GradientCase{Kind::Free,
                     "free form: the profile's options and 3 control points of each "
                     "correction, the depth and flare constraints beside the figures"},
        GradientCase{Kind::Sections,
                     "a sections start: each radius after the input guide, "
                     "the steps' constraints beside the figures"},
        GradientCase{Kind::Beamwidth,
                     "a beamwidth goal: +deviation and -deviation of the mean beamwidth"}),
    [](const ::testing::TestParamInfo<GradientCase>& row) {
        return testing::caseName(row.index, row.param.why).substr(0, 30);
    });

// One row of the constraint table: a start, the extra variables to overwrite, and whether every
// constraint should then hold. Values replace those of the start; they are not added to it.
struct ConstraintCase {
    Kind kind;
    // The point: the start, then these values set at these extra variables.
    std::vector<std::pair<std::size_t, double>> moved;
    bool met;
    const char* why;
};

[[maybe_unused]] void PrintTo(const ConstraintCase& c, std::ostream* out) {
    *out << c.why;
}

class GeometryConstraintTest : public ::testing::TestWithParam<ConstraintCase> {};

// Builds the horn at the changed point and asks the geometry for its constraints directly, without
// the analysis that the gradient test runs.
TEST_P(GeometryConstraintTest, HoldOrNot) {
    const ConstraintCase& c = GetParam();
    const HornSearch search = searchOf(c.kind);
    std::vector<double> x = startPoint(search);
    for (const auto& [extra, value] : c.moved) {
        // Extra variables follow the profile's own, hence the offset. In the free form {3, 0.5}
        // sets the first radius share; in a sections search the offset is 0, and {0, 1.0} sets the
        // first radius after the input guide.
        x[search.variables.size() + extra] = value;
    }
    const std::optional<std::vector<double>> values =
        geometryConstraintsOf(search.geometry, *sectionsAt(search, x));
    ASSERT_TRUE(values);
    // The count is worked out separately from the values, so the two must agree for either kind of
    // search.
    EXPECT_EQ(values->size(),
              geometryConstraintCount(search.geometry, search.start.slots.value_or(0)));
    // A constraint holds at zero or below, so the largest value decides: a single positive one
    // makes the whole point fail.
    EXPECT_EQ(*std::max_element(values->begin(), values->end()) <= 0.0, c.met);
    // The input radius, the interface, never moves.
    EXPECT_EQ(sectionsAt(search, x)->front().radius,
              sectionsAt(search, startPoint(search))->front().radius);
}

// Free form, K = 3: depths at extras 0..2 (lambda_c), radius shares at 3..5.
INSTANTIATE_TEST_SUITE_P(
    Rows, GeometryConstraintTest,
    ::testing::Values(
        ConstraintCase{Kind::Free, {}, true, "the start: the rules' horn is open and monotone"},
        ConstraintCase{Kind::Free,
                       {{0, -0.15}, {1, -0.15}, {2, -0.15}},
                       true,
                       "every depth 0.15 lambda_c shallower stays above the thinnest"},
        ConstraintCase{Kind::Free,
                       {{3, 0.5}, {4, -0.5}},
                       false,
                       "a radius 50 % wide at a third and 50 % narrow at two thirds (beyond "
                       "the box: within it this steep cone's flare cannot turn) narrows it"},
        ConstraintCase{Kind::Sections, {}, true, "a sections start holds its own steps"},
        ConstraintCase{Kind::Sections,
                       {{0, 1.0}},
                       false,
                       "the first slot's radius moved below the input guide's: its step "
                       "turns round"}),
    [](const ::testing::TestParamInfo<ConstraintCase>& row) {
        return testing::caseName(row.index, row.param.why).substr(0, 40);
    });

}  // namespace
}  // namespace flaron
