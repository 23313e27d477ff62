// FLARON: design of a conical corrugated horn to a beamwidth. Without
// arguments, the console dialogue; with a command, a scripted study.

#include "cli/app.hpp"
#include "dialogue/program.hpp"

int main(int argc, char** argv) {
    if (argc <= 1) {
        return flaron::runConsoleDialogue();
    }
    return flaron::cli::runCommandLine(argc, argv);
}
