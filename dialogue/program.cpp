#include "dialogue/program.hpp"

#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <exception>
#include <new>
#include <string>

#include "console_program.hpp"
#include "error_stop.hpp"
#include "posix_io.hpp"

namespace flaron {
namespace {

void reportStop(ByteSink& errors, std::string message) {
    // One line, whatever the exception's text holds.
    std::replace(message.begin(), message.end(), '\n', ' ');
    errors.write("flaron: " + message + "\n");
    errors.flush();
}

// After an error stop, the console brought to a fresh line if it can be:
// one that cannot be written now is not what the stop reports.
void finishAfterStop(Console& console) {
    try {
        console.finishAfterError();
    } catch (const ErrorStop&) {
    }
}

}  // namespace

int runConsoleProgram(ByteSink& consoleBytes, bool consoleIsTerminal, LineSource& input,
                      ByteSink& errors, const ReportOpener& openReport) {
    Console console(consoleBytes, consoleIsTerminal);
    try {
        Dialogue dialogue(console, input, openReport);
        dialogue.run();
        console.finishNormally();
        return 0;
    } catch (const ErrorStop& stop) {
        finishAfterStop(console);
        reportStop(errors, stop.report());
    } catch (const std::bad_alloc&) {
        finishAfterStop(console);
        reportStop(errors, "out of memory");
    } catch (const std::exception& failure) {
        finishAfterStop(console);
        reportStop(errors, std::string("internal error: ") + failure.what());
    }
    return kErrorStopStatus;
}

int runConsoleDialogue() {
    // A console that goes away (its pipe closed) costs the console output
    // only: the run goes on and completes its report file. A report file at
    // the process's size limit is a write failure like a full disk, reported
    // as such, not a silent kill that would leave a record cut in two.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);

    DescriptorSink output(STDOUT_FILENO, OnWriteFailure::Stop);
    DescriptorSink errors(STDERR_FILENO);
    DescriptorLineSource input(STDIN_FILENO);
    return runConsoleProgram(output, ::isatty(STDOUT_FILENO) == 1, input, errors);
}

}  // namespace flaron
