#pragma once

// What a run gives after its rows: a summary list for the JSON document
// and footer lines for the table. A study of many frequencies adds an entry
// and a footer line for each, and those are spooled (kept in memory while
// small, then in an unnamed temporary file) as they come, so that a run of
// millions holds none of them.

#include <cstdio>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace flaron::cli {

// Texts appended one by one and read back in their order, any number of
// them in bounded memory.
class SpooledTexts {
public:
    SpooledTexts() = default;
    SpooledTexts(const SpooledTexts&) = delete;
    SpooledTexts& operator=(const SpooledTexts&) = delete;
    SpooledTexts(SpooledTexts&&) noexcept = default;
    SpooledTexts& operator=(SpooledTexts&&) noexcept = default;
    ~SpooledTexts() = default;
    void append(std::string_view text);
    bool empty() const { return count_ == 0; }
    // Calls use(text) for each text in order. Throws std::runtime_error when
    // the temporary file cannot be read back.
    void forEach(const std::function<void(const std::string&)>& use) const;

private:
    void spill();

    // Texts beyond this many bytes go to the temporary file.
    static constexpr std::size_t kMostBytesInMemory = 1 << 20;
    struct FileCloser {
        void operator()(std::FILE* file) const noexcept { std::fclose(file); }
    };
    std::string memory_;  // records: an 8-byte length, then the text
    std::unique_ptr<std::FILE, FileCloser> file_;
    std::size_t count_ = 0;
};

// A run's summary is either a list of entries, one per frequency of a
// pattern, or one object for the whole run (a feed study's best row).
class RunSummary {
public:
    // One entry of the summary list (JSON) and its footer line (table).
    void addEntry(const nlohmann::ordered_json& entry, std::string_view footerLine);
    // The summary as one object in place of a list.
    void setObject(const nlohmann::ordered_json& object);
    // A footer line of the table alone.
    void addFooterLine(std::string_view line) { footer_.append(line); }

    bool empty() const { return entries_.empty() && object_.empty(); }
    // The object dumped with an indent of 2, or empty for a list.
    const std::string& object() const { return object_; }
    // Each entry read back dumped with an indent of 2.
    void forEachEntry(const std::function<void(const std::string&)>& use) const {
        entries_.forEach(use);
    }
    void forEachFooterLine(const std::function<void(const std::string&)>& use) const {
        footer_.forEach(use);
    }

private:
    SpooledTexts entries_;  // each entry dumped with an indent of 2
    SpooledTexts footer_;
    std::string object_;
};

}  // namespace flaron::cli
