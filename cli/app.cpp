#include "cli/app.hpp"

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

#include "cli/commands.hpp"
#include "cli/report_reader.hpp"
#include "horn/flaron.hpp"
#include "plot/raster.hpp"

namespace flaron::cli {
namespace {

constexpr int kFailureStatus = 2;

// The options of one command as typed; values are parsed and checked after
// CLI11 has matched the names, so that every message names its option.
struct Typed {
    std::string frequency, beamwidth, level = "10", s = "0:1:0.1", method = "pattern";
    std::string aperture, slant, levels = "3,6,10,20";
    std::string theta = "0:180:0.5", phi = "0,45,90", phaseReference = "aperture";
    std::string unit = "mm", format = "table", output, edgeAngle, plot, report, columns;
};

// A message as one line: control characters (a newline in a value) shown
// escaped, \n, \t or \xNN, so that every error is one line.
std::string oneLine(std::string_view message) {
    std::string line;
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            line += "\\n";
        } else if (c == '\t') {
            line += "\\t";
        } else if (byte < 0x20 || byte == 0x7f) {
            std::array<char, 5> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
            line += escaped.data();
        } else {
            line += c;
        }
    }
    return line;
}

// An option that takes a value, with the kind of value in --help and its
// default (if any) shown once, from the variable itself.
CLI::Option* valueOption(CLI::App& command, const std::string& names, std::string& value,
                         const std::string& help, const std::string& type) {
    CLI::Option* option = command.add_option(names, value, help)->type_name(type);
    if (!value.empty()) {
        option->capture_default_str();
    }
    return option;
}

void addCommon(CLI::App& command, Typed& typed) {
    valueOption(command, "-u,--unit", typed.unit,
                "length unit: mm, cm, in or m (any case; inch, millimetre, ... too)", "UNIT");
    valueOption(command, "--format", typed.format, "table, csv, json (or cut for pattern)",
                "FORMAT");
    valueOption(command, "-o,--output", typed.output,
                "write to FILE (through a temporary file and a rename)", "FILE");
    valueOption(command, "--edge-angle", typed.edgeAngle,
                "reflector half-angle in degrees (0, 90]: adds the feed figures; from a "
                "paraboloid's f/D, 2 atan(1 / (4 f/D))",
                "NUMBER");
    valueOption(command, "--plot", typed.plot, "also draw the study in FILE: .svg, .png or .pdf",
                "FILE");
    valueOption(command, "--columns", typed.columns,
                "the columns to write, in this order (default: all; the table, the core ones)",
                "LIST");
}

// Scans a command's arguments before CLI11 does, so that a value left out
// ("-f -b 30") or an option given twice is named as such.
void checkArguments(const CLI::App& command, int argc, char** argv) {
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
        if (!inlineValue && option->get_type_size() != 0 &&
            (i + 1 >= argc || looksLikeOption(argv[i + 1]))) {
            throw UsageError(option->get_name() + " needs a value");
        }
        const bool emptyValue = inlineValue ? (longName && equals + 1 == word.size())
                                            : (i + 1 < argc && argv[i + 1][0] == '\0');
        if (option->get_type_size() != 0 && emptyValue) {
            throw UsageError(option->get_name() + " needs a value, not an empty one");
        }
    }
}

// The option that gives each argument of the studies, in Argument's order.
constexpr std::array<std::string_view, 11> kOptionOf{
    "",           "--frequency", "--beamwidth", "--level",      "--levels",        "--s",
    "--aperture", "--slant",     "--theta",     "--edge-angle", "--method tables",
};

// A refused input as one message: its option, then what is wrong.
std::string messageOf(const InputError& error) {
    const std::string_view option = kOptionOf[static_cast<std::size_t>(error.argument())];
    return option.empty() ? error.what() : std::string(option) + ": " + error.what();
}

float positive(const std::string& text, Argument argument) {
    const std::string_view option = kOptionOf[static_cast<std::size_t>(argument)];
    return checkPositive(parseNumber(text, option.substr(2)), argument, text);
}

Method method(const std::string& typed) {
    const std::string text = lowerCase(typed);
    if (text == "pattern") {
        return Method::Pattern;
    }
    if (text != "tables") {
        throw UsageError("--method: '" + typed + "' is neither pattern nor tables");
    }
    return Method::Tables;
}

// Whether two names reach one file: the same path once made canonical, or
// (for files that exist) the same device and inode.
bool sameFile(const std::string& first, const std::string& second) {
    if (first.empty() || second.empty() || first == "-" || second == "-") {
        return false;
    }
    std::error_code error;
    if (std::filesystem::equivalent(first, second, error)) {
        return true;
    }
    const auto canonicalFirst = std::filesystem::weakly_canonical(first, error);
    const auto canonicalSecond = std::filesystem::weakly_canonical(second, error);
    return !error && canonicalFirst == canonicalSecond;
}

std::vector<std::string> columnNames(const std::string& text) {
    std::vector<std::string> names;
    if (text.empty()) {
        return names;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(',', start);
        names.push_back(
            lowerCase(text.substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos) {
            return names;
        }
        start = end + 1;
    }
}

CommonOptions common(const Typed& typed, const CLI::App& command, bool patternCommand) {
    CommonOptions options{.unit = parseUnit(typed.unit),
                          .format = parseFormat(typed.format),
                          .outputPath = typed.output,
                          .plotPath = typed.plot,
                          .edgeAngleDegrees = {},
                          .columns = columnNames(typed.columns)};
    if (!typed.plot.empty() && sameFile(typed.plot, typed.output)) {
        throw UsageError("--plot: the same file as --output");
    }
    if (!typed.plot.empty() && !plot::documentFormatOf(typed.plot)) {
        throw UsageError("--plot: '" + typed.plot + "' names none of .svg, .png or .pdf");
    }
    for (const CLI::Option* option : command.get_options()) {
        if (option->count() > 0 && option->get_name() != "--help") {
            const std::string& name = option->get_name();
            options.given[name.substr(name.find_first_not_of('-'))] = option->as<std::string>();
        }
    }
    if (options.format == Format::Cut && !patternCommand) {
        throw UsageError("--format: cut is for the pattern command only");
    }
    if (options.format == Format::Cut && !options.columns.empty()) {
        throw UsageError("--columns: a .cut file has its own fixed layout");
    }
    if (!typed.edgeAngle.empty()) {
        if (options.format == Format::Cut) {
            throw UsageError("--edge-angle: no feed figures in a .cut file");
        }
        const float edge = parseNumber(typed.edgeAngle, "edge-angle");
        checkEdgeAngle(edge, typed.edgeAngle);
        options.edgeAngleDegrees = edge;
    }
    return options;
}

// The radii of response and pattern: in inches as the dialogue converts them.
HornRadii radii(const Typed& typed, const LengthUnit& unit) {
    const float aperture = positive(typed.aperture, Argument::Aperture);
    const float slant = parseNumberOrInfinity(typed.slant, "slant");
    const HornRadii result{unit.toInches(aperture),
                           std::isinf(slant) ? slant : unit.toInches(slant), aperture, slant};
    checkRadii(result, typed.aperture, typed.slant);
    return result;
}

constexpr const char* kMethodHelp =
    "pattern (solved from the far field at each level) or tables (the universal tables: their "
    "3 and 6 dB are the half-power and half-field levels 10 log10 2 = 3.0103 and 20 log10 2 = "
    "6.0206 dB)";

CLI::App* addDesign(CLI::App& app, Typed& typed) {
    CLI::App* design =
        app.add_subcommand("design", "design horns to a beamwidth over a sweep of S");
    valueOption(*design, "-f,--frequency", typed.frequency, "design frequency in GHz", "NUMBER")
        ->required();
    valueOption(*design, "-b,--beamwidth", typed.beamwidth, "full beamwidth in degrees (0, 180)",
                "NUMBER")
        ->required();
    valueOption(*design, "-l,--level", typed.level, "level of the beamwidth in dB (0, 40]",
                "NUMBER");
    valueOption(*design, "--s", typed.s, "phase deviation S in cycles: S0:S1:DS or one value",
                "RANGE");
    valueOption(*design, "--method", typed.method, kMethodHelp, "METHOD");
    addCommon(*design, typed);
    return design;
}

CLI::App* addResponse(CLI::App& app, Typed& typed) {
    CLI::App* response =
        app.add_subcommand("response", "beamwidths, gain and phase centre over a frequency band");
    valueOption(*response, "-a,--aperture", typed.aperture, "aperture radius", "NUMBER")
        ->required();
    valueOption(*response, "-r,--slant", typed.slant, "slant radius, or inf", "NUMBER")->required();
    valueOption(*response, "-f,--frequency", typed.frequency, "frequencies in GHz: F0:F1:DF",
                "RANGE")
        ->required();
    valueOption(*response, "--levels", typed.levels, "beamwidth levels in dB: L1,L2,...", "LIST");
    valueOption(*response, "--method", typed.method, kMethodHelp, "METHOD");
    addCommon(*response, typed);
    return response;
}

CLI::App* addPattern(CLI::App& app, Typed& typed) {
    CLI::App* pattern = app.add_subcommand("pattern", "the far-field pattern of a horn");
    valueOption(*pattern, "-a,--aperture", typed.aperture, "aperture radius", "NUMBER")->required();
    valueOption(*pattern, "-r,--slant", typed.slant, "slant radius, or inf", "NUMBER")->required();
    valueOption(*pattern, "-f,--frequency", typed.frequency,
                "frequencies in GHz: F1,F2,... or F0:F1:DF", "LIST|RANGE")
        ->required();
    valueOption(*pattern, "--theta", typed.theta, "angles in degrees [0, 180]: T0:T1:DT", "RANGE");
    valueOption(*pattern, "--phi", typed.phi, "cut planes in degrees (cut format only)", "LIST");
    valueOption(*pattern, "--phase-reference", typed.phaseReference,
                "aperture or phase-centre (phase-center too; cut format only)", "WORD");
    addCommon(*pattern, typed);
    return pattern;
}

void runDesignCommand(const Typed& typed, const CLI::App& command) {
    const float levelDb = parseNumber(typed.level, "level");
    checkLevel(levelDb, Argument::Level, typed.level);
    const DesignStudy study{positive(typed.frequency, Argument::Frequency),
                            parseNumber(typed.beamwidth, "beamwidth"), levelDb,
                            parseRange(typed.s, "s"), method(typed.method)};
    const std::array<std::string, 1> shownLevel{typed.level};
    checkLevels({levelDb}, study.method, shownLevel);
    checkBeamwidth(study.beamwidthDegrees, typed.beamwidth);
    const CommonOptions options = common(typed, command, false);
    checkDesignSweep({study.frequencyGHz, study.beamwidthDegrees, levelDb, study.method,
                      options.edgeAngleDegrees},
                     study.phaseDeviations, typed.beamwidth);
    runDesign(study, options);
}

void runResponseCommand(const Typed& typed, const CLI::App& command) {
    const CommonOptions options = common(typed, command, false);
    ResponseStudy study{};
    study.radii = radii(typed, options.unit);
    study.frequencies = parseRange(typed.frequency, "frequency");
    const std::array<float, 2> ends{study.frequencies.start, study.frequencies.stop};
    checkFrequencies(ends, false);
    std::vector<std::string> levels;
    for (const std::string_view level : splitList(typed.levels)) {
        study.levelsDb.push_back(parseNumber(level, "levels"));
        levels.emplace_back(level);
    }
    study.method = method(typed.method);
    checkLevels(study.levelsDb, study.method, levels);
    checkRows(double(study.frequencies.count()));
    checkHornBounded(
        study.radii,
        std::fmax(study.frequencies.start, study.frequencies.at(study.frequencies.count() - 1)),
        false);
    runResponse(study, options);
}

void runPatternCommand(const Typed& typed, const CLI::App& command) {
    const CommonOptions options = common(typed, command, true);
    PatternStudy study{};
    study.radii = radii(typed, options.unit);
    // Counted before the values are made: a huge range is refused, not built.
    if (typed.frequency.find(':') != std::string::npos) {
        study.frequencyRange = parseRange(typed.frequency, "frequency");
        checkRows(double(study.frequencyRange->count()));
    }
    study.frequenciesGHz = parseRangeOrList(typed.frequency, "frequency");
    checkFrequencies(study.frequenciesGHz, true);
    study.theta = parseRange(typed.theta, "theta");
    checkAngles(study.theta);
    const bool cut = options.format == Format::Cut;
    if (!cut && (command.get_option("--phi")->count() > 0 ||
                 command.get_option("--phase-reference")->count() > 0)) {
        throw UsageError("--phi and --phase-reference go with --format cut only");
    }
    study.phiDegrees = parseList(typed.phi, "phi");
    const std::string reference = lowerCase(typed.phaseReference);
    if (reference != "aperture" && reference != "phase-centre" && reference != "phase-center") {
        throw UsageError("--phase-reference: '" + typed.phaseReference +
                         "' is neither aperture nor phase-centre");
    }
    study.aboutPhaseCentre = reference != "aperture";
    const std::size_t planes = cut ? study.phiDegrees.size() : 1;
    checkRows(double(study.frequenciesGHz.size()) * double(study.theta.count()) * double(planes));
    checkHornBounded(study.radii,
                     *std::max_element(study.frequenciesGHz.begin(), study.frequenciesGHz.end()),
                     true);
    runPattern(study, options);
}

CLI::App* addPlot(CLI::App& app, Typed& typed) {
    CLI::App* plotCommand = app.add_subcommand(
        "plot", "draw every table of a report file of the dialogue as an SVG, PNG or PDF document");
    plotCommand->add_option("report", typed.report, "the report file")
        ->required()
        ->type_name("FILE");
    plotCommand
        ->add_option("-o,--output", typed.output,
                     "the document: .svg, .png or .pdf (default: the report's name with .svg)")
        ->type_name("FILE");
    return plotCommand;
}

// The command line of one run: its options, its commands, and how it ends.
class CommandLine {
public:
    CommandLine(int argc, char** argv, bool standardOutputClosed)
        : argc_(argc), argv_(argv), standardOutputClosed_(standardOutputClosed) {
        app_.set_version_flag("--version", "flaron " FLARON_VERSION);
        app_.require_subcommand(1);
        design_ = addDesign(app_, typed_);
        response_ = addResponse(app_, typed_);
        pattern_ = addPattern(app_, typed_);
        plot_ = addPlot(app_, typed_);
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
        for (const CLI::App* command : {design_, response_, pattern_, plot_}) {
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
        if (first != "design" && first != "response" && first != "pattern" && first != "plot") {
            return "unknown command '" + first + "'";
        }
        try {
            checkArguments(*app_.get_subcommand(first), argc_, argv_);
        } catch (const UsageError& error) {
            return std::string(error.what());
        }
        return std::nullopt;
    }

    // The arguments no option took, in the order they were given,
    // whichever part of CLI11 kept them.
    std::string extras() const {
        std::multiset<std::string> left;
        for (const CLI::App* command :
             std::initializer_list<const CLI::App*>{&app_, design_, response_, pattern_, plot_}) {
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
                plotReport(typed_.report, typed_.output);
            } else if (design_->parsed()) {
                runDesignCommand(typed_, *design_);
            } else if (response_->parsed()) {
                runResponseCommand(typed_, *response_);
            } else {
                runPatternCommand(typed_, *pattern_);
            }
        } catch (const UsageError& error) {
            return refuse(error.what());
        } catch (const InputError& error) {
            return refuse(messageOf(error));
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
    Typed typed_;
    CLI::App* design_ = nullptr;
    CLI::App* response_ = nullptr;
    CLI::App* pattern_ = nullptr;
    CLI::App* plot_ = nullptr;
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
    CommandLine commandLine(argc, argv, standardOutputClosed);
    return commandLine.run();
}

}  // namespace flaron::cli
