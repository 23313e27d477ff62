// The pattern command: its options, checked, and the study run with them.

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "command_options.hpp"

namespace flaron::cli {

// Declares the options of the pattern subcommand and turns what was typed into a PatternStudy for
// runPattern. The two halves share the PatternCommand: parsing fills its fields as text after
// addPatternCommand has returned, so the object has to outlive the parse, and runPatternCommand
// reads it afterwards. Numbers, ranges and words are interpreted only in that second half, where a
// bad one ends the command before any study starts. The options every command shares come in
// through addCommon and are read back by common.
CLI::App* addPatternCommand(CLI::App& app, PatternCommand& typed) {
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
    valueOption(*pattern, "--slot-depth", typed.slotDepth,
                "the slots' depth: adds the single hybrid mode's E-, H- and 45-degree-plane "
                "co-polar and cross-polar levels (and the cross-polar field of a .cut file)",
                "LENGTH");
    valueOption(*pattern, "--slot-ratio", typed.slotRatio,
                "slot width over pitch, (0, 1] (default 0.8; with --slot-depth)", "NUMBER");
    addCommon(*pattern, typed.common);
    return pattern;
}

void runPatternCommand(const PatternCommand& typed, const CLI::App& command) {
    const CommonOptions options = common(typed.common, command, true);
    PatternStudy study{};
    study.radii = radii(typed.aperture, typed.slant, options.unit);
    // Counted before the values are made: a huge range is refused, not built.
    if (typed.frequency.find(':') != std::string::npos) {
        // A plain list leaves frequencyRange empty, and the run's description then records the
        // single values instead of a range.
        study.frequencyRange = parseRange(typed.frequency, "frequency");
        checkRows(double(study.frequencyRange->count()));
    }
    // Reads the same text again, now for the values themselves; a list comes straight here.
    study.frequenciesGHz = parseRangeOrList(typed.frequency, "frequency");
    checkFrequencies(study.frequenciesGHz, true);
    study.theta = parseRange(typed.theta, "theta");
    checkAngles(study.theta);
    const bool cut = options.format == Format::Cut;
    // The count tells whether an option was typed. The text cannot, since phaseReference has to
    // hold an accepted word even when it was not given: the check further down runs for every
    // format.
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
    // Only three words get this far, so anything but "aperture" is one of the two spellings of the
    // phase centre.
    study.aboutPhaseCentre = reference != "aperture";
    study.slots = slotWall(typed.slotDepth, typed.slotRatio, options.unit, study.typedSlotDepth);
    // A cut file repeats all angles for each phi plane, while the other formats write one row per
    // angle whatever phi holds. With 3 frequencies, 181 angles and 2 planes that is 1086 rows as
    // cuts and 543 otherwise.
    const std::size_t planes = cut ? study.phiDegrees.size() : 1;
    // Multiplied as doubles, because a product of std::size_t counts could wrap round to a small
    // number and pass.
    checkRows(double(study.frequenciesGHz.size()) * double(study.theta.count()) * double(planes));
    // The horn measures most wavelengths at the highest frequency, so one check stands for the
    // whole list. Dereferencing max_element needs at least one frequency in it.
    checkHornBounded(study.radii,
                     *std::max_element(study.frequenciesGHz.begin(), study.frequenciesGHz.end()),
                     true);
    runPattern(study, options);
}

}  // namespace flaron::cli
