// One feed for a band on the command line: the response of the horn it
// gives, fixed at its focus, reproduces every efficiency it reports; the
// dish's figures follow their formulas; a real wall's feed gives the
// hybrid pattern's own figures; and a focus given by hand holds.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cli_runs.hpp"

namespace flaron::testing {
namespace {

constexpr double kLightMmGHz = 299.792458;

// The best row of a feed study's CSV.
struct BestRow {
    Csv csv;
    std::size_t row;
    double at(const std::string& column) const {
        return readDouble(csv.rows[row][csv.column(column)]);
    }
    std::string text(const std::string& column) const { return csv.rows[row][csv.column(column)]; }
};

BestRow bestRowOf(const std::vector<std::string>& arguments, const ScratchFolder& folder) {
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"--format", "csv"});
    const RunResult run = runCommand(all, folder.path());
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    BestRow best{parseCsv(run.console), 0};
    for (std::size_t i = 0; i < best.csv.rows.size(); ++i) {
        if (best.csv.rows[i][best.csv.column("best")] == "true") {
            best.row = i;
        }
    }
    return best;
}

TEST(CommandLineBandFeed, TheResponseOfItsHornAtItsFocusReproducesEveryEfficiency) {
    ScratchFolder folder;
    const BestRow best = bestRowOf({"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best",
                                    "--s", "0.2:0.6:0.2", "--points", "5"},
                                   folder);
    // The five frequencies of the band and its centre.
    const std::string frequencies =
        "10.7,11.2125,11.725,12.2375,12.75," + std::to_string(std::sqrt(10.7 * 12.75)).substr(0, 9);
    const RunResult run =
        runCommand({"response", "-a", best.text("aperture_radius_mm"), "-r",
                    best.text("slant_radius_mm"), "-f", frequencies, "--f-over-d", "0.38",
                    "--focus-offset", best.text("focus_offset_mm"), "--format", "csv"},
                   folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv response = parseCsv(run.console);
    std::vector<double> efficiency;
    for (const auto& row : response.rows) {
        efficiency.push_back(readDouble(row[response.column("aperture_eff")]));
    }
    EXPECT_NEAR(efficiency[0], best.at("aperture_eff_fmin"), 1e-6);
    EXPECT_NEAR(efficiency[4], best.at("aperture_eff_fmax"), 1e-6);
    EXPECT_NEAR(efficiency[5], best.at("aperture_eff_fc"), 1e-6);
    const double worst = *std::min_element(efficiency.begin(), efficiency.begin() + 5);
    EXPECT_NEAR(worst, best.at("band_worst_aperture_eff"), 1e-6);
    double mean = 0.0;
    for (std::size_t i = 0; i < 5; ++i) {
        mean += efficiency[i] / 5.0;
    }
    EXPECT_NEAR(mean, best.at("band_mean_aperture_eff"), 1e-6);
}

TEST(CommandLineBandFeed, TheDishsDirectivityAndBlockageFollowTheirFormulas) {
    ScratchFolder folder;
    const double diameter = 1200.0;
    const BestRow best = bestRowOf({"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best",
                                    "--s", "0:0.2:0.1", "--points", "5", "--diameter", "1200"},
                                   folder);
    const double fc = std::sqrt(10.7 * 12.75);
    const struct {
        const char* directivity;
        const char* efficiency;
        double frequency;
    } ends[] = {{"dish_directivity_fmin_dbi", "aperture_eff_fmin", 10.7},
                {"dish_directivity_fc_dbi", "aperture_eff_fc", fc},
                {"dish_directivity_fmax_dbi", "aperture_eff_fmax", 12.75}};
    for (const auto& end : ends) {
        const double circumference = std::numbers::pi * diameter * end.frequency / kLightMmGHz;
        EXPECT_NEAR(best.at(end.directivity),
                    10.0 * std::log10(best.at(end.efficiency) * circumference * circumference),
                    1e-5)
            << end.directivity;
    }
    // The outer radius the rules draw: aperture, a quarter wave at fo =
    // 1.02 fc deepened by the curvature factor at the aperture, the wall.
    const double aperture = best.at("aperture_radius_mm");
    const double wavelengthO = kLightMmGHz / (1.02 * fc);
    const double ka = 2.0 * std::numbers::pi * aperture / wavelengthO;
    const double depth = wavelengthO / 4.0 * std::exp(1.0 / (2.114 * std::pow(ka, 1.134)));
    const double wall = std::max(kLightMmGHz / fc / 10.0, 1.0);
    const double ratio = 2.0 * (aperture + depth + wall) / diameter;
    EXPECT_NEAR(best.at("blockage_ratio"), ratio, 1e-6);
    EXPECT_NEAR(best.at("blockage_eff"), std::pow(1.0 - ratio * ratio, 2.0), 1e-6);
}

TEST(CommandLineBandFeed, AWallsFeedGivesTheHybridPatternsOwnFigures) {
    ScratchFolder folder;
    const BestRow best = bestRowOf(
        {"feed", "-f", "11.7", "--f-over-d", "0.38", "--best", "--s", "0.2", "--slot-depth", "7"},
        folder);
    const RunResult run = runCommand(
        {"response", "-a", best.text("aperture_radius_mm"), "-r", best.text("slant_radius_mm"),
         "-f", "11.7", "--f-over-d", "0.38", "--slot-depth", "7", "--format", "csv"},
        folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv response = parseCsv(run.console);
    const auto hybrid = [&](const std::string& column) {
        return readDouble(response.rows[0][response.column(column)]);
    };
    EXPECT_LT(best.at("aperture_radius_mm"), 1.5 * kLightMmGHz / 11.7)
        << "a horn of about 1 lambda";
    for (const char* figure : {"spillover_eff", "illumination_eff", "phase_eff", "aperture_eff",
                               "polarisation_eff", "edge_taper_db"}) {
        EXPECT_NEAR(best.at(figure), hybrid(std::string(figure) + "_hybrid"), 1e-6) << figure;
    }
    EXPECT_NEAR(best.at("gain_dbi"), hybrid("directivity_hybrid_dbi"), 1e-6);
    EXPECT_EQ(best.text("slot_depth_mm"), "7");
}

// A focus given as a length holds the feed there in the run's unit, the
// radius sought for it; one given at a phase centre lies behind the
// aperture; neither does better than the free one.
TEST(CommandLineBandFeed, AFocusGivenByHandHoldsTheFeedWhereItIsPut) {
    ScratchFolder folder;
    const std::vector<std::string> band{"feed",     "--band", "10.7:12.75", "--f-over-d",
                                        "0.38",     "--best", "--s",        "0.2",
                                        "--points", "5",      "-u",         "in"};
    const BestRow sought = bestRowOf(band, folder);
    struct Case {
        std::string focus;
        const char* why;
    };
    for (const Case& c : {Case{"0.05", "a mount 0.05 in behind the aperture"},
                          Case{"-0.02", "in front of the aperture"},
                          Case{"phase-centre@12.75", "the phase centre at fmax"}}) {
        std::vector<std::string> placed = band;
        placed.insert(placed.end(), {"--focus", c.focus});
        const BestRow held = bestRowOf(placed, folder);
        if (!c.focus.starts_with("phase")) {
            EXPECT_EQ(held.text("focus_offset_in"), c.focus) << c.why;
        } else {
            EXPECT_GT(held.at("focus_offset_in"), 0.0) << c.why;
        }
        EXPECT_LE(held.at("band_worst_aperture_eff"), sought.at("band_worst_aperture_eff") + 1e-9)
            << c.why;
    }
}

}  // namespace
}  // namespace flaron::testing
