// The tolerance study end to end through the study API: zero tolerances
// give the nominal horn in every sample, a part of a run gives the same
// samples as the whole, gathered figures give the whole run's statistics
// bit for bit, and what it refuses.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "study/flaron.hpp"

namespace flaron {
namespace {

// The cells of a run's rows and side tables, and its summary.
// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann's move only asserts
class KeptRun : public RunSink {
public:
    // Kept first because cell() finds a value by its column's position in this list, so a row's
    // cells must stand in the same order as these columns.
    void begin(const RunHeader& header) override { columns = header.columns; }
    void row(std::span<const StudyCell> cells) override {
        // The span only views the caller's cells, so each row is copied to outlive the call.
        rows.emplace_back(cells.begin(), cells.end());
    }
    void warning(std::string_view text) override { warnings.emplace_back(text); }
    void tableBegin(std::string_view name, const std::vector<Column>& table) override {
        // Recorded when a table is announced, while tables gains a name only with its first row. A
        // table announced but left empty is therefore in tableColumns and absent from tables,
        // which the linear method's test relies on.
        tableColumns[std::string(name)] = table;
    }
    void tableRow(std::string_view name, std::span<const StudyCell> cells) override {
        tables[std::string(name)].emplace_back(cells.begin(), cells.end());
    }
    void finish(const StudySummary& done) override { summary = done.object; }

    // Finds the column by name and reads that position in the row. An unknown name fails the test
    // without stopping it and gives NaN; a row beyond the run's throws from at().
    double cell(std::size_t row, std::string_view name) const {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name == name) {
                const StudyCell& value = rows.at(row).at(i);
                // A cell that holds no double reads as NaN, which equals nothing, itself included,
                // so it can't pass an equality check by accident.
                return std::holds_alternative<double>(value) ? std::get<double>(value) : NAN;
            }
        }
        ADD_FAILURE() << "no column " << name;
        return NAN;
    }

    std::vector<Column> columns;
    std::vector<std::vector<StudyCell>> rows;
    std::map<std::string, std::vector<Column>> tableColumns;
    std::map<std::string, std::vector<std::vector<StudyCell>>> tables;
    std::vector<std::string> warnings;
    nlohmann::ordered_json summary;
};

using Given = std::map<std::string, GivenValue, std::less<>>;

// A short cone at 40 modes: every sample in a few milliseconds.
Given smallHorn(const Given& more) {
    // The sweep 11:13:1 has three frequencies and there are six samples, so a run gives 3 rows and
    // 6 x 3 = 18 rows of sample figures. The counts and offsets in the tests below, and some
    // refusal messages, depend on these values.
    Given given{{"band", "11:13"},
                {"aperture", "40"},
                {"slant", "160"},
                {"frequency", "11:13:1"},
                {"modes", "40"},
                {"samples", "6"},
                {"depth-tolerance", "0.05"},
                {"width-tolerance", "0.05"}};
    // A key in `more` replaces the default of the same name or adds a new one; no default can be
    // removed this way.
    for (const auto& [key, value] : more) {
        given[key] = value;
    }
    return given;
}

// Runs one study into a fresh sink and returns what it kept. The study's name must be a known one,
// as the lookup's result is dereferenced unchecked. An InputError passes through to the caller,
// which the refusal tests catch.
KeptRun runOf(Given given, std::string view = "table", std::string_view study = "tolerance") {
    KeptRun kept;
    runStudy(
        *studyNamed(study),
        {.spelling = Spelling::CommandLine, .view = std::move(view), .given = std::move(given)},
        kept);
    return kept;
}

TEST(ToleranceStudy, ZeroTolerancesGiveEverySampleTheNominalHorn) {
    const KeptRun run = runOf(smallHorn({{"depth-tolerance", "0"}, {"width-tolerance", "0"}}));
    ASSERT_EQ(run.rows.size(), 3U);
    for (std::size_t row = 0; row < run.rows.size(); ++row) {
        const double nominal = run.cell(row, "return_loss_nominal_db");
        for (const char* spread :
             {"return_loss_p5_db", "return_loss_p95_db", "return_loss_worst_db"}) {
            EXPECT_EQ(run.cell(row, spread), nominal) << spread;
        }
        // A mean of equal values by pairwise sums is the value to a rounding.
        EXPECT_DOUBLE_EQ(run.cell(row, "return_loss_mean_db"), nominal);
        // The bound scales with the nominal return loss, so that must be positive: a negative
        // bound would fail even for a spread of exactly zero.
        EXPECT_NEAR(run.cell(row, "return_loss_std_db"), 0.0, 1e-12 * nominal);
        EXPECT_EQ(run.cell(row, "xpol_peak_worst_db"), run.cell(row, "xpol_peak_nominal_db"));
    }
    EXPECT_EQ(run.summary["yield"], 1.0);
    EXPECT_EQ(run.summary["redrawn"], 0);
}

TEST(ToleranceStudy, APartOfARunGivesTheWholeRunsSamples) {
    const KeptRun whole = runOf(smallHorn({}));
    // The range 4:6:1 names samples 4, 5 and 6, so 3 x 3 = 9 rows are expected. They match the
    // whole run from row (4 - 1) x 3 = 9 on, since rows go sample by sample with samples counted
    // from 1.
    const KeptRun part = runOf(smallHorn({{"samples", "4:6:1"}}));
    const auto& wholeFigures = whole.tables.at("sample_figures");
    const auto& partFigures = part.tables.at("sample_figures");
    ASSERT_EQ(wholeFigures.size(), 18U);
    ASSERT_EQ(partFigures.size(), 9U);
    for (std::size_t i = 0; i < partFigures.size(); ++i) {
        EXPECT_EQ(partFigures[i], wholeFigures[9 + i]) << "row " << i;
    }
}

TEST(ToleranceStudy, ARangeOfOneSampleNamesThatSampleNotACount) {
    const KeptRun whole = runOf(smallHorn({}));
    // A bare "5" would ask for five samples; the range form asks for sample 5 alone, whose rows
    // start at (5 - 1) x 3 = 12 in the whole run.
    const KeptRun one = runOf(smallHorn({{"samples", "5:5:1"}}));
    const auto& figures = one.tables.at("sample_figures");
    ASSERT_EQ(figures.size(), 3U);
    for (std::size_t i = 0; i < figures.size(); ++i) {
        EXPECT_EQ(figures[i], whole.tables.at("sample_figures")[12 + i]) << "row " << i;
    }
    EXPECT_EQ(one.summary["samples"], 1);
}

TEST(ToleranceStudy, GatheredFiguresGiveTheWholeRunsStatisticsBitForBit) {
    const KeptRun whole = runOf(smallHorn({}));
    // The table is one flat list of values with its row width, here 6, so cells must be appended
    // row by row in column order.
    TableGiven gathered{{}, 6};
    // The parts hold samples 1 and 2, then 3 to 6: together the six samples of the default run,
    // each once and in order.
    for (const char* part : {"1,2", "3:6:1"}) {
        const KeptRun run = runOf(smallHorn({{"samples", part}}));
        for (const auto& row : run.tables.at("sample_figures")) {
            for (const StudyCell& cell : row) {
                gathered.values.push_back(std::get<double>(cell));
            }
        }
    }
    // The default "samples" of 6 stays in force here, so the gathered table must hold all 18 rows
    // or the run is refused.
    const KeptRun merged = runOf(smallHorn({{"figures", gathered}}));
    EXPECT_EQ(merged.rows, whole.rows);
    EXPECT_EQ(merged.summary, whole.summary);
}

TEST(ToleranceStudy, TheLinearMethodGivesANormalSpreadAboutTheNominalAndSaysItIsFirstOrder) {
    const KeptRun run = runOf(smallHorn({{"method", "linear"}}));
    ASSERT_EQ(run.rows.size(), 3U);
    for (std::size_t row = 0; row < run.rows.size(); ++row) {
        for (const std::string figure : {"return_loss", "xpol_peak"}) {
            const double nominal = run.cell(row, figure + "_nominal_db");
            const double sigma = run.cell(row, figure + "_std_db");
            // A zero sigma would put both percentiles on the nominal and let the checks below pass
            // without showing any spread, so it stops the test here.
            ASSERT_TRUE(std::isfinite(sigma) && sigma > 0.0) << figure << " row " << row;
            EXPECT_EQ(run.cell(row, figure + "_mean_db"), nominal) << figure;
            EXPECT_EQ(run.cell(row, figure + "_p50_db"), nominal) << figure;
            // The factor is the standard normal distribution's 95 % point. With a nominal of 30 dB
            // and a sigma of 2 dB, p5 is about 26.71 dB and p95 about 33.29 dB.
            EXPECT_DOUBLE_EQ(run.cell(row, figure + "_p5_db"), nominal - 1.6448536269514722 * sigma)
                << figure;
            EXPECT_DOUBLE_EQ(run.cell(row, figure + "_p95_db"),
                             nominal + 1.6448536269514722 * sigma)
                << figure;
            // No sample is drawn: no worst.
            EXPECT_TRUE(std::isnan(run.cell(row, figure + "_worst_db"))) << figure;
        }
    }
    EXPECT_EQ(run.summary["method"], "linear");
    EXPECT_TRUE(run.summary["yield"].is_null());
    // The samples table is still announced with its columns, but gets no row.
    EXPECT_EQ(run.tableColumns.count("samples"), 1U);
    EXPECT_EQ(run.tables.count("samples"), 0U);
    // Stops the test when there is no warning, since front() of an empty vector is undefined.
    ASSERT_FALSE(run.warnings.empty());
    EXPECT_NE(run.warnings.front().find("first-order estimate"), std::string::npos);
    // The nominal figures are the Monte Carlo run's, to the gradient's
    // rounding.
    const KeptRun sampled = runOf(smallHorn({}));
    for (std::size_t row = 0; row < run.rows.size(); ++row) {
        EXPECT_NEAR(run.cell(row, "return_loss_nominal_db"),
                    sampled.cell(row, "return_loss_nominal_db"), 1e-8);
    }
}

TEST(ToleranceStudy, ASamplesSectionsGiveItsFiguresInTheAnalysis) {
    // Sample 4 of the run, and the nominal horn (sample 0) against the
    // Monte Carlo run's own nominal figures.
    const KeptRun run = runOf(smallHorn({}));
    const auto& figures = run.tables.at("sample_figures");
    for (const std::size_t sample : {std::size_t(0), std::size_t(4)}) {
        const KeptRun sections = runOf(smallHorn({{"sample", std::to_string(sample)}}), "sections");
        // The loop below reads cells 0 and 1 of each row and passes them on as a table of width 2,
        // so the sections view must have exactly these two columns.
        ASSERT_EQ(sections.columns.size(), 2U);
        EXPECT_EQ(sections.columns[0].name, "radius_mm");
        TableGiven rows{{}, 2};
        for (const auto& row : sections.rows) {
            rows.values.push_back(std::get<double>(row[0]));
            rows.values.push_back(std::get<double>(row[1]));
        }
        // Built without smallHorn, as the sections take the place of the horn's design options.
        // The frequencies and modes must repeat the defaults there, or the figures would not be
        // comparable.
        const KeptRun analysed = runOf(
            {{"sections", rows}, {"frequency", "11:13:1"}, {"modes", "40"}}, "table", "analyse");
        for (std::size_t f = 0; f < 3; ++f) {
            // The nominal horn has no rows among the sample figures, and sample - 1 would wrap
            // around for an unsigned 0, so its figures come from the main rows. For sample 4 at
            // the last frequency the row is 3 x 3 + 2 = 11; cell 4 is the return loss.
            const double expected = sample == 0
                                        ? run.cell(f, "return_loss_nominal_db")
                                        : std::get<double>(figures[3 * (sample - 1) + f][4]);
            EXPECT_DOUBLE_EQ(analysed.cell(f, "return_loss_db"), expected)
                << "sample " << sample << ", frequency " << f;
        }
    }
}

struct Refusal {
    Given given;
    std::string message;
    const char* why;
    // Last, with a default, so that a case needs to name a view only when its refusal depends on
    // one.
    std::string view = "table";
};

class ToleranceRefuses : public testing::TestWithParam<Refusal> {};

TEST_P(ToleranceRefuses, NamingTheOption) {
    const Refusal& c = GetParam();
    // Only an InputError counts as the refusal. A run that ends normally reaches the failure
    // below, and another kind of exception leaves the test body, which GoogleTest reports as a
    // failure.
    try {
        runOf(smallHorn(c.given), c.view);
        ADD_FAILURE() << c.why << ": not refused";
    } catch (const InputError& error) {
        // The whole message is compared, with the option spelled as on the command line: the key
        // "samples" appears as "--samples".
        EXPECT_EQ(inputErrorMessage(error, Spelling::CommandLine), c.message) << c.why;
    }
}

// Each case changes the small horn's options just enough to meet one refusal. Figures in the
// messages follow from those defaults: 18 rows are six samples at three frequencies, and the
// smallest slot depth is that horn's own, so a change to smallHorn can change the expected text.
// Sample 7 is asked for in the sections view because the table view refuses the option itself, as
// the case of sample 2 shows.
INSTANTIATE_TEST_SUITE_P(
    Rows, ToleranceRefuses,
    testing::Values(
        Refusal{{{"depth-tolerance", "-0.01"}},
                "--depth-tolerance: -0.01 is below 0",
                "a negative tolerance"},
        Refusal{{{"radius-tolerance", "50"}},
                "--radius-tolerance: 50 is larger than the horn's smallest slot depth, "
                "6.3563 mm",
                "a tolerance deeper than the shallowest slot"},
        Refusal{{{"samples", "0"}},
                "--samples: '0' is not a sample: a whole number in [1, 100000]",
                "no sample"},
        Refusal{{{"samples", "100001"}},
                "--samples: '100001' is not a sample: a whole number in [1, 100000]",
                "beyond the most"},
        Refusal{{{"samples", "3,4,3"}}, "--samples: names a sample twice", "a sample twice"},
        Refusal{{{"distribution", "gauss"}},
                "--distribution: 'gauss' is neither normal nor uniform",
                "an unknown word"},
        Refusal{{{"figures", TableGiven{{1, 0, 0, 11, 20, -40}, 6}}},
                "--figures: holds 1 rows, not the 18 of these samples at these frequencies",
                "gathered figures of another run"},
        Refusal{{{"method", "linear"}, {"figures", TableGiven{{1, 0, 0, 11, 20, -40}, 6}}},
                "--figures: takes the figures of machined samples: the linear method draws none",
                "gathered figures for an estimate that draws no sample"},
        Refusal{{{"sample", "2"}},
                "--sample: goes with --format sections alone: the sample whose machined horn it "
                "writes",
                "a sample's sections in a view that does not write them"},
        Refusal{{{"sample", "7"}},
                "--sample: 7 is beyond the run's samples (0 to 6)",
                "a sample the run does not draw",
                "sections"},
        Refusal{{{"method", "taylor"}},
                "--method: 'taylor' is neither monte-carlo nor linear",
                "an unknown method"}));

}  // namespace
}  // namespace flaron
