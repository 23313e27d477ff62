// FLARON: design of a conical corrugated horn to a beamwidth. Without
// arguments, the console dialogue; with a command, a scripted study.

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "app.hpp"
#include "dialogue/program.hpp"

namespace {

// A standard descriptor that the caller closed (`2>&-`) would be taken by
// the next file opened, and the program's prompts, tables or warnings
// would land in its report or output file: each closed one is opened on
// /dev/null first, so that what goes to it is discarded instead. Whether
// standard output was one of them.
bool openClosedStandardDescriptors() {
    bool outputClosed = false;
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            outputClosed = outputClosed || descriptor == STDOUT_FILENO;
            if (::open("/dev/null", O_RDWR) < 0) {
                ::_exit(2);
            }
        }
    }
    return outputClosed;
}

}  // namespace

int main(int argc, char** argv) {
    const bool outputClosed = openClosedStandardDescriptors();
    if (argc <= 1) {
        return flaron::runConsoleDialogue();
    }
    return flaron::cli::runCommandLine(argc, argv, outputClosed);
}
