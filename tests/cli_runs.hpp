#pragma once

// Running the built program's command line and reading back what it wrote:
// CSV documents and the shortest decimals of its cells.

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "case_name.hpp"
#include "program_runner.hpp"

namespace flaron::testing {

inline RunResult runCommand(const std::vector<std::string>& arguments,
                            const std::filesystem::path& folder, RunOptions options = {}) {
    options.arguments = arguments;
    return runFlaron("", folder, options);
}

// The options of a run that searches (an optimisation): its verification
// alone solves some 1,200 frequencies, which under the sanitizers, beside
// every other test at once, outlasts the default two minutes.
inline RunOptions searchRunOptions() {
    RunOptions options;
    options.timeoutSeconds = 900;
    return options;
}

inline std::vector<std::string> splitOn(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator)) {
        parts.push_back(part);
    }
    if (!text.empty() && text.back() == separator) {
        parts.emplace_back();
    }
    return parts;
}

// A CSV document as its header and rows of fields (no quoting needed: the
// fields are numbers and snake_case names).
struct Csv {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    std::size_t column(const std::string& name) const {
        for (std::size_t i = 0; i < header.size(); ++i) {
            if (header[i] == name) {
                return i;
            }
        }
        ADD_FAILURE() << "no column " << name;
        return 0;
    }
};
// The fields of one CSV line: a field in double quotes may hold commas,
// and a doubled quote inside it is one quote.
inline std::vector<std::string> csvFields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"';
            ++i;
        } else if (c == '"') {
            quoted = !quoted;
        } else if (c == ',' && !quoted) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    return fields;
}

inline Csv parseCsv(const std::string& text) {
    Csv csv;
    std::vector<std::string> lines = splitOn(text, '\n');
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    csv.header = csvFields(lines.at(0));
    for (std::size_t i = 1; i < lines.size(); ++i) {
        csv.rows.push_back(csvFields(lines[i]));
        EXPECT_EQ(csv.rows.back().size(), csv.header.size()) << lines[i];
    }
    return csv;
}

inline float readFloat(const std::string& text) {
    if (text == "inf") {
        return std::numeric_limits<float>::infinity();
    }
    float value = std::numeric_limits<float>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

inline double readDouble(const std::string& text) {
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace flaron::testing
