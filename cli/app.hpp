#pragma once

// The command line: `flaron COMMAND [options]` for scripted studies, each
// option defined once, which also gives --help.

namespace flaron::cli {

// Parses the arguments, runs the command and returns the exit status: 0,
// or 2 after one error line (and, for a wrong option or value, a second
// line naming the help to read) on standard error.
// `standardOutputClosed`: descriptor 1 was closed when the program started
// (and now leads to /dev/null), so that --help and --version can say they
// could not be written.
int runCommandLine(int argc, char** argv, bool standardOutputClosed = false);

}  // namespace flaron::cli
