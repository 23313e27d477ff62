// The command line end to end on the built program: every command and
// format read back, the rows of the tables method against the dialogue's,
// the refusals, the output file and the warnings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "classic/table_method.hpp"
#include "cli_runs.hpp"
#include "dialogue/dialogue.hpp"
#include "model/radiation_pattern.hpp"
#include "program_runner.hpp"

namespace flaron::testing {
namespace {

TEST(CommandLine, HelpAndVersion) {
    ScratchFolder folder;
    const RunResult help = runCommand({"--help"}, folder.path());
    EXPECT_EQ(help.exitStatus, 0);
    for (const char* command : {"design", "response", "pattern"}) {
        EXPECT_NE(help.console.find(command), std::string::npos) << command;
    }
    const RunResult designHelp = runCommand({"design", "--help"}, folder.path());
    EXPECT_EQ(designHelp.exitStatus, 0);
    for (const char* option : {"--frequency", "--beamwidth", "--level", "--s", "--method", "--unit",
                               "--format", "--output", "--edge-angle"}) {
        EXPECT_NE(designHelp.console.find(option), std::string::npos) << option;
    }
    // Each option shows the kind of value it takes, and its default once.
    for (const char* kind : {"NUMBER", "RANGE", "METHOD", "UNIT", "FORMAT", "FILE", "LIST"}) {
        EXPECT_NE(designHelp.console.find(kind), std::string::npos) << kind;
    }
    EXPECT_EQ(designHelp.console.find("TEXT"), std::string::npos) << designHelp.console;
    const auto occurrences = [&](const std::string& text) {
        std::size_t count = 0;
        for (std::size_t at = designHelp.console.find(text); at != std::string::npos;
             at = designHelp.console.find(text, at + 1)) {
            ++count;
        }
        return count;
    };
    EXPECT_EQ(occurrences("0:1:0.1"), 1U) << designHelp.console;
    EXPECT_EQ(occurrences("=10"), 1U) << designHelp.console;
    // Help that cannot be written is an error, not a silent success.
    for (const Stdout mode : {Stdout::Closed, Stdout::Full}) {
        RunOptions options;
        options.stdoutMode = mode;
        for (const char* asked : {"--help", "--version"}) {
            const RunResult lost = runCommand({asked}, folder.path(), options);
            EXPECT_EQ(lost.exitStatus, 2) << asked;
            EXPECT_NE(lost.errors.find("cannot write to standard output"), std::string::npos)
                << asked << ": " << lost.errors;
        }
    }
    const RunResult version = runCommand({"--version"}, folder.path());
    EXPECT_EQ(version.exitStatus, 0);
    EXPECT_TRUE(version.console.starts_with("flaron ")) << version.console;
    EXPECT_EQ(version.errors, "");
}

// With the tables method at a table level, in inches or centimetres, every
// design row is the dialogue's row for the same value of S, bit for bit; the
// command line's S values are the decimals of the sweep (0.9, where the
// dialogue's own sweep holds 0.90000004).
TEST(CommandLine, TablesMethodDesignRowsAreTheDialoguesForTheSameValue) {
    ScratchFolder folder;
    for (const auto& [unit, factor] : {std::pair{"in", 1.0f}, std::pair{"cm", 2.54f}}) {
        for (const auto& [level, index] : {std::pair{"10", 3}, std::pair{"3", 1}}) {
            const RunResult run =
                runCommand({"design", "-f", "9", "-b", "30", "-l", level, "--s", "0:1:0.1",
                            "--method", "tables", "-u", unit, "--format", "csv"},
                           folder.path());
            ASSERT_EQ(run.exitStatus, 0) << run.errors;
            const Csv csv = parseCsv(run.console);
            ASSERT_EQ(csv.rows.size(), 11U);
            const std::string suffix = std::string("_") + unit;
            for (std::size_t i = 0; i < csv.rows.size(); ++i) {
                // The decimal i / 10, as the command line reads "0.1 i".
                const float s = static_cast<float>(double(i) / 10.0);
                const DesignedHorn horn = designHorn(s, 9.0f, 30.0f, index, kTableLevels);
                const auto& row = csv.rows[i];
                EXPECT_EQ(readFloat(row[csv.column("s")]), s);
                EXPECT_EQ(readFloat(row[csv.column("aperture_radius" + suffix)]),
                          static_cast<float>(double(horn.apertureRadius) * factor));
                EXPECT_EQ(readFloat(row[csv.column("slant_radius" + suffix)]),
                          static_cast<float>(double(horn.slantRadius) * factor));
                EXPECT_EQ(readFloat(row[csv.column("gain_dbi")]), horn.gain);
                EXPECT_EQ(readFloat(row[csv.column("phase_centre" + suffix)]),
                          static_cast<float>(double(horn.phaseCentre) * factor));
            }
        }
    }
}

TEST(CommandLine, TablesMethodResponseRowsAreTheDialoguesBitForBit) {
    ScratchFolder folder;
    const RunResult run =
        runCommand({"response", "-a", "7.62", "-r", "25.4", "-f", "8:10:0.5", "--method", "tables",
                    "-u", "cm", "--levels", "20,3,10", "--format", "csv"},
                   folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv csv = parseCsv(run.console);
    ASSERT_EQ(csv.rows.size(), 5U);
    EXPECT_EQ(csv.header[1], "beamwidth_20db_deg") << "levels in the order given";
    // The dialogue converts the typed centimetres to inches by 2.54.
    const float aperture = static_cast<float>(double(7.62f) / 2.54f);
    const float slant = static_cast<float>(double(25.4f) / 2.54f);
    for (std::size_t i = 0; i < csv.rows.size(); ++i) {
        const float frequency = sweepValue(8.0f, 0.5f, static_cast<int>(i) + 1);
        const HornResponse horn = hornResponse(frequency, aperture, slant, 3, kTableLevels);
        const auto& row = csv.rows[i];
        EXPECT_EQ(readFloat(row[csv.column("frequency_ghz")]), frequency);
        EXPECT_EQ(readFloat(row[csv.column("beamwidth_20db_deg")]), horn.beamwidths[3]);
        EXPECT_EQ(readFloat(row[csv.column("beamwidth_3db_deg")]), horn.beamwidths[0]);
        EXPECT_EQ(readFloat(row[csv.column("beamwidth_10db_deg")]), horn.beamwidths[2]);
        EXPECT_EQ(readFloat(row[csv.column("gain_dbi")]), horn.gain);
        EXPECT_EQ(readFloat(row[csv.column("phase_centre_cm")]),
                  static_cast<float>(double(horn.phaseCentre) * 2.54f));
    }
}

TEST(CommandLine, PatternMethodIsSmoothInTheLevelAndFillsEveryColumn) {
    ScratchFolder folder;
    const RunResult run = runCommand({"design", "-f", "12", "-b", "24", "-l", "12", "--s",
                                      "0:0.8:0.4", "--edge-angle", "12", "--format", "csv"},
                                     folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv csv = parseCsv(run.console);
    ASSERT_EQ(csv.rows.size(), 3U);
    EXPECT_EQ(csv.rows[0][csv.column("slant_radius_mm")], "inf") << "S = 0";
    EXPECT_EQ(csv.rows[0][csv.column("apex_to_aperture_mm")], "inf");
    EXPECT_EQ(readDouble(csv.rows[0][csv.column("semi_flare_deg")]), 0.0);
    for (const auto& row : csv.rows) {
        for (const std::string& field : row) {
            EXPECT_FALSE(field.empty()) << "every figure exists for these cones";
        }
        const double efficiency = readDouble(row[csv.column("aperture_eff")]);
        EXPECT_GT(efficiency, 0.5);
        EXPECT_LT(efficiency, 1.0);
    }
    // Levels either side of a table level give apertures either side of it.
    std::vector<double> apertures;
    for (const char* level : {"9.9", "10", "10.1"}) {
        const RunResult near = runCommand(
            {"design", "-f", "12", "-b", "24", "-l", level, "--s", "0.4", "--format", "csv"},
            folder.path());
        apertures.push_back(readDouble(parseCsv(near.console).rows.at(0).at(1)));
    }
    const double below = apertures[1] - apertures[0];
    const double above = apertures[2] - apertures[1];
    EXPECT_GT(below, 0.0);
    EXPECT_NEAR(above, below, 0.05 * below) << "no jump at 10 dB";
}

TEST(CommandLine, PatternRowsAndACutFileReadBackAgainstTheModel) {
    ScratchFolder folder;
    const Horn horn{10.0f, 3.0f, 10.0f};
    const std::vector<double> angles{0.0, 10.0, 20.0, 180.0};
    const RadiationPattern model = radiationPattern(horn, angles).value();

    const RunResult csvRun = runCommand({"pattern", "-a", "3", "-r", "10", "-f", "10", "-u", "in",
                                         "--theta", "0:180:10", "--format", "csv"},
                                        folder.path());
    ASSERT_EQ(csvRun.exitStatus, 0) << csvRun.errors;
    const Csv csv = parseCsv(csvRun.console);
    ASSERT_EQ(csv.rows.size(), 19U);
    EXPECT_EQ(readDouble(csv.rows[1][csv.column("directivity_dbi")]),
              model.points[1].directivityDbi);
    EXPECT_EQ(csv.rows[18][csv.column("level_db")], "-inf") << "no field straight back";
    EXPECT_EQ(csv.rows[18][csv.column("phase_deg")], "");

    const RunResult cutRun =
        runCommand({"pattern", "-a", "3", "-r", "10", "-f", "10,11", "-u", "in", "--theta",
                    "0:20:10", "--format", "cut", "--phi", "0,90", "-o", "horn.cut"},
                   folder.path());
    ASSERT_EQ(cutRun.exitStatus, 0) << cutRun.errors;
    EXPECT_EQ(cutRun.console, "");
    const std::vector<std::string> lines = splitOn(readFile(folder.path() / "horn.cut"), '\n');
    // Two frequencies, two cuts each, of a title, a header and three angles.
    ASSERT_EQ(lines.size(), 2U * 2U * 5U + 1U);
    EXPECT_NE(lines[0].find("phase about the aperture centre"), std::string::npos);
    std::istringstream header(lines[1]);
    double start = 0;
    double step = 0;
    int count = 0;
    double phi = 0;
    int icomp = 0;
    int icut = 0;
    int ncomp = 0;
    header >> start >> step >> count >> phi >> icomp >> icut >> ncomp;
    EXPECT_EQ(start, 0.0);
    EXPECT_EQ(step, 10.0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(phi, 0.0);
    EXPECT_EQ(icomp, 3);
    EXPECT_EQ(icut, 1);
    EXPECT_EQ(ncomp, 2);
    EXPECT_EQ(lines[6].substr(0, 30), lines[1].substr(0, 30)) << "the phi = 90 cut's angles";
    for (std::size_t angle = 0; angle < 3; ++angle) {
        std::istringstream values(lines[2 + angle]);
        double realCo = 0;
        double imaginaryCo = 0;
        double realCross = 1;
        double imaginaryCross = 1;
        values >> realCo >> imaginaryCo >> realCross >> imaginaryCross;
        const double directivity = std::pow(10.0, model.points[angle].directivityDbi / 10.0);
        EXPECT_NEAR(realCo * realCo + imaginaryCo * imaginaryCo, directivity, 1e-8 * directivity);
        EXPECT_NEAR(std::atan2(imaginaryCo, realCo) * 180.0 / 3.141592653589793,
                    *model.points[angle].phaseDegrees, 1e-6);
        EXPECT_EQ(realCross, 0.0);
        EXPECT_EQ(imaginaryCross, 0.0);
    }
}

// Every wrong option or value: nothing on standard output, two lines on
// standard error (what is wrong and with which option, then the help to
// read), exit status 2.
struct RefusedRun {
    std::vector<std::string> arguments;
    std::string mention;
    const char* why;
};

const std::vector<RefusedRun> kRefusedRuns{
    {{"design", "-b", "30"}, "--frequency", "a required option missing"},
    {{"design", "-f", "9", "-b", "30", "--colour", "red"}, "--colour", "an unknown option"},
    {{"frobnicate"}, "frobnicate", "an unknown command"},
    {{"design", "-f", "9x", "-b", "30"}, "--frequency", "a malformed number"},
    {{"design", "-f", "1e39", "-b", "30"}, "--frequency", "not finite in single precision"},
    {{"design", "-f", "9", "-b", "30", "--s", "0:1:0"}, "--s", "a step of 0"},
    {{"design", "-f", "9", "-b", "30", "--s", "0:1:-0.1"}, "--s", "a step away from STOP"},
    {{"design", "-f", "0", "-b", "30"}, "--frequency", "frequency 0"},
    {{"design", "-f", "-9", "-b", "30"}, "--frequency", "a negative frequency"},
    {{"design", "-f", "9", "-b", "180"}, "--beamwidth", "beamwidth 180"},
    {{"design", "-f", "9", "-b", "0"}, "--beamwidth", "beamwidth 0"},
    {{"design", "-f", "9", "-b", "30", "-l", "0"}, "--level", "level 0"},
    {{"design", "-f", "9", "-b", "30", "-l", "40.5"}, "--level", "level above 40"},
    {{"design", "-f", "9", "-b", "30", "--s", "-0.1:0.5:0.1"}, "--s", "S below 0"},
    {{"design", "-f", "9", "-b", "30", "--method", "magic"}, "--method", "unknown method"},
    {{"design", "-f", "9", "-b", "30", "-l", "12", "--method", "tables"},
     "tables",
     "tables method at a level the tables do not know"},
    {{"design", "-f", "9", "-b", "30", "--edge-angle", "95"},
     "--edge-angle",
     "edge angle beyond 90"},
    {{"design", "-f", "9", "-b", "30", "--edge-angle", "0"}, "--edge-angle", "edge angle 0"},
    {{"design", "-f", "9", "-b", "30", "--format", "cut"}, "cut", "cut outside pattern"},
    {{"design", "-f", "9", "-b", "30", "-u", "ft"}, "--unit", "unknown unit"},
    {{"design", "-f", "9", "-b", "30", "--s", "0:1:1e-8"},
     "--s: the run would write more than 10000000 rows",
     "more than 10^7 rows, named by its option and never a saturated count"},
    {{"response", "-a", "0", "-r", "10", "-f", "9"}, "--aperture", "aperture 0"},
    {{"response", "-a", "3", "-r", "3", "-f", "9"}, "--slant", "slant equal to aperture"},
    {{"response", "-a", "3", "-r", "2", "-f", "9"}, "--slant", "slant below aperture"},
    {{"response", "-a", "inf", "-r", "inf", "-f", "9"}, "--aperture", "inf only for slant"},
    {{"response", "-a", "3", "-r", "10", "-f", "9", "--levels", "10,3,10"},
     "--levels",
     "a level given twice"},
    {{"response", "-a", "3", "-r", "10", "-f", "9", "--levels", "10,45"},
     "--levels",
     "a level above 40"},
    {{"pattern", "-a", "3", "-r", "10", "-f", "9", "--theta", "0:190:10"},
     "--theta",
     "theta beyond 180"},
    {{"pattern", "-a", "3", "-r", "10", "-f", "9", "--theta", "-10:10:5"},
     "--theta",
     "theta below 0"},
    {{"pattern", "-a", "3", "-r", "10", "-f", "9", "--phi", "0,90"}, "--phi", "phi without cut"},
    {{"pattern", "-a", "3", "-r", "10", "-f", "9", "--phase-reference", "phase-centre"},
     "--phase-reference",
     "phase reference without cut"},
    {{"pattern", "-a", "3", "-r", "10", "-f", "9", "--format", "cut", "--edge-angle", "30"},
     "--edge-angle",
     "feed figures in a cut file"},
    {{"pattern", "-a", "3", "-r", "10", "-f", "1:1000:0.01", "--theta", "0:180:0.1"},
     "rows",
     "frequencies x angles beyond 10^7"},
    {{"pattern", "-a", "3", "-r", "10", "-f", "9,0"}, "--frequency", "a frequency of 0"},
    {{"design", "-f", "-b", "30"}, "--frequency needs a value", "a value left out"},
    {{"design", "-f", "9", "-b", "30", "-l", "179.99999"},
     "--level: 179.99999 dB",
     "a value shown as typed"},
    {{"design", "-f", "9", "-b", "30", "--s", "0:1:1e-300"},
     "too small",
     "a step that underflows is too small, not 0"},
    {{"--bogus"}, "unknown option '--bogus'", "an unknown option before any command"},
    {{"design", "-f", "9", "-b", "30", "a1", "--", "-o", "x"},
     "'a1' '-o' 'x'",
     "extra arguments in the order given"},
    {{"design", "-f", "9\n", "-b", "30"}, "'9\\n'", "a newline in a value, escaped"},
    {{"design", "-f", "9", "-b", "30", "-o", ""}, "--output needs a value", "-o ''"},
    {{"design", "-f", "9", "-b", "30", "--plot", ""}, "--plot needs a value", "--plot ''"},
    {{"design", "-f", "9", "-b", "30", "--edge-angle", ""},
     "--edge-angle needs a value",
     "--edge-angle ''"},
    {{"design", "-f", "9", "-b", "30", "--s", "4e8"}, "--s", "S beyond 100: once an abort"},
    {{"response", "-a", "75", "-r", "250", "-f", "1e12"},
     "--frequency",
     "an aperture of 10^11 wavelengths: once an abort"},
    {{"pattern", "-a", "75", "-r", "250", "-f", "1e6"},
     "--frequency",
     "an aperture beyond 1000 wavelengths: once minutes a row"},
    {{"pattern", "-a", "3e38", "-r", "inf", "-f", "1e-30"},
     "--frequency",
     "a huge aperture at a tiny frequency"},
    {{"design", "-f", "10", "-b", "0.001", "--s", "0.5", "--edge-angle", "60"},
     "--beamwidth",
     "a beam so narrow its horn passes 1000 wavelengths"},
    {{"pattern", "-a", "75", "-r", "inf", "-f", "10,1200"},
     "far-field integration",
     "a pattern of 300 wavelengths, beyond what its quadrature resolves"},
    {{"pattern", "-a", "1e-45", "-r", "250", "-f", "9"},
     "--aperture",
     "an aperture that is 0 in single precision"},
    {{"design", "-f", "20", "-b"}, "--beamwidth needs a value", "the last value left out"},
    {{"design", "-f", "20", "-b", "30", "--unit", "mm", "--unit", "cm"},
     "--unit is given twice",
     "an option twice"},
    {{"design", "-f", "20", "-b", "30", "-u", "mm", "--unit=cm"},
     "--unit is given twice",
     "an option twice, short and long"},
    {{"design", "-f", "9", "-b", "30", "--plot", "out.jpg"}, "--plot", "a plot format unknown"},
    {{"design", "-f", "9", "-b", "30", "--columns", "s,colour"}, "colour", "an unknown column"},
    {{"pattern", "-a", "3", "-r", "10", "-f", "9", "--format", "cut", "--columns", "s"},
     "--columns",
     "columns of a cut file"},
    {{"feed", "-f", "20", "--best"}, "--f-over-d and --edge-angle", "a feed with no rim"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--edge-angle", "60", "--best"},
     "--f-over-d and --edge-angle",
     "a feed with two rims"},
    {{"feed", "-f", "20", "--f-over-d", "0.4"}, "--best", "a feed with no target"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--edge-taper", "10", "--best"},
     "--best",
     "a feed with two targets"},
    {{"feed", "-f", "20", "--f-over-d", "0", "--best"}, "--f-over-d", "f/D 0"},
    {{"feed", "-f", "20", "--f-over-d", "-0.4", "--best"}, "--f-over-d", "a negative f/D"},
    {{"feed", "-f", "20", "--f-over-d", "0.2", "--best"},
     "--f-over-d: 0.2 puts the rim 102.68 deg",
     "f/D below 0.25: a rim past 90 degrees"},
    {{"feed", "-f", "20", "--edge-angle", "95", "--best"}, "--edge-angle", "a rim past 90"},
    {{"feed", "-f", "20", "--edge-angle", "0", "--best"}, "--edge-angle", "a rim of 0"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--edge-illumination", "2.5"},
     "--edge-illumination: 2.5 dB at the rim less the space loss of 2.86 dB",
     "an edge illumination not above the space loss"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--edge-illumination", "45"},
     "--edge-illumination",
     "an edge illumination that leaves a taper above 40 dB"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--edge-taper", "0"},
     "--edge-taper",
     "an edge taper of 0"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--edge-taper", "40.5"},
     "--edge-taper",
     "an edge taper above 40"},
    {{"feed", "-f", "20", "--edge-angle", "0.01", "--edge-taper", "10"},
     "--edge-angle: 0.01 deg needs an aperture radius of more than 1000",
     "a rim so narrow its horn passes 1000 wavelengths"},
    {{"feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s", "0:1:1e-6"},
     "--s",
     "more rows than a feed study holds"},
    {{"response", "-a", "76", "-r", "254", "-f", "9", "--slot-depth", "0"},
     "--slot-depth",
     "a slot depth of 0"},
    {{"response", "-a", "76", "-r", "254", "-f", "9", "--slot-depth", "-6"},
     "--slot-depth",
     "a negative slot depth"},
    {{"response", "-a", "76", "-r", "254", "-f", "9", "--slot-depth", "6", "--slot-ratio", "1.2"},
     "--slot-ratio",
     "a slot ratio above 1"},
    {{"response", "-a", "76", "-r", "254", "-f", "9", "--slot-depth", "6", "--slot-ratio", "0"},
     "--slot-ratio",
     "a slot ratio of 0"},
    {{"response", "-a", "76", "-r", "254", "-f", "9", "--slot-ratio", "0.8"},
     "--slot-ratio",
     "a slot ratio without the slot depth"},
    {{"design", "-f", "9", "-b", "30", "--slot-depth", "6"},
     "--slot-depth",
     "a slot depth on design"},
    {{"response", "-a", "76", "-r", "254", "-f", "9", "--focus-offset", "5"},
     "--focus-offset",
     "a fixed feed without its rim"},
    {{"response", "-a", "76", "-r", "254", "-f", "9", "--edge-angle", "60", "--focus-frequency",
      "10", "--focus-offset", "5"},
     "--focus-offset",
     "both places of a fixed feed"},
    // Values that look valid and are not.
    {{"design", "-f", "11.7e9", "-b", "133"},
     "--frequency: 11.7e9 is above 10000 GHz: frequencies are in GHz",
     "a frequency in Hz: once a horn of no size"},
    {{"feed", "-f", "11.7e9", "--f-over-d", "0.38", "--best"},
     "frequencies are in GHz",
     "a feed's frequency in Hz"},
    {{"response", "-a", "76", "-r", "254", "-f", "10,11.7e9"},
     "frequencies are in GHz",
     "a list with a frequency in Hz"},
    {{"feed", "-f", "11.7", "--f-over-d", "38", "--best"},
     "--f-over-d: 38 is above 10: f/D is a ratio, e.g. 0.38",
     "f/D as a percent: once an 1136 mm horn"},
    {{"response", "-a", "76.2", "-r", "254", "-f", "10:11:1", "--edge-angle", "60",
      "--focus-frequency", "1000"},
     "--focus-frequency: 1000 GHz gives the horn no phase centre",
     "a focus where the model has no phase centre: once nan"},
    {{"response", "-a", "76.2", "-r", "254", "-f", "10:11:1", "--edge-angle", "60",
      "--focus-frequency", "1e30"},
     "--focus-frequency: 1e30 is above 10000 GHz",
     "a focus frequency beyond any band"},
    {{"response", "-a", "76.2", "-r", "254", "-f", "10:11:1", "--edge-angle", "60",
      "--focus-frequency", "1e-45"},
     "--focus-frequency",
     "a focus frequency that rounds to a denormal"},
    // Work that was unbounded.
    {{"feed", "-f", "10", "--edge-angle", "0.1", "--best", "--s", "0"},
     "--edge-angle: 0.1 deg needs an aperture radius of more than 80 wavelengths",
     "a best search wholly beyond its work bound: once a false best"},
    {{"response", "-a", "7734", "-r", "inf", "-f", "10", "--edge-angle", "90", "--slot-depth",
      "7.5"},
     "--slot-depth: a real wall's hybrid mode is computed for apertures up to 100 wavelengths",
     "a hybrid mode of 258 wavelengths: once 3.5 s a row"},
    {{"feed", "--band", "10.7:12.75", "--edge-angle", "0.7", "--s", "1", "--best", "--points",
      "201", "--slot-depth", "auto"},
     "--edge-angle: 0.7 deg asks a band's feed for horns too large to search within a second",
     "a band's search at the work bound with the slots: once 95 s a row"},
    {{"feed", "--band", "10.7:12.75", "--f-over-d", "10", "--s", "1", "--best", "--points", "201",
      "--slot-depth", "auto"},
     "--points: 201 frequencies take a band's feed more than a second a row at S = 1; at most",
     "a narrow rim's band at 201 points: once 33 s a row"},
    {{"feed", "--band", "10.7:12.75", "--edge-angle", "60", "--s", "1", "--best", "--points",
      "201"},
     "--points: 201 frequencies take a band's feed more than a second a row at S = 1; at most",
     "a usual rim, balanced, at 201 points: once 1.7 s a row"},
    {{"feed", "-f", "11.7", "--edge-angle", "0.3", "--best", "--s", "0", "--slot-depth", "auto"},
     "--edge-angle: 0.3 deg asks a feed of the slots' pattern for horns too large",
     "one frequency's best with the slots at the work bound: once 1.2 s a row"},
    {{"profile", "--band", "11:13", "-a", "40", "-r", "160", "--slots", "100000"},
     "--slots: 100000 is outside [7, 1500]",
     "a profile whose STEP would need 12 GB"},
    {{"profile", "--band", "11:13", "-a", "2500", "-r", "10000"},
     "--aperture: a profile's aperture is at most 25 wavelengths",
     "a profile whose band would take half a minute"},
    // Files.
    {{"design", "-f", "9", "-b", "30", "-o", "new.svg", "--plot", "./new.svg"},
     "--plot: the same file as --output",
     "one new file named twice: once the table lost"},
    {{"profile", "--band", "11:13", "-a", "40", "-r", "160", "--dxf", "h.out", "--step", "./h.out"},
     "--step: the same file as --dxf",
     "one new drawing named twice"},
    {{"profile", "--band", "11:13", "-a", "40", "-r", "160", "--wall", "1e-45"},
     "--wall: the wall must be at least 0.25 mm thick",
     "a wall of no thickness: once a degenerate solid"},
    // One feed for a band, a real wall's feed, the dish.
    {{"feed", "-f", "11.7", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best"},
     "give one of --frequency and --band",
     "a frequency and a band"},
    {{"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--edge-taper", "10"},
     "--edge-taper: a band's feed is its best one: give --best with --band",
     "a band's feed to a taper"},
    {{"feed", "--band", "12.75:10.7", "--f-over-d", "0.38", "--best"},
     "--band: FMIN 12.75 GHz is above FMAX 10.7 GHz",
     "a band upside down"},
    {{"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best", "--points", "1"},
     "--points: '1' is not a whole number in [2, 201]",
     "one point for a band"},
    {{"feed", "-f", "11.7", "--f-over-d", "0.38", "--best", "--points", "5"},
     "--points: goes with --band",
     "points without a band"},
    {{"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best", "--criterion", "median"},
     "--criterion: 'median' is neither worst nor mean",
     "an unknown criterion"},
    {{"feed", "--band", "6:18", "--f-over-d", "0.38", "--best", "--slot-depth", "auto"},
     "--slot-depth: auto: the profile rules draw bands up to fmax/fmin = 2.05",
     "the rules' depth for a band they cannot draw"},
    {{"feed", "-f", "11.7", "--f-over-d", "0.38", "--best", "--slot-depth", "-1"},
     "--slot-depth: -1 is not a depth above 0",
     "a negative slot depth"},
    {{"feed", "-f", "11.7", "--f-over-d", "0.38", "--best", "--diameter", "20"},
     "--diameter: 20 is no larger than the horn",
     "a dish smaller than its feed"},
    {{"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--length", "100", "--s",
      "0.1"},
     "--length: gives the rows in place of --s; give one of them",
     "rows of both S and length"},
    {{"feed", "-f", "18.9", "--f-over-d", "0.42", "--best", "--length", "100"},
     "--length: goes with --band and --best",
     "a length without a band: the profile draws a band's horn"},
    {{"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--edge-taper", "10", "--length", "100"},
     "--length: goes with --band and --best",
     "a length with a taper target"},
    {{"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--length", "0,100"},
     "--length: a length that is not above 0: 0",
     "a horn of no length"},
    {{"feed", "--band", "17.7:20.2", "--f-over-d", "0.42", "--best", "--length", "100",
      "--diameter", "20"},
     "--diameter: 20 is no larger than the horn: its outer diameter at its throat is about",
     "a dish smaller than a feed of one length"},
    {{"response", "-a", "76", "-r", "254", "-f", "9", "--f-over-d", "0.2"},
     "--f-over-d",
     "a rim past 90 degrees on response"},
    // The whole horn by mode matching.
    {{"analyse", "-f", "12"}, "give the horn: --sections, or --band", "no horn"},
    {{"analyse", "--sections", "missing.csv", "-f", "12"},
     "--sections: cannot read 'missing.csv'",
     "a sections file that is not there"},
    {{"analyse", "--sections", std::string(FLARON_TEST_DATA) + "/sections/no_rows.csv", "-f", "12"},
     "no_rows.csv' holds no sections",
     "a sections file with a header and no rows"},
    {{"analyse", "--sections", std::string(FLARON_TEST_DATA) + "/sections/negative_length.csv",
      "-f", "12"},
     "negative_length.csv' line 3: a length is finite and 0 or more",
     "a sections file with a length below 0"},
    {{"analyse", "--band", "11:13", "-a", "30", "-r", "160", "--sections", "h.csv"},
     "give the horn one way",
     "both a profile and sections"},
    {{"analyse", "--band", "11:13", "-a", "30", "-r", "160", "--modes", "0"},
     "--modes: '0' is not a whole number in [1, 1000]",
     "no modes"},
    {{"analyse", "--band", "11:13", "-a", "30", "-r", "160", "--modes", "1001"},
     "--modes: '1001' is not a whole number in [1, 1000]",
     "more modes than the most"},
    {{"analyse", "--band", "11:13", "-a", "30", "-r", "160", "--modes", "2"},
     "--modes: 2 modes leave the narrowest section without its TE11 mode",
     "a section left without its TE11 mode"},
    {{"analyse", "--band", "11:13", "-a", "40", "-r", "4000", "--slots", "1500"},
     "--modes: 120 modes in 3001 sections make more work a frequency than a row may take",
     "a row beyond its work bound"},
    {{"analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "2,3"},
     "--frequency: every frequency is below",
     "an input guide below cut-off at every frequency"},
    {{"analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "12,11", "--touchstone",
      "h.s1p"},
     "--frequency: a Touchstone file takes rising frequencies",
     "falling frequencies for a Touchstone file"},
    {{"analyse", "--band", "11:13", "-a", "30", "-r", "160", "--edge-angle", "60", "--f-over-d",
      "0.4"},
     "--f-over-d and --edge-angle both give the rim",
     "two rims"},
    // Messages.
    {{"design", "-f", "9\xff\xc2\x9b", "-b", "30"},
     "'9\\xff\\xc2\\x9b'",
     "a byte of no UTF-8 and a C1 control, escaped"},
};

class CommandLineRefuses : public ::testing::TestWithParam<RefusedRun> {};

TEST_P(CommandLineRefuses, BeforeAnyOutputNamingTheOption) {
    const RefusedRun& c = GetParam();
    ScratchFolder folder;
    const RunResult run = runCommand(c.arguments, folder.path());
    EXPECT_EQ(run.exitStatus, 2) << c.why;
    EXPECT_EQ(run.console, "") << c.why;
    const std::vector<std::string> lines = splitOn(run.errors, '\n');
    ASSERT_EQ(lines.size(), 3U) << c.why << ": " << run.errors;  // two lines and the end
    EXPECT_TRUE(lines[0].starts_with("flaron: ")) << c.why;
    EXPECT_NE(lines[0].find(c.mention), std::string::npos) << c.why << ": " << lines[0];
    EXPECT_TRUE(lines[1].starts_with("try 'flaron ")) << c.why;
    EXPECT_TRUE(lines[1].ends_with(" --help'")) << c.why;
}

INSTANTIATE_TEST_SUITE_P(EachWrongInput, CommandLineRefuses, ::testing::ValuesIn(kRefusedRuns),
                         [](const ::testing::TestParamInfo<RefusedRun>& param) {
                             return caseName(param.index, param.param.why);
                         });

TEST(CommandLine, OutputFileIsWholeOrUntouched) {
    ScratchFolder folder;
    const std::filesystem::path target = folder.path() / "study.csv";
    writeFile(target, "earlier study\n");
    const std::vector<std::string> good{"design",    "-f",       "9",   "-b", "30",       "--s",
                                        "0:0.2:0.1", "--format", "csv", "-o", "study.csv"};
    // A refused run leaves the earlier file as it was.
    std::vector<std::string> refused = good;
    refused[4] = "0";
    EXPECT_EQ(runCommand(refused, folder.path()).exitStatus, 2);
    EXPECT_EQ(readFile(target), "earlier study\n");
    // A run that fails in the middle (the file reaches a size limit) too,
    // with one error line and no temporary file left.
    RunOptions limited;
    limited.fileSizeLimit = 300;
    const RunResult full = runCommand(good, folder.path(), limited);
    EXPECT_EQ(full.exitStatus, 2);
    EXPECT_EQ(std::count(full.errors.begin(), full.errors.end(), '\n'), 1) << full.errors;
    EXPECT_NE(full.errors.find("study.csv"), std::string::npos) << full.errors;
    EXPECT_EQ(readFile(target), "earlier study\n");
    // A good run replaces it whole.
    const RunResult run = runCommand(good, folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.console, "");
    EXPECT_EQ(parseCsv(readFile(target)).rows.size(), 3U);
    // A target that cannot be written: a folder that does not exist.
    const RunResult missing =
        runCommand({"design", "-f", "9", "-b", "30", "-o", "no/such/folder/x.csv"}, folder.path());
    EXPECT_EQ(missing.exitStatus, 2);
    EXPECT_EQ(std::count(missing.errors.begin(), missing.errors.end(), '\n'), 1);
    // No temporary file is ever left behind.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".flaron-"), std::string::npos)
            << entry.path();
    }
}

TEST(CommandLine, WarningsAreGivenOncePerKindAndTheRunGoesOn) {
    ScratchFolder folder;
    const RunResult run = runCommand(
        {"design", "-f", "9", "-b", "30", "--s", "1.1:1.5:0.1", "--format", "json"}, folder.path());
    EXPECT_EQ(run.exitStatus, 0);
    const std::vector<std::string> lines = splitOn(run.errors, '\n');
    ASSERT_EQ(lines.size(), 2U) << run.errors;
    EXPECT_TRUE(lines[0].starts_with("flaron: warning: S above 1")) << lines[0];
    const nlohmann::json document = nlohmann::json::parse(run.console);
    ASSERT_EQ(document["warnings"].size(), 1U);
    EXPECT_EQ(document["rows"].size(), 5U);
}

TEST(CommandLine, AClosedStandardOutputEndsTheRunWithoutAnErrorLine) {
    ScratchFolder folder;
    RunOptions options;
    options.stdoutMode = Stdout::ClosedPipe;
    const RunResult run =
        runCommand({"response", "-a", "3", "-r", "10", "-f", "8:12:0.001", "--format", "csv"},
                   folder.path(), options);
    EXPECT_FALSE(run.timedOut);
    EXPECT_NE(run.exitStatus, 0);
    EXPECT_EQ(run.errors, "");
}

TEST(PlotCommand, PlotsAReportBesideItOrWhereAsked) {
    ScratchFolder folder;
    writeFile(folder.path() / "study.txt", testData("levels_prompt_centimetres.report"));
    const RunResult run = runCommand({"plot", "study.txt"}, folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const std::string svg = readFile(folder.path() / "study.svg");
    EXPECT_TRUE(svg.starts_with("<?xml")) << "beside the report, .svg for its extension";
    EXPECT_NE(svg.find("aperture radius (cm)"), std::string::npos) << "the unit of the report";
    const RunResult named = runCommand({"plot", "study.txt", "-o", "figure.svg"}, folder.path());
    ASSERT_EQ(named.exitStatus, 0) << named.errors;
    EXPECT_EQ(readFile(folder.path() / "figure.svg"), svg);
    // A report whose design tables have no unit of their own.
    writeFile(folder.path() / "design.txt", testData("table_level_inches.report").substr(0, 600));
    ASSERT_EQ(runCommand({"plot", "design.txt"}, folder.path()).exitStatus, 0);
}

// Every bad input: one line on standard error, status 2, and no plot file
// (nor a temporary one) left behind.
TEST(PlotCommand, RefusesBadReportsWithOneLineAndNoFile) {
    struct Case {
        std::string name;
        std::string bytes;  // none: the file is not made
        std::vector<std::string> arguments;
        std::string mention;
        const char* why;
    };
    const std::string report = testData("table_level_inches.report");
    const std::vector<Case> cases{
        {"missing.txt", "", {"plot", "missing.txt"}, "No such file", "a missing file"},
        {"empty.txt", "", {"plot", "empty.txt"}, "not a report", "an empty file"},
        {"binary.txt",
         std::string("\x7f"
                     "ELF\x02\0\0\0\0",
                     9),
         {"plot", "binary.txt"},
         "not a report",
         "a binary file"},
        {"notes.txt", "some notes\n", {"plot", "notes.txt"}, "not a report", "text, no report"},
        {"short.txt",
         report.substr(0, 200),
         {"plot", "short.txt"},
         "no table row",
         "a report without a row"},
        {"self.txt",
         report,
         {"plot", "self.txt", "-o", "self.txt"},
         "overwrite the report",
         "the output is the report itself"},
        {"self.svg",
         report,
         {"plot", "self.svg"},
         "overwrite the report",
         "the default output is the report itself"},
        {"folder", "", {"plot", "folder"}, "Is a directory", "a directory"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        if (c.name == "folder") {
            std::filesystem::create_directory(folder.path() / c.name);
        } else if (c.name != "missing.txt") {
            writeFile(folder.path() / c.name, c.bytes);
        }
        const RunResult run = runCommand(c.arguments, folder.path());
        EXPECT_EQ(run.exitStatus, 2) << c.why;
        EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << c.why << run.errors;
        EXPECT_NE(run.errors.find(c.mention), std::string::npos) << c.why << ": " << run.errors;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
            const std::string file = entry.path().filename().string();
            EXPECT_TRUE(file == c.name || file.starts_with(".std")) << c.why << ": " << file;
        }
        if (c.name == "self.txt" || c.name == "self.svg") {
            EXPECT_EQ(readFile(folder.path() / c.name), report) << "the report is untouched";
        }
    }
    // A report that cannot be read (no permission, for an ordinary user).
    ScratchFolder folder;
    writeFile(folder.path() / "secret.txt", report);
    std::filesystem::permissions(folder.path() / "secret.txt", std::filesystem::perms::none);
    RunOptions unprivileged;
    unprivileged.unprivileged = true;
    std::filesystem::permissions(folder.path(), std::filesystem::perms::all,
                                 std::filesystem::perm_options::add);
    const RunResult run =
        runCommand({"plot", "secret.txt", "-o", "/dev/null/x.svg"}, folder.path(), unprivileged);
    EXPECT_EQ(run.exitStatus, 2);
    EXPECT_NE(run.errors.find("Permission denied"), std::string::npos) << run.errors;
}

TEST(PlotCommand, EveryStudyDrawsBesideItsOutput) {
    ScratchFolder folder;
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"design", "-f", "9", "-b", "30", "--plot", "a.svg"},
          std::vector<std::string>{"response", "-a", "3", "-r", "10", "-u", "in", "-f", "8:10:0.5",
                                   "--plot", "a.svg", "--format", "csv"},
          std::vector<std::string>{"pattern", "-a", "3", "-r", "10", "-u", "in", "-f", "9,10",
                                   "--format", "cut", "-o", "a.cut", "--plot", "a.svg"}}) {
        std::filesystem::remove(folder.path() / "a.svg");
        const RunResult run = runCommand(arguments, folder.path());
        ASSERT_EQ(run.exitStatus, 0) << arguments[0] << ": " << run.errors;
        EXPECT_FALSE(run.console.empty() && arguments[0] != "pattern") << arguments[0];
        const std::string svg = readFile(folder.path() / "a.svg");
        EXPECT_NE(svg.find("class=\"series\""), std::string::npos) << arguments[0];
        EXPECT_TRUE(svg.ends_with("</svg>\n")) << arguments[0];
    }
    const RunResult same = runCommand(
        {"design", "-f", "9", "-b", "30", "--plot", "x.svg", "-o", "x.svg"}, folder.path());
    EXPECT_EQ(same.exitStatus, 2);
}

}  // namespace
}  // namespace flaron::testing
