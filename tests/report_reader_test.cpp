// The report reader: the dialogue's golden reports read back, missing
// values, and what is no report.

#include "cli/report_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "program_runner.hpp"

namespace flaron::cli {
namespace {

// Feeds report texts to readReport and checks the Report it returns, or the ReportError it throws.
// A good text gives a unit and a list of tables in the order they stand in the text, each holding
// either a DesignTable or a ResponseTable. The tests cover a stored report, a short text with
// unreadable fields, and inputs that must be refused.
TEST(ReportReader, ReadsTheDesignAndResponseTablesOfAReport) {
    const Report report = readReport(testing::testData("levels_prompt_centimetres.report"));
    EXPECT_EQ(report.unit, "cm") << "named by a frequency-response heading";
    // Must stop the test on failure, since the checks below index up to tables[2].
    ASSERT_GE(report.tables.size(), 3U);
    const auto& design = std::get<DesignTable>(report.tables[0]);
    EXPECT_EQ(design.frequencyGHz, 9.0);
    EXPECT_EQ(design.beamwidthDegrees, 30.0);
    EXPECT_EQ(design.levelDb, 12.0);
    ASSERT_EQ(design.rows.size(), 4U);
    EXPECT_EQ(design.rows[0].s, 0.5);
    EXPECT_EQ(design.rows[0].apertureRadius, 10.6908);
    EXPECT_EQ(design.rows[3].phaseCentre, 6.631);
    // The empty response table is left out; the next one has two rows.
    const auto& response = std::get<ResponseTable>(report.tables[1]);
    EXPECT_EQ(response.apertureRadius, 2.54);
    EXPECT_EQ(response.slantRadius, 25.4);
    EXPECT_EQ(response.levelsDb, (std::array<double, 4>{3.0, 6.0, 12.0, 20.0}));
    ASSERT_EQ(response.rows.size(), 2U);
    EXPECT_EQ(response.rows[1].beamwidths[3], 116.0);
    const auto& infinite = std::get<DesignTable>(report.tables[2]);
    EXPECT_TRUE(std::isinf(infinite.rows[0].slantRadius)) << "Infinity at S = 0";
}

TEST(ReportReader, FieldsThatDoNotReadAreMissingValues) {
    // The response heading here names no length unit, which is why the unit comes back empty, yet
    // both tables are still read.
    const std::string text =
        "\r\n     FLARON \r\n\r\n Conical Corrugated Horn Designed to Beamwidth\r\n"
        "   S    Aperture Radius  Slant Radius     Gain  Phase CTR.\r\n\r\n"
        " 0.001        2.8804       ********      21.20    0.010\r\n"
        " 0.100           NaN        32.1095      21.17    1.044\r\n"
        "                     Beamwidths\r\n"
        " Frequency   3. dB   6. dB  10. dB  20. dB   Gain  Phase CTR.\r\n\r\n"
        "   8.0000    19.2    27.1    35.2  -180.0    19.70    2.900\r\n";
    const Report report = readReport(text);
    EXPECT_EQ(report.unit, "") << "no response heading: the unit is unknown";
    ASSERT_EQ(report.tables.size(), 2U);
    const auto& design = std::get<DesignTable>(report.tables[0]);
    ASSERT_EQ(design.rows.size(), 2U);
    // NaN compares unequal even to itself, so a missing value needs isnan; EXPECT_EQ could never
    // pass.
    EXPECT_TRUE(std::isnan(design.rows[0].slantRadius)) << "asterisks";
    EXPECT_TRUE(std::isnan(design.rows[1].apertureRadius)) << "NaN";
    EXPECT_EQ(design.rows[1].gain, 21.17);
    const auto& response = std::get<ResponseTable>(report.tables[1]);
    // Index 3 is the 20 dB column. The 35.2 beside it, at index 2, must survive, so one missing
    // value does not spoil its row.
    EXPECT_TRUE(std::isnan(response.rows[0].beamwidths[3])) << "-180.0 means none";
    EXPECT_EQ(response.rows[0].beamwidths[2], 35.2);
}

TEST(ReportReader, RefusesWhatIsNoReportOrHoldsNoRow) {
    struct Case {
        std::string bytes;
        std::string message;
        const char* why;
    };
    // The binary case gives its length, 10, because a plain literal would end at the first NUL.
    // Its literal is split after \x7f, as the E that follows would otherwise be taken as another
    // hex digit.
    const std::vector<Case> cases{
        {"", "empty or binary", "empty"},
        {std::string("\x7f"
                     "ELF\x02\x01\x01\0\0\0",
                     10),
         "empty or binary", "binary"},
        {"hello\nworld\n", "none of its headings", "a text that is no report"},
        {"a,b,c\n1,2,3\n", "none of its headings", "a CSV file"},
        {"\r\n     FLARON \r\n\r\n Conical Corrugated Horn Designed to Beamwidth\r\n",
         "no table row", "a report cut short before its first row"},
    };
    for (const Case& c : cases) {
        try {
            readReport(c.bytes);
            // Reached only when readReport returns without throwing; the failure is recorded and
            // the loop goes on to the next case.
            ADD_FAILURE() << c.why;
        } catch (const ReportError& error) {
            // Only a fragment of the message has to match, so the wording around it can change
            // freely.
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.why << ": " << error.what();
        }
    }
}

}  // namespace
}  // namespace flaron::cli
