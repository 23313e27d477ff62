// The command line at the model's edges and as a script reads it: rows
// that are no cone, warnings below cut-off and past 90 degrees, the gain of
// each method, JSON shapes, columns, words in any case, and outputs that
// are written all together or not at all.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "case_name.hpp"
#include "cli_runs.hpp"
#include "program_runner.hpp"

namespace flaron::testing {
namespace {

// At large S a wide beam needs a slant radius below the aperture radius: no
// cone has it. The row keeps every figure of its aperture; only the cone's
// geometry is empty, the cone column says false, and the warning names the
// S values.
TEST(CommandLineEdges, ARowThatIsNoConeKeepsTheFiguresOfItsAperture) {
    ScratchFolder folder;
    const RunResult run =
        runCommand({"design", "-f", "20", "-b", "128", "-l", "9.14", "--edge-angle", "64", "--s",
                    "0.2:0.5:0.1", "--format", "csv"},
                   folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.errors.find("S from 0.3 to 0.5 (3 rows)"), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find("R <= a"), std::string::npos) << run.errors;
    const Csv csv = parseCsv(run.console);
    ASSERT_EQ(csv.rows.size(), 4U);
    EXPECT_EQ(csv.column("cone"), csv.column("slant_radius_mm") + 1) << "right after it";
    EXPECT_EQ(csv.rows[0][csv.column("cone")], "true");
    EXPECT_FALSE(csv.rows[0][csv.column("semi_flare_deg")].empty());
    for (std::size_t i = 1; i < 4; ++i) {
        const auto& row = csv.rows[i];
        EXPECT_EQ(row[csv.column("cone")], "false");
        EXPECT_LE(readFloat(row[csv.column("slant_radius_mm")]),
                  readFloat(row[csv.column("aperture_radius_mm")]));
        for (const char* filled :
             {"gain_dbi", "phase_centre_mm", "waist_radius_mm", "waist_behind_aperture_mm",
              "farfield_angle_deg", "edge_taper_db", "aperture_eff"}) {
            EXPECT_FALSE(row[csv.column(filled)].empty()) << filled;
        }
        for (const char* empty : {"semi_flare_deg", "apex_to_aperture_mm"}) {
            EXPECT_TRUE(row[csv.column(empty)].empty()) << empty;
        }
    }
    const RunResult json = runCommand(
        {"design", "-f", "20", "-b", "128", "-l", "9.14", "--s", "0.2:0.3:0.1", "--format", "json"},
        folder.path());
    const nlohmann::json document = nlohmann::json::parse(json.console);
    EXPECT_EQ(document["rows"][0]["cone"], true);
    EXPECT_EQ(document["rows"][1]["cone"], false);
    ASSERT_EQ(document["warnings"].size(), 1U);
    // The plot marks those points apart, and names them in the legend.
    ASSERT_EQ(runCommand({"design", "-f", "20", "-b", "128", "-l", "9.14", "--s", "0.2:0.5:0.1",
                          "--plot", "cone.svg", "-o", "cone.txt"},
                         folder.path())
                  .exitStatus,
              0);
    EXPECT_NE(readFile(folder.path() / "cone.svg").find(">no cone (R \u2264 a)<"),
              std::string::npos);
}

// Far beyond S = 1 the extrapolated tables design apertures of no size and
// the phase-centre fit of a huge no-cone horn gives not a number: such
// values are empty cells with a warning, never a negative radius or "nan".
TEST(CommandLineEdges, ExtrapolatedRowsShowNoValueThatIsNone) {
    ScratchFolder folder;
    const RunResult tables = runCommand({"design", "-f", "12", "-b", "110", "-l", "10", "--s",
                                         "2:4:1", "--method", "tables", "--format", "csv"},
                                        folder.path());
    ASSERT_EQ(tables.exitStatus, 0) << tables.errors;
    const Csv designed = parseCsv(tables.console);
    ASSERT_EQ(designed.rows.size(), 3U);
    EXPECT_GT(readFloat(designed.rows[0][designed.column("aperture_radius_mm")]), 0.0f);
    for (std::size_t i = 1; i < 3; ++i) {
        for (const char* empty : {"aperture_radius_mm", "gain_dbi", "phase_centre_mm"}) {
            EXPECT_TRUE(designed.rows[i][designed.column(empty)].empty()) << empty;
        }
    }
    EXPECT_NE(tables.errors.find("S from 3 to 4 (2 rows) no horn"), std::string::npos)
        << tables.errors;

    const RunResult feed = runCommand({"feed", "-f", "12", "--edge-angle", "55",
                                       "--edge-illumination", "12", "--s", "10", "--format", "csv"},
                                      folder.path());
    ASSERT_EQ(feed.exitStatus, 0) << feed.errors;
    EXPECT_EQ(feed.console.find("nan"), std::string::npos) << feed.console;
    const Csv fed = parseCsv(feed.console);
    EXPECT_TRUE(fed.rows[0][fed.column("phase_centre_mm")].empty());
    EXPECT_NE(feed.errors.find("phase_centre_mm is empty at some rows"), std::string::npos)
        << feed.errors;
}

// The model's edges inside the accepted inputs: an aperture below the
// hybrid mode's cut-off, level crossings more than 90 degrees off the axis,
// and a far field too large to integrate, each a warning once per run that
// names the frequencies or S.
TEST(CommandLineEdges, WarnsBelowCutOffAndPastNinetyDegrees) {
    ScratchFolder folder;
    struct Case {
        std::vector<std::string> arguments;
        std::vector<std::string> mentions;
        const char* why;
    };
    const std::vector<Case> cases{
        {{"response", "-a", "0.236057", "-r", "inf", "-u", "in", "-f", "10", "--format", "json"},
         {"cut-off", "F = 10 GHz"},
         "0.2 wavelengths"},
        {{"response", "-a", "0.3540855", "-r", "inf", "-u", "in", "-f", "10", "--levels",
          "10,20,40", "--format", "json"},
         {"more than 90\u00b0", "cut-off"},
         "199, 282 and 337 degrees"},
        {{"pattern", "-a", "0.2", "-r", "inf", "-u", "in", "-f", "8,9", "--theta", "0:10:10",
          "--format", "json"},
         {"cut-off", "F from 8 GHz to 9 GHz (2 rows)"},
         "the pattern of a horn below cut-off"},
        {{"design", "-f", "10", "-b", "60", "-l", "1", "--s", "0", "--format", "json"},
         {"cut-off", "S = 0"},
         "a design too small to carry the mode"},
        {{"response", "-a", "75", "-r", "inf", "-f", "1000:1200:100", "--method", "pattern",
          "--format", "json"},
         {"far-field integration", "F from 1100 GHz to 1200 GHz (2 rows)"},
         "a band whose top is too large a far field to integrate"},
        {{"design", "-f", "10", "-b", "0.15", "--s", "0", "--edge-angle", "60", "--format", "json"},
         {"far-field integration", "S = 0"},
         "a design of about 450 wavelengths: its gain and feed figures are far-field ones"},
    };
    for (const Case& c : cases) {
        const RunResult run = runCommand(c.arguments, folder.path());
        ASSERT_EQ(run.exitStatus, 0) << c.why << ": " << run.errors;
        const nlohmann::json document = nlohmann::json::parse(run.console);
        std::string warnings;
        for (const auto& warning : document["warnings"]) {
            warnings += warning.get<std::string>() + "\n";
        }
        for (const std::string& mention : c.mentions) {
            EXPECT_NE(run.errors.find(mention), std::string::npos) << c.why << ": " << run.errors;
            EXPECT_NE(warnings.find(mention), std::string::npos) << c.why << ": " << warnings;
        }
        if (warnings.find("far-field") != std::string::npos) {
            // Beyond the integration the far-field cells are empty, never a guess.
            const nlohmann::json& last = document["rows"].back();
            EXPECT_TRUE(last["gain_dbi"].is_null()) << c.why << ": " << last;
            for (const char* figure : {"beamwidth_10db_deg", "aperture_eff"}) {
                EXPECT_TRUE(!last.contains(figure) || last[figure].is_null())
                    << c.why << ": " << last;
            }
        }
    }
    const RunResult ordinary =
        runCommand({"response", "-a", "3", "-r", "10", "-u", "in", "-f", "8:10:1"}, folder.path());
    EXPECT_EQ(ordinary.errors, "") << "no warning inside the model";
}

// In the pattern method the gain is the directivity integrated over the
// sphere, the figure the pattern command prints; the tables method keeps
// the tables' gain. The JSON says which.
TEST(CommandLineEdges, PatternMethodGainIsTheDirectivity) {
    ScratchFolder folder;
    const RunResult pattern =
        runCommand({"pattern", "-a", "0.7", "-r", "2", "-u", "in", "-f", "10", "--format", "json"},
                   folder.path());
    ASSERT_EQ(pattern.exitStatus, 0) << pattern.errors;
    const double directivity =
        nlohmann::json::parse(pattern.console)["summary"][0]["axis_directivity_dbi"];
    for (const std::string method : {"pattern", "tables"}) {
        const RunResult run = runCommand({"response", "-a", "0.7", "-r", "2", "-u", "in", "-f",
                                          "10", "--method", method, "--format", "json"},
                                         folder.path());
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        const nlohmann::json document = nlohmann::json::parse(run.console);
        const double gain = document["rows"][0]["gain_dbi"];
        const std::string said = document["methods"]["gain"];
        if (method == "pattern") {
            EXPECT_EQ(gain, directivity);
            EXPECT_NE(said.find("directivity"), std::string::npos) << said;
        } else {
            EXPECT_GT(std::fabs(gain - directivity), 0.01) << "a small horn: the tables differ";
            EXPECT_NE(said.find("table"), std::string::npos) << said;
        }
    }
}

// A feed fixed across the band takes every row's phase about one focus:
// at the focus frequency its figures are the refocused feed's, bit for
// bit, and its defocus is 0; elsewhere the defocus is the row's phase
// centre less the focus. The focus needs a rim, and is given one way.
TEST(CommandLineEdges, AFixedFeedTakesThePhaseAboutItsFocus) {
    ScratchFolder folder;
    const auto cell = [](const Csv& csv, const std::string& name, std::size_t row) {
        return csv.rows.at(row).at(csv.column(name));
    };
    const std::vector<std::string> horn{"response",     "-a", "76.2",     "-r", "254",
                                        "--edge-angle", "60", "--format", "csv"};
    auto run = [&](std::vector<std::string> more) {
        std::vector<std::string> arguments = horn;
        arguments.insert(arguments.end(), more.begin(), more.end());
        const RunResult result = runCommand(arguments, folder.path());
        EXPECT_EQ(result.exitStatus, 0) << result.errors;
        return parseCsv(result.console);
    };
    const Csv refocused = run({"-f", "10"});
    const Csv fixed = run({"-f", "8:12:1", "--focus-frequency", "10"});
    const Csv offset = run({"-f", "8:12:1", "--focus-offset", "112.1189"});
    ASSERT_EQ(fixed.rows.size(), 5U);
    EXPECT_EQ(cell(fixed, "phase_eff", 2), cell(refocused, "phase_eff", 0));
    EXPECT_EQ(cell(fixed, "aperture_eff", 2), cell(refocused, "aperture_eff", 0));
    EXPECT_EQ(readFloat(cell(fixed, "defocus_mm", 2)), 0.0f);
    for (std::size_t row = 0; row < 5; ++row) {
        const float expected = readFloat(cell(fixed, "phase_centre_mm", row)) -
                               readFloat(cell(fixed, "phase_centre_mm", 2));
        EXPECT_NEAR(readFloat(cell(fixed, "defocus_mm", row)), expected, 1e-3) << row;
        EXPECT_NEAR(readDouble(cell(offset, "phase_eff", row)),
                    readDouble(cell(fixed, "phase_eff", row)), 1e-6)
            << "a focus 112.1189 mm behind the aperture is the 10 GHz phase centre";
    }
    EXPECT_NE(cell(fixed, "phase_eff", 0), cell(run({"-f", "8"}), "phase_eff", 0))
        << "away from the focus the fixed feed differs from a refocused one";
    struct Case {
        std::vector<std::string> arguments;
        std::string mention;
    };
    for (const Case& c : std::vector<Case>{
             {{"response", "-a", "76", "-r", "254", "-f", "9", "--focus-frequency", "10"},
              "--focus-frequency: places a fixed feed, so it needs the edge angle"},
             {{"response", "-a", "76", "-r", "254", "-f", "9", "--edge-angle", "60",
               "--focus-frequency", "10", "--focus-offset", "5"},
              "--focus-offset: the focus frequency and the focus offset exclude each other"},
             {{"response", "-a", "76", "-r", "254", "-f", "9", "--edge-angle", "60",
               "--focus-frequency", "0"},
              "--focus-frequency: 0 is not above 0"},
         }) {
        const RunResult refused = runCommand(c.arguments, folder.path());
        EXPECT_EQ(refused.exitStatus, 2);
        EXPECT_NE(refused.errors.find(c.mention), std::string::npos) << refused.errors;
    }
}

TEST(CommandLineEdges, JsonRowKeysComeInTheCsvOrder) {
    ScratchFolder folder;
    const std::vector<std::string> response{"response", "-a",           "3",  "-r",      "10", "-f",
                                            "8:9:1",    "--edge-angle", "40", "--format"};
    std::vector<std::string> json = response;
    json.emplace_back("json");
    std::vector<std::string> csv = response;
    csv.emplace_back("csv");
    const nlohmann::ordered_json ordered =
        nlohmann::ordered_json::parse(runCommand(json, folder.path()).console);
    std::vector<std::string> keys;
    for (const auto& item : ordered["rows"][0].items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, parseCsv(runCommand(csv, folder.path()).console).header);
    EXPECT_EQ(ordered["methods"]["beamwidth"], "solved from the far-field pattern at each level");
}

// The shapes a script reads: every range as start, stop, step and values,
// a single value or a list as a plain list, floats as their shortest
// decimal, method names in words, and with the tables the 3 and 6 dB
// columns at the levels they hold.
TEST(CommandLineEdges, JsonInputsHaveOneShapeAndFloatsTheirShortestDecimal) {
    ScratchFolder folder;
    const RunResult range = runCommand(
        {"design", "-f", "9", "-b", "30", "--s", "0:0.2:0.1", "--format", "json"}, folder.path());
    const nlohmann::json used = nlohmann::json::parse(range.console)["inputs"]["used"];
    EXPECT_EQ(used["s"]["start"], 0.0);
    EXPECT_EQ(used["s"]["stop"], 0.2);
    EXPECT_EQ(used["s"]["step"], 0.1);
    EXPECT_EQ(used["s"]["values"], nlohmann::json::array({0.0, 0.1, 0.2}));
    EXPECT_NE(range.console.find("\"s\": 0.1,"), std::string::npos) << "not 0.10000000149...";
    EXPECT_EQ(range.console.find("0000000"), std::string::npos) << range.console;

    const RunResult single = runCommand(
        {"design", "-f", "9", "-b", "30", "--s", "0.3", "--format", "json"}, folder.path());
    EXPECT_EQ(nlohmann::json::parse(single.console)["inputs"]["used"]["s"],
              nlohmann::json::array({0.3}));
    const RunResult list = runCommand(
        {"pattern", "-a", "3", "-r", "10", "-f", "9,10.1", "--theta", "0:1:1", "--format", "json"},
        folder.path());
    const nlohmann::json patternUsed = nlohmann::json::parse(list.console)["inputs"]["used"];
    EXPECT_EQ(patternUsed["frequency_ghz"], nlohmann::json::array({9.0, 10.1}));
    EXPECT_EQ(patternUsed["theta_deg"]["values"], nlohmann::json::array({0.0, 1.0}));

    const RunResult tables = runCommand(
        {"response", "-a", "3", "-r", "10", "-f", "9", "--method", "tables", "--format", "json"},
        folder.path());
    const nlohmann::json document = nlohmann::json::parse(tables.console);
    const nlohmann::json levels = document["inputs"]["used"]["levels_db"];
    EXPECT_EQ(levels[0].get<double>(), 10.0 * std::log10(2.0));
    EXPECT_EQ(levels[1].get<double>(), 20.0 * std::log10(2.0));
    EXPECT_EQ(levels[2].get<double>(), 10.0);
    for (const auto& method : document["methods"].items()) {
        const std::string words = method.value();
        EXPECT_EQ(words.find("CHPCT"), std::string::npos) << words;
        EXPECT_NE(words.find(' '), std::string::npos) << method.key() << ": " << words;
    }
}

TEST(CommandLineEdges, TableFormatIsAlignedWithUnits) {
    ScratchFolder folder;
    const RunResult run = runCommand(
        {"design", "-f", "9", "-b", "30", "--s", "0:0.2:0.1", "-u", "in", "--method", "tables"},
        folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const std::vector<std::string> lines = splitOn(run.console, '\n');
    ASSERT_GE(lines.size(), 5U);
    EXPECT_NE(lines[0].find("aperture"), std::string::npos);
    EXPECT_NE(lines[1].find("in"), std::string::npos);
    EXPECT_NE(lines[2].find("2.8804"), std::string::npos) << "the dialogue's 2.8804 in";
    EXPECT_EQ(lines[2].size(), lines[3].size()) << "aligned columns";
    EXPECT_EQ(run.console.find('\r'), std::string::npos) << "LF line ends";
}

// The default table shows the core columns and fits a terminal: 100
// columns, or 132 with the feed figures. CSV and JSON keep every column.
TEST(CommandLineEdges, DefaultTableFitsATerminal) {
    struct Case {
        std::vector<std::string> arguments;
        std::size_t widest;
        const char* why;
    };
    const std::vector<Case> cases{
        {{"design", "-f", "9", "-b", "30"}, 100, "design"},
        {{"design", "-f", "9", "-b", "30", "--edge-angle", "35"}, 132, "design with feed"},
        {{"response", "-a", "80", "-r", "250", "-f", "8:10:1"}, 100, "response"},
        {{"response", "-a", "80", "-r", "250", "-f", "8:10:1", "--edge-angle", "35"},
         132,
         "response with feed"},
        {{"pattern", "-a", "80", "-r", "250", "-f", "9", "--edge-angle", "35"}, 100, "pattern"},
        {{"feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s", "0:0.2:0.1"}, 132, "feed"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const RunResult run = runCommand(c.arguments, folder.path());
        ASSERT_EQ(run.exitStatus, 0) << c.why << ": " << run.errors;
        for (const std::string& line : splitOn(run.console, '\n')) {
            if (line.find("GHz:") == std::string::npos) {  // the pattern's footer lines
                EXPECT_LE(line.size(), c.widest) << c.why << ": " << line;
            }
        }
        EXPECT_EQ(run.console.find("semi_flare"), std::string::npos) << c.why;
    }
}

// --columns picks and orders the columns in every format; a name that is no
// column is refused with the list of those that are, and no file is made.
TEST(CommandLineEdges, ColumnsPicksAndOrders) {
    ScratchFolder folder;
    const RunResult csv = runCommand({"design", "-f", "9", "-b", "30", "--s", "0:0.1:0.1",
                                      "--format", "csv", "--columns", "gain_dbi,s,semi_flare_deg"},
                                     folder.path());
    ASSERT_EQ(csv.exitStatus, 0) << csv.errors;
    EXPECT_EQ(parseCsv(csv.console).header,
              (std::vector<std::string>{"gain_dbi", "s", "semi_flare_deg"}));
    const RunResult table =
        runCommand({"design", "-f", "9", "-b", "30", "--s", "0.1", "--columns", "semi_flare_deg"},
                   folder.path());
    EXPECT_NE(table.console.find("semi_flare"), std::string::npos) << table.console;
    const RunResult json = runCommand({"response", "-a", "3", "-r", "10", "-f", "9", "--format",
                                       "json", "--columns", "s,frequency_ghz"},
                                      folder.path());
    EXPECT_EQ(nlohmann::json::parse(json.console)["rows"][0].size(), 2U);
    const RunResult unknown = runCommand(
        {"design", "-f", "9", "-b", "30", "--columns", "s,colour", "-o", "x.csv"}, folder.path());
    EXPECT_EQ(unknown.exitStatus, 2);
    EXPECT_NE(unknown.errors.find("'colour'"), std::string::npos) << unknown.errors;
    EXPECT_NE(unknown.errors.find("aperture_radius_mm"), std::string::npos) << unknown.errors;
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.csv"));
}

// The reflector figures of a pattern's frequency stand on each of its rows
// in CSV.
TEST(CommandLineEdges, PatternCsvCarriesTheFeedFigures) {
    ScratchFolder folder;
    const RunResult run =
        runCommand({"pattern", "-a", "3", "-r", "10", "-u", "in", "-f", "9,10", "--theta",
                    "0:20:10", "--edge-angle", "35", "--format", "csv"},
                   folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv csv = parseCsv(run.console);
    ASSERT_EQ(csv.rows.size(), 6U);
    const std::size_t efficiency = csv.column("aperture_eff");
    EXPECT_FALSE(csv.rows[0][efficiency].empty());
    EXPECT_EQ(csv.rows[0][efficiency], csv.rows[2][efficiency]) << "the same frequency";
    EXPECT_NE(csv.rows[0][efficiency], csv.rows[3][efficiency]) << "another frequency";
}

// Words are read in any case and in their usual spellings.
TEST(CommandLineEdges, WordsInAnyCaseAndSpelling) {
    ScratchFolder folder;
    const std::vector<std::string> base{"design", "-f", "9", "-b", "30", "--s", "0.1"};
    const auto csvOf = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = base;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        const RunResult run = runCommand(arguments, folder.path());
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return run.console;
    };
    const std::string inches = csvOf({"--format", "csv", "-u", "in"});
    for (const char* spelling : {"IN", "inch", "Inches"}) {
        EXPECT_EQ(csvOf({"--format", "CSV", "-u", spelling}), inches) << spelling;
    }
    const std::string millimetres = csvOf({"--format", "csv"});
    for (const char* spelling : {"MM", "millimetre", "Millimeters"}) {
        EXPECT_EQ(csvOf({"--format", "csv", "-u", spelling}), millimetres) << spelling;
    }
    EXPECT_EQ(csvOf({"--format", "csv", "-u", "meter"}), csvOf({"--format", "csv", "-u", "m"}));
    EXPECT_EQ(csvOf({"--format", "csv", "--method", "Tables"}),
              csvOf({"--format", "csv", "--method", "tables"}));
    const auto cutOf = [&](const char* reference) {
        const RunResult run =
            runCommand({"pattern", "-a", "3", "-r", "10", "-f", "9", "--theta", "0:2:1", "--format",
                        "cut", "--phase-reference", reference},
                       folder.path());
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return run.console;
    };
    EXPECT_EQ(cutOf("phase-center"), cutOf("phase-centre"));
}

// A run writes every output file or none: a plot that cannot be written
// leaves the earlier output as it was and creates nothing new, and a
// directory target is named as one.
TEST(CommandLineEdges, OutputsAreAllOrNothing) {
    ScratchFolder folder;
    const std::vector<std::string> design{"design", "-f", "20", "-b", "30", "--format", "csv"};
    const auto with = [&](const std::vector<std::string>& extra) {
        std::vector<std::string> arguments = design;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return runCommand(arguments, folder.path());
    };
    const RunResult lost = with({"-o", "ok.csv", "--plot", "/nonexistent/x.svg"});
    EXPECT_EQ(lost.exitStatus, 2);
    EXPECT_EQ(lost.console, "");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "ok.csv")) << "created none";
    writeFile(folder.path() / "ok.csv", "earlier\n");
    EXPECT_EQ(with({"-o", "ok.csv", "--plot", "/nonexistent/x.svg"}).exitStatus, 2);
    EXPECT_EQ(readFile(folder.path() / "ok.csv"), "earlier\n") << "left as it was";
    const RunResult toStdout = with({"--plot", "/nonexistent/x.svg"});
    EXPECT_EQ(toStdout.console, "") << "no row before every file is open";
    EXPECT_TRUE(toStdout.errors.starts_with("flaron: --plot: cannot write")) << toStdout.errors;
    // Which output failed is named.
    const RunResult full = runCommand({"profile", "--band", "11:13", "-a", "40", "-r", "160",
                                       "--dxf", "/dev/full", "-o", "/dev/null"},
                                      folder.path());
    EXPECT_EQ(full.exitStatus, 2);
    EXPECT_TRUE(full.errors.starts_with("flaron: --dxf: cannot write '/dev/full'")) << full.errors;

    std::filesystem::create_directory(folder.path() / "existing");
    for (const char* target : {".", "existing", "existing/"}) {
        const RunResult run = with({"-o", target});
        EXPECT_EQ(run.exitStatus, 2) << target;
        EXPECT_NE(run.errors.find("is a directory"), std::string::npos) << run.errors;
    }
    // Both in place after a good run; no temporary or kept file remains.
    writeFile(folder.path() / "plot.svg", "old plot");
    ASSERT_EQ(with({"-o", "ok.csv", "--plot", "plot.svg"}).exitStatus, 0);
    EXPECT_EQ(parseCsv(readFile(folder.path() / "ok.csv")).header[0], "s");
    EXPECT_TRUE(readFile(folder.path() / "plot.svg").starts_with("<?xml"));
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".flaron-"), std::string::npos)
            << entry.path();
    }
}

// --plot writes SVG, PNG or PDF by the file's extension, and so does the
// plot command, which says what it wrote.
TEST(CommandLineEdges, PlotFormatsFollowTheExtension) {
    ScratchFolder folder;
    for (const auto& [name, magic] :
         {std::pair{"p.svg", std::string("<?xml")}, std::pair{"p.png", std::string("\x89PNG")},
          std::pair{"p.PDF", std::string("%PDF")}}) {
        const RunResult run = runCommand(
            {"design", "-f", "9", "-b", "30", "--plot", name, "-o", "rows.txt"}, folder.path());
        ASSERT_EQ(run.exitStatus, 0) << name << ": " << run.errors;
        EXPECT_TRUE(readFile(folder.path() / name).starts_with(magic)) << name;
    }
    writeFile(folder.path() / "study.txt", testData("table_level_inches.report"));
    const RunResult report = runCommand({"plot", "study.txt", "-o", "study.png"}, folder.path());
    ASSERT_EQ(report.exitStatus, 0) << report.errors;
    EXPECT_EQ(report.errors, "flaron: wrote study.png\n");
    EXPECT_TRUE(readFile(folder.path() / "study.png").starts_with("\x89PNG"));
}

// A target that is no regular file is written in place, never replaced by
// one (as root, a rename over a device node would destroy it); a symbolic
// link keeps linking, to the file it names, now replaced.
TEST(CommandLineEdges, DevicesFifosAndLinksAreWrittenNotReplaced) {
    ScratchFolder folder;
    const std::filesystem::path fifo = folder.path() / "rows.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string received;
    std::thread reader([&] { received = readFile(fifo); });
    const RunResult run = runCommand(
        {"design", "-f", "9", "-b", "30", "--format", "csv", "-o", fifo.string()}, folder.path());
    reader.join();
    EXPECT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(parseCsv(received).rows.size(), 11U);
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));

    writeFile(folder.path() / "real.csv", "earlier\n");
    std::filesystem::create_symlink("real.csv", folder.path() / "link.csv");
    ASSERT_EQ(runCommand({"design", "-f", "9", "-b", "30", "--format", "csv", "-o", "link.csv"},
                         folder.path())
                  .exitStatus,
              0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "link.csv"));
    EXPECT_EQ(parseCsv(readFile(folder.path() / "real.csv")).rows.size(), 11U);

    // A dangling link: the file it names is made, as cp makes it.
    std::filesystem::create_symlink("made.csv", folder.path() / "dangling.csv");
    ASSERT_EQ(runCommand({"design", "-f", "9", "-b", "30", "--format", "csv", "-o", "dangling.csv"},
                         folder.path())
                  .exitStatus,
              0);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "dangling.csv"));
    EXPECT_EQ(parseCsv(readFile(folder.path() / "made.csv")).rows.size(), 11U);

    const RunResult dash =
        runCommand({"design", "-f", "9", "-b", "30", "--format", "csv", "-o", "-"}, folder.path());
    EXPECT_EQ(parseCsv(dash.console).rows.size(), 11U) << "- is standard output";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "-"));
}

// The file an output replaces keeps its permissions; a new one gets 0666
// less the umask; one the user may not write is not replaced; two outputs
// that name one file are refused before either is written.
TEST(CommandLineEdges, FileTargetsKeepTheirModeAndAreNeverLost) {
    ScratchFolder folder;
    const std::vector<std::string> csv{"design", "-f", "9", "-b", "30", "--format", "csv", "-o"};
    const auto writeTo = [&](const std::string& target, const RunOptions& options = {}) {
        std::vector<std::string> arguments = csv;
        arguments.push_back(target);
        return runCommand(arguments, folder.path(), options);
    };
    const mode_t previous = ::umask(077);
    const RunResult fresh = writeTo("fresh.csv");
    ::umask(previous);
    ASSERT_EQ(fresh.exitStatus, 0) << fresh.errors;
    EXPECT_EQ(std::filesystem::status(folder.path() / "fresh.csv").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    writeFile(folder.path() / "kept.csv", "earlier\n");
    std::filesystem::permissions(folder.path() / "kept.csv",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::owner_write |
                                     std::filesystem::perms::group_read);
    ASSERT_EQ(writeTo("kept.csv").exitStatus, 0);
    EXPECT_EQ(std::filesystem::status(folder.path() / "kept.csv").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);

    // Read-only to an ordinary user: refused, left as it was.
    writeFile(folder.path() / "locked.csv", "locked\n");
    std::filesystem::permissions(folder.path() / "locked.csv",
                                 std::filesystem::perms::owner_read |
                                     std::filesystem::perms::group_read |
                                     std::filesystem::perms::others_read);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    RunOptions unprivileged;
    unprivileged.unprivileged = true;
    const RunResult locked = writeTo("locked.csv", unprivileged);
    EXPECT_EQ(locked.exitStatus, 2);
    EXPECT_NE(locked.errors.find("Permission denied"), std::string::npos) << locked.errors;
    EXPECT_EQ(readFile(folder.path() / "locked.csv"), "locked\n");

    writeFile(folder.path() / "same.svg", "earlier\n");
    const RunResult same = runCommand(
        {"design", "-f", "9", "-b", "30", "-o", "same.svg", "--plot", "./same.svg"}, folder.path());
    EXPECT_EQ(same.exitStatus, 2);
    EXPECT_NE(same.errors.find("the same file"), std::string::npos) << same.errors;
    EXPECT_EQ(readFile(folder.path() / "same.svg"), "earlier\n");
}

// An output that reaches the run's sections file, or another output, by
// any name (another spelling, a symbolic link, a dangling one, a chain of
// links, a hard link) is refused before anything is written: the input
// keeps its bytes and no file is made.
TEST(CommandLineEdges, AnOutputThatReachesAnInputOrAnotherOutputIsRefused) {
    const std::string horn = "radius_mm,length_mm\n8,10\n11,20\n14,20\n";
    struct Case {
        std::vector<std::pair<std::string, std::string>> links;  // link, what it names
        std::vector<std::string> options;                        // after the horn's
        std::string refusal;
        const char* why;
    };
    const std::string overwrites = "would overwrite the input of --sections";
    const std::vector<Case> cases{
        {{}, {"-o", "in.csv"}, "--output: 'in.csv' " + overwrites, "the output is the input"},
        {{}, {"-o", "./sub/../in.csv"}, overwrites, "the input spelt another way"},
        {{{"l.s1p", "in.csv"}},
         {"--touchstone", "l.s1p"},
         "--touchstone: 'l.s1p' " + overwrites,
         "a link to the input"},
        {{{"in.svg", "sub/../in.csv"}}, {"--plot", "in.svg"}, "--plot: ", "a plot through a link"},
        {{{"hard", "in.csv"}},
         {"--cut", "hard.cut"},
         "--cut: 'hard.cut' " + overwrites,
         "a hard link to the input"},
        {{{"l.cut", "t.txt"}},
         {"-o", "t.txt", "--cut", "l.cut"},
         "--cut: the same file as --output",
         "a dangling link to another output"},
        {{{"l.cut", "l2"}, {"l2", "sub/../t.txt"}},
         {"-o", "t.txt", "--cut", "l.cut"},
         "--cut: the same file as --output",
         "a chain of dangling links to another output"},
        {{{"sub/l.cut", "../t.txt"}},
         {"-o", "t.txt", "--cut", "sub/l.cut"},
         "--cut: the same file as --output",
         "a link in a folder, relative to that folder"},
        {{{"t.txt", "made.txt"}, {"l.cut", "made.txt"}},
         {"-o", "t.txt", "--cut", "l.cut"},
         "--cut: the same file as --output",
         "two dangling links to one file"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        std::filesystem::create_directory(folder.path() / "sub");
        writeFile(folder.path() / "in.csv", horn);
        for (const auto& [link, named] : c.links) {
            if (link == "hard") {
                std::filesystem::create_hard_link(folder.path() / named,
                                                  folder.path() / "hard.cut");
            } else {
                std::filesystem::create_symlink(named, folder.path() / link);
            }
        }
        std::vector<std::string> arguments{"analyse", "--sections", "in.csv", "-f",
                                           "11:13:1", "--modes",    "60"};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const RunResult run = runCommand(arguments, folder.path());
        EXPECT_EQ(run.exitStatus, 2) << c.why;
        EXPECT_NE(run.errors.find(c.refusal), std::string::npos) << c.why << ": " << run.errors;
        EXPECT_EQ(readFile(folder.path() / "in.csv"), horn) << c.why;
        for (const char* never : {"t.txt", "made.txt"}) {
            EXPECT_FALSE(std::filesystem::exists(folder.path() / never)) << c.why;
        }
    }
    // A link to a file that is neither input nor output is written through.
    ScratchFolder folder;
    writeFile(folder.path() / "in.csv", horn);
    std::filesystem::create_symlink("cut.txt", folder.path() / "l.cut");
    const RunResult through = runCommand({"analyse", "--sections", "in.csv", "-f", "11:13:1",
                                          "--modes", "60", "-o", "t.txt", "--cut", "l.cut"},
                                         folder.path());
    ASSERT_EQ(through.exitStatus, 0) << through.errors;
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "l.cut"));
    EXPECT_NE(readFile(folder.path() / "cut.txt"), readFile(folder.path() / "t.txt"));
    EXPECT_NE(readFile(folder.path() / "t.txt").find("frequency"), std::string::npos);
}

// A sections file that is a FIFO: with no writer the run is refused at
// once (it never waits for one); with its writer there (holding it open
// while the run reads, then letting go) the run reads it to its end, as it
// would a pipe from <(...).
TEST(CommandLineEdges, ASectionsFifoIsReadWhileItsWriterIsThereAndNeverWaitedOn) {
    ScratchFolder folder;
    ASSERT_EQ(::mkfifo((folder.path() / "horn.csv").c_str(), 0600), 0);
    const std::vector<std::string> arguments{"analyse", "--sections", "horn.csv", "-f", "12",
                                             "--modes", "60",         "--format", "csv"};
    RunOptions bounded;
    bounded.timeoutSeconds = 20;
    const RunResult alone = runCommand(arguments, folder.path(), bounded);
    EXPECT_FALSE(alone.timedOut);
    EXPECT_EQ(alone.exitStatus, 2);
    EXPECT_NE(alone.errors.find("'horn.csv' is a FIFO with no writer"), std::string::npos)
        << alone.errors;

    const std::string horn = "radius_mm,length_mm\n8,10\n11,20\n14,20\n";
    // Close-on-exec: the program must not inherit a writer of its own.
    const int writer = ::open((folder.path() / "horn.csv").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    ASSERT_EQ(::write(writer, horn.data(), horn.size()), ssize_t(horn.size()));
    bounded.arguments = arguments;
    const pid_t child = startFlaron("", folder.path(), bounded);
    int unread = 1;
    for (int wait = 0; wait < 5000 && unread > 0; ++wait) {
        ::ioctl(writer, FIONREAD, &unread);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(writer);
    const RunResult read = finishFlaron(child, folder.path(), bounded);
    EXPECT_FALSE(read.timedOut);
    ASSERT_EQ(read.exitStatus, 0) << read.errors;
    EXPECT_EQ(parseCsv(read.console).rows.size(), 1U);
}

// A closed standard descriptor is taken by nothing the program opens: the
// warning of a run with standard error closed never lands in its output
// file, and text that is no UTF-8 in an option still makes valid JSON.
TEST(CommandLineEdges, ClosedStandardDescriptorsAndForeignBytes) {
    ScratchFolder folder;
    RunOptions noErrors;
    noErrors.stderrClosed = true;
    const RunResult run = runCommand(
        {"design", "-f", "9", "-b", "30", "--s", "1.5", "--format", "csv", "-o", "w.csv"},
        folder.path(), noErrors);
    EXPECT_EQ(run.exitStatus, 0);
    const std::string written = readFile(folder.path() / "w.csv");
    EXPECT_TRUE(written.starts_with("s,")) << written;
    EXPECT_EQ(written.find("warning"), std::string::npos) << written;

    RunOptions noOutput;
    noOutput.stdoutMode = Stdout::Closed;
    EXPECT_EQ(runCommand({"design", "-f", "9", "-b", "30", "--format", "csv", "-o", "x.csv"},
                         folder.path(), noOutput)
                  .exitStatus,
              0);
    EXPECT_TRUE(readFile(folder.path() / "x.csv").starts_with("s,"));
    // Results meant for a closed standard output are lost: refused.
    const RunResult lost = runCommand({"design", "-f", "9", "-b", "30"}, folder.path(), noOutput);
    EXPECT_EQ(lost.exitStatus, 2);
    EXPECT_NE(lost.errors.find("--output: cannot write to standard output: it is closed"),
              std::string::npos)
        << lost.errors;

    const RunResult foreign = runCommand(
        {"design", "-f", "9", "-b", "30", "--format", "json", "-o", "x\xff.json"}, folder.path());
    ASSERT_EQ(foreign.exitStatus, 0) << foreign.errors;
    const nlohmann::json document = nlohmann::json::parse(readFile(folder.path() / "x\xff.json"));
    EXPECT_EQ(document["inputs"]["given"]["output"], "x\xef\xbf\xbd.json") << "U+FFFD in its place";
}

// A run ended by SIGTERM, SIGINT or SIGHUP removes its temporary files,
// keeps the earlier output, and ends with status 128 + the signal.
TEST(CommandLineEdges, SignalsRemoveTheTemporaryFiles) {
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        ScratchFolder folder;
        writeFile(folder.path() / "k.csv", "earlier\n");
        RunOptions options;
        options.arguments = {"response",     "-a",       "3",   "-r", "10",   "-f",
                             "1:1000:0.001", "--format", "csv", "-o", "k.csv"};
        const pid_t child = startFlaron("", folder.path(), options);
        // Wait until the temporary file holds rows.
        bool writing = false;
        for (int wait = 0; wait < 2000 && !writing; ++wait) {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                const std::string name = entry.path().filename().string();
                writing = writing || (name.starts_with("k.csv.flaron-") &&
                                      std::filesystem::file_size(entry.path()) > 0);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ASSERT_TRUE(writing);
        ::kill(child, signalNumber);
        const RunResult run = finishFlaron(child, folder.path(), options);
        EXPECT_EQ(run.exitStatus, 128 + signalNumber) << signalNumber;
        EXPECT_EQ(readFile(folder.path() / "k.csv"), "earlier\n");
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".flaron-"), std::string::npos)
                << entry.path();
        }
    }
    // A hangup the caller ignores (nohup) does not end the run: the
    // terminate sent after it does.
    {
        ScratchFolder folder;
        RunOptions options;
        options.arguments = {"response",     "-a",       "3",   "-r", "10",   "-f",
                             "1:1000:0.001", "--format", "csv", "-o", "k.csv"};
        options.ignoredSignals = {SIGHUP};
        const pid_t child = startFlaron("", folder.path(), options);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::kill(child, SIGHUP);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        siginfo_t ended{};
        ::waitid(P_PID, static_cast<id_t>(child), &ended, WEXITED | WNOHANG | WNOWAIT);
        EXPECT_EQ(ended.si_pid, 0) << "still running after the hangup";
        ::kill(child, SIGTERM);
        EXPECT_EQ(finishFlaron(child, folder.path(), options).exitStatus, 128 + SIGTERM)
            << "an ignored SIGHUP stays ignored";
    }
    // The CAD writers' scratch files go too: a signal while the STEP module
    // writes a large body.
    ScratchFolder folder;
    ScratchFolder scratch;
    RunOptions options;
    options.temporaryFolder = scratch.path().string();
    // A cone long enough for its 1500 slots to keep teeth one can machine.
    options.arguments = {"profile", "--band", "11:13",  "-a",     "40",    "-r",   "4000",
                         "--slots", "1500",   "--step", "h.step", "--dxf", "h.dxf"};
    const pid_t child = startFlaron("", folder.path(), options);
    bool scratchMade = false;
    for (int wait = 0; wait < 2000 && !scratchMade; ++wait) {
        for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
            scratchMade = scratchMade || entry.path().filename().string().ends_with(".step");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(scratchMade);
    ::kill(child, SIGTERM);
    EXPECT_EQ(finishFlaron(child, folder.path(), options).exitStatus, 128 + SIGTERM);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.path())) << "no scratch file left behind";
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "h.step"));
}

// A signal while a run puts its four outputs in place (each rename slowed
// to widen the moment) waits until every one is new and no earlier file is
// kept beside them, then ends the run with status 128 + the signal: never
// two new outputs and two old ones.
TEST(CommandLineEdges, ASignalWhileTheOutputsGoInPlaceWaitsUntilAllAre) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's runtime must be the first library loaded";
#endif
    const std::vector<std::string> outputs{"t.txt", "p.svg", "s.s1p", "c.cut"};
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        ScratchFolder folder;
        writeFile(folder.path() / "horn.csv", "radius_mm,length_mm\n8,10\n11,20\n14,20\n");
        for (const std::string& output : outputs) {
            writeFile(folder.path() / output, "earlier\n");
        }
        RunOptions options;
        options.renameDelayMilliseconds = 250;
        options.arguments = {"analyse",  "--sections",   "horn.csv", "-f",       "11:13:1",
                             "--modes",  "60",           "-o",       outputs[0], "--plot",
                             outputs[1], "--touchstone", outputs[2], "--cut",    outputs[3]};
        const pid_t child = startFlaron("", folder.path(), options);
        // The first earlier file kept: its output's rename is under way.
        bool renaming = false;
        for (int wait = 0; wait < 3000 && !renaming; ++wait) {
            for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
                renaming = renaming || entry.path().filename().string().find(".flaron-kept-") !=
                                           std::string::npos;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(renaming);
        ::kill(child, signalNumber);
        const RunResult run = finishFlaron(child, folder.path(), options);
        EXPECT_EQ(run.exitStatus, 128 + signalNumber) << signalNumber << ": " << run.errors;
        for (const std::string& output : outputs) {
            const std::string written = readFile(folder.path() / output);
            EXPECT_NE(written, "earlier\n") << output << " after signal " << signalNumber;
            EXPECT_GT(written.size(), 100U) << output;
        }
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            EXPECT_EQ(entry.path().filename().string().find(".flaron-"), std::string::npos)
                << entry.path();
        }
    }
}

// Rows stream in every format, JSON too (the values of its ranges as
// well), and a plot thins them: a run of 300,000 rows completes under an
// address-space limit of 200,000 KiB and stays within 64 MiB resident.
TEST(CommandLineEdges, EveryFormatStreamsInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
#endif
    for (const char* format : {"table", "csv", "json"}) {
        ScratchFolder folder;
        RunOptions options;
        options.addressSpaceLimit = 200'000 * 1024;
        const RunResult run =
            runCommand({"response", "-a", "3", "-r", "10", "-u", "in", "-f", "10:39.9999:0.0001",
                        "--method", "tables", "--format", format, "-o", "big"},
                       folder.path(), options);
        EXPECT_EQ(run.exitStatus, 0) << format << ": " << run.errors;
        EXPECT_LT(run.peakResidentKiB, 64 * 1024) << format;
        EXPECT_GT(std::filesystem::file_size(folder.path() / "big"), 10'000'000U) << format;
    }
    // A plot of as many rows keeps a few points per pixel column.
    ScratchFolder folder;
    RunOptions options;
    options.addressSpaceLimit = 200'000 * 1024;
    const RunResult plotted = runCommand(
        {"response", "-a", "3", "-r", "10", "-u", "in", "-f", "10:39.9999:0.0001", "--method",
         "tables", "--format", "csv", "-o", "rows.csv", "--plot", "rows.svg"},
        folder.path(), options);
    EXPECT_EQ(plotted.exitStatus, 0) << plotted.errors;
    EXPECT_LT(plotted.peakResidentKiB, 64 * 1024);
    EXPECT_LT(std::filesystem::file_size(folder.path() / "rows.svg"), 2'000'000U);
}

// A long horn: 10,000 sections, the input guide 8 mm in radius and every
// other section a wide one from the hundredth on, each 0.5 mm long.
void writeLongHorn(const std::filesystem::path& path) {
    std::ofstream file(path);
    file << "radius_mm,length_mm\n";
    constexpr int kSections = 10'000;
    for (int i = 0; i < kSections; ++i) {
        const double radius = 8.0 + 22.0 * std::min(1.0, i / 100.0) + (i % 2 == 1 ? 1.5 : 0.0);
        file << radius << ",0.5\n";
    }
}

// The analysis of a long horn at 34 modes holds every junction's
// transmission in each row under way, 180 MB a row: its rows in flight are
// as many as fit, so that the run stays within 512 MiB resident on any
// number of cores; where even one does not fit in the address space, the
// run says so in one line and leaves no temporary file.
TEST(CommandLineEdges, ALongHornsAnalysisFitsItsMemoryOrSaysItDoesNot) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
#endif
    struct Case {
        rlim_t addressSpaceKiB;
        int status;
        const char* why;
    };
    const std::vector<Case> cases{
        {1'000'000, 0, "two rows fit in 1 GB of address space beside the couplings"},
        {250'000, 2, "not one row fits: out of memory, the output's temporary file removed"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        writeLongHorn(folder.path() / "long.csv");
        RunOptions options;
        options.addressSpaceLimit = c.addressSpaceKiB * 1024;
        const RunResult run = runCommand({"analyse", "--sections", "long.csv", "-f", "12:12.3:0.1",
                                          "--modes", "34", "-o", "rows.csv"},
                                         folder.path(), options);
        ASSERT_EQ(run.exitStatus, c.status) << c.why << ": " << run.errors;
        EXPECT_LT(run.peakResidentKiB, 512 * 1024) << c.why;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            left.push_back(entry.path().filename().string());
        }
        std::sort(left.begin(), left.end());
        if (c.status == 0) {
            EXPECT_EQ(left, (std::vector<std::string>{"long.csv", "rows.csv"})) << c.why;
        } else {
            EXPECT_EQ(run.errors, "flaron: out of memory\n") << c.why;
            EXPECT_EQ(left, std::vector<std::string>{"long.csv"}) << c.why;
        }
    }
}

// The pattern study computes its angles a block at a time and spools the
// summary of each frequency, so that neither many angles nor many
// frequencies grow its memory; its plot draws at most 12 frequencies,
// spread over the study, and says so in the legend.
TEST(CommandLineEdges, APatternOfManyAnglesOrFrequenciesTakesBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
#endif
    struct Case {
        std::vector<std::string> arguments;
        const char* why;
    };
    const std::vector<Case> cases{
        {{"pattern", "-a", "3", "-r", "10", "-u", "in", "-f", "10", "--theta", "0:180:0.0005",
          "--format", "csv", "-o", "out", "--plot", "out.svg"},
         "360,001 angles with a plot: once 170 MB"},
        {{"pattern", "-a", "3", "-r", "10", "-u", "in", "-f", "10", "--theta", "0:180:0.0005",
          "--format", "cut", "--phi", "0,90", "-o", "out"},
         "the same as two cut planes"},
        {{"pattern", "-a", "0.0001", "-r", "inf", "-u", "in", "-f", "0.1:6000:0.1", "--theta", "0",
          "--format", "json", "-o", "out", "--plot", "out.svg"},
         "60,000 frequencies, each with a summary entry: once 85 MB"},
        {{"pattern", "-a", "0.0001", "-r", "inf", "-u", "in", "-f", "0.1:6000:0.1", "--theta", "0",
          "--format", "table", "-o", "out"},
         "the same with a footer line each"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        RunOptions options;
        options.addressSpaceLimit = 200'000 * 1024;
        const RunResult run = runCommand(c.arguments, folder.path(), options);
        EXPECT_EQ(run.exitStatus, 0) << c.why << ": " << run.errors;
        EXPECT_LT(run.peakResidentKiB, 64 * 1024) << c.why;
        if (std::filesystem::exists(folder.path() / "out.svg")) {
            EXPECT_LT(std::filesystem::file_size(folder.path() / "out.svg"), 2'000'000U) << c.why;
        }
    }
    ScratchFolder folder;
    const RunResult json =
        runCommand({"pattern", "-a", "0.0001", "-r", "inf", "-u", "in", "-f", "0.1:6000:0.1",
                    "--theta", "0", "--format", "json", "--plot", "many.svg"},
                   folder.path());
    ASSERT_EQ(json.exitStatus, 0) << json.errors;
    const nlohmann::json document = nlohmann::json::parse(json.console);
    ASSERT_EQ(document["summary"].size(), 60'000U);
    EXPECT_EQ(document["summary"][59'999]["frequency_ghz"], 6000.0);
    const std::string svg = readFile(folder.path() / "many.svg");
    EXPECT_NE(svg.find("12 of 60000"), std::string::npos);
    EXPECT_NE(svg.find("6000 GHz"), std::string::npos) << "the last frequency is drawn";
}

// The plot command on streams: /dev/zero is told binary from its first
// block, not read until memory runs out; a report on standard input needs
// -o, since no document belongs in /dev.
TEST(CommandLineEdges, PlotOfAStreamReadsLittleAndWritesOnlyWhereAsked) {
    ScratchFolder folder;
    const RunResult zero = runCommand({"plot", "/dev/zero", "-o", "z.svg"}, folder.path());
    EXPECT_EQ(zero.exitStatus, 2);
    EXPECT_NE(zero.errors.find("not a report"), std::string::npos) << zero.errors;
    RunOptions options;
    options.arguments = {"plot", "/dev/stdin"};
    const RunResult piped =
        runFlaron(testData("table_level_inches.report"), folder.path(), options);
    EXPECT_EQ(piped.exitStatus, 2);
    EXPECT_NE(piped.errors.find("-o"), std::string::npos) << piped.errors;
    EXPECT_FALSE(std::filesystem::exists("/dev/stdin.svg"));
    options.arguments = {"plot", "/dev/stdin", "-o", "piped.svg"};
    EXPECT_EQ(runFlaron(testData("table_level_inches.report"), folder.path(), options).exitStatus,
              0);
    EXPECT_TRUE(readFile(folder.path() / "piped.svg").starts_with("<?xml"));
}

// A report of a million rows is read in blocks and its tables thinned as
// they are read: the plot stays within 64 MiB resident and keeps the
// curve's shape in a small document.
TEST(CommandLineEdges, APlotOfAHugeReportTakesBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "an address-space limit cannot hold under AddressSanitizer";
#endif
    ScratchFolder folder;
    {
        std::ofstream report(folder.path() / "huge.txt", std::ios::binary);
        report << "\r\n Horn Response: Aperture Radius:    3.0000 in.  Slant Radius:   10.0000\r\n"
                  " Frequency   3. dB   6. dB  10. dB  20. dB   Gain  Phase CTR.\r\n\r\n";
        std::array<char, 96> row{};
        for (int i = 0; i < 1'000'000; ++i) {
            const double f = 8.0 + i * 1e-6;
            std::snprintf(row.data(), row.size(),
                          " %8.4f    19.2    27.1    %4.1f    60.7    19.70    2.900\r\n", f,
                          35.0 + std::sin(i * 1e-4));
            report << row.data();
        }
    }
    RunOptions options;
    options.addressSpaceLimit = 200'000 * 1024;
    const RunResult run =
        runCommand({"plot", "huge.txt", "-o", "huge.svg"}, folder.path(), options);
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_LT(run.peakResidentKiB, 64 * 1024);
    EXPECT_LT(std::filesystem::file_size(folder.path() / "huge.svg"), 2'000'000U);
}

}  // namespace
}  // namespace flaron::testing

namespace flaron::testing {
namespace {

// Sweeps on the decimal grid of their START and STEP, in every format: the
// CSV and JSON show 10.85, not 10.849999, and the band's summary 10.7; a
// STOP off the grid is said, naming the last value.
TEST(CommandLineValues, SweepsLieOnTheirDecimalGrid) {
    ScratchFolder folder;
    const RunResult csv = runCommand({"response", "-a", "76", "-r", "254", "-f", "10.7:12.75:0.05",
                                      "--format", "csv", "--columns", "frequency_ghz"},
                                     folder.path());
    ASSERT_EQ(csv.exitStatus, 0) << csv.errors;
    const Csv rows = parseCsv(csv.console);
    ASSERT_EQ(rows.rows.size(), 42U) << "the row count of the classic rule";
    EXPECT_EQ(rows.rows[3][0], "10.85");
    EXPECT_EQ(rows.rows[8][0], "11.1");
    EXPECT_EQ(rows.rows.back()[0], "12.75");
    EXPECT_EQ(csv.errors, "") << "STOP on the grid: nothing to say";
    const RunResult json = runCommand(
        {"response", "-a", "76", "-r", "254", "-f", "10.7:12.75:0.25", "--format", "json"},
        folder.path());
    ASSERT_EQ(json.exitStatus, 0) << json.errors;
    const nlohmann::json document = nlohmann::json::parse(json.console);
    EXPECT_EQ(document["inputs"]["used"]["frequency_ghz"]["values"][1], 10.95);
    EXPECT_NE(json.errors.find("the sweep 10.7:12.75:0.25 ends at 12.7"), std::string::npos)
        << json.errors;
    ASSERT_EQ(document["warnings"].size(), 1U);
}

// Every option that sweeps takes a number, a range or a list.
TEST(CommandLineValues, EverySweepTakesANumberARangeOrAList) {
    ScratchFolder folder;
    const auto columns = [&](const std::vector<std::string>& arguments) {
        const RunResult run = runCommand(arguments, folder.path());
        EXPECT_EQ(run.exitStatus, 0) << run.errors;
        return parseCsv(run.console);
    };
    EXPECT_EQ(
        columns({"response", "-a", "76", "-r", "254", "-f", "10.7,11.7,12.75", "--format", "csv"})
            .rows.size(),
        3U);
    const Csv levels = columns(
        {"response", "-a", "76", "-r", "254", "-f", "10", "--levels", "3:12:3", "--format", "csv"});
    EXPECT_EQ(levels.header[4], "beamwidth_12db_deg");
    EXPECT_EQ(
        columns({"design", "-f", "9", "-b", "30", "--s", "0.1,0.5", "--format", "csv"}).rows.size(),
        2U);
    EXPECT_EQ(columns({"pattern", "-a", "40", "-r", "200", "-f", "10", "--theta", "0,10,30",
                       "--format", "csv"})
                  .rows.size(),
              3U);
}

// A table never shows a value that is not zero as 0.0000, and keeps its
// columns aligned however wide a value is.
TEST(CommandLineValues, TablesShowEveryValueInItsColumn) {
    ScratchFolder folder;
    for (std::vector<std::string> arguments : std::vector<std::vector<std::string>>{
             {"design", "-f", "5000", "-b", "133", "-u", "m", "--s", "0.1:0.3:0.1", "--columns",
              "s,aperture_radius_m,slant_radius_m,phase_centre_m"},
             {"feed", "-f", "11.7", "--f-over-d", "9", "--best", "--s", "0:0.2:0.1", "-u", "mm",
              "--columns", "s,aperture_radius_mm,gain_dbi"}}) {
        const RunResult table = runCommand(arguments, folder.path());
        ASSERT_EQ(table.exitStatus, 0) << table.errors;
        arguments.insert(arguments.end(), {"--format", "csv"});
        const Csv csv = parseCsv(runCommand(arguments, folder.path()).console);
        const std::vector<std::string> lines = splitOn(table.console, '\n');
        for (std::size_t row = 0; row < csv.rows.size(); ++row) {
            const std::string& line = lines[row + 2];
            EXPECT_EQ(line.size(), lines[0].size()) << "aligned: " << line;
            std::istringstream fields(line);
            for (const std::string& exact : csv.rows[row]) {
                std::string shown;
                fields >> shown;
                if (exact != "inf" && readDouble(exact) != 0.0) {
                    EXPECT_NE(readDouble(shown), 0.0) << exact << " shown as " << shown;
                }
            }
        }
    }
}

// Levels below -200 dB are no level a pattern shows: -inf in every column,
// null in JSON. The cross-polar peak says over which angles it was sought.
TEST(CommandLineValues, NoLevelBelowTwoHundredDecibelsAndThePeaksRange) {
    ScratchFolder folder;
    const RunResult run =
        runCommand({"pattern", "-a", "13.3366", "-r", "69.4153", "-f", "10.7", "--slot-depth",
                    "7.09939", "--theta", "90:180:15", "--format", "csv"},
                   folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv csv = parseCsv(run.console);
    for (const std::vector<std::string>& row : csv.rows) {
        for (const char* name : {"level_db", "co_e_db", "co_h_db", "co_45_db", "xpol_45_db"}) {
            const std::string& cell = row[csv.column(name)];
            EXPECT_TRUE(cell == "-inf" || readDouble(cell) >= -200.0) << name << " " << cell;
        }
    }
    const RunResult json =
        runCommand({"pattern", "-a", "13.3366", "-r", "69.4153", "-f", "10.7", "--slot-depth",
                    "7.09939", "--theta", "0", "--format", "json"},
                   folder.path());
    const nlohmann::json document = nlohmann::json::parse(json.console);
    EXPECT_EQ(document["summary"][0]["hybrid"]["xpol_peak_range_deg"],
              nlohmann::json::array({0.0, 90.0}));
}

// The best radius of a rim narrow enough that its search meets the work
// bound, or wide enough that it meets the cut-off, is marked so, with a
// warning, never passed off as the best.
TEST(CommandLineValues, ABestAtTheEndOfItsSearchIsMarked) {
    ScratchFolder folder;
    for (const auto& [edge, end, warning] :
         {std::tuple{"0.3", "work-bound", "cut at 80 wavelengths"},
          std::tuple{"90", "cut-off", "below the cut-off"}, std::tuple{"60", "", ""}}) {
        const RunResult run = runCommand(
            {"feed", "-f", "10", "--edge-angle", edge, "--best", "--s", "0", "--format", "csv"},
            folder.path());
        ASSERT_EQ(run.exitStatus, 0) << run.errors;
        const Csv csv = parseCsv(run.console);
        EXPECT_EQ(csv.rows[0][csv.column("bracket_end")], end) << edge;
        if (std::string(warning).empty()) {
            EXPECT_EQ(run.errors, "") << edge;
        } else {
            EXPECT_NE(run.errors.find(warning), std::string::npos) << edge << ": " << run.errors;
        }
    }
}

// A copied program without its modules looks for each beside itself only,
// names the option, the file and each place it tried before anything is
// computed, and writes nothing.
TEST(CommandLineValues, ModulesAreLookedForBesideTheProgramOnly) {
    struct Case {
        std::vector<const char*> arguments;
        const char* option;
        const char* file;
        const char* module;
    };
    const std::vector<Case> cases{
        {{"profile", "--band", "11:13", "-a", "40", "-r", "160", "--step", "out.step", "-o",
          "slots.txt"},
         "--step",
         "out.step",
         "libflaron_step.so"},
        {{"profile", "--band", "11:13", "-a", "40", "-r", "160", "--dxf", "out.dxf", "-o",
          "slots.txt"},
         "--dxf",
         "out.dxf",
         "libflaron_dxf.so"},
        {{"response", "-a", "3", "-r", "10", "-u", "in", "-f", "8:12:0.5", "-o", "slots.txt",
          "--plot", "out.png"},
         "--plot",
         "out.png",
         "libflaron_raster.so"},
        {{"response", "-a", "3", "-r", "10", "-u", "in", "-f", "8:12:0.5", "-o", "slots.txt",
          "--plot", "out.pdf"},
         "--plot",
         "out.pdf",
         "libflaron_raster.so"},
    };
    ScratchFolder folder;
    const std::filesystem::path copy = folder.path() / "bin" / "flaron";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(FLARON_BINARY, copy);
    for (const Case& c : cases) {
        const pid_t child = ::fork();
        if (child == 0) {
            ::chdir(folder.path().c_str());
            const int quiet = ::open("errors.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(quiet, STDERR_FILENO);
            std::vector<char*> argv{const_cast<char*>("flaron")};  // NOLINT: execv takes char*
            for (const char* argument : c.arguments) {
                argv.push_back(const_cast<char*>(argument));  // NOLINT
            }
            argv.push_back(nullptr);
            ::execv(copy.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_EQ(WEXITSTATUS(status), 2) << c.option;
        const std::string errors = readFile(folder.path() / "errors.txt");
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_EQ(errors.rfind("flaron: " + std::string(c.option) + ": cannot write '" + c.file +
                                   "': cannot load the ",
                               0),
                  0U)
            << errors;
        EXPECT_NE(errors.find("lib/flaron/" + std::string(c.module) + ": not there"),
                  std::string::npos)
            << errors;
        EXPECT_NE(errors.find("bin/" + std::string(c.module) + ": not there"), std::string::npos)
            << errors;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / c.file)) << c.option;
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "slots.txt")) << c.option;
    }
}

// An open guide radiates a flat phase front: its phase centre is at the
// aperture, and the fit's rounding noise (about 1e-14 mm) prints as 0 in
// every format rather than as a distance.
TEST(CommandLineValues, APhaseCentreBelowItsFitsResolutionIsZero) {
    ScratchFolder folder;
    writeFile(folder.path() / "guide.csv", "radius_mm,length_mm\n10,20\n");
    writeFile(folder.path() / "wide.csv", "radius_mm,length_mm\n20,20\n");
    for (const char* guide : {"guide.csv", "wide.csv"}) {
        const RunResult csv =
            runCommand({"analyse", "--sections", guide, "-f", "10.5:14:0.5", "--format", "csv"},
                       folder.path());
        ASSERT_EQ(csv.exitStatus, 0) << csv.errors;
        const Csv table = parseCsv(csv.console);
        ASSERT_EQ(table.rows.size(), 8U) << guide;
        for (const auto& row : table.rows) {
            EXPECT_EQ(row[table.column("phase_centre_mm")], "0") << guide << " at " << row[0];
        }
        const RunResult shown =
            runCommand({"analyse", "--sections", guide, "-f", "10.5:14:0.5"}, folder.path());
        EXPECT_EQ(shown.console.find("e-1"), std::string::npos) << shown.console;
    }
}

// A value typed as a decimal, or on the decimal grid of its sweep, reaches a
// double-precision field as that decimal, never as the single-precision
// value widened (10.1 rather than 10.100000381469727).
struct DecimalCellRun {
    std::vector<std::string> arguments;
    std::string pointer;  // a JSON value; empty: the second line of a .cut file
    double number;
    std::string line;
    const char* why;
};

const std::vector<DecimalCellRun> kDecimalCellRuns{
    {{"design", "-f", "9.1", "-b", "30.1", "-l", "10.1", "--s", "0.1:0.3:0.1", "--format", "json"},
     "/inputs/used/level_db",
     10.1,
     "",
     "a design level other than the tables', held as typed"},
    {{"response", "-a", "30", "-r", "160", "-f", "10.1", "--levels", "3,10.1", "--format", "json"},
     "/inputs/used/levels_db/1",
     10.1,
     "",
     "a response level from a list"},
    {{"response", "-a", "30", "-r", "160", "-f", "10.1", "--levels", "3,10", "--format", "json",
      "--method", "tables"},
     "/inputs/used/levels_db/0",
     10.0 * std::log10(2.0),
     "",
     "the tables' 3 dB is half power, not a decimal: it stays what it is"},
    {{"pattern", "-a", "30", "-r", "160", "-f", "10.1", "--theta", "0.2:0.5:0.1", "--phi", "0.1",
      "--format", "cut"},
     "",
     0.0,
     "2.0000000000E-01 1.0000000000E-01 4 1.0000000000E-01 3 1 2",
     "a .cut file's angles on their grid, and phi as typed"},
    {{"pattern", "-a", "30", "-r", "160", "-f", "10.1", "--theta", "0:2.5e-2:2.5e-2", "--phi", "45",
      "--format", "cut"},
     "",
     0.0,
     "0.0000000000E+00 2.5000000000E-02 2 4.5000000000E+01 3 1 2",
     "a step written with an exponent: its grid has three decimals"},
};

[[maybe_unused]] void PrintTo(const DecimalCellRun& c, std::ostream* out) {
    *out << c.why;
}

class CommandLineDecimalCells : public ::testing::TestWithParam<DecimalCellRun> {};

TEST_P(CommandLineDecimalCells, HoldTheDecimalNotTheWidenedSingle) {
    const DecimalCellRun& c = GetParam();
    ScratchFolder folder;
    const RunResult run = runCommand(c.arguments, folder.path());
    ASSERT_EQ(run.exitStatus, 0) << c.why << ": " << run.errors;
    if (c.pointer.empty()) {
        const std::vector<std::string> lines = splitOn(run.console, '\n');
        ASSERT_GT(lines.size(), 1U) << c.why;
        EXPECT_EQ(lines[1], c.line) << c.why;
        return;
    }
    const nlohmann::json document = nlohmann::json::parse(run.console);
    EXPECT_EQ(document.at(nlohmann::json::json_pointer(c.pointer)).get<double>(), c.number)
        << c.why;
}

INSTANTIATE_TEST_SUITE_P(EachDoubleField, CommandLineDecimalCells,
                         ::testing::ValuesIn(kDecimalCellRuns),
                         [](const ::testing::TestParamInfo<DecimalCellRun>& param) {
                             return caseName(param.index, param.param.why);
                         });

// Where the aperture is below TM11's cut-off (k a = 3.8317) at a row's
// frequency, no hybrid mode forms in a real horn: the single-mode figures
// say so in one warning that names the rows and the whole-horn analysis.
struct Tm11Run {
    std::vector<std::string> arguments;
    std::string rows;  // where the warning says it holds; empty: no warning
    const char* why;
};

// 9 mm is TM11's cut-off radius at 20.31 GHz.
const std::vector<Tm11Run> kTm11Runs{
    {{"response", "-a", "8.7084", "-r", "inf", "-f", "17.7:20.2:0.5", "--slot-depth", "4.3531"},
     "at F from 17.7 GHz to 20.2 GHz (6 rows) ",
     "a Ka-band feed whose aperture is below TM11's cut-off over its whole band"},
    {{"response", "-a", "9", "-r", "inf", "-f", "18:22:1", "--slot-depth", "4.2"},
     "at F from 18 GHz to 20 GHz (3 rows) ",
     "a band that crosses the cut-off: only the rows below it"},
    {{"response", "-a", "9", "-r", "inf", "-f", "18:22:1"},
     "",
     "no slots: no single-mode columns to warn of"},
    {{"response", "-a", "46.93", "-r", "inf", "-f", "8:26:1", "--slot-depth", "6.058"},
     "",
     "a horn of several wavelengths: TM11 propagates at every row"},
    {{"pattern", "-a", "9", "-r", "inf", "-f", "18,22", "--theta", "0:10:5", "--slot-depth", "4.2"},
     "at F = 18 GHz ",
     "a pattern's frequencies, one below the cut-off"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s", "0:0.6:0.1"},
     "at S from 0 to 0.5 (6 rows) ",
     "the best radius of the balanced model lies below the cut-off up to S = 0.5"},
    {{"feed", "-f", "12", "--edge-angle", "55", "--edge-illumination", "12", "--s", "0:0.4:0.2",
      "--slot-depth", "auto"},
     "at S = 0 ",
     "a real wall's feed to an illumination"},
    {{"feed", "--band", "10.7:12.75", "--f-over-d", "0.45", "--best", "--s", "0", "--points", "5"},
     "at S = 0 ",
     "a band's feed of 16.5 mm: above the cut-off at fc (15.65 mm), below at fmin (17.09 mm)"},
    {{"feed", "--band", "10.7:12.75", "--f-over-d", "0.6", "--best", "--s", "0", "--points", "5"},
     "",
     "a band's feed of 20.9 mm: above the cut-off across the band"},
    {{"profile", "--band", "18:22", "-a", "9", "-r", "120", "--slots", "20"},
     "at F from 18 GHz to 20.3 GHz (116 band frequencies) ",
     "the profile's band summary, counted in its frequencies"},
};

[[maybe_unused]] void PrintTo(const Tm11Run& c, std::ostream* out) {
    *out << c.why;
}

class CommandLineTm11 : public ::testing::TestWithParam<Tm11Run> {};

TEST_P(CommandLineTm11, SingleModeFiguresBelowItsCutOffCarryOneWarning) {
    const Tm11Run& c = GetParam();
    ScratchFolder folder;
    const RunResult run = runCommand(c.arguments, folder.path());
    ASSERT_EQ(run.exitStatus, 0) << c.why << ": " << run.errors;
    const std::string says = "the aperture is below the cut-off of the TM11 mode (k a < 3.8317";
    const std::size_t at = run.errors.find(says);
    if (c.rows.empty()) {
        EXPECT_EQ(at, std::string::npos) << c.why << ": " << run.errors;
        return;
    }
    ASSERT_NE(at, std::string::npos) << c.why << ": " << run.errors;
    EXPECT_EQ(run.errors.find(says, at + 1), std::string::npos) << c.why << ": said once";
    EXPECT_NE(run.errors.find(c.rows + says), std::string::npos) << c.why << ": " << run.errors;
    EXPECT_NE(run.errors.find("optimistic; 'flaron analyse' checks the whole horn", at),
              std::string::npos)
        << c.why;
}

INSTANTIATE_TEST_SUITE_P(EachSingleModeStudy, CommandLineTm11, ::testing::ValuesIn(kTm11Runs),
                         [](const ::testing::TestParamInfo<Tm11Run>& param) {
                             return caseName(param.index, param.param.why);
                         });

}  // namespace
}  // namespace flaron::testing
