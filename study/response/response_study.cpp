// The response study: beamwidths at any levels, gain and phase centre of
// one horn over a frequency band, by the tables or from the pattern; with a
// feed's figures (fixed at a focus or not) and a real wall's hybrid mode.

#include "study/response/response_study.hpp"

#include <array>
#include <cmath>

#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/horn_arguments.hpp"
#include "study/common/presentation.hpp"
#include "study/common/rim.hpp"
#include "study/common/rule_ranges.hpp"
#include "study/common/slots.hpp"
#include "study/common/warnings.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/study_run.hpp"
#include "study/response/response_checks.hpp"
#include "study/response/response_columns.hpp"
#include "study/response/response_outputs.hpp"
#include "study/response/response_rows.hpp"

namespace flaron {
namespace {

constexpr Parameter kFocusFrequencyParameter{
    .key = "focus-frequency",
    .unit = "ghz",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "a feed fixed across the band, its phase centre at this frequency in GHz at the "
        "focus (with {edge-angle})"};
// No unit is named here, unlike the focus frequency's fixed GHz: the length is read in the unit of
// the run and converted in focusOf.
constexpr Parameter kFocusOffsetParameter{
    .key = "focus-offset",
    .takes = Takes::Number,
    .type = "LENGTH",
    .help =
        "a feed fixed across the band, the focus this length behind the aperture (with "
        "{edge-angle})"};

// The size is written out, so keep it in step with the list when a parameter is added or removed.
// withHelp swaps in wording for this study and leaves the shared parameter as it is.
constexpr std::array<Parameter, 12> kResponseParameters{{
    kApertureParameter,
    kSlantParameter,
    kFrequenciesParameter,
    kLevelsParameter,
    kMethodParameter,
    kFocusFrequencyParameter,
    kFocusOffsetParameter,
    withHelp(kSlotDepthParameter,
             "the slots' depth: adds the single hybrid mode of a real wall (its factor, the "
             "cross-polar peak, the E- and H-plane beamwidths and the band)"),
    kSlotRatioParameter,
    kUnitParameter,
    kEdgeAngleParameter,
    withHelp(kFOverDParameter, "a paraboloid's f/D, at least 0.25, in place of {edge-angle}"),
}};

// What a run needs both to calculate and to repeat its arguments: inputs holds inches, while
// radii, typedFocus, rim and slots keep what is needed to echo the values as they were given.
struct ResponseStudyInputs {
    ResponseInputs inputs;
    HornRadii radii;
    SweepRead frequencies;
    float typedFocus = 0.0f;  // its frequency, or its offset in the unit, as given
    LengthUnit unit;
    Rim rim{};
    std::optional<Slots> slots{};
};

class ResponseRun : public StudyRun {
public:
    // Members are initialised in the order they are declared, not the order written here: given_
    // must come first, then inputs_, which is made from it, then columns_, which reads both.
    // Reordering the declarations would read members not yet built.
    explicit ResponseRun(ResponseStudyInputs given)
        : given_(std::move(given)),
          inputs_(withFocusFixed(given_.inputs)),
          columns_(responseColumns(given_.unit, inputs_.levelsDb,
                                   inputs_.edgeAngleDegrees.has_value(), inputs_.focus.has_value(),
                                   inputs_.slots.has_value())) {}

    RunHeader header() const override {
        // The header reads given_.inputs and not inputs_, because withFocusFixed has already
        // turned a focus frequency into an offset there, and the header has to name the argument
        // that was given.
        const ResponseInputs& in = given_.inputs;
        const std::string unit(given_.unit.name);
        RunHeader header{.study = "response",
                         .columns = publicColumns(columns_),
                         .used = {},
                         .units = baseUnits(given_.unit),
                         .methods = methodsJson(responseMethods(in.method, in.slots.has_value())),
                         .expectedRows = given_.frequencies.count(),
                         .title = "Horn of aperture radius " + shownOf(given_.radii.givenAperture) +
                                  " " + unit + ", slant radius " +
                                  shownOf(given_.radii.givenSlant) + " " + unit +
                                  ": frequency response (" + methodName(in.method) + " method)",
                         .unit = unit};
        nlohmann::ordered_json levels = nlohmann::ordered_json::array();
        for (const float level : in.levelsDb) {
            levels.push_back(levelHeld(level, in.method));
        }
        // The frequencies get a null that holds their place among the arguments; echoSweep is
        // called for the same parameter once the list exists.
        header.used = {{keywordOf(kApertureParameter), jsonValue(given_.radii.givenAperture)},
                       {keywordOf(kSlantParameter), slantJson(given_.radii.givenSlant)},
                       {keywordOf(kFrequenciesParameter), nullptr},
                       {keywordOf(kLevelsParameter), levels},
                       {keywordOf(kMethodParameter), methodName(in.method)},
                       {keywordOf(kUnitParameter), given_.unit.name}};
        given_.rim.echo(header.used);
        echoSweep(header, kFrequenciesParameter, given_.frequencies);
        if (in.focus) {
            // The key follows from which member of the focus is set, and the value is typedFocus,
            // not the offset in inches, so a length is echoed in the user's unit.
            header.used[keywordOf(in.focus->frequencyGHz ? kFocusFrequencyParameter
                                                         : kFocusOffsetParameter)] =
                jsonValue(given_.typedFocus);
            // This takes the place of any feed note from responseMethods, which is not told
            // whether the feed is fixed.
            header.methods["feed"] =
                "integrated over the far-field pattern, phase about the fixed focus, split at "
                "nulls";
        }
        if (given_.slots) {
            given_.slots->echo(header.used);
        }
        header.figure = figureOfRun();
        return header;
    }

    // The feed's efficiencies are drawn where it is fixed at a focus, or
    // where a real wall's hybrid mode gives them beside the balanced
    // model's; the cross-polar peak and the E- and H-plane beamwidths where
    // a real wall gives them at a level.
    RunFigure figureOfRun() const {
        const ResponseInputs& in = given_.inputs;
        RunFigure figure;
        const bool fixed = in.focus.has_value();
        // An edge angle is needed in either case. With an edge angle alone the panel is omitted;
        // with an edge angle and slots, or an edge angle and a focus, it is drawn.
        if (!in.edgeAngleDegrees || !(fixed || in.slots)) {
            figure.omittedPanels.emplace_back("efficiencies");
        }
        if (fixed) {
            figure.words["focus"] = "fixed";
        }
        if (!in.slots || in.levelsDb.empty()) {
            figure.omittedPanels.emplace_back("cross-polar peak");
            figure.omittedPanels.emplace_back("planes");
        }
        return figure;
    }

    // Advice that concerns the whole run goes out before the rows, each row's warnings just before
    // that row, and the collected ones after the last row. The summary comes at the end because
    // the band is complete only then.
    void run(RowEmitter& out) override {
        StudyWarnings warnings("F", "GHz");
        out.warnOffGrid(given_.frequencies);
        if (inputs_.slots) {
            out.warn(wallSlotRatioAdvice(inputs_.slots->slotRatio));
        }
        CrossPolarBand band(crossPolarBandLimits());
        // True where a row will need the far field: for the pattern method itself, for feed
        // figures or for the hybrid mode. A tables run with neither an edge angle nor slots works
        // from hornResponse alone.
        const bool farField = inputs_.method == Method::Pattern ||
                              inputs_.edgeAngleDegrees.has_value() || inputs_.slots.has_value();
        // The first function only reads inputs_ and given_, so several rows may be worked out at
        // once. The second changes band and warnings and writes output without a lock, so it must
        // not run for two rows at the same time.
        out.inOrder(
            given_.frequencies.count(), farField,
            [&](std::size_t i) { return responseRow(inputs_, given_.frequencies.at(i)); },
            [&](const ResponseRow& row) {
                // A row without a hybrid mode is still added, with no level, so that the band
                // learns of the gap instead of joining the frequencies on either side of it
                // unawares.
                band.add(row.frequencyGHz,
                         row.hybrid ? std::optional<double>(row.hybrid->crossPolar.levelDb)
                                    : std::nullopt);
                out.warn(warnings.add(row.frequencyGHz, row.edges));
                out.row(rowCells(columns_, row, given_.unit));
            });
        out.warn(warnings.atEnd());
        StudySummary summary;
        // Without slots the band has received nothing but empty levels, so it is left out of the
        // summary.
        if (inputs_.slots) {
            summary.object["xpol_peak_range_deg"] = {0.0, kCrossPolarSearchDegrees};
            summary.object["band"] = bandJson(band.finish(), band.limits(), summary);
        }
        out.sink().finish(summary);
    }

private:
    ResponseStudyInputs given_;
    // The rows are calculated from this copy, and the header is written from given_.
    ResponseInputs inputs_;  // the focus fixed once for the band
    std::vector<RunColumn<ResponseRow>> columns_;
};

// A fixed feed's focus from its frequency or its offset, checked; none
// without either.
std::optional<FeedFocus> focusOf(const ArgumentReader& read, const LengthUnit& unit,
                                 bool withEdgeAngle, float& typedFocus) {
    // Returns nothing when neither argument is given, and typedFocus then keeps its earlier value.
    // When both are given, both members are set and passed to checkFocus, while typedFocus and the
    // shown text are those of the frequency, which is handled last.
    const std::optional<Read<float>> frequency = read.number(kFocusFrequencyParameter);
    const std::optional<Read<float>> offset = read.number(kFocusOffsetParameter);
    if (!frequency && !offset) {
        return std::nullopt;
    }
    FeedFocus focus;
    std::string shown;
    if (offset) {
        typedFocus = offset->value;
        // The calculation wants inches but typedFocus stays in the unit: with centimetres, a typed
        // 2.54 is kept as 2.54 and becomes an offset of about 1 inch.
        focus.offsetInches = unit.toInches(offset->value);
        shown = offset->shown;
    }
    if (frequency) {
        typedFocus = frequency->value;
        focus.frequencyGHz = frequency->value;
        shown = frequency->shown;
    }
    checkFocus(focus, withEdgeAngle, shown);
    return focus;
}

// Reads the arguments, checks them and hands them to a run. The unit is read first because the
// radii, the focus offset and the slots are all converted with it, and the checks on size wait
// until radii and frequencies are known.
std::unique_ptr<StudyRun> prepareResponse(const Arguments& arguments) {
    const ArgumentReader read(responseStudy(), arguments);
    ResponseStudyInputs given{.inputs = {}, .radii = {}, .frequencies = {}, .unit = read.unit()};
    given.rim = Rim::read(read);
    const std::optional<float> edgeAngle = given.rim.edgeAngleDegrees;
    given.radii = radiiOf(read, given.unit);
    given.frequencies = readFrequencies(read, kFrequenciesParameter);
    std::vector<float> levels;
    std::vector<std::string> shownLevels;
    // Values and their typed text are kept in two lists with matching positions, so that
    // checkLevels can refer to a level as the user wrote it.
    for (const Read<float>& level : levelsOf(read.sweep(kLevelsParameter))) {
        levels.push_back(level.value);
        shownLevels.push_back(level.shown);
    }
    // The method has to be known before the levels are checked, since the tables hold a fixed set
    // of levels while the pattern is evaluated at the level asked for.
    const Method method = methodOf(read);
    checkLevels(levels, method, shownLevels);
    // The slots start empty and are set just below, once they have been read. focusOf also fills
    // given.typedFocus while this value is being built.
    given.inputs =
        ResponseInputs{given.radii.apertureInches,
                       given.radii.slantInches,
                       levels,
                       method,
                       edgeAngle,
                       focusOf(read, given.unit, edgeAngle.has_value(), given.typedFocus),
                       std::nullopt};
    given.slots = Slots::read(read, given.unit);
    given.inputs.slots = wallOf(given.slots, given.unit);
    // A horn measures the most wavelengths at its highest frequency, so one check there stands for
    // the whole band.
    checkHornBounded(given.radii, highestOf(given.frequencies), false);
    if (given.inputs.slots) {
        checkHybridBounded(given.radii, highestOf(given.frequencies));
    }
    if (given.inputs.focus && given.inputs.focus->frequencyGHz) {
        // The focus frequency need not lie within the band, so the check above does not cover it.
        // It comes before focusInches, which fits the horn at that frequency.
        checkHornBounded(given.radii, *given.inputs.focus->frequencyGHz, false, "focus-frequency");
        // The result becomes the phase reference of every row, so a value that is not finite would
        // spoil the feed figures of the whole band; it is refused here, before a run exists.
        if (!std::isfinite(focusInches(given.inputs))) {
            throw InputError("focus-frequency",
                             read.number(kFocusFrequencyParameter)->shown +
                                 " GHz gives the horn no phase centre (the model's fit is not "
                                 "finite there): give a frequency where it has one");
        }
    }
    return std::make_unique<ResponseRun>(std::move(given));
}

}  // namespace

const StudyDescription& responseStudy() {
    // Being static, the description outlives the call, so the returned reference stays valid. It
    // names prepareResponse, which in turn calls responseStudy for its reader; this works because
    // nothing is prepared while the constant is built.
    static constexpr StudyDescription kResponse{
        .name = "response",
        .help = "beamwidths, gain and phase centre over a frequency band",
        .doc = R"(Beamwidths at each level, gain, phase centre and S of the horn of aperture
radius `aperture` and slant radius `slant` (in `unit`; slant may be
float('inf')) at each frequency. With the slots' depth, the single hybrid
mode's columns (hybrid_factor, beta_over_k, xpol_peak_db, ...,
beamwidth_e_<level>db_deg, beamwidth_h_<level>db_deg, directivity_hybrid_dbi)
and .summary["band"], the runs of frequencies whose cross-polar peak holds
at or below -30 and -35 dB: an optimistic estimate of the cross-polar level,
the shape of the band, not a full-wave result.

Returns a Study with the columns of `flaron response --format csv`
(frequency_ghz, beamwidth_<level>db_deg, gain_dbi, phase_centre_<unit>, s,
...).)",
        .parameters = kResponseParameters,
        .views = {},
        .files = {},
        .prepare = prepareResponse,
        .figure = kResponseFigure,
        .example = kResponseExample};
    return kResponse;
}

}  // namespace flaron
