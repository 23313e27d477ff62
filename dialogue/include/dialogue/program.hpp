#pragma once

// The console dialogue as `main` runs it: the whole program on the
// process's standard input, output and error.

namespace flaron {

// Runs the dialogue and returns the exit status: 0 at the normal end, the
// error stop's status after one.
int runConsoleDialogue();

}  // namespace flaron
