/*
 * Declares the options that the study commands share and turns their typed text into checked
 * values. Options are bound to strings that CLI11 fills while it parses, so addCommon has to run
 * before the parse and common after it. Refusals thrown here directly are UsageErrors that begin
 * with the option's name; an InputError carries an Argument instead, which kOptionOf translates to
 * an option. Lengths typed in the user's unit leave here in inches.
 */
#include "command_options.hpp"

#include <array>
#include <cmath>
#include <filesystem>
#include <string_view>

#include "plot/raster.hpp"

namespace flaron::cli {
namespace {

// The option that gives each argument of the studies, in Argument's order.
constexpr std::array<std::string_view, 33> kOptionOf{
    "",
    "--frequency",
    "--beamwidth",
    "--level",
    "--levels",
    "--s",
    "--aperture",
    "--slant",
    "--theta",
    "--edge-angle",
    "--method tables",
    "--focus-frequency",
    "--focus-offset",
    "--f-over-d",
    "--edge-illumination",
    "--edge-taper",
    "--band",
    "--fo-factor",
    "--input-radius",
    "--pitch-divisor",
    "--slot-ratio",
    "--converter",
    "--converter-slots",
    "--first-depth",
    "--min-slot-ratio",
    "--shape",
    "--shape-a",
    "--rho",
    "--gamma",
    "--length",
    "--slots",
    "--wall",
    "--slot-depth",
};

// Whether two names reach one file: the same path once made canonical, or
// (for files that exist) the same device and inode.
bool sameFile(const std::string& first, const std::string& second) {
    // An empty path is an option left out and "-" is not compared as a path, so neither clashes
    // with anything, not even with itself.
    if (first.empty() || second.empty() || first == "-" || second == "-") {
        return false;
    }
    std::error_code error;
    // This sees through links, but only for files that exist. With an error_code a missing file
    // gives false rather than an exception, and the paths are compared instead.
    if (std::filesystem::equivalent(first, second, error)) {
        return true;
    }
    // An output may not exist yet. The existing part of each path is resolved and the rest
    // normalised, so with a directory a present, a/x.csv and a/../a/x.csv compare equal.
    const auto canonicalFirst = std::filesystem::weakly_canonical(first, error);
    const auto canonicalSecond = std::filesystem::weakly_canonical(second, error);
    return !error && canonicalFirst == canonicalSecond;
}

// Splits at each comma and keeps empty pieces: "S,gain_dbi" gives "s" and "gain_dbi", while "s,"
// gives "s" and an empty name. Empty text gives no names at all, which means the default columns.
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

}  // namespace

// The option keeps a reference to `value`, so that string must outlive the parse. A default has to
// be in it before this call, because capture_default_str reads it here for the help text.
CLI::Option* valueOption(CLI::App& command, const std::string& names, std::string& value,
                         const std::string& help, const std::string& type) {
    CLI::Option* option = command.add_option(names, value, help)->type_name(type);
    if (!value.empty()) {
        option->capture_default_str();
    }
    return option;
}

void addCommon(CLI::App& command, TypedCommon& typed, const std::string& edgeAngleHelp) {
    valueOption(command, "-u,--unit", typed.unit,
                "length unit: mm, cm, in or m (any case; inch, millimetre, ... too)", "UNIT");
    valueOption(command, "--format", typed.format, "table, csv, json (or cut for pattern)",
                "FORMAT");
    valueOption(command, "-o,--output", typed.output,
                "write to FILE (through a temporary file and a rename)", "FILE");
    valueOption(command, "--edge-angle", typed.edgeAngle,
                edgeAngleHelp.empty()
                    ? "reflector half-angle in degrees (0, 90]: adds the feed figures; from a "
                      "paraboloid's f/D, 2 atan(1 / (4 f/D))"
                    : edgeAngleHelp,
                "NUMBER");
    valueOption(command, "--plot", typed.plot, "also draw the study in FILE: .svg, .png or .pdf",
                "FILE");
    valueOption(command, "--columns", typed.columns,
                "the columns to write, in this order (default: all; the table, the core ones)",
                "LIST");
}

// A refused input as one message: its option, then what is wrong.
std::string messageOf(const InputError& error) {
    // The enumerator's value is the index, so a change to Argument needs the same change in
    // kOptionOf. The entry with an empty name gives the bare message without a prefix.
    const std::string_view option = kOptionOf[static_cast<std::size_t>(error.argument())];
    return option.empty() ? error.what() : std::string(option) + ": " + error.what();
}

// The name for the parser is the option without its two dashes: "--aperture" becomes "aperture".
// An argument whose entry in kOptionOf is empty must not be passed, since substr(2) would throw on
// it.
float positive(const std::string& text, Argument argument) {
    const std::string_view option = kOptionOf[static_cast<std::size_t>(argument)];
    return checkPositive(parseNumber(text, option.substr(2)), argument, text);
}

// Letter case is ignored in the comparison, but a refusal quotes the word as it was typed.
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

// Call this after the parse. The unit and the format are parsed first, so a bad one is reported
// before a clash between options; the first rule broken ends the check.
CommonOptions common(const TypedCommon& typed, const CLI::App& command, bool patternCommand) {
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
    // Records what was really typed, under names without dashes ("--unit" becomes "unit"). Options
    // left at their defaults have a count of zero and stay out.
    for (const CLI::Option* option : command.get_options()) {
        if (option->count() > 0 && option->get_name() != "--help") {
            const std::string& name = option->get_name();
            options.given[name.substr(name.find_first_not_of('-'))] = option->as<std::string>();
        }
    }
    if (options.format == Format::Cut && !patternCommand) {
        throw UsageError("--format: cut is for the pattern command only");
    }
    // The cut format is tied to the patternCommand flag, but this one to the command's registered
    // name, so renaming that command means changing this line too.
    if (options.format == Format::Outline && command.get_name() != "profile") {
        throw UsageError("--format: outline is for the profile command only");
    }
    if (options.format == Format::Cut && !options.columns.empty()) {
        throw UsageError("--columns: a .cut file has its own fixed layout");
    }
    // Without the option edgeAngleDegrees stays empty, and the studies then add no feed columns.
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

// `typedDepth` is written only when a depth was given; otherwise the caller's value is left as it
// was.
std::optional<SlotWall> slotWall(const std::string& depth, const std::string& ratio,
                                 const LengthUnit& unit, float& typedDepth) {
    std::optional<float> depthInches;
    std::optional<float> slotRatio;
    if (!depth.empty()) {
        typedDepth = parseNumber(depth, "slot-depth");
        depthInches = unit.toInches(typedDepth);
    }
    if (!ratio.empty()) {
        slotRatio = parseNumber(ratio, "slot-ratio");
    }
    // Checked before the return below, so that a ratio given without a depth still reaches the
    // check. The typed texts go along with the numbers.
    checkSlotWall(depthInches, slotRatio, depth, ratio);
    if (!depthInches) {
        return std::nullopt;
    }
    // A depth without a ratio gets a slot ratio of 0.8.
    return SlotWall{*depthInches, slotRatio.value_or(0.8f)};
}

// Compares each pair once, three files making three comparisons, and stops at the first clash. The
// message blames the later entry and refers to the earlier one, so the order of the list shapes
// the wording.
void checkDistinctFiles(const std::vector<std::pair<std::string, std::string>>& files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            if (sameFile(files[i].second, files[j].second)) {
                throw UsageError(files[j].first + ": the same file as " + files[i].first);
            }
        }
    }
}

// The result holds each radius twice: in inches for the calculation, and as typed for the run
// description and plot titles.
HornRadii radii(const std::string& aperture, const std::string& slant, const LengthUnit& unit) {
    const float given = positive(aperture, Argument::Aperture);
    // Unlike the aperture, the slant radius may be infinite; it then skips the unit conversion and
    // stays infinite in both fields.
    const float givenSlant = parseNumberOrInfinity(slant, "slant");
    const HornRadii result{unit.toInches(given),
                           std::isinf(givenSlant) ? givenSlant : unit.toInches(givenSlant), given,
                           givenSlant};
    checkRadii(result, aperture, slant);
    return result;
}

}  // namespace flaron::cli
