// The profile command end to end: the published primer's worked example,
// the outline and the drawings it writes, and what it refuses; what the
// figures of a profile, an analysis and a band's feed put on the page.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli_runs.hpp"

namespace flaron::testing {
namespace {

// The primer's Ku-band feed: 10.7 to 14.5 GHz, fo = 1.02 fc, a_i =
// 3 lambda_c / 2 pi, a_o = 1.95 lambda_c = 46.933 mm, p = lambda_c / 8,
// delta = 0.8, a hyperbolic profile of 60 p with 61 slots, a variable-depth
// converter of 5 slots from sigma = 0.42.
const std::vector<std::string> kWorkedExample{"profile",    "--band",   "10.7:14.5", "-a",
                                              "46.933",     "--length", "180.51",    "--shape",
                                              "hyperbolic", "--slots",  "61"};

// The list is taken by value, so the options are added to a copy and a shared list such as
// kWorkedExample or a test's cone stays unchanged for the next case. The additions go at the end,
// so calls can be nested, the innermost giving the command word.
std::vector<std::string> with(std::vector<std::string> arguments,
                              const std::vector<std::string>& more) {
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

// Runs the same horn twice, once as CSV for the figures of each slot and once as JSON for the
// summary, and checks both against the rounded figures of the example. That rounding is why the
// tolerances are absolute and about as wide as the last digits given.
TEST(CommandLineProfile, ThePrimersWorkedExample) {
    ScratchFolder folder;
    const RunResult csvRun = runCommand(with(kWorkedExample, {"--format", "csv"}), folder.path());
    ASSERT_EQ(csvRun.exitStatus, 0) << csvRun.errors;
    const Csv slots = parseCsv(csvRun.console);
    // Stops the test here on a wrong count, because the loop below indexes the first six rows
    // without a check of its own.
    ASSERT_EQ(slots.rows.size(), 61U);
    const std::vector<double> converter{10.109, 9.465, 8.819, 8.168, 7.509};
    // Goes one slot past the five of the converter, so the change of kind from converter to horn
    // is pinned to slot 5 as well as the depths before it.
    for (std::size_t j = 0; j < 6; ++j) {
        const auto& row = slots.rows[j];
        EXPECT_EQ(row[slots.column("kind")], j < 5 ? "converter" : "horn") << j;
        // Slot and tooth share the pitch of 3.0085 mm in the ratio delta = 0.8: 0.8 x 3.0085 =
        // 2.4068 for the slot and 0.2 x 3.0085 = 0.6017 for the tooth. The converter slots keep
        // these widths too, since only their depth varies.
        EXPECT_NEAR(readDouble(row[slots.column("slot_width_mm")]), 2.4068, 2e-3);
        EXPECT_NEAR(readDouble(row[slots.column("tooth_width_mm")]), 0.6017, 2e-3);
        if (j < 5) {
            EXPECT_NEAR(readDouble(row[slots.column("depth_mm")]), converter[j], 2e-3) << j;
        }
    }
    // The last slot lies at the aperture, so its radius is the -a given and its depth is the
    // aperture_slot_depth_mm that the summary must also report.
    EXPECT_NEAR(readDouble(slots.rows.back()[slots.column("depth_mm")]), 6.060, 2e-3);
    EXPECT_NEAR(readDouble(slots.rows.back()[slots.column("radius_mm")]), 46.933, 2e-3);

    const RunResult jsonRun = runCommand(with(kWorkedExample, {"--format", "json"}), folder.path());
    ASSERT_EQ(jsonRun.exitStatus, 0) << jsonRun.errors;
    // The summary is copied out, because the parsed document is a temporary that ends with this
    // statement.
    const nlohmann::json summary = nlohmann::json::parse(jsonRun.console)["summary"];
    struct Figure {
        const char* name;
        double expected;
        double tolerance;
    };
    // The first figures follow from the band: fc = sqrt(10.7 x 14.5) = 12.456 GHz, fo = 1.02 x
    // 12.456 = 12.705 GHz, wavelength 299.792 / 12.456 = 24.068 mm, input radius 3 x 24.068 / 2 pi
    // = 11.492 mm and pitch 24.068 / 8 = 3.0085 mm. The two counts have a tolerance of 0 and must
    // match exactly.
    for (const Figure& figure : std::vector<Figure>{
             {"fc_ghz", 12.456, 1e-3},
             {"fo_ghz", 12.705, 1e-3},
             {"wavelength_c_mm", 24.068, 2e-3},
             {"input_radius_mm", 11.492, 2e-3},
             {"pitch_mm", 3.0085, 2e-3},
             {"nominal_pitch_mm", 3.0085, 2e-3},
             {"aperture_slot_depth_mm", 6.060, 2e-3},
             {"kappa_throat", 1.14579, 1e-5},
             {"kappa_aperture", 1.02798, 1e-5},
             {"slots", 61.0, 0.0},
             {"converter_slots", 5.0, 0.0},
         }) {
        EXPECT_NEAR(summary[figure.name].get<double>(), figure.expected, figure.tolerance)
            << figure.name;
    }
    // A hyperbolic profile succeeds with exit status 0 and still puts a warning on standard error,
    // so a caller can't take text there as a failure. The next test holds the other half: a cone
    // gives no warning.
    EXPECT_NE(jsonRun.errors.find("describes the linear profile only"), std::string::npos);
}

TEST(CommandLineProfile, OutlineDrawingsAndPlotAreWrittenTogether) {
    ScratchFolder folder;
    const RunResult run = runCommand(
        {"profile", "--band", "11:13", "-a", "40", "-r", "160", "--format", "outline", "-o",
         "outline.csv", "--dxf", "horn.dxf", "--step", "horn.step", "--plot", "horn.svg"},
        folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_EQ(run.errors, "") << "a cone is the model's own profile: no warning";
    const Csv outline = parseCsv(readFile(folder.path() / "outline.csv"));
    EXPECT_EQ(outline.header, (std::vector<std::string>{"z_mm", "r_mm"}));
    EXPECT_NE(outline.rows.front(), outline.rows.back()) << "the first vertex is not repeated";
    for (const char* file : {"horn.dxf", "horn.step", "horn.svg"}) {
        // The size is a floor that tells a real drawing from an empty or header-only file; the
        // contents are not compared. A file that was never written makes file_size throw, which
        // also fails the test.
        EXPECT_GT(std::filesystem::file_size(folder.path() / file), 1000U) << file;
    }
}

// Each case is run as it stands for its exit status and message, and the profile cases are run
// again with output files named, to show that the refusal comes before anything is written.
TEST(CommandLineProfile, RefusesWhatTheRulesCannotDrawAndWritesNothing) {
    // The mention is a piece of the expected error text, usually the option at fault, so the rest
    // of the wording may change freely. The reason is printed only when a check fails.
    struct Case {
        std::vector<std::string> arguments;
        std::string mention;
        const char* why;
    };
    // The band is left out so that each case can add its own; a case that needs another slant or
    // no slant spells out its whole command line.
    const std::vector<std::string> cone{"profile", "-a", "40", "-r", "160"};
    // Several cases sit just past a limit: 22.56 / 11 = 2.0509 against 2.05, and 19.81 / 11 =
    // 1.8009 against 1.8. An input radius of 5 mm is refused because TE11 at 11 GHz needs 1.8412 x
    // 299.792 / (2 pi x 11), about 7.99 mm.
    const std::vector<Case> cases{
        {with(cone, {"--band", "13:11"}), "--band", "fmin above fmax"},
        {with(cone, {"--band", "12:12"}), "--band", "fmin equal to fmax"},
        {with(cone, {"--band", "6:13"}), "--band", "a ratio above 2.05"},
        {with(cone, {"--band", "11:22.56", "--converter", "variable-width"}),
         "--band: a band of fmax/fmin 2.05090", "a typed ratio just above 2.05"},
        {with(cone, {"--band", "11:19.81"}), "--converter: the variable-depth converter",
         "a typed ratio just above 1.8"},
        {with(cone, {"--band", "6:12"}),
         "--converter: the variable-depth converter serves fmax/fmin up to 1.8, not 2: the "
         "variable-width converter serves up to 2.05",
         "a band beyond the default converter names the one that serves"},
        {with(cone, {"--band", "11:13", "--input-radius", "5"}), "--input-radius: 5 mm is below",
         "an input radius below the TE11 cut-off at fmin"},
        {with(cone, {"--band", "11:13", "--input-radius", "40"}), "--input-radius",
         "an input radius not below the aperture"},
        {{"profile", "--band", "11:13", "-a", "40", "-r", "30"}, "--slant", "slant below aperture"},
        {{"profile", "--band", "11:13", "-a", "40", "-r", "inf"},
         "--slant: inf is a horn without flare",
         "S = 0 with a linear profile"},
        {with(cone, {"--band", "11:13", "--slots", "6"}), "--slots", "fewer than N_MC + 2 slots"},
        {{"profile", "--band", "11:13", "-a", "40", "--length", "10", "--shape", "sinusoid"},
         "fewer than the converter's",
         "a horn too short for its converter"},
        {with(cone, {"--band", "11:13", "--slot-ratio", "0.95"}), "--slot-ratio",
         "delta 0.95: teeth too thin to machine"},
        {with(cone, {"--band", "11:13", "--converter-slots", "13"}), "--converter-slots",
         "13 converter slots"},
        {with(cone, {"--band", "11:13", "--wall", "0"}), "--wall", "a wall of 0"},
        {with(cone, {"--band", "11:13", "--wall", "-1"}), "--wall", "a negative wall"},
        {{"profile", "--band", "11:13", "-a", "40"}, "--slant", "no geometry"},
        {with(cone, {"--band", "11:13", "--length", "100", "--shape", "linear"}), "--slant",
         "both geometries"},
        {{"profile", "--band", "11:13", "-a", "40", "--length", "100"}, "--shape", "no shape"},
        {{"profile", "--band", "11:13", "-a", "40", "--length", "100", "--shape", "horn"},
         "--shape",
         "an unknown shape"},
        {with(cone, {"--band", "11:13", "--format", "cut"}), "--format", "a cut file"},
        {with(cone, {"--band", "11:13", "--dxf", "same.txt", "-o", "same.txt"}), "the same file",
         "two outputs in one file"},
        {{"design", "-f", "9", "-b", "30", "--format", "outline"}, "--format", "outline elsewhere"},
    };
    // One folder serves every case, which works because a refused run leaves nothing behind. A
    // file left by one case would also fail the emptiness check of the profile cases after it, so
    // the first failure is the one to read.
    ScratchFolder folder;
    for (const Case& c : cases) {
        const std::vector<std::string> arguments =
            with(c.arguments, {"-o", "out.txt", "--dxf", "out.dxf", "--step", "out.step"});
        const RunResult run = runCommand(c.arguments, folder.path());
        // Status 2 is what a refused command line gives. The checks in this loop don't stop the
        // test, so one run reports every case that fails.
        EXPECT_EQ(run.exitStatus, 2) << c.why;
        EXPECT_NE(run.errors.find(c.mention), std::string::npos) << c.why << ": " << run.errors;
        // The case of two outputs in one file already names -o and --dxf, and the added options
        // would name them a second time. The design case is left out because the drawings belong
        // to the profile command here.
        if (c.mention != "the same file" && c.arguments[0] == "profile") {
            const RunResult withFiles = runCommand(arguments, folder.path());
            EXPECT_EQ(withFiles.exitStatus, 2) << c.why;
            EXPECT_TRUE(std::filesystem::is_empty(folder.path())) << c.why << ": no file written";
        }
    }
}

// A band exactly at a converter's limit as typed is drawn, though the ratio
// of its binary values lies just above it (22.55 / 11 is 2.0500000000000003
// in double), for a profile and for a feed's rules' depth alike.
TEST(CommandLineProfile, ABandAtItsLimitAsTypedIsDrawn) {
    struct Case {
        std::vector<std::string> arguments;
        const char* why;
    };
    const std::vector<std::string> cone{"profile", "-a", "40", "-r", "160"};
    // These bands are the counterparts of 11:22.56 and 11:19.81 in the refusals above, each 0.01
    // GHz lower at the top, so the two tests together hold the limit from both sides. The second
    // case types the same 11 and 22.55 in another notation and must be judged alike.
    const std::vector<Case> cases{
        {with(cone, {"--band", "11:22.55", "--converter", "variable-width"}), "2.05 from 11 GHz"},
        {with(cone, {"--band", "1.1e1:2.255e1", "--converter", "variable-width"}),
         "the same band with exponents"},
        {with(cone, {"--band", "11:19.8"}), "1.8 for the variable-depth converter"},
        {{"feed", "--band", "11:22.55", "--f-over-d", "0.4", "--best", "--slot-depth", "auto"},
         "the rules' slot depth of a band of 2.05"},
    };
    ScratchFolder folder;
    for (const Case& c : cases) {
        const RunResult run = runCommand(c.arguments, folder.path());
        EXPECT_EQ(run.exitStatus, 0) << c.why << ": " << run.errors;
    }
}

// From the profile to the checked horn: the profile's sections file, then
// its analysis with the Touchstone file, the cuts and the plot written
// together, each holding what the rows say.
TEST(CommandLineAnalyse, FromTheProfileToItsTouchstoneCutsAndPlot) {
    ScratchFolder folder;
    // The horn's options are kept apart from the command word so that profile and analyse are
    // given exactly the same horn, and their results can be compared.
    const std::vector<std::string> horn{"--band", "11:13", "-a", "30", "-r", "160"};
    const RunResult drawn = runCommand(
        with(with({"profile"}, horn), {"--format", "sections", "-o", "horn.csv"}), folder.path());
    ASSERT_EQ(drawn.exitStatus, 0) << drawn.errors;
    const Csv sections = parseCsv(readFile(folder.path() / "horn.csv"));
    EXPECT_EQ(sections.header, (std::vector<std::string>{"radius_mm", "length_mm"}));
    // The sweep 11:13:1 reads as start, stop and step, giving rows at 11, 12 and 13 GHz. The
    // sections file is found by its bare name because both runs work in the same folder, so the
    // profile run has to come first.
    const RunResult run = runCommand(
        {"analyse", "--sections", "horn.csv", "-f", "11:13:1", "--modes", "30", "--format", "csv",
         "-o", "rows.csv", "--touchstone", "horn.s1p", "--cut", "horn.cut", "--plot", "horn.svg"},
        folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const Csv rows = parseCsv(readFile(folder.path() / "rows.csv"));
    ASSERT_EQ(rows.rows.size(), 3U);
    // The profile's own options give the same rows.
    const RunResult byProfile = runCommand(
        with(with({"analyse"}, horn), {"-f", "11:13:1", "--modes", "30", "--format", "csv"}),
        folder.path());
    ASSERT_EQ(byProfile.exitStatus, 0) << byProfile.errors;
    const Csv profiled = parseCsv(byProfile.console);
    // One analysis read its sections from text and the other drew them itself, so agreement within
    // 1e-9 dB also asks the sections file to carry enough digits to lose nothing that matters.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(readDouble(profiled.rows[i][profiled.column("return_loss_db")]),
                    readDouble(rows.rows[i][rows.column("return_loss_db")]), 1e-9);
    }
    const std::vector<std::string> touchstone = splitOn(readFile(folder.path() / "horn.s1p"), '\n');
    // Six lines give seven pieces, because the newline that ends the last row leaves an empty
    // piece after it. The count is asserted since the lines below are reached by index.
    ASSERT_EQ(touchstone.size(), 7U) << "two comments, the option line, three rows";
    EXPECT_TRUE(touchstone[0].starts_with("!"));
    EXPECT_NE(touchstone[1].find("TE11 mode of the input guide"), std::string::npos);
    EXPECT_EQ(touchstone[2], "# GHz S RI R 50");
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& row = rows.rows[i];
        // Compares text, not numbers: the Touchstone file must write the frequency and S11 with
        // the very digits of the CSV rows.
        EXPECT_EQ(touchstone[3 + i], row[rows.column("frequency_ghz")] + " " +
                                         row[rows.column("s11_re")] + " " +
                                         row[rows.column("s11_im")]);
    }
    // Three frequencies of three planes, each a text line, a header and
    // 361 angles; |co(0)|^2 is the directivity.
    const std::vector<std::string> cut = splitOn(readFile(folder.path() / "horn.cut"), '\n');
    // A block is 1 + 1 + 361 = 363 lines, so nine blocks and the empty last piece make 3268, and
    // the second plane starts at index 363.
    ASSERT_EQ(cut.size(), 9U * 363U + 1U);
    EXPECT_NE(cut[0].find("F=11 GHz phi=0 deg, phase about the aperture centre"),
              std::string::npos);
    // Each number takes 16 characters and a space, so 34 characters hold the first angle, 0, and
    // the step, 0.5. With 361 angles the cut runs from 0 to 360 x 0.5 = 180 degrees.
    EXPECT_EQ(cut[1].substr(0, 34), "0.0000000000E+00 5.0000000000E-01 ");
    EXPECT_NE(cut[1].find(" 361 "), std::string::npos);
    EXPECT_TRUE(cut[1].ends_with(" 3 1 2"));
    EXPECT_NE(cut[363].find("phi=45 deg"), std::string::npos);
    // The third line is the first angle, on the axis, at 11 GHz and phi = 0. Its first two numbers
    // are the real and imaginary parts of the co-polar field.
    std::istringstream axis(cut[2]);
    double re = 0.0;
    double im = 0.0;
    axis >> re >> im;
    // The row gives decibels, so it is turned back into a power ratio, 20 dBi being 100, before it
    // is compared with the squared field. The tolerance scales with it.
    const double directivity =
        std::pow(10.0, readDouble(rows.rows[0][rows.column("directivity_dbi")]) / 10.0);
    EXPECT_NEAR(re * re + im * im, directivity, 1e-8 * directivity);
    EXPECT_GT(std::filesystem::file_size(folder.path() / "horn.svg"), 10000U);
}

// Looks for the three letters in any case and anywhere, even inside a word: "dominant" would
// count. Text that the checked outputs may hold must avoid such words.
bool holdsNaN(const std::string& text) {
    std::string lower = text;
    // The character is taken as unsigned because std::tolower is undefined for a negative value,
    // which a plain char may hold for a byte above 127.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("nan") != std::string::npos;
}

// The input guide one ulp above its TE11 cut-off at 12 GHz (the cascade's
// beta is 0 there): 11.9 GHz is below the cut-off, 12 GHz has no finite
// solution and 12.1 GHz is solved. The row of 12 GHz is flagged with a
// warning that names it, and kept out of the summary and the files.
TEST(CommandLineAnalyse, ARowWithoutAFiniteSolutionIsFlaggedAndLeftOutOfEverything) {
    ScratchFolder folder;
    // The first radius must keep all its digits. TE11 needs about 7.382 mm at 11.9 GHz and 7.260
    // mm at 12.1 GHz, so 7.3208 mm lies between them, and a rounded value could turn the 12 GHz
    // row into an ordinary cut-off or solved one.
    writeFile(folder.path() / "horn.csv", "radius_mm,length_mm\n7.320769435304437,10\n20,30\n");
    const RunResult run =
        runCommand({"analyse", "--sections", "horn.csv", "-f", "11.9,12,12.1", "--format", "json",
                    "--touchstone", "horn.s1p", "--cut", "horn.cut"},
                   folder.path());
    // One frequency without a solution does not fail the run: the status stays 0, and the warning
    // and the row's flag carry the news.
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    EXPECT_NE(run.errors.find("at F = 12 GHz the mode matching gives no finite figures"),
              std::string::npos)
        << run.errors;
    const nlohmann::json document = nlohmann::json::parse(run.console);
    const nlohmann::json& rows = document["rows"];
    ASSERT_EQ(rows.size(), 3U);
    // A guide below cut-off and a failed solution are told apart by separate flags. Figures that
    // don't exist are null, as JSON has no way to write a NaN.
    EXPECT_EQ(rows[0]["input_cut_off"], true);
    EXPECT_EQ(rows[1]["no_solution"], true);
    EXPECT_TRUE(rows[1]["return_loss_db"].is_null());
    EXPECT_TRUE(rows[1]["xpol_peak_db"].is_null());
    EXPECT_EQ(rows[2]["no_solution"], false);
    EXPECT_TRUE(rows[2]["return_loss_db"].is_number());
    // 12.1 GHz's cross-polar peak is above -30 dB: no band holds any row.
    const nlohmann::json& summary = document["summary"];
    for (const nlohmann::json& limit : summary["xpol_band"]) {
        EXPECT_TRUE(limit["runs"].empty()) << limit;
    }
    // With 11.9 GHz cut off and 12 GHz flagged, 12.1 GHz is the one row left to be the worst of
    // both figures.
    EXPECT_EQ(summary["worst_return_loss"]["frequency_ghz"], 12.1);
    EXPECT_EQ(summary["worst_xpol_peak"]["frequency_ghz"], 12.1);
    const std::string touchstone = readFile(folder.path() / "horn.s1p");
    const std::vector<std::string> lines = splitOn(touchstone, '\n');
    // Three comments, the option line, one row and the empty last piece make six. The third
    // comment is there because frequencies were left out, and its 2 counts both 11.9 and 12 GHz.
    ASSERT_EQ(lines.size(), 6U) << touchstone;
    EXPECT_NE(lines[2].find("! 2 frequencies without S11"), std::string::npos) << lines[2];
    EXPECT_TRUE(lines[4].starts_with("12.1 ")) << lines[4];
    const std::string cut = readFile(folder.path() / "horn.cut");
    EXPECT_EQ(splitOn(cut, '\n').size(), 3U * 363U + 1U) << "12.1 GHz's three planes only";
    EXPECT_FALSE(holdsNaN(run.console));
    EXPECT_FALSE(holdsNaN(touchstone));
    EXPECT_FALSE(holdsNaN(cut));
}

// One run and what its SVG must and must not contain. A text between > and < has to be the whole
// content of an element, while one without them may be any part, so a word can be barred as a
// label and still appear within a sentence.
struct FigureCase {
    std::vector<std::string> arguments;
    std::vector<std::string> shown;     // texts the figure holds
    std::vector<std::string> notShown;  // and texts it does not
    const char* why;
};

TEST(CommandLineFigures, PutOnThePageWhatTheRunAskedForAndSayWhatTheyLeaveOut) {
    // The expected texts are matched as the SVG writes them, with an apostrophe as &apos;. The
    // 11.97 mm of the first case is 3 lambda_c / 2 pi for fc = sqrt(11 x 13) = 11.958 GHz, where
    // lambda_c is 25.07 mm.
    const std::vector<FigureCase> cases{
        {{"profile", "--band", "11:13", "-a", "40", "-r", "160"},
         {">r = 11.97 mm<", ">a = 40 mm<", ">L = 111.661 mm<"},
         {">throat radius 11.97 mm<"},
         "the profile's dimensions written on the drawing, not only named in the legend"},
        {{"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best", "--s", "0:0.2:0.2",
          "--points", "5", "--diameter", "1200"},
         {"polarisation and phase 1 throughout", ">Dish directivity, 10 log10("},
         {">polarisation<"},
         "the balanced mode's polarisation and a flat front's phase at 1 are named, not drawn "
         "over each other, and the dish's directivity is drawn"},
        {{"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best", "--s", "0", "--points",
          "5", "--slot-depth", "auto"},
         {">Polarisation efficiency on its own scale; phase 1 throughout<", ">polarisation<"},
         {"Dish directivity"},
         "a real wall's polarisation efficiency on a scale of its own; no dish, no directivity"},
        {{"analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "11:13:1", "--modes", "20",
          "--f-over-d", "0.4", "--diameter", "600"},
         {">Feed efficiencies at the dish&apos;s one focus, ", ">Dish directivity, 10 log10(",
          ">Polarisation and phase efficiencies, on their own scale<"},
         {"not drawn"},
         "the efficiencies and directivity an analysis was asked for"},
        {{"analyse", "--sections", "guide.csv", "-f", "9:10:0.5", "--modes", "10"},
         {"; TM11, TE12, TM12 cut off at the aperture, not drawn<"},
         {">TM11<", ">TE12<", ">Feed efficiencies"},
         "an open guide's higher modes are cut off: named in the title, not in the legend"},
    };
    for (const FigureCase& c : cases) {
        // A fresh folder for each case, as they all write figure.svg and a figure left from the
        // case before could otherwise be taken for this one's.
        ScratchFolder folder;
        {
            // The stream lives in its own block so that it is closed, and the file complete,
            // before the command reads it. At a radius of 11 mm TE11 passes from 7.99 GHz but TM11
            // only from about 16.6 GHz, which leaves one mode open at 9 to 10 GHz.
            std::ofstream guide(folder.path() / "guide.csv");
            guide << "radius_mm,length_mm\n11,20\n";
        }
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--plot", "figure.svg", "-o", "rows.txt"});
        const RunResult run = runCommand(arguments, folder.path());
        // Without a successful run there is no figure to search, so the test ends at the first
        // case that fails here, and the later cases are not tried.
        ASSERT_EQ(run.exitStatus, 0) << c.why << ": " << run.errors;
        const std::string svg = readFile(folder.path() / "figure.svg");
        for (const std::string& text : c.shown) {
            EXPECT_NE(svg.find(text), std::string::npos) << c.why << ": " << text;
        }
        for (const std::string& text : c.notShown) {
            EXPECT_EQ(svg.find(text), std::string::npos) << c.why << ": " << text;
        }
    }
}

}  // namespace
}  // namespace flaron::testing
