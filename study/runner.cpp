/*
 * Takes one study from its arguments to rows in a sink, and turns refused input into a sentence
 * for the user. runStudy prepares the run, sends its header, then hands the run an emitter, which
 * drops repeated warnings and polls the interrupt. An InputError thrown while preparing leaves
 * with its study attached; inputErrorMessage uses that study to write parameter keys in the
 * caller's spelling. The lookups search in order and return the first match.
 */
#include <algorithm>
#include <thread>

#include "study/run.hpp"
#include "study_run.hpp"

namespace flaron {
namespace {

// Threads for a run: the machine's, at most eight (a study's rows are
// independent; more would only wait on the output).
unsigned threadsFor(const RunOptions& options) {
    if (options.threads != 0) {
        return options.threads;
    }
    // hardware_concurrency may return 0 when the count is unknown; the clamp lifts it to 1. Only
    // this default is capped: an explicit 16 stays 16.
    return std::clamp(std::thread::hardware_concurrency(), 1U, 8U);
}

}  // namespace

RowEmitter::RowEmitter(RunSink& sink, const RunOptions& options)
    : sink_(sink), options_(options), threads_(threadsFor(options)) {}

void RowEmitter::warn(const std::vector<StudyWarning>& warnings) {
    for (const StudyWarning& warning : warnings) {
        warn(warning.kind, warning.text);
    }
}

void RowEmitter::warn(const std::string& kind, const std::string& text) {
    // Only the first insertion of a kind succeeds, so a later text of the same kind is dropped
    // even when it differs.
    if (kinds_.insert(kind).second) {
        sink_.warning(text);
    }
}

void RowEmitter::warnOffGrid(const SweepRead& sweep) {
    if (!sweep.range || sweep.range->endsOnStop()) {
        return;
    }
    // The sweep's text is part of the kind, so two different sweeps each get their warning.
    warn("off grid " + sweep.shown, "the sweep " + sweep.shown + " ends at " +
                                        shownOf(sweep.at(sweep.count() - 1)) +
                                        ": its STOP is not on the grid of its START and STEP");
}

void RowEmitter::checkInterrupt() const {
    if (options_.checkInterrupt) {
        options_.checkInterrupt();
    }
}

void runStudy(const StudyDescription& study, const Arguments& arguments, RunSink& sink,
              const RunOptions& options) {
    std::unique_ptr<StudyRun> run;
    try {
        // Preparing comes before sink.begin, so refused input leaves the sink untouched.
        run = study.prepare(arguments);
    } catch (InputError& error) {
        error.setStudy(study);
        // A bare throw passes on the same object, with the study just set.
        throw;
    }
    sink.begin(run->header());
    RowEmitter emitter(sink, options);
    run->run(emitter);
}

std::optional<std::size_t> columnPlace(std::span<const Column> columns, std::string_view quantity,
                                       std::optional<std::size_t> level) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // An absent level matches only a column without one.
        if (columns[i].quantity == quantity && columns[i].level == level) {
            return i;
        }
    }
    return std::nullopt;
}

const Parameter* parameterOf(const StudyDescription& study, std::string_view key) {
    for (const Parameter& parameter : study.parameters) {
        if (parameter.key == key) {
            return &parameter;
        }
    }
    return nullptr;
}

const StudyDescription* studyNamed(std::string_view name) {
    for (const StudyDescription* study : studyDescriptions()) {
        if (study->name == name) {
            return study;
        }
    }
    return nullptr;
}

std::string inputErrorMessage(const InputError& error, Spelling spelling) {
    const auto named = [&](std::string_view key) -> const Parameter* {
        return error.study() == nullptr ? nullptr : parameterOf(*error.study(), key);
    };
    const auto spelled = [&](std::string_view key) -> std::string {
        const Parameter* parameter = named(key);
        if (parameter == nullptr) {
            return std::string(key);
        }
        return std::string(spelling == Spelling::CommandLine ? parameter->option
                                                             : parameter->keyword);
    };
    // {key} in the detail names another parameter.
    std::string detail;
    const std::string text = error.what();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string::npos;
        if (close != std::string::npos &&
            named(std::string_view(text).substr(i + 1, close - i - 1)) != nullptr) {
            detail += spelled(std::string_view(text).substr(i + 1, close - i - 1));
            // Jumps to the closing brace; the loop's increment then steps past it. An unknown key
            // or an unclosed brace is copied as it stands.
            i = close;
        } else {
            detail += text[i];
        }
    }
    if (error.key().empty()) {
        return detail;
    }
    std::string name = spelled(error.key());
    if (!error.qualifier().empty()) {
        name += " " + std::string(error.qualifier());
    }
    return name + ": " + detail;
}

}  // namespace flaron
