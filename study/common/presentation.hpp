#pragma once

// How a run says what it used and found, in the words and numbers every
// front end shows: the JSON of inputs, units, methods and summaries, and
// the footer lines of the table.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "model/reflector_feed.hpp"
#include "study/common/band.hpp"
#include "study/common/methods.hpp"
#include "study/engine/length_unit.hpp"
#include "study/engine/reader.hpp"
#include "study/run.hpp"

namespace flaron {

// A sweeping parameter as JSON: {"start", "stop", "step"} of a range (its
// "values" are listed by the JSON writer as it writes them: the range is
// added to the header's streamed ranges under `key`), the list of values of
// a list or a single value.
nlohmann::ordered_json sweepJson(const std::string& key, const SweepRead& sweep, RunHeader& header);
// The same into the inputs used, under the parameter's keyword.
void echoSweep(RunHeader& header, const Parameter& parameter, const SweepRead& sweep);
nlohmann::ordered_json valuesJson(const std::vector<float>& values);
// The slant radius as typed: a number, or "inf" (JSON holds no infinity).
nlohmann::ordered_json slantJson(float givenSlant);
// The levels a beamwidth column holds: with the tables, the "3 dB" and
// "6 dB" columns are the crossings at 10 log10 2 and 20 log10 2 dB.
double levelHeld(float levelDb, Method method);
// A value with this many decimals, as a footer line gives it.
std::string fixedDecimals(double value, int decimals);

nlohmann::ordered_json feedJson(const FeedFigures& feed);
nlohmann::ordered_json baseUnits(const LengthUnit& unit);
nlohmann::ordered_json optionalJson(const std::optional<float>& value);
nlohmann::ordered_json methodsJson(const MethodNotes& notes);

// One limit's runs of a band as JSON entries ({from_ghz, to_ghz,
// open_below, open_above}), each added to the footer line in words (" none"
// where there are none).
nlohmann::ordered_json bandRunsJson(const std::vector<BandRun>& runs, std::string& line);
// The runs of a cross-polar band at each limit, with the table's footer
// lines.
nlohmann::ordered_json crossPolarBandJson(const std::vector<std::vector<BandRun>>& runs,
                                          const std::vector<double>& limits, StudySummary& summary);
// The same as the JSON's summary.band of the single hybrid mode, its
// footer ending with what that model is.
nlohmann::ordered_json bandJson(const std::vector<std::vector<BandRun>>& runs,
                                const std::vector<double>& limits, StudySummary& summary);

}  // namespace flaron
