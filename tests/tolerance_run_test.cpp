// A tolerance run: sample 0 gives the analysis study's return loss and
// cross-polar peak bit for bit (and the model's row whatever its options),
// zero tolerances give every sample those figures, the samples do not
// depend on the threads or on how the run was split and gathered, and the
// statistics, yield, counts and worst sample follow from the per-sample
// figures as the rules say (hand-made samples).

#include "model/tolerance_run.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "case_name.hpp"
#include "model/horn_analysis.hpp"
#include "study/flaron.hpp"

namespace flaron {
namespace {

// Stands for a figure that could not be found. It is unequal even to itself, so a plain comparison
// with it fails.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A small horn: 11 to 13 GHz, a 30 mm aperture on a 160 mm cone; a few
// modes keep each row a millisecond or two.
profile::HornProfile smallProfile() {
    profile::ProfileInputs inputs;
    inputs.fMinGHz = 11.0;
    inputs.fMaxGHz = 13.0;
    inputs.apertureRadiusMm = 30.0;
    inputs.slantRadiusMm = 160.0;
    return profile::designProfile(inputs);
}

// Each tolerance has a different value and none is zero, so all four dimensions vary in the runs
// that use the default.
const MachiningTolerances kTolerances{
    .depthMm = 0.05, .widthMm = 0.03, .radiusMm = 0.04, .lengthMm = 0.1};

// In order: the horn, its tolerances, the seed, the frequencies in GHz and the number of modes.
// The fixed seed makes the samples the same in every run of the tests.
ToleranceRun smallRun(MachiningTolerances tolerances = kTolerances) {
    return {smallProfile(), tolerances, 11, {11.0, 12.25, 13.0}, 24};
}

// Bit for bit: NaN equals NaN, every other value itself.
void expectSameFigures(const SampleFigures& a, const SampleFigures& b, const std::string& what) {
    EXPECT_EQ(a.sample, b.sample) << what;
    EXPECT_EQ(a.redraws, b.redraws) << what;
    EXPECT_EQ(a.refused, b.refused) << what;
    // Fatal, as the loop reads b by a's length. It also reads both cross-polar lists by that
    // length, so each must have one value per frequency.
    ASSERT_EQ(a.returnLossDb.size(), b.returnLossDb.size()) << what;
    for (std::size_t i = 0; i < a.returnLossDb.size(); ++i) {
        // Comparing the bits also tells 0.0 from -0.0, which == takes as equal.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.returnLossDb[i]),
                  std::bit_cast<std::uint64_t>(b.returnLossDb[i]))
            << what << ", frequency " << i;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(a.crossPolarDb[i]),
                  std::bit_cast<std::uint64_t>(b.crossPolarDb[i]))
            << what << ", frequency " << i;
    }
}

// The cells of a study's rows, as the study made them.
class CellSink : public RunSink {
public:
    void begin(const RunHeader& header) override { columns = header.columns; }
    void row(std::span<const StudyCell> cells) override {
        // The span is only lent for the call, so the cells are copied.
        rows.emplace_back(cells.begin(), cells.end());
    }
    void warning(std::string_view /*text*/) override {}
    void finish(const StudySummary& /*summary*/) override {}

    // A name that is no column gives NaN, so a misspelt name fails an equality check instead of
    // passing. A missing row, or a cell that holds no double, throws.
    double value(std::size_t row, std::string_view name) const {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name == name) {
                return std::get<double>(rows.at(row).at(i));
            }
        }
        return kNaN;
    }

    std::vector<Column> columns;
    std::vector<std::vector<StudyCell>> rows;
};

TEST(ToleranceRun, TheNominalSampleIsTheAnalysisStudysRowBitForBit) {
    const ToleranceRun run = smallRun();
    // A table of two numbers to a row, held flat: radius then length, section after section.
    TableGiven sections{{}, 2};
    // The study is given the very sections of the run's horn instead of the inputs they were
    // designed from, so both sides analyse one geometry.
    for (const modes::Section& section : nominalSections(run.horn)) {
        sections.values.push_back(section.radius);
        sections.values.push_back(section.length);
    }
    CellSink analysed;
    // The frequencies 11, 12.25 and 13 are exact in binary, so typing them as text loses nothing.
    // The modes must be those of smallRun; the levels and the convergence check are extras that
    // must leave the two compared figures alone.
    runStudy(*studyNamed("analyse"),
             {.spelling = Spelling::CommandLine,
              .view = "table",
              .given = {{"sections", sections},
                        {"frequency", "11,12.25,13"},
                        {"modes", "24"},
                        {"levels", "3,10"},
                        {"check-convergence", true}}},
             analysed);
    const SampleFigures nominal = sampleFigures(run, 0);
    // Fatal, since the loop reads one row for each of the three frequencies.
    ASSERT_EQ(analysed.rows.size(), 3U);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(nominal.returnLossDb[i], analysed.value(i, "return_loss_db")) << i;
        EXPECT_EQ(nominal.crossPolarDb[i], analysed.value(i, "xpol_peak_db")) << i;
    }
}

TEST(ToleranceRun, TheNominalSampleIsTheModelsRowWhateverItsOptions) {
    const ToleranceRun run = smallRun();
    // An edge angle is given here, which the study's run above does not have: it too must leave
    // the return loss and the cross-polar peak unchanged.
    const HornAnalysis analysis(
        nominalSections(run.horn), run.modes,
        {.levelsDb = {3.0, 10.0}, .edgeAngleDegrees = 60.0, .checkConvergence = true});
    const SampleFigures nominal = sampleFigures(run, 0);
    for (std::size_t i = 0; i < run.frequenciesGHz.size(); ++i) {
        const AnalysisRow row = analysis.at(run.frequenciesGHz[i], true);
        // The figures are optional, so their presence is asserted before they are read.
        ASSERT_TRUE(row.figures);
        EXPECT_EQ(nominal.returnLossDb[i], row.figures->returnLossDb);
        EXPECT_EQ(nominal.crossPolarDb[i], row.figures->crossPolar.levelDb);
    }
}

TEST(ToleranceRun, ZeroTolerancesGiveEverySampleTheNominalFigures) {
    const ToleranceRun run = smallRun({});
    const SampleFigures nominal = sampleFigures(run, 0);
    for (const SampleFigures& sample : runSamples(run, 1, 4, 2)) {
        // Only the sample's number may differ from the nominal one. The redraws are compared too,
        // so no sample may need a redraw when nothing varies.
        SampleFigures expected = nominal;
        expected.sample = sample.sample;
        expectSameFigures(sample, expected, "sample " + std::to_string(sample.sample));
    }
}

TEST(ToleranceRun, SamplesDoNotDependOnTheThreadsOrOnHowTheRunWasSplit) {
    const ToleranceRun run = smallRun();
    // The first and last sample are both included: 1 to 10 is ten samples. The last argument is
    // the number of threads, and this one-thread run is the reference for the others.
    const std::vector<SampleFigures> whole = runSamples(run, 1, 10, 1);
    ASSERT_EQ(whole.size(), 10U);
    // If the samples were all alike, the comparisons below would pass even with samples mixed up,
    // so two of them are first shown to differ at 12.25 GHz.
    EXPECT_NE(whole[0].returnLossDb[1], whole[1].returnLossDb[1]) << "the samples differ";
    // More threads than samples, so some threads may find no work.
    const std::vector<SampleFigures> threaded = runSamples(run, 1, 10, 16);
    // Two chunks, on other threads, gathered in whatever order they came.
    const std::vector<std::vector<SampleFigures>> chunks{runSamples(run, 6, 10, 3),
                                                         runSamples(run, 1, 5, 2)};
    // The chunk 6 to 10 is handed over before 1 to 5, so gathering has to restore the order of the
    // sample numbers.
    const std::vector<SampleFigures> gathered = gatherSamples(chunks);
    ASSERT_EQ(threaded.size(), 10U);
    ASSERT_EQ(gathered.size(), 10U);
    for (std::size_t i = 0; i < 10; ++i) {
        // Sample numbers start at 1, one ahead of the index, because 0 is the nominal horn.
        EXPECT_EQ(whole[i].sample, i + 1);
        expectSameFigures(threaded[i], whole[i], "16 threads, sample " + std::to_string(i + 1));
        expectSameFigures(gathered[i], whole[i], "gathered, sample " + std::to_string(i + 1));
    }
    // The statistics of the gathered run are the whole run's, bit for bit.
    const SampleFigures nominal = sampleFigures(run, 0);
    const ToleranceStatistics a = toleranceStatistics(run, nominal, whole, 20.0, -30.0);
    const ToleranceStatistics b = toleranceStatistics(run, nominal, gathered, 20.0, -30.0);
    ASSERT_EQ(a.frequencies.size(), b.frequencies.size());
    for (std::size_t i = 0; i < a.frequencies.size(); ++i) {
        // Pointers to the two members let one set of checks serve both figures.
        for (const auto member :
             {&FrequencyStatistics::returnLoss, &FrequencyStatistics::crossPolar}) {
            const SampleSummary& x = a.frequencies[i].*member;
            const SampleSummary& y = b.frequencies[i].*member;
            // Equal to the last bit only if the samples are summed in the same order, since
            // floating-point addition depends on it. This is why gathered samples must come back
            // sorted.
            EXPECT_EQ(x.mean, y.mean);
            EXPECT_EQ(x.standardDeviation, y.standardDeviation);
            EXPECT_EQ(x.percentile5, y.percentile5);
            EXPECT_EQ(x.percentile50, y.percentile50);
            EXPECT_EQ(x.percentile95, y.percentile95);
            EXPECT_EQ(x.lowest, y.lowest);
            EXPECT_EQ(x.highest, y.highest);
        }
    }
    EXPECT_EQ(a.yield, b.yield);
    EXPECT_EQ(a.worstSample, b.worstSample);
}

// N is the fewest that leave the narrow guide its TE11 mode: a sample whose
// radii tip the balance has no analysis, and no figures, rather than a
// cascade without the input's mode.
TEST(ToleranceRun, ASampleWhoseNarrowestSectionLosesTe11AtNHasNoFigures) {
    const std::vector<modes::Section> sections{{5.0, 10.0}, {20.0, 10.0}};
    const std::optional<std::size_t> fewest = fewestModesWithTe11(sections);
    ASSERT_TRUE(fewest);
    // Only the radii vary, by a tolerance of 0.2 against a narrow radius of 5, and the run uses
    // exactly the fewest modes, so a small change of the ratio of radii decides whether TE11 is
    // kept.
    const ToleranceRun run{sections, {.radiusMm = 0.2}, 4, {40.0}, *fewest};
    std::size_t without = 0;
    for (const SampleFigures& sample : runSamples(run, 1, 40, 2)) {
        // machinedHorn makes the sample's horn again from the seed and the sample's number alone,
        // so these are the sections that runSamples analysed. The result is read without a check,
        // so this test needs a run in which no sample is refused.
        const bool keeps = everySectionHasTe11(
            machinedHorn(run.horn, run.tolerances, run.seed, sample.sample)->sections, run.modes);
        EXPECT_EQ(std::isnan(sample.returnLossDb[0]), !keeps) << "sample " << sample.sample;
        without += keeps ? 0U : 1U;
    }
    // Both outcomes must occur among the 40 samples, or the equivalence above would be tested on
    // one side only.
    EXPECT_GT(without, 0U) << "some samples lose TE11";
    EXPECT_LT(without, 40U) << "some keep it";
}

// Hand-made samples at two frequencies, limits 20 dB and -30 dB.
SampleFigures made(std::uint64_t sample, std::vector<double> returnLoss,
                   std::vector<double> crossPolar, std::uint64_t redraws = 0) {
    return {sample, redraws, false, std::move(returnLoss), std::move(crossPolar)};
}
SampleFigures refusedSample(std::uint64_t sample) {
    // A refused sample has used up its redraws and has no figures. It counts as refused and not as
    // redrawn, as the fourth case below shows.
    return {sample, kMostRedraws, true, {kNaN, kNaN}, {kNaN, kNaN}};
}

// The samples drawn, refused, redrawn, unsolved and meeting the limits.
struct Counts {
    // Drawn leaves out the refused samples and is the divisor of the yield. Redrawn counts
    // samples, not redraws: one sample with 3 redraws counts as 1.
    std::size_t drawn, refused, redrawn, unsolved, meeting;
};

struct StatisticsCase {
    std::vector<SampleFigures> samples;
    Counts counts;
    std::optional<std::uint64_t> worstSample;
    const char* why;
};

// GoogleTest finds this by its name and prints the reason in place of the raw bytes of the case.
[[maybe_unused]] void PrintTo(const StatisticsCase& c, std::ostream* out) {
    *out << c.why;
}

class Statistics : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(Statistics, CountTheSamplesAndFindTheWorstAsTheRulesSay) {
    const StatisticsCase& c = GetParam();
    const Counts& n = c.counts;
    ToleranceRun run = smallRun();
    // The hand-made samples hold two values of each figure, so the run must have two frequencies
    // to match them.
    run.frequenciesGHz = {11.0, 13.0};
    const SampleFigures nominal = made(0, {30.0, 25.0}, {-40.0, -35.0});
    const ToleranceStatistics s = toleranceStatistics(run, nominal, c.samples, 20.0, -30.0);
    EXPECT_EQ(s.samples, n.drawn) << c.why;
    EXPECT_EQ(s.refused, n.refused) << c.why;
    EXPECT_EQ(s.redrawn, n.redrawn) << c.why;
    EXPECT_EQ(s.unsolved, n.unsolved) << c.why;
    EXPECT_EQ(s.meeting, n.meeting) << c.why;
    EXPECT_EQ(s.worstSample, c.worstSample) << c.why;
    // With no sample drawn the quotient would be 0/0, so the yield has no value at all instead of
    // a NaN. A drawn but unsolved sample still counts in the divisor.
    if (n.drawn > 0) {
        EXPECT_EQ(s.yield, double(n.meeting) / double(n.drawn)) << c.why;
        EXPECT_EQ(s.yieldInterval->low, wilsonInterval(n.meeting, n.drawn)->low) << c.why;
    } else {
        EXPECT_EQ(s.yield, std::nullopt) << c.why;
    }
    EXPECT_EQ(s.frequencies[1].nominalReturnLossDb, 25.0) << c.why;
}

// A sample's margin is the least of return loss - 20 and -30 - cross-polar over both frequencies;
// it meets the limits at 0 or more, and the least margin is the worst. In the first case sample 1
// has 1 dB (from -31), sample 2 has -0.5 (from 19.5) and sample 3 has -1 (from -29): one meets,
// and sample 3 is the worst.
const std::vector<StatisticsCase> kStatisticsCases{
    {{made(1, {25, 22}, {-35, -31}), made(2, {21, 19.5}, {-40, -40}),
      made(3, {30, 30}, {-29, -45})},
     {3, 0, 0, 0, 1},
     3,
     "one meets; the worst misses xpol by 1 dB, not return loss by 0.5"},
    {{made(1, {20, 20}, {-30, -30}, 3), made(2, {24, 21}, {-33, -32})},
     {2, 0, 1, 0, 2},
     1,
     "on the limits meets; the closer margin is the worst; a redraw counted"},
    {{made(1, {25, 25}, {-40, -40}), made(2, {25, kNaN}, {-40, kNaN}), refusedSample(3)},
     {2, 1, 0, 1, 1},
     1,
     "an unsolved sample misses and is not the worst; a refused one is not drawn"},
    {{refusedSample(1)}, {0, 1, 0, 0, 0}, std::nullopt, "every sample refused: no yield"},
    {{made(4, {22, 22}, {-35, -35}), made(5, {22, 22}, {-35, -35})},
     {2, 0, 0, 0, 2},
     4,
     "equal margins: the first sample is the worst"},
};

INSTANTIATE_TEST_SUITE_P(Each, Statistics, ::testing::ValuesIn(kStatisticsCases),
                         [](const ::testing::TestParamInfo<StatisticsCase>& param) {
                             // The reasons hold blanks and punctuation, which GoogleTest does not
                             // take in a test's name, so the name is made by caseName.
                             return testing::caseName(param.index, param.param.why);
                         });

TEST(ToleranceStatistics, SummariseEachFrequencyOverTheDrawnSamples) {
    ToleranceRun run = smallRun();
    run.frequenciesGHz = {12.0};
    // Of five samples three have figures: 1, 3 and 5. A NaN let into the sums would make the mean
    // NaN.
    const std::vector<SampleFigures> samples{made(1, {24}, {-31}), refusedSample(2),
                                             made(3, {21}, {-37}), made(4, {kNaN}, {kNaN}),
                                             made(5, {27}, {-34})};
    const ToleranceStatistics s =
        toleranceStatistics(run, made(0, {25}, {-36}), samples, 20.0, -30.0);
    const FrequencyStatistics& f = s.frequencies.at(0);
    EXPECT_EQ(f.frequencyGHz, 12.0);
    EXPECT_EQ(f.nominalCrossPolarDb, -36.0);
    EXPECT_EQ(f.returnLoss.count, 3U) << "neither the refused nor the unsolved sample";
    EXPECT_EQ(f.returnLoss.mean, 24.0);
    // From 24, 21 and 27 the squared deviations are 0, 9 and 9. Their sum, 18, is divided by 3 - 1
    // and gives 9, whose root is 3; dividing by 3 would give about 2.45.
    EXPECT_EQ(f.returnLoss.standardDeviation, 3.0);
    // The worse end differs between the two figures: a return loss must be high, a cross-polar
    // peak low.
    EXPECT_EQ(f.returnLoss.lowest, 21.0) << "the worst return loss";
    EXPECT_EQ(f.crossPolar.highest, -31.0) << "the worst cross-polar peak";
    EXPECT_EQ(f.crossPolar.percentile50, -34.0);
    // Percentiles are interpolated between the sorted values -37, -34 and -31. The 5th lies at
    // 0.05 x 2 = 0.1 of the way from the first to the second: -37 + 0.1 x 3 = -36.7.
    EXPECT_EQ(f.crossPolar.percentile5, -36.7);
}

}  // namespace
}  // namespace flaron
