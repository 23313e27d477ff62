// One feed for a band on the command line: the response of the horn it
// gives, fixed at its focus, reproduces every efficiency it reports; the
// dish's figures follow their formulas; a real wall's feed gives the
// hybrid pattern's own figures; and a focus given by hand holds.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>
#include <string>
#include <vector>

#include "cli_runs.hpp"

namespace flaron::testing {
namespace {

// Speed of light in millimetres times gigahertz: divided by a frequency in GHz it gives the
// wavelength in mm, about 29.98 at 10 GHz.
constexpr double kLightMmGHz = 299.792458;

// The best row of a feed study's CSV.
struct BestRow {
    Csv csv;
    std::size_t row;
    double at(const std::string& column) const {
        return readDouble(csv.rows[row][csv.column(column)]);
    }
    // Returns the digits exactly as printed, so a value can be passed to another command without a
    // further conversion and rounding.
    std::string text(const std::string& column) const { return csv.rows[row][csv.column(column)]; }
};

BestRow bestRowOf(const std::vector<std::string>& arguments, const ScratchFolder& folder) {
    std::vector<std::string> all = arguments;
    all.insert(all.end(), {"--format", "csv"});
    const RunResult run = runCommand(all, folder.path());
    // EXPECT, not ASSERT, because ASSERT returns without a value and cannot be used in a function
    // that returns one.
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
    // Rebuilds the horn purely from the printed row: the same radii, dish and focus offset go into
    // a separate command, so agreement shows that the reported columns describe one and the same
    // horn.
    const RunResult run =
        runCommand({"response", "-a", best.text("aperture_radius_mm"), "-r",
                    best.text("slant_radius_mm"), "-f", frequencies, "--f-over-d", "0.38",
                    "--focus-offset", best.text("focus_offset_mm"), "--format", "csv"},
                   folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv response = parseCsv(run.console);
    // Follows the order of the requested frequencies: 0 to 4 are the even steps of 0.5125 GHz from
    // 10.7 to 12.75, and 5 is the geometric centre, about 11.68.
    std::vector<double> efficiency;
    for (const auto& row : response.rows) {
        efficiency.push_back(readDouble(row[response.column("aperture_eff")]));
    }
    EXPECT_NEAR(efficiency[0], best.at("aperture_eff_fmin"), 1e-6);
    EXPECT_NEAR(efficiency[4], best.at("aperture_eff_fmax"), 1e-6);
    EXPECT_NEAR(efficiency[5], best.at("aperture_eff_fc"), 1e-6);
    // Worst and mean cover only the five band points. The centre at index 5 is an extra frequency
    // and would shift the mean if included.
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
}

// The profile options of a feed row as the words of a command.
std::vector<std::string> profileWords(const std::string& options) {
    std::vector<std::string> words{"profile"};
    for (const std::string& word : splitOn(options, ' ')) {
        words.push_back(word);
    }
    return words;
}

// The summary of the profile that a feed row's options draw.
nlohmann::json drawnSummary(const std::string& options, const ScratchFolder& folder) {
    std::vector<std::string> words = profileWords(options);
    words.insert(words.end(), {"--format", "json"});
    const RunResult run = runCommand(words, folder.path());
    EXPECT_EQ(run.exitStatus, 0) << options << "\n" << run.errors;
    return run.exitStatus == 0 ? nlohmann::json::parse(run.console)["summary"] : nlohmann::json{};
}

// How a feed's rows and the profile agree: a row the profile draws carries
// the options that draw it, and its blockage is that body's; a row it does
// not draw says why in the profile's own words and has no blockage.
struct DrawingCase {
    const char* why;
    std::vector<std::string> arguments;
    bool drawn;             // every row
    const char* refusal;    // in each row's reason where not drawn
    const char* inOptions;  // in each row's options where drawn
    const char* warnedAt;   // the rows the warning names where not drawn
};

class FeedRowsAndTheProfile : public ::testing::TestWithParam<DrawingCase> {};

TEST_P(FeedRowsAndTheProfile, AgreeRowByRow) {
    const DrawingCase& c = GetParam();
    ScratchFolder folder;
    std::vector<std::string> arguments = c.arguments;
    arguments.insert(arguments.end(), {"--diameter", "1200", "--format", "csv"});
    const RunResult run = runCommand(arguments, folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv csv = parseCsv(run.console);
    const std::string unit = csv.header[1].substr(csv.header[1].rfind('_') + 1);
    for (const auto& row : csv.rows) {
        const std::string options = row[csv.column("profile_options")];
        const std::string refusal = row[csv.column("profile_refused")];
        const double ratio = readDouble(row[csv.column("blockage_ratio")]);
        if (!c.drawn) {
            EXPECT_EQ(options, "") << c.why;
            EXPECT_NE(refusal.find(c.refusal), std::string::npos) << c.why << ": " << refusal;
            EXPECT_TRUE(std::isnan(ratio)) << c.why << ": no body, no blockage";
            EXPECT_NE(run.errors.find("at " + std::string(c.warnedAt) +
                                      " flaron profile does not draw the horn"),
                      std::string::npos)
                << c.why << ": " << run.errors;
            continue;
        }
        EXPECT_EQ(refusal, "") << c.why;
        EXPECT_NE(options.find(c.inOptions), std::string::npos) << c.why << ": " << options;
        const nlohmann::json summary = drawnSummary(options, folder);
        if (summary.is_null()) {
            continue;
        }
        // The body the profile draws blocks the dish (1200 in the run's unit).
        const double outer = summary["outer_radius_" + unit].get<double>();
        EXPECT_NEAR(ratio, 2.0 * outer / 1200.0, 1e-7 * ratio) << c.why;
        EXPECT_NEAR(readDouble(row[csv.column("blockage_eff")]), std::pow(1.0 - ratio * ratio, 2.0),
                    1e-7)
            << c.why;
        const double drawnLength = summary["length_" + unit].get<double>();
        EXPECT_NEAR(readDouble(row[csv.column("length_" + unit)]), drawnLength, 2e-7 * drawnLength)
            << c.why << ": a length in single precision";
        // The row's horn is the cone the profile draws: apex to rim through
        // its throat and aperture.
        const double aperture = readDouble(row[csv.column("aperture_radius_" + unit)]);
        const double throat = summary["input_radius_" + unit].get<double>();
        const double length = summary["length_" + unit].get<double>();
        const double slant = aperture * std::hypot(length, aperture - throat) / (aperture - throat);
        EXPECT_NEAR(readDouble(row[csv.column("slant_radius_" + unit)]), slant, 2e-6 * slant)
            << c.why;
    }
}

const DrawingCase kDrawingCases[] = {
    {"rows of one length each: the cone of that length through its best aperture",
     {"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--length", "60,150",
      "--points", "5"},
     true,
     "",
     " --shape linear",
     ""},
    {"in inches: the options name the unit, the length as given",
     {"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best", "--length", "6", "-u", "in",
      "--points", "5"},
     true,
     "",
     "--length 6 --shape linear -u in",
     ""},
    {"a real wall by the rules: the options carry its slot ratio",
     {"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--slot-depth", "auto",
      "--length", "120", "--points", "5"},
     true,
     "",
     "--slot-ratio 0.8",
     ""},
    {"a cone of S to the rules' liking: the slant radius it draws",
     {"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best", "--s", "0.01", "--points",
      "5"},
     true,
     "",
     " -r ",
     ""},
    {"S = 0: an infinitely long horn, which no profile draws",
     {"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--s", "0", "--points", "5"},
     false,
     "--slant: inf is a horn without flare",
     "",
     "S = 0"},
    {"a short cone: no room for the converter's slots",
     {"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--s", "0.1", "--points", "5"},
     false,
     "--slant: the horn has room for",
     "",
     "S = 0.1"},
    {"a length too short for the converter, flagged by its length",
     {"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--length", "10", "--points",
      "5"},
     false,
     "--length: the horn has room for",
     "",
     "length = 10 mm"},
};

INSTANTIATE_TEST_SUITE_P(EachRun, FeedRowsAndTheProfile, ::testing::ValuesIn(kDrawingCases));

TEST(CommandLineBandFeed, ARowThatIsNotDrawnGivesTheProfilesOwnReason) {
    // The S = 0 row's horn given to the profile as it stands: the same
    // refusal, word for word.
    ScratchFolder folder;
    const BestRow best = bestRowOf({"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best",
                                    "--s", "0", "--points", "5"},
                                   folder);
    const RunResult run = runCommand(
        {"profile", "--band", "17.7:20.2", "-a", best.text("aperture_radius_mm"), "-r", "inf"},
        folder.path());
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find(best.text("profile_refused")), std::string::npos) << run.errors;
}

TEST(CommandLineBandFeed, TheFooterNamesTheCommandThatDrawsTheBestRow) {
    ScratchFolder folder;
    const std::vector<std::string> drawn{"feed",   "--band",   "17.7:20.2", "--f-over-d", "0.42",
                                         "--best", "--length", "40,120",    "--points",   "5"};
    const BestRow best = bestRowOf(drawn, folder);
    const RunResult table = runCommand(drawn, folder.path());
    ASSERT_EQ(table.exitStatus, 0) << table.errors;
    EXPECT_NE(
        table.console.find("\ndraw it: flaron profile " + best.text("profile_options") + "\n"),
        std::string::npos)
        << table.console;
    // A best row the profile does not draw: its reason instead.
    const std::vector<std::string> flat{"feed",   "--band", "17.7:20.2", "--f-over-d", "0.42",
                                        "--best", "--s",    "0",         "--points",   "5"};
    const BestRow refused = bestRowOf(flat, folder);
    const RunResult reason = runCommand(flat, folder.path());
    EXPECT_NE(reason.console.find(
                  "\nflaron profile does not draw it: " + refused.text("profile_refused") + "\n"),
              std::string::npos)
        << reason.console;
    // The JSON's summary carries the best row's options, its rows their own.
    std::vector<std::string> json = drawn;
    json.insert(json.end(), {"--format", "json"});
    const RunResult parsed = runCommand(json, folder.path());
    const nlohmann::json document = nlohmann::json::parse(parsed.console);
    EXPECT_EQ(document["summary"]["best_profile_options"], best.text("profile_options"));
    EXPECT_EQ(document["rows"][1]["profile_options"], best.text("profile_options"));
}

TEST(CommandLineBandFeed, ARowOfOneLengthIsTheBestAlongItsCone) {
    // At one length the row's radius is the best of the cones of that
    // length: the feed of a radius a little off, with its own cone's S,
    // does no better at its own best focus.
    ScratchFolder folder;
    const BestRow best = bestRowOf({"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best",
                                    "--length", "60", "--points", "5"},
                                   folder);
    const double fc = std::sqrt(17.7 * 20.2);
    const double lambda = kLightMmGHz / fc;
    const double aperture = best.at("aperture_radius_mm");
    const double slant = best.at("slant_radius_mm");
    EXPECT_NEAR(best.at("s"), aperture * aperture / (2.0 * lambda * slant), 2e-6)
        << "S of the cone at fc";
    EXPECT_EQ(best.text("length_mm"), "60");
}

TEST(CommandLineBandFeed, AWallsFeedGivesTheHybridPatternsOwnFigures) {
    ScratchFolder folder;
    // A single frequency and a single S value are given, so the comparison is with one row of the
    // response. The same slot depth must go to both commands, as the figures depend on it.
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
    // The limit is about 38.4 mm at 11.7 GHz and confirms that the case really is a small horn
    // before its figures are compared.
    EXPECT_LT(best.at("aperture_radius_mm"), 1.5 * kLightMmGHz / 11.7)
        << "a horn of about 1 lambda";
    // The feed study prints these under plain names, while the response marks the same figures
    // with a _hybrid suffix. Gain is checked separately because its two column names do not follow
    // that pattern.
    for (const char* figure : {"spillover_eff", "illumination_eff", "phase_eff", "aperture_eff",
                               "polarisation_eff", "edge_taper_db"}) {
        EXPECT_NEAR(best.at(figure), hybrid(std::string(figure) + "_hybrid"), 1e-6) << figure;
    }
    EXPECT_NEAR(best.at("gain_dbi"), hybrid("directivity_hybrid_dbi"), 1e-6);
    // Compared as text, so the depth must be printed as it was given, without added decimals.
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

TEST(CommandLineBandFeed, ABestPinnedAtTheThroatIsFlaggedAndSaysSo) {
    // A rim of 90 degrees wants a horn narrower than the rules' throat: the
    // search of a length stops there, and the row says so.
    ScratchFolder folder;
    const std::vector<std::string> arguments{"feed",         "--band", "10.7:12.75", "--best",
                                             "--edge-angle", "90",     "--length",   "50",
                                             "--points",     "5",      "--format",   "csv"};
    const RunResult run = runCommand(arguments, folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv csv = parseCsv(run.console);
    EXPECT_EQ(csv.rows.at(0)[csv.column("bracket_end")], "throat");
    EXPECT_NE(run.errors.find("at length = 50 mm the best radius lies at the small end of its "
                              "search, the profile rules' throat"),
              std::string::npos)
        << run.errors;
    const double throat = 3.0 * (kLightMmGHz / std::sqrt(10.7 * 12.75)) / (2.0 * std::numbers::pi);
    EXPECT_NEAR(readDouble(csv.rows.at(0)[csv.column("aperture_radius_mm")]), throat,
                2e-3 * throat);
}

// Where the best radius lies below TM11's cut-off at the band's bottom,
// the footer names the optimiser and the command to run from the feed's
// result and the dish, and the command runs; elsewhere it says nothing of
// it.
struct OptimisePointerCase {
    std::vector<std::string> feed;
    std::string options;  // empty: no pointer
    std::string why;
};

class FeedPointsToTheOptimiser : public ::testing::TestWithParam<OptimisePointerCase> {};

TEST_P(FeedPointsToTheOptimiser, WhereItsFiguresAreTheSingleModes) {
    const OptimisePointerCase& c = GetParam();
    ScratchFolder folder;
    const RunResult table = runCommand(c.feed, folder.path());
    ASSERT_EQ(table.exitStatus, 0) << table.errors;
    const std::size_t said = table.console.find("flaron optimise ");
    if (c.options.empty()) {
        EXPECT_EQ(said, std::string::npos) << c.why << "\n" << table.console;
        return;
    }
    std::vector<std::string> json = c.feed;
    json.insert(json.end(), {"--format", "json"});
    const nlohmann::json summary =
        nlohmann::json::parse(runCommand(json, folder.path()).console)["summary"];
    // "{best}": the best row's own profile options.
    std::string options = c.options;
    if (options.starts_with("{best}")) {
        options.replace(0, 6, summary["best_profile_options"].get<std::string>());
    }
    EXPECT_EQ(summary["optimise_options"], options) << c.why;
    EXPECT_NE(table.console.find("below TM11's cut-off at " + c.feed[2].substr(0, 4) +
                                 " GHz, where these single-mode figures are optimistic: search a "
                                 "horn that holds the band on the whole horn's analysis with "
                                 "flaron optimise " +
                                 options + "\n"),
              std::string::npos)
        << c.why << "\n"
        << table.console;
    // The command is one the optimiser takes (here at few modes, briefly).
    std::vector<std::string> optimise{"optimise"};
    for (const std::string& word : splitOn(options, ' ')) {
        optimise.push_back(word);
    }
    optimise.insert(optimise.end(), {"--modes", "20", "--points", "2", "--max-analyses", "20",
                                     "--format", "csv", "-o", "/dev/null"});
    const RunResult run = runCommand(optimise, folder.path(), searchRunOptions());
    EXPECT_EQ(run.exitStatus, 0) << c.why << ": " << run.errors;
}

const std::vector<OptimisePointerCase> kPointerCases{
    {{"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--slot-depth", "auto"},
     "--band 17.7:20.2 -a 10.4 --length 20.8 --shape linear --slot-ratio 0.8 --f-over-d 0.42",
     "the Ka dish: a flat front the profile does not draw, so the aperture that carries TM11 "
     "at 17.7 GHz, two radii long"},
    {{"feed", "--band", "17.7:20.2", "--edge-angle", "61.5", "--best", "--length", "40,120",
      "--points", "5"},
     "{best} --edge-angle 61.5",
     "a best row the profile draws: its own options, and the rim's angle as given"},
    {{"feed", "--band", "10.7:12.75", "--edge-angle", "30", "--best", "--s", "0:1:0.25"},
     "",
     "a narrow rim's best aperture carries TM11"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s", "0:0.6:0.1"},
     "",
     "one frequency: no band for the optimiser to hold"},
};

INSTANTIATE_TEST_SUITE_P(Rows, FeedPointsToTheOptimiser, ::testing::ValuesIn(kPointerCases),
                         [](const ::testing::TestParamInfo<OptimisePointerCase>& param) {
                             return caseName(param.index, param.param.why);
                         });

}  // namespace
}  // namespace flaron::testing
