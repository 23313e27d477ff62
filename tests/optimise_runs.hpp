#pragma once

// The optimiser's runs as its tests keep them: the columns, rows, warnings,
// side tables' row counts and summary of a run through the study API, and
// the short cone at few modes they start from (a run of about a second).

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "study/flaron.hpp"

namespace flaron::testing_optimise {

// NOLINTNEXTLINE(bugprone-exception-escape): nlohmann's move only asserts
class KeptRun : public RunSink {
public:
    void begin(const RunHeader& header) override { columns = header.columns; }
    void row(std::span<const StudyCell> cells) override {
        rows.emplace_back(cells.begin(), cells.end());
    }
    void warning(std::string_view text) override { warnings.emplace_back(text); }
    void finish(const StudySummary& done) override { summary = done.object; }
    void tableRow(std::string_view name, std::span<const StudyCell> cells) override {
        tables[std::string(name)] += 1;
        static_cast<void>(cells);
    }

    double column(std::size_t row, std::string_view name) const {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            if (columns[c].name == name) {
                return std::get<double>(rows[row][c]);
            }
        }
        ADD_FAILURE() << "no column " << name;
        return 0.0;
    }

    std::vector<Column> columns;
    std::vector<std::vector<StudyCell>> rows;
    std::vector<std::string> warnings;
    std::map<std::string, std::size_t, std::less<>> tables;
    nlohmann::ordered_json summary;
};

using Given = std::map<std::string, GivenValue, std::less<>>;

inline Given smallCone(const Given& more) {
    Given given{{"band", "11:13"}, {"aperture", "40"},      {"slant", "160"},      {"modes", "20"},
                {"points", "5"},   {"max-analyses", "100"}, {"return-loss", "30"}, {"xpol", "-40"}};
    for (const auto& [key, value] : more) {
        given[key] = value;
    }
    return given;
}

inline KeptRun runOf(Given given) {
    KeptRun kept;
    runStudy(*studyNamed("optimise"),
             {.spelling = Spelling::CommandLine, .view = "table", .given = std::move(given)}, kept);
    return kept;
}

}  // namespace flaron::testing_optimise
