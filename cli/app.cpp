#include "app.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <string>

#include "cad/scratch_registry.hpp"
#include "output.hpp"
#include "study/flaron.hpp"
#include "study_command.hpp"
#include "writers.hpp"

namespace flaron::cli {
namespace {

constexpr int kFailureStatus = 2;

// A message as one plain line: whatever is not printable UTF-8 (a newline
// in a value, a C1 control) shown escaped.
std::string oneLine(std::string_view message) {
    return printableText(message);
}

// Scans a command's arguments before CLI11 does, so that a value left out
// ("-f -b 30") or an option given twice is named as such.
void scanArguments(const CLI::App& command, int argc, char** argv) {
    std::map<std::string, std::size_t> seen;
    const auto looksLikeOption = [](const std::string& word) {
        return word.size() > 1 && word[0] == '-' &&
               std::isdigit(static_cast<unsigned char>(word[1])) == 0 && word[1] != '.';
    };
    for (int i = 2; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--") {
            return;
        }
        if (!looksLikeOption(word)) {
            continue;
        }
        const bool longName = word.starts_with("--");
        const std::size_t equals = word.find('=');
        const std::string name = longName ? word.substr(0, equals) : word.substr(0, 2);
        const bool inlineValue = longName ? equals != std::string::npos : word.size() > 2;
        const CLI::Option* option = nullptr;
        for (const CLI::Option* candidate : command.get_options()) {
            if (candidate->check_name(name)) {
                option = candidate;
            }
        }
        if (option == nullptr || option->get_name() == "--help") {
            continue;  // CLI11 names what it does not know
        }
        if (++seen[option->get_name()] > 1) {
            throw UsageError(option->get_name() + " is given twice");
        }
        if (!inlineValue && option->get_expected_max() != 0 &&
            (i + 1 >= argc || looksLikeOption(argv[i + 1]))) {
            throw UsageError(option->get_name() + " needs a value");
        }
        const bool emptyValue = inlineValue ? (longName && equals + 1 == word.size())
                                            : (i + 1 < argc && argv[i + 1][0] == '\0');
        if (option->get_expected_max() != 0 && emptyValue) {
            throw UsageError(option->get_name() + " needs a value, not an empty one");
        }
    }
}

// The command line of one run: its options, its commands (one per study,
// and the plot of a report), and how it ends.
class CommandLine {
public:
    CommandLine(int argc, char** argv, bool standardOutputClosed)
        : argc_(argc), argv_(argv), standardOutputClosed_(standardOutputClosed) {
        app_.set_version_flag("--version", "flaron " FLARON_VERSION);
        app_.require_subcommand(1);
        for (const StudyDescription* study : studyDescriptions()) {
            studies_.push_back(addStudyCommand(app_, *study));
            if (argc > 1 && study->name == argv[1]) {
                addStudyOptions(*studies_.back());
            }
        }
        plot_ = app_.add_subcommand(
            "plot",
            "draw every table of a report file of the dialogue as an SVG, PNG or PDF document");
        plot_->add_option("report", plotReport_, "the report file")->required()->type_name("FILE");
        plot_
            ->add_option("-o,--output", plotOutput_,
                         "the document: .svg, .png or .pdf (default: the report's name with .svg)")
            ->type_name("FILE");
    }

    int run() {
        if (const std::optional<std::string> wrong = wrongFirstWord()) {
            return refuse(*wrong);
        }
        try {
            app_.parse(argc_, argv_);
        } catch (const CLI::CallForHelp& help) {
            return written(app_.exit(help, std::cout, std::cerr));
        } catch (const CLI::CallForAllHelp& help) {
            return written(app_.exit(help, std::cout, std::cerr));
        } catch (const CLI::CallForVersion& version) {
            return written(app_.exit(version, std::cout, std::cerr));
        } catch (const CLI::ExtrasError&) {
            return refuse("not an option of the command: " + extras());
        } catch (const CLI::ParseError& error) {
            return refuse(error.what());
        }
        return runCommand();
    }

private:
    std::string commandName() const {
        for (const CLI::App* command : app_.get_subcommands({})) {
            if (command->parsed()) {
                return command->get_name();
            }
        }
        return argc_ > 1 && argv_[1][0] != '-' ? std::string(argv_[1]) : std::string();
    }

    int refuse(const std::string& message) const {
        const std::string name = commandName();
        std::cerr << "flaron: " << oneLine(message) << "\n"
                  << "try 'flaron " << (name.empty() ? "" : name + " ") << "--help'\n";
        return kFailureStatus;
    }

    // The help or the version, or a line saying it could not be written.
    int written(int status) const {
        std::cout.flush();
        if (standardOutputClosed_ || !std::cout) {
            std::cerr << "flaron: cannot write to standard output"
                      << (standardOutputClosed_ ? ": it is closed" : "") << "\n";
            return kFailureStatus;
        }
        return status;
    }

    // An unknown option or command, or an option of the command left
    // without its value or given twice.
    std::optional<std::string> wrongFirstWord() const {
        if (argc_ <= 1) {
            return std::nullopt;
        }
        const std::string first = argv_[1];
        if (first[0] == '-') {
            if (first != "-h" && first != "--help" && first != "--version") {
                return "unknown option '" + first + "'";
            }
            return std::nullopt;
        }
        const CLI::App* command = nullptr;
        for (const CLI::App* candidate : app_.get_subcommands({})) {
            if (candidate->get_name() == first) {
                command = candidate;
            }
        }
        if (command == nullptr) {
            return "unknown command '" + first + "'";
        }
        try {
            scanArguments(*command, argc_, argv_);
        } catch (const UsageError& error) {
            return std::string(error.what());
        }
        return std::nullopt;
    }

    // The arguments no option took, in the order they were given,
    // whichever part of CLI11 kept them.
    std::string extras() const {
        const std::vector<std::string> remaining = app_.remaining();
        std::multiset<std::string> left(remaining.begin(), remaining.end());
        for (const CLI::App* command : app_.get_subcommands({})) {
            for (const std::string& extra : command->remaining()) {
                left.insert(extra);
            }
        }
        std::string named;
        for (int i = 1; i < argc_; ++i) {
            const auto found = left.find(argv_[i]);
            if (found != left.end()) {
                named += (named.empty() ? "'" : " '") + std::string(argv_[i]) + "'";
                left.erase(found);
            }
        }
        return named;
    }

    int runCommand() const {
        try {
            if (plot_->parsed()) {
                plotReport(plotReport_, plotOutput_);
            }
            for (const std::unique_ptr<StudyCommand>& study : studies_) {
                if (study->app->parsed()) {
                    runStudyCommand(*study, standardOutputClosed_);
                }
            }
        } catch (const UsageError& error) {
            return refuse(error.what());
        } catch (const InputError& error) {
            return refuse(inputErrorMessage(error, Spelling::CommandLine));
        } catch (const std::bad_alloc&) {
            // The outputs' temporary files went with the unwinding.
            std::cerr << "flaron: out of memory\n";
            return kFailureStatus;
        } catch (const std::exception& error) {
            // An output, a report or a drawing that failed, or anything else.
            std::cerr << "flaron: " << oneLine(error.what()) << "\n";
            return kFailureStatus;
        }
        return 0;
    }

    int argc_;
    char** argv_;
    bool standardOutputClosed_;
    CLI::App app_{
        "FLARON: conical corrugated horns designed to a beamwidth.\n"
        "Without a command, flaron runs its console dialogue.",
        "flaron"};
    std::vector<std::unique_ptr<StudyCommand>> studies_;
    CLI::App* plot_ = nullptr;
    std::string plotReport_;
    std::string plotOutput_;
};

}  // namespace

int runCommandLine(int argc, char** argv, bool standardOutputClosed) {
    // An --output file at the process's size limit is a write failure, with
    // its one error line and the temporary file removed, not a silent kill.
    std::signal(SIGXFSZ, SIG_IGN);
    // A closed standard output (`| head`) ends the run at once and quietly,
    // even when the shell handed down SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    removeTemporariesOnSignals();
    cad::setScratchRegistry({registerTemporary, releaseTemporary});
    CommandLine commandLine(argc, argv, standardOutputClosed);
    return commandLine.run();
}

}  // namespace flaron::cli
