// The summary of a run of many frequencies, spooled as it comes: every text
// read back whole and in order, in memory or from the temporary file.

#include "cli/run_summary.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace flaron::cli {
namespace {

TEST(SpooledTexts, EveryTextComesBackWholeAndInOrder) {
    struct Case {
        std::size_t count;
        std::size_t length;
        const char* why;
    };
    const std::vector<Case> cases{
        {0, 0, "nothing spooled"},
        {3, 0, "empty texts"},
        {10, 100, "a few, kept in memory"},
        {20'000, 300, "6 MB: spilled to the temporary file several times"},
        {3, 3'000'000, "texts larger than the memory kept and than a read block"},
    };
    for (const Case& c : cases) {
        SpooledTexts spool;
        std::vector<std::string> written;
        for (std::size_t i = 0; i < c.count; ++i) {
            // Bytes a line-based store would break on: newlines and NULs.
            std::string text(c.length, static_cast<char>('a' + i % 26));
            if (c.length > 2) {
                text[1] = '\n';
                text[2] = '\0';
            }
            text += std::to_string(i);
            spool.append(text);
            written.push_back(text);
        }
        std::vector<std::string> read;
        spool.forEach([&](const std::string& text) { read.push_back(text); });
        EXPECT_EQ(read, written) << c.why;
        EXPECT_EQ(spool.empty(), c.count == 0) << c.why;
        // Texts appended after a reading follow the earlier ones.
        spool.append("last");
        read.clear();
        spool.forEach([&](const std::string& text) { read.push_back(text); });
        ASSERT_EQ(read.size(), written.size() + 1) << c.why;
        EXPECT_EQ(read.back(), "last") << c.why;
    }
}

TEST(RunSummary, EntriesAndFooterLinesPairUp) {
    RunSummary summary;
    EXPECT_TRUE(summary.empty());
    summary.addEntry({{"frequency_ghz", 10}}, "10 GHz");
    summary.addEntry({{"frequency_ghz", 12}}, "12 GHz");
    EXPECT_FALSE(summary.empty());
    std::vector<std::string> entries;
    std::vector<std::string> lines;
    summary.forEachEntry([&](const std::string& text) { entries.push_back(text); });
    summary.forEachFooterLine([&](const std::string& text) { lines.push_back(text); });
    EXPECT_EQ(entries, (std::vector<std::string>{"{\n  \"frequency_ghz\": 10\n}",
                                                 "{\n  \"frequency_ghz\": 12\n}"}));
    EXPECT_EQ(lines, (std::vector<std::string>{"10 GHz", "12 GHz"}));
}

}  // namespace
}  // namespace flaron::cli
