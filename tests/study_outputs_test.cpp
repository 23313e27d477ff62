// What a study declares of its outputs holds for its runs: its example runs,
// every side table a run gives is declared (a front end drops any other),
// the panels a run leaves out are its study's, and the panels drawn find
// their quantities among the run's columns; and a figure of declared panels
// records and draws those the run draws, each as its kind says.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "cli/study_figures.hpp"
#include "cli/study_output.hpp"
#include "program_runner.hpp"
#include "study/flaron.hpp"

namespace flaron {
namespace {

// The example's words as the command line gives them to a study.
Arguments argumentsOfExample(const StudyDescription& study) {
    Arguments arguments{.spelling = Spelling::CommandLine, .view = "table", .given = {}};
    std::vector<std::string> words;
    for (std::size_t start = 0; start < study.example.size();) {
        // Past the last blank find gives npos, which is clamped to the size so that the last word
        // runs to the end; start = end + 1 then lies beyond the size and ends the loop. "a bc"
        // gives "a" (0 to 1) and "bc" (2 to 4). Two blanks in a row would give an empty word.
        const std::size_t end = std::min(study.example.find(' ', start), study.example.size());
        words.emplace_back(study.example.substr(start, end - start));
        start = end + 1;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        const auto parameter =
            std::find_if(study.parameters.begin(), study.parameters.end(),
                         [&](const Parameter& each) { return optionOf(each) == words[i]; });
        if (parameter == study.parameters.end()) {
            // Recorded without ending the test, so one run names each unknown word. The value
            // behind an unknown option is not skipped: it is looked up as an option in its turn.
            ADD_FAILURE() << study.name << ": '" << words[i] << "' is no option of the study";
            continue;
        }
        // A flag stands alone and is given as true. Any other option takes the next word as its
        // value, and ++i steps over that word so that it is not looked up as an option itself.
        if (parameter->takes == Takes::Flag) {
            arguments.given[std::string(parameter->key)] = true;
        } else if (i + 1 < words.size()) {
            arguments.given[std::string(parameter->key)] = words[++i];
        }
    }
    return arguments;
}

// What a run tells its sink of its outputs.
// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann's move only asserts
class OutputsSeen : public RunSink {
public:
    // The header is copied because the test reads its columns and figure after runStudy has
    // returned.
    void begin(const RunHeader& begun) override { header = begun; }
    void row(std::span<const StudyCell> /*cells*/) override { ++rows; }
    void warning(std::string_view /*text*/) override {}
    void tableBegin(std::string_view name, const std::vector<Column>& /*columns*/) override {
        // A set, so a table begun several times in one run is checked once.
        tables.emplace(name);
    }
    void finish(const StudySummary& /*summary*/) override {}

    RunHeader header;
    std::set<std::string, std::less<>> tables;
    std::size_t rows = 0;
};

// The pointer leads into the study's own panels and lives as long as they do. Null means that no
// panel has the name; of two panels with one name the first is found.
const PanelDeclaration* panelNamed(const StudyDescription& study, std::string_view name) {
    for (const PanelDeclaration& panel : study.figure.panels) {
        if (panel.name == name) {
            return &panel;
        }
    }
    return nullptr;
}

class StudyOutputs : public ::testing::TestWithParam<const StudyDescription*> {};

TEST_P(StudyOutputs, TheExampleRunsAndGivesWhatTheStudyDeclares) {
    const StudyDescription& study = *GetParam();
    // Fatal, since without an example there is no run to hold the declarations against.
    ASSERT_FALSE(study.example.empty()) << study.name;
    OutputsSeen seen;
    // Fatal too: after a throw the sink holds only part of a run, and the checks below would blame
    // the declarations for what the run never reached.
    ASSERT_NO_THROW(runStudy(study, argumentsOfExample(study), seen)) << study.name;
    EXPECT_GT(seen.rows, 0U) << study.name;
    // The check goes one way only: a table given must be declared, while a declared table that the
    // example does not bring out passes, as other options may be needed for it.
    for (const std::string& table : seen.tables) {
        EXPECT_TRUE(std::any_of(study.tables.begin(), study.tables.end(),
                                [&](const SideTable& side) { return side.name == table; }))
            << study.name << " gives the table '" << table << "' but does not declare it";
    }
    ASSERT_NE(study.figure.layout, FigureLayout::None) << study.name;
    // An omitted name that is no panel would match nothing in the loop below, and the panel it was
    // meant for would count as drawn.
    for (const std::string_view omitted : seen.header.figure.omittedPanels) {
        EXPECT_NE(panelNamed(study, omitted), nullptr)
            << study.name << " leaves out '" << omitted << "', none of its panels";
    }
    for (const PanelDeclaration& panel : study.figure.panels) {
        const bool omitted = std::find(seen.header.figure.omittedPanels.begin(),
                                       seen.header.figure.omittedPanels.end(),
                                       panel.name) != seen.header.figure.omittedPanels.end();
        // Tables and limits are checked for each panel, even one this run leaves out. A table must
        // be both declared and kept.
        for (const std::string_view table : panel.tables) {
            EXPECT_TRUE(
                std::any_of(study.tables.begin(), study.tables.end(),
                            [&](const SideTable& side) { return side.name == table && side.kept; }))
                << study.name << ": the panel '" << panel.name << "' draws '" << table
                << "', which the command line does not keep";
        }
        for (const std::string_view limit : panel.limits) {
            EXPECT_TRUE(seen.header.figure.numbers.contains(limit))
                << study.name << ": the panel '" << panel.name << "' draws the limit '" << limit
                << "', which the run does not give";
        }
        // A panel drawn from several tables takes nothing from the rows, so the checks of a single
        // table and of the x column do not apply to it.
        if (!panel.tables.empty()) {
            continue;
        }
        // A panel with one table is drawn from that table. One without is drawn from the run's
        // rows, so its x must be a column there, unless the run leaves the panel out or the panel
        // has no x, as a histogram has none.
        if (!panel.table.empty()) {
            EXPECT_TRUE(std::any_of(
                study.tables.begin(), study.tables.end(),
                [&](const SideTable& side) { return side.name == panel.table && side.kept; }))
                << study.name << ": the panel '" << panel.name << "' draws '" << panel.table
                << "', which the command line does not keep";
        } else if (!omitted && !panel.against.empty()) {
            EXPECT_TRUE(columnPlace(seen.header.columns, panel.against))
                << study.name << ": the panel '" << panel.name << "' is drawn against '"
                << panel.against << "', no column of the run";
        }
    }
}

// GoogleTest builds the test's name from this text and takes only letters, digits and underscores,
// without duplicates, so a study's name must keep to these.
std::string nameOf(const ::testing::TestParamInfo<const StudyDescription*>& info) {
    return std::string(info.param->name);
}

// studyDescriptions() is called twice, so both calls must refer to the same range, or begin and
// end would not belong together.
INSTANTIATE_TEST_SUITE_P(EveryStudy, StudyOutputs,
                         ::testing::ValuesIn(studyDescriptions().begin(),
                                             studyDescriptions().end()),
                         nameOf);

// --- a figure of declared panels

constexpr std::array<std::string_view, 1> kGain{"gain_dbi"};
constexpr std::array<std::string_view, 1> kWidth{"beamwidth"};
constexpr std::array<std::string_view, 1> kRatio{"slot_ratio"};
// Three panels share the gain, to show that a quantity used more than once is recorded once. The
// level "10" matches the levelText of a column in panelHeader and so picks one of its two
// beamwidth columns.
constexpr std::array<PanelDeclaration, 5> kPanels{{
    {.kind = PanelKind::Curves, .name = "gain", .against = "s", .curves = kGain},
    {.kind = PanelKind::Histogram, .name = "spread of gain", .curves = kGain},
    {.kind = PanelKind::History, .name = "progress", .curves = kGain},
    {.kind = PanelKind::Curves,
     .name = "beamwidth at 10 dB",
     .against = "s",
     .curves = kWidth,
     .level = "10"},
    {.kind = PanelKind::Curves, .name = "slot ratio", .against = "s", .curves = kRatio},
}};
// No parameters, example or tables: the tests below hand over the header and rows themselves and
// never run this study.
constexpr StudyDescription kPanelStudy{
    .name = "panels",
    .figure = {.layout = FigureLayout::Panels, .panels = kPanels},
};

// The order of the columns matters twice: the recorded places expected below are indices into it,
// and the rows of the drawing test follow it. The 3 dB beamwidth (1) and the phase centre (5)
// belong to no panel and must never be recorded.
RunHeader panelHeader(std::vector<std::string_view> omitted) {
    RunHeader header{
        .study = "panels",
        .columns =
            {{.name = "s", .quantity = "s"},
             {.name = "beamwidth_3db_deg", .quantity = "beamwidth", .level = 0, .levelText = "3"},
             {.name = "beamwidth_10db_deg", .quantity = "beamwidth", .level = 1, .levelText = "10"},
             {.name = "gain_dbi", .quantity = "gain_dbi"},
             {.name = "slot_ratio", .quantity = "slot_ratio"},
             {.name = "phase_centre_mm", .quantity = "phase_centre"}},
        .expectedRows = 9,
        .title = "Panels of every kind"};
    header.figure.omittedPanels = std::move(omitted);
    return header;
}

// The columns a figure records: its drawn panels' quantities alone, a
// per-level one at the level the panel names.
TEST(DeclaredFigure, RecordsTheQuantitiesOfThePanelsDrawn) {
    struct Case {
        std::vector<std::string_view> omitted;
        std::vector<std::size_t> recorded;
        const char* why;
    };
    // Places are ascending and without repeats. In the last case the curves of the gain are left
    // out, yet column 3 stays for the histogram and the history; column 0 goes, because no panel
    // left is drawn against s.
    const std::vector<Case> cases{
        {{}, {0, 2, 3, 4}, "every panel: S, the 10 dB beamwidth, the gain, the slot ratio"},
        {{"slot ratio"}, {0, 2, 3}, "a panel left out: its quantity is not recorded"},
        {{"gain", "beamwidth at 10 dB", "slot ratio"}, {3}, "a histogram and a history: no x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cli::recordedColumns(panelHeader(c.omitted), kPanelStudy.figure), c.recorded)
            << c.why;
    }
}

// The figure draws each panel the run draws, as its kind says, and none
// that it leaves out.
TEST(DeclaredFigure, DrawsEachPanelDrawnAsItsKindSays) {
    // Declared before the output, so it is destroyed after it and the folder outlasts whatever the
    // output still holds open.
    testing::ScratchFolder folder;
    cli::OutputOptions options;
    options.format = cli::Format::Csv;
    options.outputPath = (folder.path() / "rows.csv").string();
    options.plotPath = (folder.path() / "figure.svg").string();
    cli::StudyOutput output(kPanelStudy, options);
    output.begin(panelHeader({"slot ratio"}));
    // Nine rows, as the header's expectedRows says, with the cells in the order of its columns: s
    // goes from 0 to 0.8, the 10 dB beamwidth from 10 to 18, the gain from 18 to 24.4.
    for (int i = 0; i < 9; ++i) {
        const std::vector<StudyCell> cells{0.1 * i, 20.0 - i, 10.0 + i, 18.0 + 0.1 * i * i,
                                           0.8,     1.0};
        output.row(cells);
    }
    // The run must be finished before the figure is read back.
    output.finish({});
    const std::string svg = testing::readFile(folder.path() / "figure.svg");
    // The brackets make each search match a whole text element: ">Gain<" is not satisfied by
    // "Spread of gain". "iteration" and "count" come from the history and the histogram, whose
    // panels declare no x.
    for (const char* shown : {">Gain<", ">Spread of gain<", ">Progress<", ">Beamwidth at 10 dB<",
                              ">iteration<", ">count<", ">beamwidth_10db_deg<"}) {
        EXPECT_NE(svg.find(shown), std::string::npos) << shown;
    }
    // One name is absent because its panel is left out, the other because the beamwidth panel
    // names the 10 dB level only.
    for (const char* absent : {">Slot ratio<", ">beamwidth_3db_deg<"}) {
        EXPECT_EQ(svg.find(absent), std::string::npos) << absent;
    }
}

}  // namespace
}  // namespace flaron
