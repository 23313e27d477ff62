#pragma once

// What an optimisation reports: the options that draw its horn as printed,
// the verified rows' columns, the search's history, the horn's half-section
// and sections, and the summary of goals met or missed.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "profile/horn_profile.hpp"
#include "search/minimax.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/study_run.hpp"
#include "study/optimise/optimise_verification.hpp"

namespace flaron {

// A value to six significant digits, as the options are printed (and the
// verified horn then built from them), and its text.
double printed(double value);
std::string printedText(double value);

// The options of `flaron profile` that draw the horn, in the run's unit.
std::string profileOptions(const profile::ProfileInputs& inputs, const LengthUnit& unit);

// One point the search saw.
struct HistoryEntry {
    std::size_t evaluation;
    std::size_t start;
    double leastTerm;
    double worstConstraint;
};

std::vector<RunColumn<VerifiedRow>> verifiedColumns(const LengthUnit& unit);

// The search's history as its side table.
void emitHistory(RunSink& sink, const std::vector<HistoryEntry>& history, const LengthUnit& unit);

// The optimised horn as the profile draws it: its half-section (for the
// DXF and STEP files) and its inner wall's sections (for a sections file),
// and the start's half-section beside it.
void emitHorn(RunSink& sink, const profile::ProfileInputs& result,
              const profile::ProfileInputs& start, const LengthUnit& unit);

// The verified rows, with S11 at N modes for a Touchstone file, each row's
// cuts where its far field was kept, and the warnings of the model's edges
// the rows met (S11 that moves between N and ceil(4N / 3) modes among them)
// naming their frequencies.
void emitVerification(RowEmitter& out, const std::vector<RunColumn<VerifiedRow>>& columns,
                      const Verification& checked, std::size_t modes, const LengthUnit& unit);

// What the summary says of a run.
struct OptimiseOutcome {
    const search::SearchResult& found;
    const Verification& checked;
    const profile::ProfileInputs& result;
    const HornGoals& goals;
    const LengthUnit& unit;
    std::size_t analyses;
    std::size_t evaluations;
    double seconds;
    // A search beyond the profile's options: the result is its sections
    // (free form: the profile's options draw the horn beneath its
    // corrections; a sections start: no options draw it).
    const SearchGeometry* geometry = nullptr;
    // The time limit that ended the search, where one did.
    std::optional<double> timeLimitSeconds = std::nullopt;
};

// A horn of sections (a free-form or sections search's result): its
// half-section (for the DXF and STEP files), the inner wall's staircase
// from the back face with the input guide ending at z = 0, as the profile
// draws one, in a body of one outer cylinder `wallMm` beyond the widest
// section; the start's likewise; and its sections table.
void emitSections(RunSink& sink, const std::vector<modes::Section>& sections,
                  const std::vector<modes::Section>& start, double wallMm, const LengthUnit& unit);

StudySummary optimiseSummary(const OptimiseOutcome& outcome);

}  // namespace flaron
