// FLARON: design of a conical corrugated horn to a beamwidth, at the console.

#include <unistd.h>

#include <csignal>

#include "dialogue/posix_io.hpp"
#include "dialogue/program.hpp"

int main() {
    // A console that goes away (its pipe closed) costs the console output
    // only: the run goes on and completes its report file. A report file at
    // the process's size limit is a write failure like a full disk, reported
    // as such, not a silent kill that would leave a record cut in two.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    flaron::DescriptorSink output(STDOUT_FILENO);
    flaron::DescriptorSink errors(STDERR_FILENO);
    flaron::DescriptorLineSource input(STDIN_FILENO);
    return flaron::runConsoleProgram(output, ::isatty(STDOUT_FILENO) == 1, input, errors);
}
