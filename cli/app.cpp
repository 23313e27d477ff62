#include "cli/app.hpp"

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cmath>
#include <csignal>
#include <iostream>
#include <string>

#include "cli/commands.hpp"
#include "cli/report_reader.hpp"

namespace flaron::cli {
namespace {

constexpr int kFailureStatus = 2;

// The options of one command as typed; values are parsed and checked after
// CLI11 has matched the names, so that every message names its option.
struct Typed {
    std::string frequency, beamwidth, level = "10", s = "0:1:0.1", method = "pattern";
    std::string aperture, slant, levels = "3,6,10,20";
    std::string theta = "0:180:0.5", phi = "0,45,90", phaseReference = "aperture";
    std::string unit = "mm", format = "table", output, edgeAngle, plot, report;
};

void addCommon(CLI::App& command, Typed& typed) {
    command.add_option("-u,--unit", typed.unit, "length unit: mm, cm, in or m")->default_str("mm");
    command.add_option("--format", typed.format, "table, csv, json (or cut for pattern)")
        ->default_str("table");
    command.add_option("-o,--output", typed.output,
                       "write to FILE (through a temporary file and a rename)");
    command.add_option("--edge-angle", typed.edgeAngle,
                       "reflector half-angle in degrees (0, 90]: adds the feed figures");
    command.add_option("--plot", typed.plot, "also draw the study as an SVG document in FILE");
}

float positive(const std::string& text, const std::string& option) {
    const float value = parseNumber(text, option);
    if (!(value > 0.0f)) {
        throw UsageError("--" + option + ": " + text + " is not above 0");
    }
    return value;
}

// A beamwidth level: above 0 and at most 40 dB below the peak.
float checkedLevel(float value, const std::string& option) {
    if (!(value > 0.0f && value <= 40.0f)) {
        throw UsageError("--" + option + ": " + levelName(value) + " dB is outside (0, 40]");
    }
    return value;
}

Method method(const std::string& text, const std::vector<float>& levelsDb) {
    if (text == "pattern") {
        return Method::Pattern;
    }
    if (text != "tables") {
        throw UsageError("--method: '" + text + "' is neither pattern nor tables");
    }
    for (const float value : levelsDb) {
        if (value != 3.0f && value != 6.0f && value != 10.0f && value != 20.0f) {
            throw UsageError("--method tables: the tables know 3, 6, 10 and 20 dB only, not " +
                             levelName(value) + " dB");
        }
    }
    return Method::Tables;
}

void checkRows(double rows) {
    if (rows > double(kMostRows)) {
        throw UsageError("the run would write " + std::to_string(static_cast<long long>(rows)) +
                         " rows, more than " + std::to_string(kMostRows));
    }
}

CommonOptions common(const Typed& typed, const CLI::App& command, bool patternCommand) {
    CommonOptions options{
        parseUnit(typed.unit), parseFormat(typed.format), typed.output, typed.plot, {}, {}};
    if (!typed.plot.empty() && typed.plot == typed.output) {
        throw UsageError("--plot: the same file as --output");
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
    if (!typed.edgeAngle.empty()) {
        if (options.format == Format::Cut) {
            throw UsageError("--edge-angle: no feed figures in a .cut file");
        }
        const float edge = parseNumber(typed.edgeAngle, "edge-angle");
        if (!(edge > 0.0f && edge <= 90.0f)) {
            throw UsageError("--edge-angle: " + typed.edgeAngle + " is outside (0, 90]");
        }
        options.edgeAngleDegrees = edge;
    }
    return options;
}

// The radii of response and pattern: in inches as the dialogue converts them.
HornRadii radii(const Typed& typed, const LengthUnit& unit) {
    const float aperture = positive(typed.aperture, "aperture");
    const float slant = parseNumberOrInfinity(typed.slant, "slant");
    if (!(slant > aperture)) {
        throw UsageError("--slant: " + typed.slant +
                         " is not larger than the aperture radius: no cone has it");
    }
    return {unit.toInches(aperture), std::isinf(slant) ? slant : unit.toInches(slant), aperture,
            slant};
}

}  // namespace

int runCommandLine(int argc, char** argv) {
    // An --output file at the process's size limit is a write failure, with
    // its one error line and the temporary file removed, not a silent kill.
    std::signal(SIGXFSZ, SIG_IGN);
    // A closed standard output (`| head`) ends the run at once and quietly,
    // even when the shell handed down SIGPIPE ignored.
    std::signal(SIGPIPE, SIG_DFL);
    CLI::App app{
        "FLARON: conical corrugated horns designed to a beamwidth.\n"
        "Without a command, flaron runs its console dialogue.",
        "flaron"};
    app.set_version_flag("--version", "flaron " FLARON_VERSION);
    app.require_subcommand(1);
    Typed typed;

    CLI::App* design =
        app.add_subcommand("design", "design horns to a beamwidth over a sweep of S");
    design->add_option("-f,--frequency", typed.frequency, "design frequency in GHz")->required();
    design->add_option("-b,--beamwidth", typed.beamwidth, "full beamwidth in degrees (0, 180)")
        ->required();
    design->add_option("-l,--level", typed.level, "level of the beamwidth in dB (0, 40]")
        ->default_str("10");
    design->add_option("--s", typed.s, "phase deviation S in cycles: S0:S1:DS or one value")
        ->default_str("0:1:0.1");
    design->add_option("--method", typed.method, "pattern or tables")->default_str("pattern");
    addCommon(*design, typed);

    CLI::App* response =
        app.add_subcommand("response", "beamwidths, gain and phase centre over a frequency band");
    response->add_option("-a,--aperture", typed.aperture, "aperture radius")->required();
    response->add_option("-r,--slant", typed.slant, "slant radius, or inf")->required();
    response->add_option("-f,--frequency", typed.frequency, "frequencies in GHz: F0:F1:DF")
        ->required();
    response->add_option("--levels", typed.levels, "beamwidth levels in dB: L1,L2,...")
        ->default_str("3,6,10,20");
    response->add_option("--method", typed.method, "pattern or tables")->default_str("pattern");
    addCommon(*response, typed);

    CLI::App* pattern = app.add_subcommand("pattern", "the far-field pattern of a horn");
    pattern->add_option("-a,--aperture", typed.aperture, "aperture radius")->required();
    pattern->add_option("-r,--slant", typed.slant, "slant radius, or inf")->required();
    pattern
        ->add_option("-f,--frequency", typed.frequency, "frequencies in GHz: F1,F2,... or F0:F1:DF")
        ->required();
    pattern->add_option("--theta", typed.theta, "angles in degrees [0, 180]: T0:T1:DT")
        ->default_str("0:180:0.5");
    pattern->add_option("--phi", typed.phi, "cut planes in degrees (cut format only)")
        ->default_str("0,45,90");
    pattern
        ->add_option("--phase-reference", typed.phaseReference,
                     "aperture or phase-centre (cut format only)")
        ->default_str("aperture");
    addCommon(*pattern, typed);

    CLI::App* plotCommand = app.add_subcommand(
        "plot", "draw every table of a report file of the dialogue as an SVG document");
    plotCommand->add_option("report", typed.report, "the report file")->required();
    plotCommand->add_option("-o,--output", typed.output,
                            "the SVG document (default: the report's name with .svg)");

    const auto commandName = [&]() -> std::string {
        for (const CLI::App* command : {design, response, pattern, plotCommand}) {
            if (command->parsed()) {
                return command->get_name();
            }
        }
        return "";
    };
    const auto refuse = [&](const std::string& message) {
        const std::string name = commandName();
        std::cerr << "flaron: " << message << "\n"
                  << "try 'flaron " << (name.empty() ? "" : name + " ") << "--help'\n";
        return kFailureStatus;
    };

    if (argc > 1 && argv[1][0] != '-') {
        const std::string name = argv[1];
        if (name != "design" && name != "response" && name != "pattern" && name != "plot") {
            return refuse("unknown command '" + name + "'");
        }
    }
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& help) {
        return app.exit(help, std::cout, std::cerr);
    } catch (const CLI::CallForAllHelp& help) {
        return app.exit(help, std::cout, std::cerr);
    } catch (const CLI::CallForVersion& version) {
        return app.exit(version, std::cout, std::cerr);
    } catch (const CLI::ParseError& error) {
        return refuse(error.what());
    }

    try {
        if (plotCommand->parsed()) {
            plotReport(typed.report, typed.output);
        } else if (design->parsed()) {
            const float levelDb = checkedLevel(parseNumber(typed.level, "level"), "level");
            const DesignStudy study{positive(typed.frequency, "frequency"),
                                    parseNumber(typed.beamwidth, "beamwidth"), levelDb,
                                    parseRange(typed.s, "s"), method(typed.method, {levelDb})};
            if (!(study.beamwidthDegrees > 0.0f && study.beamwidthDegrees < 180.0f)) {
                throw UsageError("--beamwidth: " + typed.beamwidth + " is outside (0, 180)");
            }
            if (study.phaseDeviations.start < 0.0f || study.phaseDeviations.stop < 0.0f) {
                throw UsageError("--s: an S below 0 gives a negative slant radius");
            }
            const CommonOptions options = common(typed, *design, false);
            checkRows(double(study.phaseDeviations.count()));
            runDesign(study, options);
        } else if (response->parsed()) {
            const CommonOptions options = common(typed, *response, false);
            ResponseStudy study{};
            study.radii = radii(typed, options.unit);
            study.frequencies = parseRange(typed.frequency, "frequency");
            if (!(study.frequencies.start > 0.0f && study.frequencies.stop > 0.0f)) {
                throw UsageError("--frequency: a frequency is not above 0");
            }
            study.levelsDb = parseList(typed.levels, "levels");
            for (std::size_t i = 0; i < study.levelsDb.size(); ++i) {
                checkedLevel(study.levelsDb[i], "levels");
                for (std::size_t j = 0; j < i; ++j) {
                    if (study.levelsDb[j] == study.levelsDb[i]) {
                        throw UsageError("--levels: " + levelName(study.levelsDb[i]) +
                                         " dB is given twice");
                    }
                }
            }
            study.method = method(typed.method, study.levelsDb);
            checkRows(double(study.frequencies.count()));
            runResponse(study, options);
        } else {
            const CommonOptions options = common(typed, *pattern, true);
            PatternStudy study{};
            study.radii = radii(typed, options.unit);
            // Counted before the values are made: a huge range is refused, not built.
            if (typed.frequency.find(':') != std::string::npos) {
                checkRows(double(parseRange(typed.frequency, "frequency").count()));
            }
            study.frequenciesGHz = parseRangeOrList(typed.frequency, "frequency");
            for (const float frequency : study.frequenciesGHz) {
                if (!(frequency > 0.0f)) {
                    throw UsageError("--frequency: " + levelName(frequency) + " is not above 0");
                }
            }
            study.theta = parseRange(typed.theta, "theta");
            const float lastAngle = study.theta.at(study.theta.count() - 1);
            if (std::fmin(study.theta.start, lastAngle) < 0.0f ||
                std::fmax(study.theta.start, lastAngle) > 180.0f) {
                throw UsageError("--theta: an angle is outside [0, 180]");
            }
            const bool cut = options.format == Format::Cut;
            if (!cut && (pattern->get_option("--phi")->count() > 0 ||
                         pattern->get_option("--phase-reference")->count() > 0)) {
                throw UsageError("--phi and --phase-reference go with --format cut only");
            }
            study.phiDegrees = parseList(typed.phi, "phi");
            if (typed.phaseReference != "aperture" && typed.phaseReference != "phase-centre") {
                throw UsageError("--phase-reference: '" + typed.phaseReference +
                                 "' is neither aperture nor phase-centre");
            }
            study.aboutPhaseCentre = typed.phaseReference == "phase-centre";
            const std::size_t planes = cut ? study.phiDegrees.size() : 1;
            checkRows(double(study.frequenciesGHz.size()) * double(study.theta.count()) *
                      double(planes));
            runPattern(study, options);
        }
    } catch (const UsageError& error) {
        return refuse(error.what());
    } catch (const OutputError& error) {
        std::cerr << "flaron: " << error.what() << "\n";
        return kFailureStatus;
    } catch (const ReportError& error) {
        std::cerr << "flaron: " << error.what() << "\n";
        return kFailureStatus;
    }
    return 0;
}

}  // namespace flaron::cli
