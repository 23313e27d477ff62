// The studies called from many threads at once give what one thread gives:
// every const call of the horn layer is safe to share (run it under the
// tsan preset to see no data race).

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "study/design/design_columns.hpp"
#include "study/flaron.hpp"
#include "study/pattern/pattern_columns.hpp"
#include "study/response/response_columns.hpp"

namespace flaron {
namespace {

// The cells of a few rows of each study, at a frequency a thread is given.
std::vector<StudyCell> studyCells(float frequency) {
    const LengthUnit unit = *lengthUnitNamed("mm");
    std::vector<StudyCell> cells;
    const DesignInputs design{frequency, 20.0f, 12.0f, Method::Pattern, 60.0f};
    const auto designed = designColumns(unit, true);
    for (const float s : {0.0f, 0.4f}) {
        const auto row = rowCells(designed, designRow(design, s), unit);
        cells.insert(cells.end(), row.begin(), row.end());
    }
    const ResponseInputs response{2.0f,  9.0f,         {3.0f, 10.0f},        Method::Pattern,
                                  50.0f, std::nullopt, SlotWall{0.24f, 0.8f}};
    const auto responded = responseColumns(unit, response.levelsDb, true, false, true);
    const auto row = rowCells(responded, responseRow(response, frequency), unit);
    cells.insert(cells.end(), row.begin(), row.end());
    const PatternInputs pattern{2.0f, 9.0f, 50.0f};
    const PatternFrequency figures = patternFrequency(pattern, frequency).value();
    for (const PatternPoint& point : patternPoints(pattern, figures, {{0.0, 5.0, 30.0}})) {
        cells.emplace_back(point.levelDb);
    }
    cells.emplace_back(figures.axisDirectivityDbi);
    return cells;
}

TEST(StudyThreads, ConcurrentCallsGiveTheSequentialResults) {
    const std::vector<float> frequencies{8.0f, 9.5f, 11.0f, 12.5f, 8.0f, 9.5f};
    std::vector<std::vector<StudyCell>> sequential;
    sequential.reserve(frequencies.size());
    for (const float frequency : frequencies) {
        sequential.push_back(studyCells(frequency));
    }
    std::vector<std::vector<StudyCell>> concurrent(frequencies.size());
    std::vector<std::thread> threads;
    threads.reserve(frequencies.size());
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        threads.emplace_back([&, i] { concurrent[i] = studyCells(frequencies[i]); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t i = 0; i < frequencies.size(); ++i) {
        ASSERT_EQ(concurrent[i].size(), sequential[i].size());
        for (std::size_t j = 0; j < sequential[i].size(); ++j) {
            EXPECT_EQ(shortestDecimal(concurrent[i][j]), shortestDecimal(sequential[i][j]))
                << "thread " << i << ", cell " << j;
        }
    }
}

// A run's rows, warnings and summary, as text.
class CollectingSink : public RunSink {
public:
    void begin(const RunHeader& /*header*/) override {}
    void row(std::span<const StudyCell> cells) override {
        for (const StudyCell& cell : cells) {
            seen.push_back(shortestDecimal(cell));
        }
    }
    void warning(std::string_view text) override { seen.emplace_back(text); }
    void groupSummary(const nlohmann::ordered_json& entry, std::string_view footer) override {
        seen.push_back(entry.dump() + std::string(footer));
    }
    void finish(const StudySummary& summary) override { seen.push_back(summary.object.dump()); }
    std::vector<std::string> seen;
};

// The runner makes the rows of a study on several threads and hands them
// on in their order: the run is the one-thread run, warnings included.
TEST(StudyThreads, RowsMadeOnThreadsComeInTheirOrder) {
    const std::vector<std::pair<std::string, std::map<std::string, GivenValue, std::less<>>>> runs{
        {"design", {{"frequency", "12"}, {"beamwidth", "24"}, {"s", "0:1.2:0.05"}}},
        {"response",
         {{"aperture", "40"},
          {"slant", "160"},
          {"frequency", "4:14:0.25"},
          {"edge-angle", "60"},
          {"slot-depth", "6"}}},
        {"pattern",
         {{"aperture", "20"}, {"slant", "90"}, {"frequency", "8:12:1"}, {"theta", "0:90:5"}}},
        {"feed", {{"frequency", "12"}, {"f-over-d", "0.4"}, {"best", true}, {"s", "0:0.5:0.1"}}},
        {"analyse",
         {{"band", "11:13"},
          {"aperture", "30"},
          {"slant", "160"},
          {"frequency", "10:13:0.25"},
          {"modes", "16"},
          {"edge-angle", "60"},
          {"check-convergence", true}}},
    };
    for (const auto& [study, given] : runs) {
        const Arguments arguments{
            .spelling = Spelling::CommandLine, .view = "table", .given = given};
        CollectingSink alone;
        runStudy(*studyNamed(study), arguments, alone, {.threads = 1});
        CollectingSink shared;
        runStudy(*studyNamed(study), arguments, shared, {.threads = 4});
        EXPECT_EQ(shared.seen, alone.seen) << study;
        EXPECT_GT(alone.seen.size(), 20U) << study;
    }
}

// An interrupt that arrives while a block of slow rows is made ends the
// run there: the front end is asked while the threads work, not only
// between blocks (a block of 16 rows a thread took minutes of slow rows).
TEST(StudyThreads, AnInterruptLandsWhileABlockOfRowsIsMade) {
    struct Case {
        unsigned threads;
        const char* why;
    };
    const std::vector<Case> cases{
        {1, "one thread: a block of rows made while this one watches"},
        {4, "four threads"},
    };
    // A band's feeds with the rules' slots: each row a few tenths of a
    // second, eight rows in one block.
    const Arguments arguments{.spelling = Spelling::CommandLine,
                              .view = "table",
                              .given = {{"band", "10.7:12.75"},
                                        {"f-over-d", "0.38"},
                                        {"best", true},
                                        {"s", "0:0.7:0.1"},
                                        {"slot-depth", "auto"}}};
    struct Interrupted {};
    for (const Case& c : cases) {
        int asked = 0;
        CollectingSink sink;
        RunOptions options{.threads = c.threads};
        options.checkInterrupt = [&asked] {
            if (++asked > 1) {
                throw Interrupted{};
            }
        };
        EXPECT_THROW(runStudy(*studyNamed("feed"), arguments, sink, options), Interrupted) << c.why;
        EXPECT_TRUE(sink.seen.empty()) << c.why;
    }
}

// One far field shared by threads that fill its caches (the weighted
// tapers of each rule order, the sphere integral) at once: each is built
// once, whole, and every thread reads the same values.
TEST(StudyThreads, OneFarFieldSharedByThreadsFillsItsCachesOnce) {
    const FarFieldPattern shared(40.0, 0.7);
    const FarFieldPattern alone(40.0, 0.7);
    constexpr int kThreads = 4;
    std::vector<std::vector<double>> seen(kThreads);
    std::vector<std::thread> threads;
    threads.reserve(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            auto& values = seen[static_cast<std::size_t>(t)];
            for (int step = 0; step <= 180; step += 3) {
                values.push_back(std::abs(shared.field((step + t) * 0.0174532925)));
            }
            values.push_back(shared.radiatedPower());
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int t = 0; t < kThreads; ++t) {
        const auto& values = seen[static_cast<std::size_t>(t)];
        std::size_t i = 0;
        for (int step = 0; step <= 180; step += 3, ++i) {
            EXPECT_EQ(values[i], std::abs(alone.field((step + t) * 0.0174532925))) << t;
        }
        EXPECT_EQ(values.back(), alone.radiatedPower()) << t;
    }
}

}  // namespace
}  // namespace flaron
