// The profile command: its options, checked, and the study run with them.

#include <cmath>
#include <string>
#include <vector>

#include "command_options.hpp"

namespace flaron::cli {
namespace {

// A number as typed, as the double of its shortest decimal in single
// precision (0.42 is 0.42), as every other option reads it.
double numberOf(const std::string& typed, std::string_view option) {
    // Widening the float directly would carry its rounding along: 0.42 would become
    // 0.4199999868... as a double. Going through the decimal gives 0.42, so the millimetres and
    // ratios computed from it match what was typed.
    return decimalValue(StudyCell{parseNumber(typed, option)});
}

// Empty text stands for an option that was not given. The empty result lets the caller choose
// between a fixed default and leaving the field alone.
std::optional<double> optionalNumber(const std::string& typed, std::string_view option) {
    return typed.empty() ? std::nullopt : std::optional<double>(numberOf(typed, option));
}

int wholeNumber(const std::string& typed, std::string_view option) {
    const double value = numberOf(typed, option);
    // Negated as a whole so that NaN, which fails both comparisons, is refused too; infinity
    // equals its own floor but fails the bound. The bound also keeps the cast to int in range.
    // 12.5 is refused because its floor is 12, while -3 passes, so limits on the count are not
    // this function's business.
    if (!(value == std::floor(value) && std::fabs(value) < 1e9)) {
        throw UsageError("--" + std::string(option) + ": '" + typed + "' is not a whole number");
    }
    return static_cast<int>(value);
}

void readBand(const std::string& typed, ProfileInputs& inputs) {
    const std::size_t colon = typed.find(':');
    // Exactly one colon is accepted: "8:12" gives 8 and 12, while "8" and "8:10:12" are refused.
    if (colon == std::string::npos || typed.find(':', colon + 1) != std::string::npos) {
        throw UsageError("--band: '" + typed + "' is not FMIN:FMAX");
    }
    // The two ends are stored in the order typed and not compared here; checkProfile sees them
    // once all inputs are read.
    inputs.fMinGHz = numberOf(typed.substr(0, colon), "band");
    inputs.fMaxGHz = numberOf(typed.substr(colon + 1), "band");
}

// The profile from exactly one of --slant (the cone) and --length with a
// shape.
void readGeometry(const ProfileCommand& typed, double millimetres, ProfileInputs& inputs) {
    // The two tests are equal both when neither option was given and when both were, so one
    // comparison refuses either case.
    if (typed.slant.empty() == typed.length.empty()) {
        throw UsageError("give one of --slant (the cone) and --length with --shape");
    }
    if (!typed.slant.empty()) {
        const float slant = parseNumberOrInfinity(typed.slant, "slant");
        // Infinity skips the decimal conversion and the scaling. A finite slant is scaled like any
        // length: 10 at 25.4 mm per unit is stored as 254.
        inputs.slantRadiusMm =
            std::isinf(slant) ? double(slant) : decimalValue(StudyCell{slant}) * millimetres;
        // Naming the shape linear beside --slant is allowed, as a cone is linear. This branch sets
        // neither lengthMm nor shape, which keep their initial values.
        if (!typed.shape.empty() && lowerCase(typed.shape) != "linear") {
            throw UsageError("--shape: a shape other than linear takes --length, not --slant");
        }
        return;
    }
    // No shape is assumed for --length: even a linear profile has to be named.
    if (typed.shape.empty()) {
        throw UsageError(
            "--length needs --shape: linear, sinusoid, tangential, xpower, "
            "asym-sine2, exponential, hyperbolic or polynomial");
    }
    inputs.lengthMm = numberOf(typed.length, "length") * millimetres;
    // The lookup gets the name in lower case, so the case typed does not matter; the error quotes
    // the word as it was typed.
    const std::optional<Shape> shape = profile::shapeNamed(lowerCase(typed.shape));
    if (!shape) {
        throw UsageError("--shape: '" + typed.shape +
                         "' is none of linear, sinusoid, tangential, xpower, asym-sine2, "
                         "exponential, hyperbolic, polynomial");
    }
    inputs.shape = *shape;
}

void readRules(const ProfileCommand& typed, double millimetres, ProfileInputs& inputs) {
    // Passed on empty when not typed, because the default depends on whether the design is
    // narrowband or wideband and no single number can be filled in here.
    inputs.foFactor = optionalNumber(typed.foFactor, "fo-factor");
    // Lengths are scaled to millimetres and written only when given. The ratios and factors around
    // them have no unit and must not be scaled.
    if (const std::optional<double> radius = optionalNumber(typed.inputRadius, "input-radius")) {
        inputs.inputRadiusMm = *radius * millimetres;
    }
    if (const std::optional<double> wall = optionalNumber(typed.wall, "wall")) {
        inputs.wallMm = *wall * millimetres;
    }
    // These fixed defaults are also quoted in the help texts of addRuleOptions, so the two have to
    // change together.
    inputs.pitchDivisor = optionalNumber(typed.pitchDivisor, "pitch-divisor").value_or(8.0);
    inputs.slotRatio = optionalNumber(typed.slotRatio, "slot-ratio").value_or(0.8);
    inputs.firstDepth = optionalNumber(typed.firstDepth, "first-depth").value_or(0.42);
    inputs.minSlotRatio = optionalNumber(typed.minSlotRatio, "min-slot-ratio").value_or(0.125);
    inputs.shapeParameters.a = optionalNumber(typed.shapeA, "shape-a").value_or(1.0);
    inputs.shapeParameters.rho = optionalNumber(typed.rho, "rho").value_or(2.0);
    inputs.shapeParameters.gamma = optionalNumber(typed.gamma, "gamma").value_or(1.0);
    // When not typed, the count keeps the value ProfileInputs starts with; the 5 in the help text
    // has to agree with that value.
    if (!typed.converterSlots.empty()) {
        inputs.converterSlots = wholeNumber(typed.converterSlots, "converter-slots");
    }
    if (!typed.slots.empty()) {
        inputs.slots = wholeNumber(typed.slots, "slots");
    }
    if (!typed.converter.empty()) {
        const std::string word = lowerCase(typed.converter);
        if (word != "variable-depth" && word != "variable-width") {
            throw UsageError("--converter: '" + typed.converter +
                             "' is neither variable-depth nor variable-width");
        }
        // The word has passed the check above, so the second case can only be variable-width.
        inputs.converter =
            word == "variable-depth" ? ConverterKind::VariableDepth : ConverterKind::VariableWidth;
    }
}

// Declares the options that readRules reads, except --wall, which addProfileCommand adds itself.
// The ranges and defaults here are help text only: changing one changes no check and no value.
void addRuleOptions(CLI::App& profile, ProfileCommand& typed) {
    valueOption(profile, "--fo-factor", typed.foFactor,
                "fo / fc, where the aperture slots are a quarter wave: [1, 1.05] narrowband "
                "(default 1.02), [1.05, 1.15] wideband (default 1.10)",
                "NUMBER");
    valueOption(profile, "--input-radius", typed.inputRadius,
                "radius of the input guide (default 3 lambda_c / 2 pi; at least the TE11 "
                "cut-off at FMIN)",
                "LENGTH");
    valueOption(profile, "--pitch-divisor", typed.pitchDivisor,
                "D of the nominal pitch lambda_c / D, 5 to 10 (default 8)", "NUMBER");
    valueOption(profile, "--slot-ratio", typed.slotRatio,
                "slot width over pitch, 0.7 to 0.9 (default 0.8)", "NUMBER");
    valueOption(profile, "--converter", typed.converter,
                "variable-depth (default; fmax up to 1.8 fmin) or variable-width (up to 2.05)",
                "WORD");
    valueOption(profile, "--converter-slots", typed.converterSlots,
                "slots of the mode converter, 5 to 12 (default 5)", "NUMBER");
    valueOption(profile, "--first-depth", typed.firstDepth,
                "first converter slot's depth in lambda_c, 0.4 to 0.5 (default 0.42)", "NUMBER");
    valueOption(profile, "--min-slot-ratio", typed.minSlotRatio,
                "first slot ratio of a variable-width converter, 0.125 to the slot ratio "
                "(default 0.125)",
                "NUMBER");
    valueOption(profile, "--shape-a", typed.shapeA, "A of a shaped profile, 0 to 1 (default 1)",
                "NUMBER");
    valueOption(profile, "--rho", typed.rho, "rho of a shaped profile (default 2)", "NUMBER");
    valueOption(profile, "--gamma", typed.gamma, "gamma = L2 / L1 of asym-sine2 (default 1)",
                "NUMBER");
    valueOption(profile, "--slots", typed.slots,
                "number of slots N (default round(L / p) + 1; at least the converter's + 2)",
                "NUMBER");
}

}  // namespace

// Only the band and the aperture are marked as required. The choice between --slant and --length
// with --shape depends on several options at once, so it is left to readGeometry after parsing.
CLI::App* addProfileCommand(CLI::App& app, ProfileCommand& typed) {
    CLI::App* profile = app.add_subcommand(
        "profile", "the corrugations of the horn one can build: slot table, outline, DXF, STEP");
    valueOption(*profile, "--band", typed.band, "the band in GHz, FMIN:FMAX (fmax/fmin <= 2.05)",
                "RANGE")
        ->required();
    valueOption(*profile, "-a,--aperture", typed.aperture, "aperture radius", "LENGTH")->required();
    valueOption(*profile, "-r,--slant", typed.slant,
                "slant radius of the cone (a linear profile, as FLARON's model)", "LENGTH");
    valueOption(*profile, "--length", typed.length,
                "axial length of a shaped profile (with --shape)", "LENGTH");
    valueOption(*profile, "--shape", typed.shape,
                "linear, sinusoid, tangential, xpower, asym-sine2, exponential, hyperbolic or "
                "polynomial",
                "WORD");
    addRuleOptions(*profile, typed);
    valueOption(*profile, "--wall", typed.wall,
                "wall outside the deepest slot (default lambda_c / 10, at least 1 mm)", "LENGTH");
    valueOption(*profile, "--dxf", typed.dxf, "also write the half-section as a DXF drawing",
                "FILE");
    valueOption(*profile, "--step", typed.step, "also write the body as a STEP solid", "FILE");
    addCommon(*profile, typed.common);
    return profile;
}

void runProfileCommand(const ProfileCommand& typed, const CLI::App& command) {
    const CommonOptions options = common(typed.common, command, false);
    // The edge angle arrives with the options shared by the commands, so it can be typed here; it
    // is refused rather than silently ignored.
    if (options.edgeAngleDegrees) {
        throw UsageError("--edge-angle: a profile has no feed figures");
    }
    // One run can write up to four files. If two shared a name, the one put in place last would
    // replace the other, so this is checked before any work.
    checkDistinctFiles({{"--output", typed.common.output},
                        {"--plot", typed.common.plot},
                        {"--dxf", typed.dxf},
                        {"--step", typed.step}});
    // ProfileInputs holds lengths in millimetres whatever unit was typed, so each length is
    // multiplied by this one factor as it is read.
    const double millimetres = millimetresPerUnit(options.unit);
    ProfileStudy study{{}, typed.dxf, typed.step};
    readBand(typed.band, study.inputs);
    study.inputs.apertureRadiusMm = numberOf(typed.aperture, "aperture") * millimetres;
    readGeometry(typed, millimetres, study.inputs);
    readRules(typed, millimetres, study.inputs);
    // Has to follow all the readers, since it judges the inputs as a whole, and to precede
    // runProfile, which gets the same study.
    checkProfile(study.inputs);
    runProfile(study, options);
}

}  // namespace flaron::cli
