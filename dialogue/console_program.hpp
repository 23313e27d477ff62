#pragma once

// The whole console program over its streams: the dialogue, its normal end
// and its error stops.

#include "answers.hpp"
#include "console.hpp"
#include "dialogue.hpp"

namespace flaron {

// Runs the dialogue and returns the exit status: 0 at the normal end (the
// report file closed, then the stop line), kErrorStopStatus after an error
// stop, whose one-line report goes to `errors`. Any other exception that
// escapes the dialogue (running out of memory, say) is reported and ended the
// same way, never left to abort the process.
int runConsoleProgram(ByteSink& consoleBytes, bool consoleIsTerminal, LineSource& input,
                      ByteSink& errors, const ReportOpener& openReport = openReportFile);

}  // namespace flaron
