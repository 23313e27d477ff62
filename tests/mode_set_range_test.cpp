// Each section's range of radius against the staircase built just inside
// and just outside each of its ends: inside, every mode count, the number
// of sections and the direction of every step are as they were; outside,
// one of them has changed.

#include "modes/mode_set_range.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "profile/horn_profile.hpp"

namespace flaron {
namespace {

using modes::Section;
using modes::Staircase;
// How far inside or outside an end the radius is put, relative.
constexpr double kMargin = 1e-7;

std::vector<Section> workedExample() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 10.7;
    inputs.fMaxGHz = 14.5;
    const double wavelength = 299.792458 / std::sqrt(10.7 * 14.5);
    inputs.apertureRadiusMm = 1.95 * wavelength;
    inputs.lengthMm = 60.0 * wavelength / 8.0;
    inputs.shape = profile::Shape::Hyperbolic;
    std::vector<Section> sections;
    for (const profile::ProfileSection& section :
         profile::profileSections(profile::designProfile(inputs))) {
        sections.push_back({section.radiusMm, section.lengthMm});
    }
    return sections;
}

// What the analysis builds of a staircase: its sections' mode counts and
// the direction of each step.
struct Shape {
    std::vector<std::size_t> counts;
    std::vector<bool> widens;
    bool operator==(const Shape&) const = default;
};

Shape shapeOf(const std::vector<Section>& sections, std::size_t modes) {
    const Staircase horn(sections, modes);
    Shape shape;
    for (std::size_t i = 0; i < horn.sections().size(); ++i) {
        shape.counts.push_back(horn.modeCount(i));
    }
    for (std::size_t j = 0; j < horn.junctions(); ++j) {
        shape.widens.push_back(horn.widens(j));
    }
    return shape;
}

struct RangeCase {
    std::vector<Section> sections;
    std::size_t modes;
    const char* why;
};

[[maybe_unused]] void PrintTo(const RangeCase& c, std::ostream* out) {
    *out << c.why;
}

class RadiusRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(RadiusRangeTest, InsideKeepsTheStaircaseAndOutsideChangesIt) {
    const RangeCase& c = GetParam();
    const Staircase horn(c.sections, c.modes);
    const std::vector<Section>& sections = horn.sections();
    const Shape nominal = shapeOf(sections, c.modes);
    const std::vector<modes::RadiusRange> ranges = modes::radiusRangesKeepingModeSets(horn);
    ASSERT_EQ(ranges.size(), sections.size());
    const auto shapeWith = [&](std::size_t i, double radius) {
        std::vector<Section> moved = sections;
        moved[i].radius = radius;
        return shapeOf(moved, c.modes);
    };
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const modes::RadiusRange range = ranges[i];
        const double radius = sections[i].radius;
        ASSERT_LT(range.below, radius) << i;
        ASSERT_GE(range.above, radius) << i;
        if (range.below > 0.0) {
            EXPECT_EQ(shapeWith(i, range.below * (1.0 + kMargin)), nominal) << i << " below";
            EXPECT_NE(shapeWith(i, range.below * (1.0 - kMargin)), nominal) << i << " below";
        }
        if (std::isfinite(range.above) && range.above > radius) {
            EXPECT_EQ(shapeWith(i, range.above * (1.0 - kMargin)), nominal) << i << " above";
            EXPECT_NE(shapeWith(i, range.above * (1.0 + kMargin)), nominal) << i << " above";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Staircases, RadiusRangeTest,
    ::testing::Values(
        RangeCase{{{10.0, 15.0}, {16.0, 25.0}},
                  12,
                  "a single step: the narrow guide's count and the wide one's limit"},
        RangeCase{{{12.0, 20.0}, {5.0, 1.5}, {12.0, 20.0}},
                  20,
                  "an iris between two guides of the same radius: two widest sections"},
        RangeCase{workedExample(), 30,
                  "the worked example: slots, teeth, the widest a slot near the aperture"}),
    [](const ::testing::TestParamInfo<RangeCase>& row) {
        return "case" + std::to_string(row.index);
    });

}  // namespace
}  // namespace flaron
