// The studies, in the order the front ends list them: one line each, with
// the include of its entry point.

#include <array>

#include "study/analyse/analyse_study.hpp"
#include "study/description.hpp"
#include "study/design/design_study.hpp"
#include "study/feed/feed_study.hpp"
#include "study/optimise/optimise_study.hpp"
#include "study/pattern/pattern_study.hpp"
#include "study/profile/profile_study.hpp"
#include "study/response/response_study.hpp"
#include "study/tolerance/tolerance_study.hpp"

namespace flaron {

std::span<const StudyDescription* const> studyDescriptions() {
    static const auto kStudies = std::to_array<const StudyDescription*>({
        &designStudy(),
        &responseStudy(),
        &patternStudy(),
        &feedStudy(),
        &profileStudy(),
        &analyseStudy(),
        &toleranceStudy(),
        &optimiseStudy(),
    });
    return kStudies;
}

}  // namespace flaron
