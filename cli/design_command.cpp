// The design command: its options, checked, and the study run with them.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "command_options.hpp"

namespace flaron::cli {

// Declares the design subcommand, whose options are bound to the fields of a DesignCommand, and
// later turns those typed texts into a DesignStudy. The numbers are parsed and checked, first
// singly and then as a whole sweep, before runDesign is called. The typed text travels with the
// parsed value into the checks.
CLI::App* addDesignCommand(CLI::App& app, DesignCommand& typed) {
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
    addCommon(*design, typed.common);
    return design;
}

void runDesignCommand(const DesignCommand& typed, const CLI::App& command) {
    const float levelDb = parseNumber(typed.level, "level");
    checkLevel(levelDb, Argument::Level, typed.level);
    const DesignStudy study{positive(typed.frequency, Argument::Frequency),
                            parseNumber(typed.beamwidth, "beamwidth"), levelDb,
                            parseRange(typed.s, "s"), method(typed.method)};
    // checkLevels takes lists, so the one level goes in as a list of one, with its typed text at
    // the same position. It also needs the method, hence its place after the study is built.
    const std::array<std::string, 1> shownLevel{typed.level};
    checkLevels({levelDb}, study.method, shownLevel);
    checkBeamwidth(study.beamwidthDegrees, typed.beamwidth);
    const CommonOptions options = common(typed.common, command, false);
    // The edge angle comes from the common options, so they have to be converted before the sweep
    // can be checked.
    checkDesignSweep({study.frequencyGHz, study.beamwidthDegrees, levelDb, study.method,
                      options.edgeAngleDegrees},
                     study.phaseDeviations, typed.beamwidth);
    runDesign(study, options);
}

}  // namespace flaron::cli
