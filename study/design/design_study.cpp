// The design study: horns designed to a beamwidth over a sweep of S, with
// the figures of each horn, by the tables or from the pattern.

#include "study/design/design_study.hpp"

#include <array>

#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/horn_arguments.hpp"
#include "study/common/presentation.hpp"
#include "study/common/rim.hpp"
#include "study/common/warnings.hpp"
#include "study/design/design_checks.hpp"
#include "study/design/design_columns.hpp"
#include "study/design/design_outputs.hpp"
#include "study/design/design_rows.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/study_run.hpp"

namespace flaron {
namespace {

// Both ends are open: a beamwidth of 0 or of 180 deg is refused when the number is read.
constexpr Parameter kBeamwidthParameter{.key = "beamwidth",
                                        .unit = "deg",
                                        .shortOption = "-b",
                                        .takes = Takes::Number,
                                        .type = "NUMBER",
                                        .help = "full beamwidth in degrees (0, 180)",
                                        .required = true,
                                        .bounds = openBetween(0, 180)};

// ArgumentReader looks every parameter up in this table by key, so one that prepareDesign reads
// must stand here, or the reader throws a logic_error. The help texts changed here are the study's
// own; the keys stay those of the shared constants.
constexpr std::array<Parameter, 8> kDesignParameters{{
    withHelp(kFrequencyParameter, "design frequency in GHz"),
    kBeamwidthParameter,
    kLevelParameter,
    kPhaseDeviationParameter,
    kMethodParameter,
    kUnitParameter,
    kEdgeAngleParameter,
    withHelp(kFOverDParameter, "a paraboloid's f/D, at least 0.25, in place of {edge-angle}"),
}};

// One prepared design run. It holds inputs that prepareDesign has already checked, so header() and
// run() refuse nothing themselves; both take their columns from the same columns_, which keeps the
// cells of a row in step with the header.
class DesignRun : public StudyRun {
public:
    // Feed columns are there exactly when an edge angle was read, which is also what designRow
    // gets in its inputs.
    DesignRun(DesignInputs inputs, SweepRead s, LengthUnit unit, Rim rim)
        : inputs_(inputs),
          s_(std::move(s)),
          unit_(unit),
          rim_(rim),
          columns_(designColumns(unit_, inputs_.edgeAngleDegrees.has_value())) {}

    RunHeader header() const override {
        RunHeader header{.study = "design",
                         .columns = publicColumns(columns_),
                         .used = {},
                         .units = baseUnits(unit_),
                         .methods = methodsJson(designMethods(inputs_.method)),
                         .expectedRows = s_.count(),
                         .title = "Horns designed for " + shownOf(inputs_.beamwidthDegrees) +
                                  " deg at " + shownOf(inputs_.levelDb) + " dB, " +
                                  shownOf(inputs_.frequencyGHz) + " GHz (" +
                                  methodName(inputs_.method) + " method)",
                         .unit = std::string(unit_.name)};
        // The entries name the values the run really uses, defaults included. S stands as null in
        // its place in the order, and the sweep itself goes to echoSweep below, after the rim has
        // added its own entries.
        header.used = {{keywordOf(kFrequencyParameter), jsonValue(inputs_.frequencyGHz)},
                       {keywordOf(kBeamwidthParameter), jsonValue(inputs_.beamwidthDegrees)},
                       {keywordOf(kLevelParameter), levelHeld(inputs_.levelDb, inputs_.method)},
                       {keywordOf(kPhaseDeviationParameter), nullptr},
                       {keywordOf(kMethodParameter), methodName(inputs_.method)},
                       {keywordOf(kUnitParameter), unit_.name}};
        rim_.echo(header.used);
        echoSweep(header, kPhaseDeviationParameter, s_);
        return header;
    }

    // Computes the rows and emits them, each row's warning ahead of the row itself. Closing
    // warnings come after the last row, since they depend on all that was added, and finish()
    // comes last.
    void run(RowEmitter& out) override {
        StudyWarnings warnings("S", "");
        out.warnOffGrid(s_);
        // The first lambda only reads inputs_ and s_, so rows can be computed independently of
        // each other. The second changes `warnings` and writes to `out`, so it must not run for
        // two rows at once. Work on shared state belongs in the second.
        out.inOrder(
            s_.count(), inputs_.method == Method::Pattern,
            [&](std::size_t i) { return designRow(inputs_, s_.at(i)); },
            [&](const DesignRow& row) {
                out.warn(warnings.add(row.s, row.edges));
                out.row(rowCells(columns_, row, unit_));
            });
        out.warn(warnings.atEnd());
        out.sink().finish({});
    }

private:
    DesignInputs inputs_;
    SweepRead s_;
    LengthUnit unit_;
    Rim rim_;
    // Must stay declared after inputs_ and unit_: members are initialised in the order of
    // declaration, and the constructor builds the columns from those two.
    std::vector<RunColumn<DesignRow>> columns_;
};

// Reads and checks the arguments, then hands them to a DesignRun. The order of the reads decides
// which refusal a user sees when several inputs are wrong.
std::unique_ptr<StudyRun> prepareDesign(const Arguments& arguments) {
    const ArgumentReader read(designStudy(), arguments);
    const Read<float> frequency = read.requiredNumber(kFrequencyParameter);
    checkFrequency(frequency.value, kFrequencyParameter.key, frequency.shown);
    const Read<float> beamwidth = read.requiredNumber(kBeamwidthParameter);
    const Read<float> level = read.requiredNumber(kLevelParameter);
    SweepRead s = read.sweep(kPhaseDeviationParameter);
    const Method method = methodOf(read);
    // Needs the method as well as the level, so it waits until both are read.
    checkLevels({level.value}, method, std::array<std::string, 1>{level.shown});
    const LengthUnit unit = read.unit();
    const Rim rim = Rim::read(read);
    const DesignInputs inputs{frequency.value, beamwidth.value, level.value, method,
                              rim.edgeAngleDegrees};
    // Comes after the other reads because the aperture behind an S depends on beamwidth, level and
    // method. It must also stay ahead of the std::move below, which empties `s`.
    checkDesignSweep(inputs, s, beamwidth.shown);
    return std::make_unique<DesignRun>(inputs, std::move(s), unit, rim);
}

}  // namespace

// The description is a static constant, so the reference stays good for the whole program. It
// holds prepareDesign as a function pointer, and prepareDesign calls back here for the parameter
// table; that is no recursion, as nothing is prepared while the description is built.
const StudyDescription& designStudy() {
    static constexpr StudyDescription kDesign{
        .name = "design",
        .help = "design horns to a beamwidth over a sweep of S",
        .doc = R"(Each row is the conical corrugated horn whose full beamwidth at level_db
below the axis is beamwidth_deg at frequency_ghz, for one phase deviation S
(cycles at the aperture rim).

Returns a Study: one NumPy array per column, named as the CSV header of
`flaron design --format csv` (s, aperture_radius_<unit>, slant_radius_<unit>,
cone, gain_dbi, phase_centre_<unit>, ...); float64 with NaN where the CSV is
empty, bool for `cone`.)",
        .parameters = kDesignParameters,
        .views = {},
        .files = {},
        .prepare = prepareDesign,
        .figure = kDesignFigure,
        .example = kDesignExample};
    return kDesign;
}

}  // namespace flaron
