#pragma once

// What the commands of the command line share, and each command's options
// as typed: values are parsed and checked after CLI11 has matched the
// names, so that every message names its option.

#include <CLI/CLI.hpp>
#include <string>
#include <utility>
#include <vector>

#include "commands.hpp"

namespace flaron::cli {

// The options every study command takes.
struct TypedCommon {
    std::string unit = "mm", format = "table", output, edgeAngle, plot, columns;
};

struct DesignCommand {
    std::string frequency, beamwidth, level = "10", s = "0:1:0.1", method = "pattern";
    TypedCommon common;
};
struct ResponseCommand {
    std::string aperture, slant, frequency, levels = "3,6,10,20", method = "pattern";
    std::string focusFrequency, focusOffset, slotDepth, slotRatio;
    TypedCommon common;
};
struct PatternCommand {
    std::string aperture, slant, frequency, theta = "0:180:0.5", phi = "0,45,90",
                                            phaseReference = "aperture", slotDepth, slotRatio;
    TypedCommon common;
};
struct FeedCommand {
    std::string frequency, fOverD, edgeIllumination, edgeTaper, s = "0:1:0.1";
    bool best = false;
    TypedCommon common;
};
struct ProfileCommand {
    std::string band, aperture, slant, length, shape, foFactor, inputRadius, pitchDivisor,
        slotRatio, converter, converterSlots, firstDepth, minSlotRatio, shapeA, rho, gamma, slots,
        wall, dxf, step;
    TypedCommon common;
};
struct PlotCommand {
    std::string report, output;
};

// Each command's options on the application, and the command run with
// them once parsed.
CLI::App* addDesignCommand(CLI::App& app, DesignCommand& typed);
CLI::App* addResponseCommand(CLI::App& app, ResponseCommand& typed);
CLI::App* addPatternCommand(CLI::App& app, PatternCommand& typed);
CLI::App* addFeedCommand(CLI::App& app, FeedCommand& typed);
CLI::App* addProfileCommand(CLI::App& app, ProfileCommand& typed);
CLI::App* addPlotCommand(CLI::App& app, PlotCommand& typed);
void runDesignCommand(const DesignCommand& typed, const CLI::App& command);
void runResponseCommand(const ResponseCommand& typed, const CLI::App& command);
void runPatternCommand(const PatternCommand& typed, const CLI::App& command);
void runFeedCommand(const FeedCommand& typed, const CLI::App& command);
void runProfileCommand(const ProfileCommand& typed, const CLI::App& command);

// An option that takes a value, with the kind of value in --help and its
// default (if any) shown once, from the variable itself.
CLI::Option* valueOption(CLI::App& command, const std::string& names, std::string& value,
                         const std::string& help, const std::string& type);
// The options every study takes, and what they give once checked; the
// edge angle's help is the feed figures' unless given.
void addCommon(CLI::App& command, TypedCommon& typed, const std::string& edgeAngleHelp = {});
CommonOptions common(const TypedCommon& typed, const CLI::App& command, bool patternCommand);

// Refuses two of the named files (option, path) that reach one file.
void checkDistinctFiles(const std::vector<std::pair<std::string, std::string>>& files);

// The slots of a real wall from --slot-depth and --slot-ratio, checked;
// none without a depth. `typedDepth` takes the depth as given.
std::optional<SlotWall> slotWall(const std::string& depth, const std::string& ratio,
                                 const LengthUnit& unit, float& typedDepth);

// A refused input as one message: its option, then what is wrong.
std::string messageOf(const InputError& error);
float positive(const std::string& text, Argument argument);
Method method(const std::string& typed);
// The radii of response and pattern: in inches as the dialogue converts them.
HornRadii radii(const std::string& aperture, const std::string& slant, const LengthUnit& unit);

constexpr const char* kMethodHelp =
    "pattern (solved from the far field at each level) or tables (the universal tables: their "
    "3 and 6 dB are the half-power and half-field levels 10 log10 2 = 3.0103 and 20 log10 2 = "
    "6.0206 dB)";

}  // namespace flaron::cli
