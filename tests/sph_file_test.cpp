// The .sph file end to end: the far field rebuilt from the coefficients as
// read back from the written file equals the .cut file's Ludwig-3 co- and
// cross-polar fields of the same run, the blocks carry 4 pi W; and the
// reader takes the variants other programs write and refuses what is no
// Q-type file, naming the line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/sph_reader.hpp"
#include "cli/study_output.hpp"
#include "cli_runs.hpp"
#include "pattern/spherical_waves.hpp"
#include "study/common/spherical_wave_blocks.hpp"

namespace flaron::testing {
namespace {

using Complex = std::complex<double>;
using cli::readSph;
using cli::SphBlock;
using cli::SphError;

// A .cut file's cuts: each plane's angle, start, step and values.
struct Cut {
    double phiDegrees = 0.0;
    // In degrees, as is the step; the angle of value i is thetaStart + i * thetaStep.
    double thetaStart = 0.0;
    double thetaStep = 0.0;
    std::vector<std::array<Complex, 2>> values;  // co, cross
};

// Reads cut after cut: a title line, seven header numbers, then count rows of four. It expects
// well-formed text, as the program's own files are, and does not check the stream's state within a
// cut.
std::vector<Cut> cutsOf(const std::string& text) {
    std::vector<Cut> cuts;
    std::istringstream in(text);
    std::string title;
    while (std::getline(in, title)) {
        Cut cut;
        std::size_t count = 0;
        // This and the next two are read only to step past them; the comparison needs the angles
        // and the count.
        int kind = 0;
        int polarisation = 0;
        int components = 0;
        in >> cut.thetaStart >> cut.thetaStep >> count >> cut.phiDegrees >> kind >> polarisation >>
            components;
        for (std::size_t i = 0; i < count; ++i) {
            double values[4]{};
            in >> values[0] >> values[1] >> values[2] >> values[3];
            // Each row holds two complex values, real part before imaginary, the co-polar one
            // first.
            cut.values.push_back({Complex{values[0], values[1]}, Complex{values[2], values[3]}});
        }
        // Reading numbers stops before the line end. Left there, it would be taken as an empty
        // title by the next getline, and the real title would then be read as numbers.
        in.ignore(1, '\n');
        cuts.push_back(std::move(cut));
    }
    return cuts;
}

// The coefficients of a block as read back.
SphericalWaves wavesOf(const SphBlock& block) {
    // orders is indexed by |m|, so at(1) holds the m = -1 and m = +1 rows; at throws if the block
    // stops at m = 0. The m = 0 order is not carried over, and the caller checks that its power is
    // zero.
    SphericalWaves waves{block.nMax, {}, {}};
    waves.minusOne = block.orders.at(1).minus;
    waves.plusOne = block.orders.at(1).plus;
    return waves;
}

// Each frequency's block against its three cuts: the field rebuilt in
// Ludwig's third definition (co = F_theta cos phi - F_phi sin phi, cross =
// F_theta sin phi + F_phi cos phi) within a millionth of the peak field.
void expectBlocksRebuildTheCuts(const std::vector<SphBlock>& blocks, const std::vector<Cut>& cuts,
                                std::size_t planes) {
    // Guards the index b * planes + p below. An ASSERT here leaves this helper only, not the test
    // that called it.
    ASSERT_EQ(cuts.size(), blocks.size() * planes);
    for (std::size_t b = 0; b < blocks.size(); ++b) {
        const SphBlock& block = blocks[b];
        // For nMax = 1 this is 4, the first count in the lines blockText is given below.
        EXPECT_EQ(block.thetaPoints, 2 * (block.nMax + 1));
        EXPECT_EQ(block.phiPoints, 4U);
        EXPECT_EQ(block.mMax, 1U);
        ASSERT_EQ(block.orders.size(), 2U);
        EXPECT_EQ(block.orders[0].power, 0.0) << "no m = 0 waves";
        // The power is in the file's normalisation, where 0.5 stands for 4 pi W, and is summed
        // over both orders.
        EXPECT_NEAR(block.orders[0].power + block.orders[1].power, 0.5, 1e-9) << "4 pi W";
        const SphericalWaves waves = wavesOf(block);
        // Ties the two parts of the file together: the power worked out from the coefficients must
        // be the one written in the order's own line.
        EXPECT_NEAR(blockPower(waves), block.orders[1].power, 1e-9);
        // Peak and worst error are taken over all the block's planes, so a cross-polar field near
        // zero is judged against the co-polar peak and not against itself.
        double peak = 0.0;
        double worst = 0.0;
        for (std::size_t p = 0; p < planes; ++p) {
            // The cuts run through the planes of one frequency before the next: with three planes,
            // block 1's plane 2 is cut 1 * 3 + 2 = 5.
            const Cut& cut = cuts[b * planes + p];
            const double phi = cut.phiDegrees * std::numbers::pi / 180.0;
            for (std::size_t i = 0; i < cut.values.size(); ++i) {
                const double theta =
                    (cut.thetaStart + double(i) * cut.thetaStep) * std::numbers::pi / 180.0;
                const std::array<Complex, 2> field = farFieldOfWaves(waves, theta, phi);
                // field[0] is F_theta and field[1] is F_phi, turned here into the co- and
                // cross-polar pair the cut holds.
                const Complex co = field[0] * std::cos(phi) - field[1] * std::sin(phi);
                const Complex cross = field[0] * std::sin(phi) + field[1] * std::cos(phi);
                peak = std::max(peak, std::abs(cut.values[i][0]));
                // The differences are of complex values, so an error in phase counts as much as
                // one in amplitude.
                worst = std::max(
                    {worst, std::abs(co - cut.values[i][0]), std::abs(cross - cut.values[i][1])});
            }
        }
        EXPECT_LT(worst, 1e-6 * peak) << "block " << b << ": " << block.text[1];
    }
}

// A run that writes both files, with the counts they must hold: a block per frequency, and planes
// cuts for each block.
struct RoundTripCase {
    std::string why;
    std::vector<std::string> arguments;  // writing horn.cut and horn.sph
    std::size_t blocks;
    std::size_t planes;
};

class SphRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(SphRoundTrip, TheFileRebuildsTheCutsOfTheSameRun) {
    const RoundTripCase& row = GetParam();
    ScratchFolder folder;
    // The file names in the arguments are relative, and are read back from this scratch folder.
    const RunResult run = runCommand(row.arguments, folder.path());
    ASSERT_EQ(run.exitStatus, 0) << run.errors;
    const std::vector<SphBlock> blocks = readSph(readFile(folder.path() / "horn.sph"));
    // Checked apart from the cuts, since the helper only compares the two files with each other
    // and would pass if both lacked the same frequency.
    ASSERT_EQ(blocks.size(), row.blocks);
    expectBlocksRebuildTheCuts(blocks, cutsOf(readFile(folder.path() / "horn.cut")), row.planes);
}

// 11:13:1 is 11, 12 and 13 GHz, so three blocks and, with three planes each, nine cuts. 14,12
// gives two blocks and six cuts, which match only if both files keep the same order.
const std::vector<RoundTripCase> kRoundTrips{
    {"the mode-matched horn's aperture modes, with a cross-polar field, at three frequencies",
     {"analyse", "--band", "11:13", "-a", "30", "-r", "160", "-f", "11:13:1", "--modes", "30",
      "--format", "csv", "-o", "rows.csv", "--cut", "horn.cut", "--sph", "horn.sph"},
     3,
     3},
    {"the model's rotationally symmetric field, frequencies in the order given",
     {"pattern", "-a", "40", "-r", "200", "-f", "14,12", "--format", "cut", "-o", "horn.cut",
      "--sph", "horn.sph"},
     2,
     3},
    {"a real wall's hybrid mode, whose A and B part",
     {"pattern", "-a", "40", "-r", "200", "-f", "12", "--slot-depth", "5", "--phi", "0,30,90",
      "--format", "cut", "-o", "horn.cut", "--sph", "horn.sph"},
     1,
     3},
};

INSTANTIATE_TEST_SUITE_P(Rows, SphRoundTrip, ::testing::ValuesIn(kRoundTrips),
                         [](const ::testing::TestParamInfo<RoundTripCase>& row) {
                             // The reasons here are prose with spaces and commas, which a test
                             // name cannot hold, so caseName makes the name. The suites below
                             // write theirs with underscores and use them as they are.
                             return caseName(row.index, row.param.why);
                         });

// A block the model could not compute (a row near the input guide's
// cut-off) is left out by the study, and the warning names its frequency;
// the blocks around it are written.
struct PoisonCase {
    std::string why;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    void (*poison)(SphericalWaves& waves);
};

class SphNotFinite : public ::testing::TestWithParam<PoisonCase> {};

// Drives StudyOutput directly, without a run, so that a bad coefficient can be placed exactly
// where it is wanted.
TEST_P(SphNotFinite, BlocksAreLeftOutWithAWarningNamingTheFrequency) {
    ScratchFolder folder;
    cli::OutputOptions options;
    options.format = cli::Format::Json;
    options.outputPath = (folder.path() / "rows.json").string();
    options.files["--sph"] = (folder.path() / "horn.sph").string();
    cli::StudyOutput output(*studyNamed("analyse"), options);
    output.begin(RunHeader{.study = "analyse"});
    // Only the middle frequency is spoilt, so the test shows that writing goes on after the block
    // left out.
    for (const double frequency : {11.0, 12.5, 13.0}) {
        // Two rows for each sign of m, n = 1 and n = 2, so that every index the poison functions
        // write to exists.
        SphericalWaves waves{.nMax = 2,
                             .minusOne = {{Complex{0.5, 0.0}, 0.0}, {}},
                             .plusOne = {{Complex{0.5, 0.0}, 0.0}, {}}};
        // An exact comparison is right here, as the value comes straight from the list above and
        // 12.5 has an exact binary form.
        if (frequency == 12.5) {
            GetParam().poison(waves);
        }
        emitSphericalWaves(output, "F=" + std::to_string(frequency), frequency, waves);
    }
    // The files are read only after finish, which ends the output begun above.
    output.finish({});
    const std::vector<SphBlock> blocks = readSph(readFile(folder.path() / "horn.sph"));
    ASSERT_EQ(blocks.size(), 2U);
    // std::to_string writes 11 as 11.000000, so only the start of the label is compared.
    EXPECT_TRUE(blocks[0].text[1].starts_with("F=11"));
    EXPECT_TRUE(blocks[1].text[1].starts_with("F=13"));
    const nlohmann::json warnings =
        nlohmann::json::parse(readFile(folder.path() / "rows.json"))["warnings"];
    // Exactly one: the good blocks must raise no warning, and the bad one must not be reported
    // twice.
    ASSERT_EQ(warnings.size(), 1U);
    EXPECT_NE(warnings[0].get<std::string>().find("12.5 GHz"), std::string::npos) << warnings;
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(
    Rows, SphNotFinite,
    ::testing::Values(
        PoisonCase{"a_NaN_coefficient_of_m_minus_1",
                   [](SphericalWaves& waves) {
                       // The n = 2, s = 1 coefficient, which was zero: a bad value must be found
                       // beyond the first row.
                       waves.minusOne[1][0] = Complex{kNaN, 0.0};
                   }},
        PoisonCase{"an_infinite_imaginary_part_of_m_plus_1",
                   [](SphericalWaves& waves) {
                       // The n = 1, s = 2 coefficient, with a finite real part, so a check of real
                       // parts alone would miss it.
                       waves.plusOne[0][1] = Complex{0.0, std::numeric_limits<double>::infinity()};
                   }},
        PoisonCase{"a_finite_coefficient_whose_power_overflows",
                   [](SphericalWaves& waves) {
                       // The coefficient is finite, but its square is 1e400, past the largest
                       // double of about 1.8e308, so the power becomes infinite. Checking the
                       // coefficients one by one would not catch this.
                       waves.plusOne[0][0] = Complex{1e200, 0.0};
                   }}),
    [](const ::testing::TestParamInfo<PoisonCase>& row) { return row.param.why; });

// A block of NMAX = 1 as the program writes it, for the reader's variants.
std::string blockText(const std::string& counts, const std::string& frequencyLine = "") {
    std::string text = "tag\nhorn F=12 GHz\n" + frequencyLine + counts + "\n";
    text += "Dummy text line\n0 0 0 0 0\n0 0 0 0 0\nDummy text line\nDummy text line\n";
    text += "     0  0.0E+00\n 0 0 0 0\n";
    text +=
        "     1  5.0E-01\n 1.0E-01 -2.0E-01 3.0E-01 4.0E-01\n 5.0E-01 6.0E-01 7.0E-01 8.0E-01\n";
    return text;
}

struct ReadCase {
    std::string why;
    std::string text;
    std::size_t blocks;
    // Empty when the block has no Frequency line, which must not be read as a frequency of zero.
    std::optional<double> frequency;
};

class SphReaderTakes : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SphReaderTakes, TheVariantsOthersWrite) {
    const ReadCase& row = GetParam();
    const std::vector<SphBlock> blocks = readSph(row.text);
    ASSERT_EQ(blocks.size(), row.blocks);
    // The last block, so that with two blocks the checks fall on the one whose start depends on
    // the first having been read to its proper end.
    const SphBlock& block = blocks.back();
    EXPECT_EQ(block.nMax, 1U);
    EXPECT_EQ(block.frequency, row.frequency);
    ASSERT_EQ(block.orders.size(), 2U);
    // The first pair of the minus row and, below, the last pair of the plus row: swapped rows or
    // shifted columns would change one of them. Equality is exact because the file's decimals and
    // these literals round to the same doubles.
    EXPECT_EQ(block.orders[1].minus.at(0)[0], Complex(0.1, -0.2));
    EXPECT_EQ(block.orders[1].plus.at(0)[1], Complex(0.7, 0.8));
}

// Expects text with bare line feeds; a carriage return already there would be doubled.
std::string withCrLf(const std::string& text) {
    std::string crlf;
    for (const char c : text) {
        crlf += c == '\n' ? "\r\n" : std::string(1, c);
    }
    return crlf;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SphReaderTakes,
    ::testing::Values(
        ReadCase{"as_written", blockText("4 4 1 1"), 1, std::nullopt},
        ReadCase{"a_fifth_integer_on_line_3", blockText("4 4 1 1 0"), 1, std::nullopt},
        ReadCase{"a_Frequency_line", blockText("4 4 1 1", "Frequency = 1.2E+10\n"), 1, 1.2e10},
        ReadCase{"CR_LF_line_ends", withCrLf(blockText("4 4 1 1")), 1, std::nullopt},
        ReadCase{"blank_trailing_lines", blockText("4 4 1 1") + "\n  \n\r\n", 1, std::nullopt},
        ReadCase{"two_blocks", blockText("4 4 1 1") + blockText("4 4 1 1"), 2, std::nullopt}),
    [](const ::testing::TestParamInfo<ReadCase>& row) { return row.param.why; });

struct RefusalCase {
    std::string why;
    std::string text;
    std::string message;  // the start of the error, naming the line
};

// Each text but the empty one is blockText with a single thing spoilt, so the line named in the
// error can be counted from its layout.
class SphReaderRefuses : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(SphReaderRefuses, WhatIsNoQTypeFileNamingTheLine) {
    const RefusalCase& row = GetParam();
    try {
        readSph(row.text);
        // Reached only if readSph returns. An exception of another type passes the catch below and
        // fails the test as well.
        ADD_FAILURE() << "read";
    } catch (const SphError& error) {
        // Only the start is compared, which holds the line and the cause, so the rest of a message
        // may be reworded freely.
        EXPECT_TRUE(std::string(error.what()).starts_with(row.message)) << error.what();
    }
}

// Replaces the first occurrence only, and from must occur: otherwise find gives npos and replace
// throws std::out_of_range.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SphReaderRefuses,
    ::testing::Values(
        RefusalCase{"empty", "", "line 1: no block"},
        RefusalCase{"a_malformed_coefficient", replaced(blockText("4 4 1 1"), "3.0E-01", "3.0E-0x"),
                    "line 12: '3.0E-0x' is not a number"},
        RefusalCase{"a_row_of_three",
                    replaced(blockText("4 4 1 1"), " 3.0E-01 4.0E-01", " 3.0E-01"),
                    "line 12: a row of coefficients takes 4 numbers"},
        RefusalCase{"truncated_in_the_rows",
                    blockText("4 4 1 1").substr(0, blockText("4 4 1 1").rfind(" 5.0E-01")),
                    "line 13: the file ends where a row of coefficients should be"},
        RefusalCase{"three_counts", blockText("4 4 1"), "line 3: NTHE NPHI NMAX MMAX takes 4"},
        RefusalCase{"a_negative_count", blockText("4 4 -1 1"), "line 3: '-1' is not a count"},
        RefusalCase{"MMAX_past_NMAX", blockText("4 4 1 2"), "line 3: NMAX must be 1 or more"},
        RefusalCase{"the_wrong_m",
                    replaced(blockText("4 4 1 1"), "     1  5.0E-01", "     2  5.0E-01"),
                    "line 11: |m| is 2 where 1 should be"},
        RefusalCase{"not_a_number_written_as_nan",
                    replaced(blockText("4 4 1 1"), "5.0E-01\n 1.0E-01", "5.0E-01\n nan"),
                    "line 12: 'nan' is not a number"}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return row.param.why; });

}  // namespace
}  // namespace flaron::testing
