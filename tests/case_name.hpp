#pragma once

// The name of a case of a table-driven test, so that each runs alone by a
// name that says what it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace flaron::testing {

// A test case's name from its place and its reason: "n12_a_step_of_0".
inline std::string caseName(std::size_t index, std::string_view why) {
    std::string name = "n" + std::to_string(index) + "_";
    for (const char c : why) {
        const bool plain =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        name += plain ? c : '_';
    }
    return name;
}

}  // namespace flaron::testing
