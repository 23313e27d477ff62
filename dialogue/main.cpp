// FLARON: design of a conical corrugated horn to a beamwidth, at the console.

#include <unistd.h>

#include <csignal>
#include <string>

#include "dialogue/console.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/error_stop.hpp"
#include "dialogue/posix_io.hpp"

int main() {
    // A console that goes away (its pipe closed) costs the console output
    // only: the run goes on and completes its report file. A report file at
    // the process's size limit is a write failure like a full disk, reported
    // as such, not a silent kill that would leave a record cut in two.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    flaron::DescriptorSink output(STDOUT_FILENO);
    flaron::Console console(output, ::isatty(STDOUT_FILENO) == 1);
    flaron::DescriptorLineSource input(STDIN_FILENO);
    try {
        flaron::Dialogue dialogue(console, input);
        dialogue.run();
        console.finishNormally();
        return 0;  // the report file is closed as the dialogue goes
    } catch (const flaron::ErrorStop& stop) {
        console.finishAfterError();
        const std::string report = "flaron: " + stop.report() + "\n";
        [[maybe_unused]] const ssize_t ignored =
            ::write(STDERR_FILENO, report.data(), report.size());
        return flaron::kErrorStopStatus;
    }
}
