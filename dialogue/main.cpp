// FLARON: design of a conical corrugated horn to a beamwidth, at the console.

#include <unistd.h>

#include <string>

#include "dialogue/console.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/error_stop.hpp"
#include "dialogue/posix_io.hpp"

int main() {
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
