// The reflector-efficiency integrator on feeds whose figures are known in
// closed form or from published curves: a cos^n(theta) power pattern
// (directivity 2 (n + 1) cos^n theta in the forward half-space), at a rim,
// at its best rim, and defocused along the axis.

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <utility>
#include <vector>

#include "model/reflector_feed.hpp"

namespace flaron {
namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The figures of a cos^n feed at a rim of `edgeDegrees`, its phase error
// 2 pi defocus (1 - cos theta) (defocus in wavelengths along the axis).
FeedFigures cosineFeed(int n, double edgeDegrees, double defocusWavelengths = 0.0) {
    const auto sample = [&](double theta) {
        const double c = std::cos(theta);
        const double directivity = c > 0.0 ? 2.0 * (n + 1) * std::pow(c, n) : 0.0;
        return std::pair<double, double>{directivity,
                                         2.0 * std::numbers::pi * defocusWavelengths * (1.0 - c)};
    };
    return feedFiguresOf(sample, edgeDegrees * kDegree, 64);
}

// f/D = 0.5 is a rim of 2 atan(1 / (4 f/D)) = 53.13 degrees. The published
// figures are 0.75, 0.784 and 0.957; the closed form of the aperture
// efficiency is 24 [sin^2(te/2) + ln cos(te/2)]^2 cot^2(te/2).
TEST(FeedClosedForms, CosineSquaredFeedAtAHalfFOverD) {
    const double edge = 2.0 * std::atan(1.0 / (4.0 * 0.5)) / kDegree;
    const FeedFigures feed = cosineFeed(2, edge);
    const double half = edge * kDegree / 2.0;
    const double bracket = std::pow(std::sin(half), 2) + std::log(std::cos(half));
    const double closedForm = 24.0 * bracket * bracket / std::pow(std::tan(half), 2);
    EXPECT_NEAR(feed.apertureEfficiency, closedForm, 1e-10);
    EXPECT_NEAR(feed.apertureEfficiency, 0.7507, 1e-4);
    EXPECT_NEAR(feed.spilloverEfficiency, 0.7840, 1e-4);
    EXPECT_NEAR(feed.illuminationEfficiency, 0.9575, 1e-4);
    EXPECT_NEAR(feed.phaseEfficiency, 1.0, 1e-12);
    std::cout << "  f/D 0.5: aperture " << feed.apertureEfficiency << " (closed form " << closedForm
              << "), spillover " << feed.spilloverEfficiency << ", taper "
              << feed.illuminationEfficiency << "\n";
}

// Over the rim angle, the aperture efficiency of a cos^n feed peaks at
// 0.829 near 66.0 degrees for n = 2 and 0.820 near 53.3 for n = 4, with the
// rim illuminated about 10.9 dB down.
TEST(FeedClosedForms, BestRimOfCosineFeeds) {
    struct Case {
        int n;
        double efficiency;
        double edgeDegrees;
    };
    for (const Case& c : {Case{2, 0.829, 66.0}, Case{4, 0.820, 53.3}}) {
        double bestEfficiency = 0.0;
        double bestEdge = 0.0;
        double bestIllumination = 0.0;
        for (double edge = 30.0; edge <= 89.0; edge += 0.05) {
            const FeedFigures feed = cosineFeed(c.n, edge);
            if (feed.apertureEfficiency > bestEfficiency) {
                bestEfficiency = feed.apertureEfficiency;
                bestEdge = edge;
                bestIllumination = feed.edgeIlluminationDb;
            }
        }
        EXPECT_NEAR(bestEfficiency, c.efficiency, 0.001) << "n = " << c.n;
        EXPECT_NEAR(bestEdge, c.edgeDegrees, 0.2) << "n = " << c.n;
        EXPECT_NEAR(bestIllumination, 10.9, 0.2) << "n = " << c.n;
        std::cout << "  n = " << c.n << ": best " << bestEfficiency << " at " << bestEdge
                  << " deg, edge illumination " << bestIllumination << " dB\n";
    }
}

// The cos^2 feed at f/D = 0.5 moved delta wavelengths along the axis: its
// phase efficiency falls as computed independently.
TEST(FeedClosedForms, AxialDefocusOfTheCosineSquaredFeed) {
    const double edge = 2.0 * std::atan(1.0 / (4.0 * 0.5)) / kDegree;
    const std::vector<std::pair<double, double>> cases{
        {0.1, 0.9948}, {0.25, 0.9679}, {0.5, 0.8764}, {1.0, 0.5768}};
    for (const auto& [delta, efficiency] : cases) {
        const double found = cosineFeed(2, edge, delta).phaseEfficiency;
        EXPECT_NEAR(found, efficiency, 1e-3) << "delta = " << delta << " wavelengths";
        std::cout << "  delta " << delta << ": phase efficiency " << found << "\n";
    }
}

}  // namespace
}  // namespace flaron
