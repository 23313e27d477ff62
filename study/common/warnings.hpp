#pragma once

// The warnings of a study at the model's edges, in words every front end
// shows alike: each kind once in a run, naming the rows where it arose by
// their sweep value ("at S from 0.3 to 0.5 (3 rows) ...").

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "study/common/edges.hpp"
#include "study/engine/messages.hpp"

namespace flaron {

// The rows of a run that carry one edge, told by their sweep value.
class FlaggedRows {
public:
    void add(float value);
    bool empty() const { return count_ == 0; }
    // "S = 0.3", or "S from 0.3 to 1 (8 rows)"; the unit follows each value,
    // and `counted` names what the count is of.
    std::string where(const std::string& variable, const std::string& unit,
                      const std::string& counted = "rows") const;

private:
    std::size_t count_ = 0;
    float first_ = 0.0f;
    float last_ = 0.0f;
};

class StudyWarnings {
public:
    // variable and unit name the sweep: "S" and "", or "F" and "GHz";
    // counted, what its values are ("rows", or a summary's "band
    // frequencies").
    StudyWarnings(std::string variable, std::string unit, std::string counted = "rows");
    // A row at sweep value `value` met these edges. Returns the warnings
    // due at once (S passing the tables the first time: their values are
    // extrapolated from then on), or none.
    std::vector<StudyWarning> add(float value, const EdgeSet& edges);
    // The warnings of the whole run, once its rows are done.
    std::vector<StudyWarning> atEnd() const;

private:
    std::string variable_;
    std::string unit_;
    std::string counted_;
    EdgeSet saidAtOnce_;
    std::array<FlaggedRows, kModelEdgeCount> rows_;  // by ModelEdge
};

}  // namespace flaron
