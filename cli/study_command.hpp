#pragma once

// A study as a command of the command line, generated from its description:
// each parameter an option (its spelling, help, kind of value and default
// from the description), the options of the output after them, and the run
// that hands the typed words to the study.

#include <CLI/CLI.hpp>
#include <map>
#include <memory>
#include <string>

#include "study/flaron.hpp"

namespace flaron::cli {

struct StudyCommand {
    const StudyDescription* study = nullptr;
    CLI::App* app = nullptr;
    std::map<std::string, std::string> typed;  // by option, as CLI11 writes them
    std::map<std::string, bool> flags;
};

// The study's command on the application, without its options: a run
// adds the options of the one command it runs only, since every option
// costs its share of a run's start.
std::unique_ptr<StudyCommand> addStudyCommand(CLI::App& app, const StudyDescription& study);
// The command's options.
void addStudyOptions(StudyCommand& command);

// Runs the parsed command into its output. Throws UsageError for a wrong
// output option, InputError for an input the study refuses, OutputError
// for an output that fails.
// `standardOutputClosed`: the caller closed descriptor 1, so that results
// meant for it cannot be written.
void runStudyCommand(const StudyCommand& command, bool standardOutputClosed);

// Plots every table of a dialogue's report file into an SVG document at
// `plotPath` (by default the report's name with .svg for its extension).
// Throws UsageError for a report that cannot be read or is none, and for an
// output that is the report itself.
void plotReport(const std::string& reportPath, std::string plotPath);

}  // namespace flaron::cli
