// The formats a run writes beside its chosen one (the browser page takes a
// run's table, CSV and JSON at once): each is the file a run of that format
// alone writes, its rows, warnings and summary; none goes beside a view of
// other columns (the .cut format), and a refused run writes none.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "cli/app.hpp"
#include "cli/study_output.hpp"

namespace flaron::testing {
namespace {

namespace fs = std::filesystem;
using cli::AlsoWritten;
using cli::Format;

// Takes the words by value since argv points into them; "flaron" goes in first, as an insertion
// after the pointers were taken could leave them dangling.
int runWords(std::vector<std::string> words) {
    words.insert(words.begin(), "flaron");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    // argv ends in a null pointer as main's does, while the count passed on is that of the words
    // alone.
    argv.push_back(nullptr);
    return cli::runCommandLine(static_cast<int>(words.size()), argv.data());
}

// Binary mode keeps the line ends as written, so two files compare byte for byte; a file that does
// not open gives an empty string.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class AlsoWrittenFormats : public ::testing::Test {
protected:
    std::string at(const std::string& name) const { return (folder_ / name).string(); }

private:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder.
        folder_ = fs::temp_directory_path() / ("flaron-also-" + std::to_string(::getpid()));
        fs::create_directories(folder_);
    }
    void TearDown() override {
        // The list set by a test outlasts its runs, so it is emptied here too, where a failed
        // ASSERT has left the test early.
        cli::setAlsoWritten({});
        fs::remove_all(folder_);
    }

    fs::path folder_;
};

TEST_F(AlsoWrittenFormats, AreTheFilesOfARunOfEachFormatAlone) {
    const std::vector<std::string> study{"design", "-f", "12", "-b", "24", "--s", "0.2:1.4:0.3"};
    cli::setAlsoWritten({{Format::Csv, at("also.csv")}, {Format::Json, at("also.json")}});
    std::vector<std::string> table = study;
    table.insert(table.end(), {"-o", at("table.txt")});
    ASSERT_EQ(runWords(table), 0);
    // Emptied before the runs below, which would otherwise write also.csv and also.json again and
    // compare a run with itself.
    cli::setAlsoWritten({});
    for (const char* format : {"csv", "json"}) {
        std::vector<std::string> alone = study;
        alone.insert(alone.end(), {"--format", format, "-o", at(std::string("alone.") + format)});
        ASSERT_EQ(runWords(alone), 0);
    }
    EXPECT_EQ(contentsOf(at("also.csv")), contentsOf(at("alone.csv")));
    const auto also = nlohmann::json::parse(contentsOf(at("also.json")));
    const auto alone = nlohmann::json::parse(contentsOf(at("alone.json")));
    for (const char* key : {"command", "rows", "warnings", "units", "methods"}) {
        EXPECT_EQ(also.at(key), alone.at(key)) << key;
    }
    // 0.2:1.4:0.3 is 0.2, 0.5, 0.8, 1.1 and 1.4, five rows, of which the last two lie above 1 and
    // bring the warning.
    EXPECT_EQ(also.at("rows").size(), 5U);
    EXPECT_FALSE(also.at("warnings").empty());  // S above 1
    EXPECT_NE(contentsOf(at("table.txt")).find("aperture"), std::string::npos);
}

TEST_F(AlsoWrittenFormats, GoBesideNoViewAndNoRefusedRun) {
    cli::setAlsoWritten({{Format::Csv, at("also.csv")}});
    // The run itself succeeds and writes its own file; just the CSV beside it is left out.
    EXPECT_EQ(runWords({"pattern", "-a", "40", "-r", "200", "-f", "12", "--theta", "0:10:5",
                        "--format", "cut", "-o", at("pattern.cut")}),
              0);
    EXPECT_TRUE(fs::exists(at("pattern.cut")));
    EXPECT_FALSE(fs::exists(at("also.csv")));
    // The list still names also.csv here, so its absence after exit code 2 comes from the refusal
    // and not from an empty list.
    EXPECT_EQ(runWords({"design", "-f", "12", "-b", "200", "-o", at("refused.txt")}), 2);
    EXPECT_FALSE(fs::exists(at("also.csv")));
}

}  // namespace
}  // namespace flaron::testing
