/*
 * Makes a command-line subcommand from the description of a study and runs the study from what was
 * typed. Options are bound to strings and flags inside a StudyCommand, which CLI11 fills while it
 * parses, so the object must outlive the parsing and be read only after it. Running first checks
 * the format, the columns and the output files, then collects the typed parameters. It ends in one
 * of two ways: a single part whose text goes to a listener, or a whole run written through
 * StudyOutput.
 */
#include "study_command.hpp"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "output.hpp"
#include "plot/raster.hpp"
#include "study_output.hpp"
#include "writers.hpp"

namespace flaron::cli {
namespace {

// A word of the command line in lower case: formats and columns are read
// in any case.
std::string lowerCaseOf(std::string_view text) {
    // Works on ASCII letters alone, so the result does not depend on the locale and other bytes
    // pass unchanged.
    std::string lower(text);
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return lower;
}

// An option that takes a value, with the kind of value in --help and its
// default (if any) shown once, from the variable itself.
CLI::Option* valueOption(CLI::App& command, const std::string& names, std::string& value,
                         const std::string& help, std::string_view type) {
    // The option keeps a reference to value and parsing writes into it. A default must already be
    // in value when this is called, since it is captured for --help here.
    CLI::Option* option = command.add_option(names, value, help)->type_name(std::string(type));
    if (!value.empty()) {
        option->capture_default_str();
    }
    return option;
}

// CLI11 takes the names of one option as a list with commas, in the form "-o,--output".
std::string namesOf(const Parameter& parameter) {
    return parameter.shortOption.empty()
               ? optionOf(parameter)
               : std::string(parameter.shortOption) + "," + optionOf(parameter);
}

// Flags are stored under the key of the parameter, other values under the spelling of their
// option; runStudyCommand looks them up in the same two ways.
void addParameter(StudyCommand& command, const Parameter& parameter) {
    const std::string help = spelledText(parameter.help, *command.study, Spelling::CommandLine);
    if (parameter.takes == Takes::Flag) {
        // Indexing makes the entry even if the flag is never typed, so the later lookup with at()
        // finds it.
        command.app->add_flag(optionOf(parameter), command.flags[std::string(parameter.key)], help);
        return;
    }
    std::string& value = command.typed[optionOf(parameter)];
    // Set before the option is made, so that it is both the value used when nothing is typed and
    // the default shown in the help.
    value = parameter.defaultValue;
    CLI::Option* option =
        valueOption(*command.app, namesOf(parameter), value, help, parameter.type);
    if (parameter.required) {
        option->required();
    }
}

// The formats of a study: table, csv, json and its views, in words.
std::vector<std::string_view> formatsOf(const StudyDescription& study) {
    std::vector<std::string_view> formats{"table", "csv", "json"};
    formats.insert(formats.end(), study.views.begin(), study.views.end());
    return formats;
}

// The last separator is the caller's: table, csv and json with " or " give "table, csv or json",
// and with ", " a plain list. A single word gets no separator.
std::string listed(const std::vector<std::string_view>& words, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += i == 0 ? "" : (i + 1 == words.size() ? std::string(last) : ", ");
        text += words[i];
    }
    return text;
}

// The options of the output, after the study's own: the unit and the rim
// (the study's parameters that every front end shares) among them, in the
// order the JSON's "given" lists them.
void addOutputOptions(StudyCommand& command) {
    const StudyDescription& study = *command.study;
    for (const FileOption& file : study.files) {
        valueOption(*command.app, std::string(file.option), command.typed[std::string(file.option)],
                    std::string(file.help), "FILE");
    }
    // The unit and the edge angle are added here and left out by addStudyOptions. The two places
    // must agree, as CLI11 refuses an option name added twice.
    if (const Parameter* unit = parameterOf(study, "unit")) {
        addParameter(command, *unit);
    }
    std::string& format = command.typed["--format"];
    // Never empty from here on, so outputOptions and runStudyCommand can read the format without
    // asking whether it was typed.
    format = "table";
    valueOption(*command.app, "--format", format, listed(formatsOf(study), " or "), "FORMAT");
    valueOption(*command.app, "-o,--output", command.typed["--output"],
                "write to FILE (through a temporary file and a rename)", "FILE");
    if (const Parameter* edge = parameterOf(study, "edge-angle")) {
        addParameter(command, *edge);
    }
    valueOption(*command.app, "--plot", command.typed["--plot"],
                "also draw the study in FILE: .svg, .png or .pdf", "FILE");
    valueOption(*command.app, "--columns", command.typed["--columns"],
                "the columns to write, in this order (default: all; the table, the core ones)",
                "LIST");
}

// No text means no choice of columns, hence an empty list and not one empty name. Otherwise each
// comma parts two names, so "S,Gain" gives "s" and "gain"; spaces are not trimmed.
std::vector<std::string> columnNames(const std::string& text) {
    std::vector<std::string> names;
    if (text.empty()) {
        return names;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(',', start);
        // For the last name end is npos, which substr takes as "up to the end of the text".
        names.push_back(
            lowerCaseOf(text.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) {
            return names;
        }
        start = end + 1;
    }
}

// Counts only what was typed: a default leaves the count at 0. The option must have been added to
// the app, since get_option throws for an unknown name.
bool given(const CLI::App& app, const std::string& option) {
    return app.get_option(option)->count() > 0;
}

// Gives an empty text for an option that was not typed, even if it has a default, so an empty path
// stands for "no such file".
std::string typedOf(const StudyCommand& command, const std::string& option) {
    return given(*command.app, option) ? command.typed.at(option) : std::string();
}

// No output reaches another output or a file the run reads (a sections
// file): either would be replaced by another output, the input before it
// is read back or when the run ends.
void refuseSharedFiles(const StudyCommand& command,
                       const std::vector<std::pair<std::string, std::string>>& outputs) {
    // Each pair is compared once and the message opens with the later of the two: "--plot: the
    // same file as --output".
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            if (reachSameFile(outputs[i].second, outputs[j].second)) {
                throw UsageError(outputs[j].first + ": the same file as " + outputs[i].first);
            }
        }
    }
    for (const Parameter& parameter : command.study->parameters) {
        // Of the parameters only tables are checked as inputs. Those for Python alone have no
        // option here, and asking for one would throw.
        if (parameter.takes != Takes::Table || parameter.pythonOnly) {
            continue;
        }
        const std::string input = typedOf(command, optionOf(parameter));
        const auto reachesInput = [&](const auto& output) {
            return reachSameFile(input, output.second);
        };
        const auto output = std::find_if(outputs.begin(), outputs.end(), reachesInput);
        if (output != outputs.end()) {
            throw UsageError(output->first + ": '" + output->second +
                             "' would overwrite the input of " + optionOf(parameter) +
                             ": name another file");
        }
    }
}

// The format, the output files and the columns, checked; the options as
// typed.
OutputOptions outputOptions(const StudyCommand& command) {
    // Everything is checked before the caller makes its StudyOutput, so a wrong option ends the
    // run ahead of the study.
    const CLI::App& app = *command.app;
    OutputOptions options;
    const std::string format = lowerCaseOf(command.typed.at("--format"));
    const std::vector<std::string_view> formats = formatsOf(*command.study);
    if (std::find(formats.begin(), formats.end(), format) == formats.end()) {
        throw UsageError("--format: '" + command.typed.at("--format") + "' is none of " +
                         listed(formats, ", "));
    }
    // Dereferenced without a test: the name is in the list of formatsOf, so formatNamed must know
    // every view a study may list.
    options.format = *formatNamed(format);
    options.outputPath = typedOf(command, "--output");
    options.plotPath = typedOf(command, "--plot");
    options.columns = columnNames(typedOf(command, "--columns"));
    if (!options.plotPath.empty() && !plot::documentFormatOf(options.plotPath)) {
        throw UsageError("--plot: '" + options.plotPath + "' names none of .svg, .png or .pdf");
    }
    if (options.format == Format::Cut && !options.columns.empty()) {
        throw UsageError("--columns: a .cut file has its own fixed layout");
    }
    std::vector<std::pair<std::string, std::string>> files{{"--output", options.outputPath},
                                                           {"--plot", options.plotPath}};
    for (const FileOption& file : command.study->files) {
        const std::string path = typedOf(command, std::string(file.option));
        // The path joins the comparison with the other outputs, while options.files keeps only the
        // files asked for; runStudyCommand relies on that to tell which kinds are wanted.
        files.emplace_back(file.option, path);
        if (!path.empty()) {
            options.files[std::string(file.option)] = path;
        }
    }
    refuseSharedFiles(command, files);
    // Records what was typed, without defaults, in the order the options were added. The name is
    // the long one where there is one, and its dashes are dropped: "-o out.csv" is recorded as
    // "output".
    for (const CLI::Option* option : app.get_options()) {
        if (option->count() > 0 && option->get_name() != "--help") {
            const std::string& name = option->get_name();
            options.given[name.substr(name.find_first_not_of('-'))] = option->as<std::string>();
        }
    }
    return options;
}

}  // namespace

// Only the address of the study is kept, so the description must outlive the command. The options
// are not added yet; addStudyOptions must run before the command line is parsed.
std::unique_ptr<StudyCommand> addStudyCommand(CLI::App& app, const StudyDescription& study) {
    auto command = std::make_unique<StudyCommand>();
    command->study = &study;
    command->app = app.add_subcommand(std::string(study.name), std::string(study.help));
    return command;
}

// The study's own parameters come first, then those of the output. A parameter meant for Python
// alone gets no option, so every later loop over the parameters has to pass it over too.
void addStudyOptions(StudyCommand& command) {
    for (const Parameter& parameter : command.study->parameters) {
        if (parameter.key != "unit" && parameter.key != "edge-angle" && !parameter.pythonOnly) {
            addParameter(command, parameter);
        }
    }
    addOutputOptions(command);
}

namespace {
// A part's run writes nothing but its progress.
class PartProgress : public RunSink {
public:
    void begin(const RunHeader& header) override { static_cast<void>(header); }
    void row(std::span<const StudyCell> cells) override { static_cast<void>(cells); }
    void warning(std::string_view text) override { static_cast<void>(text); }
    void progress(std::size_t done, std::size_t total) override { ticks_.tick(done, total); }
    void finish(const StudySummary& summary) override { static_cast<void>(summary); }

private:
    Progress ticks_;
};
}  // namespace

// Call it only after parsing. The output options are checked for a part's run as well, though such
// a run writes no output of its own.
void runStudyCommand(const StudyCommand& command, bool standardOutputClosed) {
    OutputOptions options = outputOptions(command);
    options.standardOutputClosed = standardOutputClosed;
    // The view is the format in lower case, the same word outputOptions has already accepted, so
    // the study and its output agree on it.
    Arguments arguments{.spelling = Spelling::CommandLine,
                        .view = lowerCaseOf(command.typed.at("--format")),
                        .given = {}};
    for (const Parameter& parameter : command.study->parameters) {
        if (parameter.pythonOnly) {
            continue;
        }
        if (parameter.takes == Takes::Flag) {
            // A flag is passed on only when set; one left out is absent from the arguments, not
            // false.
            if (command.flags.at(std::string(parameter.key))) {
                arguments.given[std::string(parameter.key)] = true;
            }
        } else if (given(*command.app, optionOf(parameter))) {
            // Defaults are not passed on: a parameter left untyped is missing from given, which
            // keeps it apart from one typed with the default value.
            arguments.given[std::string(parameter.key)] = command.typed.at(optionOf(parameter));
        }
    }
    // The study learns just which kinds of file are wanted; their paths stay in the options, which
    // go to StudyOutput.
    for (const FileOption& file : command.study->files) {
        if (options.files.contains(std::string(file.option))) {
            arguments.files.insert(file.kind);
        }
    }
    const SharedRun& shared = sharedRun();
    // A part returns before StudyOutput is made, so its result reaches the listener alone.
    if (shared.part) {
        PartProgress progress;
        const std::optional<std::string> part =
            runStudyPart(*command.study, arguments, *shared.part, progress);
        // The run may give no part, and then the listener is not called.
        if (part && shared.listener != nullptr) {
            shared.listener(*part);
        }
        return;
    }
    StudyOutput output(*command.study, options);
    RunOptions run;
    // Hands over the parts already made, if the shared run has them; a part's run never gets here.
    run.madeParts = shared.madeParts;
    runStudy(*command.study, arguments, output, run);
}

}  // namespace flaron::cli
