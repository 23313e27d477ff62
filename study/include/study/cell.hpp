#pragma once

// One value of a study row as every front end shows it: none (a beamwidth
// that does not exist, the geometry of a horn that is no cone), a float as
// the classic model computed it in single precision, a double from the
// far-field engine, a flag, or a word (a slot's kind). Infinities are
// values.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <variant>

namespace flaron {

// A word of a fixed vocabulary (static text), shown as it is.
using StudyWord = std::string_view;
using StudyCell = std::variant<std::monostate, float, double, bool, StudyWord>;

// The shortest decimal that reads back as the same value ("inf", "-inf" for
// infinities); a flag as true or false, a word as it is, none as the empty
// text.
std::string shortestDecimal(const StudyCell& cell);

// The value as a double: a float as the double nearest its shortest decimal
// (what a reader of the CSV gets back), a double as it is, a flag as 0 or 1,
// none and a word as NaN.
double decimalValue(const StudyCell& cell);

// A cell as a JSON value: a float as the double nearest its shortest
// decimal (so that it prints as that decimal), a double as it is, a flag as
// a boolean, a word as a string, none and infinities as null.
nlohmann::ordered_json jsonValue(const StudyCell& cell);

}  // namespace flaron
