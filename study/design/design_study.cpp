// The design study: horns designed to a beamwidth over a sweep of S, with
// the figures of each horn, by the tables or from the pattern.

#include "study/design/design_study.hpp"

#include <array>

#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/horn_arguments.hpp"
#include "study/common/presentation.hpp"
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

constexpr std::array<Parameter, 8> kDesignParameters{{
    {.key = "frequency",
     .option = "--frequency",
     .shortOption = "-f",
     .keyword = "frequency_ghz",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "design frequency in GHz",
     .required = true},
    {.key = "beamwidth",
     .option = "--beamwidth",
     .shortOption = "-b",
     .keyword = "beamwidth_deg",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "full beamwidth in degrees (0, 180)",
     .required = true},
    {.key = "level",
     .option = "--level",
     .shortOption = "-l",
     .keyword = "level_db",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "level of the beamwidth in dB (0, 40]",
     .defaultValue = "10"},
    kPhaseDeviationParameter,
    kMethodParameter,
    kUnitParameter,
    kEdgeAngleParameter,
    withHelp(kFOverDParameter, "a paraboloid's f/D, at least 0.25, in place of {edge-angle}"),
}};

class DesignRun : public StudyRun {
public:
    DesignRun(DesignInputs inputs, SweepRead s, LengthUnit unit, std::optional<float> fOverD)
        : inputs_(inputs),
          s_(std::move(s)),
          unit_(unit),
          fOverD_(fOverD),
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
        header.used = {{"frequency_ghz", jsonValue(inputs_.frequencyGHz)},
                       {"beamwidth_deg", jsonValue(inputs_.beamwidthDegrees)},
                       {"level_db", levelHeld(inputs_.levelDb, inputs_.method)},
                       {"s", nullptr},
                       {"method", methodName(inputs_.method)},
                       {"unit", unit_.name},
                       {"edge_angle_deg", optionalJson(inputs_.edgeAngleDegrees)}};
        addFOverD(header.used, fOverD_);
        header.used["s"] = sweepJson("s", s_, header);
        return header;
    }

    void run(RowEmitter& out) override {
        StudyWarnings warnings("S", "");
        out.warnOffGrid(s_);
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
    std::optional<float> fOverD_;
    std::vector<RunColumn<DesignRow>> columns_;
};

std::unique_ptr<StudyRun> prepareDesign(const Arguments& arguments) {
    const ArgumentReader read(designStudy(), arguments);
    const Read<float> frequency = read.requiredNumber("frequency");
    checkFrequency(frequency.value, "frequency", frequency.shown);
    const Read<float> beamwidth = read.requiredNumber("beamwidth");
    const Read<float> level = read.requiredNumber("level");
    checkLevel(level.value, "level", level.shown);
    SweepRead s = read.sweep("s");
    const Method method = methodNamed(read.word("method")->value);
    checkLevels({level.value}, method, std::array<std::string, 1>{level.shown});
    checkBeamwidth(beamwidth.value, beamwidth.shown);
    const LengthUnit unit = read.unit();
    const DesignInputs inputs{frequency.value, beamwidth.value, level.value, method, rimOf(read)};
    checkDesignSweep(inputs, s, beamwidth.shown);
    return std::make_unique<DesignRun>(inputs, std::move(s), unit, fOverDOf(read));
}

}  // namespace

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
