#pragma once

// What a run tells besides its rows: a warning, once for each kind.

#include <string>

namespace flaron {

struct StudyWarning {
    std::string kind;  // one warning of each kind in a run
    std::string text;
};

}  // namespace flaron
