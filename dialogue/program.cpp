#include "dialogue/program.hpp"

#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "dialogue/error_stop.hpp"

namespace flaron {
namespace {

void reportStop(ByteSink& errors, std::string message) {
    // One line, whatever the exception's text holds.
    std::replace(message.begin(), message.end(), '\n', ' ');
    errors.write("flaron: " + message + "\n");
    errors.flush();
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
        console.finishAfterError();
        reportStop(errors, stop.report());
    } catch (const std::bad_alloc&) {
        console.finishAfterError();
        reportStop(errors, "out of memory");
    } catch (const std::exception& failure) {
        console.finishAfterError();
        reportStop(errors, std::string("internal error: ") + failure.what());
    }
    return kErrorStopStatus;
}

}  // namespace flaron
