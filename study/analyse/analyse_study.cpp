// The analysis study: the whole horn by mode matching at each frequency (its
// return loss, the modes at its aperture and what they radiate), for the
// horn a profile draws or a staircase of sections from a file; with its
// S11 as Touchstone and its far field as a reflector code's cuts.

#include "study/analyse/analyse_study.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/physical_constants.hpp"
#include "profile/corrugation_rules.hpp"
#include "profile/horn_profile.hpp"
#include "study/analyse/analyse_outputs.hpp"
#include "study/analyse/analyse_row_bytes.hpp"
#include "study/analyse/analysis_rows.hpp"
#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/dish.hpp"
#include "study/common/focus_choice.hpp"
#include "study/common/horn_arguments.hpp"
#include "study/common/horn_columns.hpp"
#include "study/common/matched_files.hpp"
#include "study/common/presentation.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/common/rim.hpp"
#include "study/common/rule_ranges.hpp"
#include "study/common/sections_file.hpp"
#include "study/common/spherical_wave_blocks.hpp"
#include "study/common/warnings.hpp"
#include "study/common/whole_horn.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/study_run.hpp"

namespace flaron {
namespace {

// Largest return loss a band may be held to: beyond it no horn is
// measured.
constexpr float kLargestReturnLossDb = 100.0f;

// A value equal to the standard limit adds nothing to the summary, since run() leaves out the
// duplicate.
constexpr Parameter kReturnLossParameter{
    .key = "return-loss",
    .unit = "db",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "a return loss in dB the summary's band must hold besides 20 dB",
    .bounds = overTo(0, double(kLargestReturnLossDb), "dB")};
// The flag acts in three places: it adds to the columns, it goes into the analysis's options, and
// it is passed to the check of the mode count.
constexpr Parameter kCheckConvergenceParameter{
    .key = "check-convergence",
    .takes = Takes::Flag,
    .help =
        "solve each row again with 3/4 of the modes (about 1.4 times the work) and flag "
        "|S11| that moves by more than 0.005, or a return loss below 30 dB that moves by "
        "more than 0.5 dB"};
constexpr Parameter kGradientParameter{
    .key = "gradient",
    .takes = Takes::Flag,
    .help =
        "per frequency the slopes of the return loss, cross-polar peak and directivity (and, "
        "with a rim and a given focus, the feed's) in every section's radius and length, per "
        "unit of the run, as .gradient",
    .pythonOnly = true};
// The placements are settled at different times: a typed length in readDish, a phase centre in
// placePhaseCentreFocus, and a free focus in run() once the rows are made.
constexpr Parameter kAnalyseFocusParameter =
    withHelp(kFocusParameter,
             "the dish's one focus for every frequency: free (the place of the best worst "
             "aperture efficiency over the frequencies), phase-centre (the horn's phase centre "
             "at the band's centre, sqrt(fmin fmax)), phase-centre@GHZ (at that frequency) or a "
             "length behind the aperture; with {f-over-d} or {edge-angle}");

// The size is the sum of the joined lists: one for the sections, eleven below, and eighteen for
// the profile's geometry. A parameter added to any of them changes it. The geometry is made
// optional because the horn may come from sections instead.
constexpr std::array<Parameter, 30> kAnalyseParameters = joined(
    joined(std::array<Parameter, 1>{kSectionsParameter}, allOptional(kProfileGeometryParameters)),
    std::array<Parameter, 11>{
        kWholeHornFrequenciesParameter,
        kModesParameter,
        withDefault(kLevelsParameter, "10"),
        kReturnLossParameter,
        kCheckConvergenceParameter,
        kUnitParameter,
        kEdgeAngleParameter,
        kFOverDParameter,
        kAnalyseFocusParameter,
        withHelp(kDiameterParameter,
                 "the dish's diameter: its directivity at each frequency and the feed's "
                 "blockage; with {f-over-d} or {edge-angle}"),
        kGradientParameter,
    });

// Asking for a file also changes the run: Touchstone tightens the check of the frequencies, a cut
// file makes the far field be computed at every frequency, and a .sph file asks for the spherical
// waves.
constexpr std::array<FileOption, 3> kAnalyseFiles{{
    {.option = "--touchstone",
     .help = "also write S11 at the input as Touchstone 1.1 (.s1p; rising frequencies)",
     .kind = FileKind::Touchstone},
    {.option = "--cut",
     .help = "also write the far field's cuts at phi = 0, 45 and 90 deg for a reflector code",
     .kind = FileKind::Cut},
    {.option = "--sph",
     .help = "also write the far field as spherical-wave coefficients (Q-type .sph, origin at "
             "the aperture centre), one block per frequency",
     .kind = FileKind::Sph},
}};

// Mode labels as words of a fixed vocabulary, made once.
StudyWord modeWord(const modes::CircularMode& mode) {
    // The initialiser runs once even if several threads arrive together, as the language
    // guarantees for a local static.
    static const std::vector<std::string> kLabels = [] {
        std::vector<std::string> labels;
        for (std::size_t n = 1; n <= kMostAnalysisModes; ++n) {
            labels.push_back("TE1" + std::to_string(n));
            labels.push_back("TM1" + std::to_string(n));
        }
        return labels;
    }();
    // The labels alternate TE11, TM11, TE12, TM12 and so on, and mode indices start at 1. TM12
    // gives 2 * (2 - 1) + 1 = 3, the fourth label.
    const std::size_t index =
        2 * (std::size_t(mode.index) - 1) + (mode.kind == modes::ModeKind::TM);
    // at() throws for a mode beyond kMostAnalysisModes rather than reading past the list.
    return kLabels.at(index);
}

// The checked inputs, filled step by step by prepareAnalyse and then moved into the run, which
// does not change them. An edge angle stands for the presence of a rim: without one, the focus,
// diameter and blockage stay unset. The typed diameter is kept beside the one in inches so that
// the summary shows what was given while the sums use one unit.
struct AnalyseInputs {
    LengthUnit unit;
    WholeHorn horn{};
    std::vector<float> levelsDb{};
    std::optional<float> returnLossDb{};
    bool checkConvergence = false;
    std::optional<float> edgeAngleDegrees{};
    FocusChoice focus{};
    std::optional<double> focusMm{};       // known before the rows: all but a free focus
    std::optional<float> typedDiameter{};  // in the unit, as given
    std::optional<double> diameterInches{};
    std::optional<DishBlockage> blockage{};
    bool cut = false;       // the far field's cuts asked for
    bool sph = false;       // its spherical-wave coefficients asked for
    bool gradient = false;  // the figures' slopes asked for
};

// The radius of the horn's body: the one flaron profile draws for a
// profile's horn; for sections, which give no outer wall, the widest
// section (slots included) and the wall the profile would give it for the
// band the sections serve.
double outerRadiusMmOf(const AnalyseInputs& given);

// The band the horn serves: a profile's, or the frequencies' span.
std::pair<double, double> bandOf(const AnalyseInputs& given) {
    // A profile's design band may differ from the frequencies analysed, so it comes first.
    if (given.horn.profile) {
        return {given.horn.profile->inputs.fMinGHz, given.horn.profile->inputs.fMaxGHz};
    }
    // The smallest and largest are sought because the frequencies need not be in rising order. The
    // list must hold at least one value, as the iterators are dereferenced unchecked.
    const std::vector<float> values = given.horn.frequencies.values();
    return {double(*std::min_element(values.begin(), values.end())),
            double(*std::max_element(values.begin(), values.end()))};
}

double outerRadiusMmOf(const AnalyseInputs& given) {
    if (given.horn.profile) {
        return given.horn.profile->outerRadiusMm;
    }
    // All the sections are searched, since the widest may be a slot inside the horn and not the
    // one at the aperture.
    double widest = 0.0;
    for (const modes::Section& section : given.horn.sections) {
        widest = std::max(widest, section.radius);
    }
    const auto [low, high] = bandOf(given);
    // Millimetres times GHz over GHz gives millimetres: about 25 mm at 12 GHz.
    const double wavelengthCMm = profile::kLightMmGHz / profile::centreFrequencyGHz(low, high);
    return widest + profile::defaultWallMm(wavelengthCMm);
}

// The band's centre, sqrt(fmin fmax), where the phase-centre focus is taken.
double bandCentreOf(const AnalyseInputs& given) {
    // A geometric mean lies below the arithmetic one: 11 to 13 GHz gives sqrt(143), about 11.958
    // GHz, and not 12.
    const auto [low, high] = bandOf(given);
    return std::sqrt(low * high);
}

// Typed values go to double through the engine's cell conversion instead of a plain cast, so the
// levels, rim, focus and analysis frequencies are all converted alike.
double decimalOf(float value) {
    return decimalValue(StudyCell{value});
}

// The tables besides the rows: S11 for a Touchstone file, Python's
// aperture waves, and the patterns a figure draws.
// A column of a table besides the rows, named by its quantity.
Column named(std::string_view quantity) {
    // The quantity serves as the name unchanged, with no unit or level added. Callers pass string
    // literals, which last as long as the program.
    return {.name = std::string(quantity), .quantity = quantity};
}

// The order is that of the cells emitTables writes: frequency, mode label, then the wave's real
// and imaginary parts.
const std::vector<Column>& waveColumns() {
    static const std::vector<Column> kColumns{named("frequency_ghz"), named("mode"), named("re"),
                                              named("im")};
    return kColumns;
}
// Built afresh because the width depends on the run: five columns, or eleven with a dish.
// emitGradient fills the cells by position, so both orders change together.
std::vector<Column> gradientColumns(bool dish) {
    std::vector<Column> columns{named("frequency_ghz"), named("parameter"),
                                named("d_return_loss_db"), named("d_xpol_peak_db"),
                                named("d_directivity_dbi")};
    if (dish) {
        for (const char* name : {"d_edge_taper_db", "d_spillover_eff", "d_polarisation_eff",
                                 "d_illumination_eff", "d_phase_eff", "d_aperture_eff"}) {
            columns.push_back(named(name));
        }
    }
    return columns;
}

// emitTables writes six cells in this order; the names after theta_deg are also the curves of the
// figure's cuts panel.
const std::vector<Column>& patternColumns() {
    static const std::vector<Column> kColumns{named("frequency_ghz"), named("theta_deg"),
                                              named("co_e_db"),       named("co_h_db"),
                                              named("co_45_db"),      named("xpol_45_db")};
    return kColumns;
}

// One analysis, ready to run. The header is made from the inputs and columns alone, so it does not
// depend on run() having been called. run() makes rows, passes them to the emit helpers and closes
// with the summary; the one member it changes is the dish's focus, which the summary reads
// afterwards.
class AnalyseRun : public StudyRun {
public:
    // The columns are built from given_ and not from the parameter, which has been moved from by
    // then. This relies on given_ being declared before columns_, as members are initialised in
    // order of declaration.
    explicit AnalyseRun(AnalyseInputs given)
        : given_(std::move(given)),
          columns_(analysisColumns(given_.unit, given_.levelsDb,
                                   given_.edgeAngleDegrees.has_value(), given_.checkConvergence,
                                   given_.diameterInches.has_value())) {}

    RunHeader header() const override {
        RunHeader header{.study = "analyse",
                         .columns = publicColumns(columns_),
                         .used = usedJson(),
                         .units = baseUnits(given_.unit),
                         .methods = methodsJson(analysisMethods(given_.edgeAngleDegrees.has_value(),
                                                                given_.diameterInches.has_value())),
                         .expectedRows = given_.horn.frequencies.count(),
                         .title = title(),
                         .unit = std::string(given_.unit.name)};
        // Called after the header is built, as it works on the header that already holds the null
        // entry usedJson() left for the frequencies.
        echoSweep(header, kWholeHornFrequenciesParameter, given_.horn.frequencies);
        return header;
    }

    void run(RowEmitter& out) override;

private:
    nlohmann::ordered_json usedJson() const;
    std::string title() const;
    AnalysisOptions options() const;
    void emitTables(RunSink& sink, const AnalyseRow& row, bool patterns) const;
    void emitGradient(RunSink& sink, const AnalyseRow& row, std::size_t sections) const;
    // The dish the slopes of the feed's figures are about: a rim and a
    // given focus (a free one is known only once every row is).
    std::optional<DishFeed> dishOfGradient() const {
        // Both are needed. With a free focus this stays empty, so the gradient then has no slopes
        // of the feed's figures.
        if (!given_.edgeAngleDegrees || !given_.focusMm) {
            return std::nullopt;
        }
        return DishFeed{decimalOf(*given_.edgeAngleDegrees), *given_.focusMm};
    }
    void emitCuts(RunSink& sink, const AnalyseRow& row) const;
    void emitSphericalWaves(RunSink& sink, const AnalyseRow& row) const;
    void withFeedAtFocus(AnalyseRow& row, double focusMm) const;
    std::optional<double> freeFocusMm(const std::vector<AnalyseRow>& rows) const;
    void addFeedSummary(StudySummary& summary) const;

    AnalyseInputs given_;
    std::vector<RunColumn<AnalyseRow>> columns_;
    // Set in run(): the given focus at once, or the free one after its search. It stays empty
    // where no row had feed samples.
    std::optional<double> focusMm_;  // the dish's focus the rows' feed figures are about
};

nlohmann::ordered_json AnalyseRun::usedJson() const {
    // The object keeps its keys in the order written. The frequencies are entered as null to hold
    // their place, and header() passes them to echoSweep.
    nlohmann::ordered_json used = {
        {keywordOf(kSectionsParameter), given_.horn.sectionsShown},
        {"section_count", given_.horn.sections.size()},
        {keywordOf(kWholeHornFrequenciesParameter), nullptr},
        {keywordOf(kModesParameter), given_.horn.modes},
        {keywordOf(kLevelsParameter), valuesJson(given_.levelsDb)},
        {keywordOf(kReturnLossParameter), optionalJson(given_.returnLossDb)},
        {keywordOf(kCheckConvergenceParameter), given_.checkConvergence},
        {keywordOf(kUnitParameter), given_.unit.name},
        {keywordOf(kEdgeAngleParameter), optionalJson(given_.edgeAngleDegrees)}};
    // Inputs that do not apply are left out here, whereas the optional ones above keep their keys
    // whether or not they were given.
    if (given_.edgeAngleDegrees) {
        used[keywordOf(kAnalyseFocusParameter)] = focusJson(given_.focus);
    }
    if (given_.typedDiameter) {
        used[keywordOf(kDiameterParameter)] = jsonValue(*given_.typedDiameter);
    }
    if (given_.horn.profile) {
        const ProfileInputs& inputs = given_.horn.profile->inputs;
        // Two numbers in braces make a JSON array, [fmin, fmax].
        used[keywordOf(kBandParameter)] = {inputs.fMinGHz, inputs.fMaxGHz};
        used[keywordOf(kShapeParameter)] = profile::shapeName(inputs.shape);
        used[keywordOf(kSlotsParameter)] = given_.horn.profile->slots.size();
    }
    return used;
}

std::string AnalyseRun::title() const {
    std::string horn =
        given_.horn.profile
            ? "the " + std::string(profile::shapeName(given_.horn.profile->inputs.shape)) +
                  " profile of " + std::to_string(given_.horn.profile->slots.size()) + " slots"
            : "sections " + given_.horn.sectionsShown;
    return "Whole horn by mode matching: " + horn + ", " + std::to_string(given_.horn.modes) +
           " modes in the widest section";
}

AnalysisOptions AnalyseRun::options() const {
    AnalysisOptions options;
    for (const float level : given_.levelsDb) {
        options.levelsDb.push_back(decimalOf(level));
    }
    if (given_.edgeAngleDegrees) {
        options.edgeAngleDegrees = decimalOf(*given_.edgeAngleDegrees);
    }
    // Empty for a free focus; the feed figures are then made later by withFeedAtFocus.
    options.focusMm = given_.focusMm;
    options.checkConvergence = given_.checkConvergence;
    return options;
}

// A row's feed figures about the dish's focus, and the dish's directivity.
void AnalyseRun::withFeedAtFocus(AnalyseRow& row, double focusMm) const {
    // A row without a solution, or without feed samples, is left as it is, so callers need not
    // check first.
    if (!row.analysis.figures || !row.analysis.figures->feedSamples) {
        return;
    }
    AnalysisFigures& figures = *row.analysis.figures;
    // Figures already made about the given focus are kept. It follows that a row cannot be moved
    // to a second focus by calling this again.
    if (!figures.feed) {
        figures.feed = feedFiguresAbout(*figures.feedSamples, decimalOf(row.frequencyGHz), focusMm);
    }
    if (given_.diameterInches) {
        row.dishDirectivityDbi = dishDirectivityDbi(figures.feed->apertureEfficiency,
                                                    *given_.diameterInches, row.frequencyGHz);
    }
}

// The one focus that gives the frequencies the best worst aperture
// efficiency: sought about the rows' phase centres, to a hundred-thousandth
// of a wavelength at the band's centre. None where no row has feed figures.
std::optional<double> AnalyseRun::freeFocusMm(const std::vector<AnalyseRow>& rows) const {
    // The pointers lead into the caller's rows, which must stay in place and unchanged until the
    // search ends.
    std::vector<std::pair<const FeedSamples*, double>> fed;  // samples, wavelength in mm
    double least = std::numeric_limits<double>::infinity();
    double most = -std::numeric_limits<double>::infinity();
    for (const AnalyseRow& row : rows) {
        const std::optional<AnalysisFigures>& figures = row.analysis.figures;
        if (!figures || !figures->feedSamples) {
            continue;
        }
        fed.emplace_back(&figures->feedSamples->coPolar, wavelengthMm(decimalOf(row.frequencyGHz)));
        // A row may have feed samples but no phase centre. It still counts in the efficiency, but
        // does not widen the range where the search starts.
        if (figures->phaseCentreMm) {
            least = std::min(least, *figures->phaseCentreMm);
            most = std::max(most, *figures->phaseCentreMm);
        }
    }
    if (fed.empty()) {
        return std::nullopt;
    }
    // The limits are still crossed as they were initialised, so no row had a phase centre; the
    // search then starts from the aperture, at 0.
    if (least > most) {
        least = most = 0.0;
    }
    // The focus is one length for the dish, but its effect goes by wavelengths, so it is divided
    // by each row's own: 5 mm is 0.2 at a wavelength of 25 mm. The lowest efficiency of all the
    // rows is what the search raises.
    const auto worst = [&](double focusMm) {
        double lowest = std::numeric_limits<double>::infinity();
        for (const auto& [samples, wavelength] : fed) {
            lowest = std::min(lowest, apertureEfficiencyAbout(*samples, focusMm / wavelength));
        }
        return lowest;
    };
    const double centreWavelength = wavelengthMm(bandCentreOf(given_));
    const double sought = seekFocus(worst, least, most, centreWavelength).focus;
    // At a wavelength of 25 mm the step is 0.00025 mm, so differences of the search below that do
    // not reach the figures.
    const double quantum = 1e-5 * centreWavelength;
    // Rounding a tiny negative focus gives minus zero; adding 0.0 turns it into plain zero, so no
    // "-0" is shown.
    return std::round(sought / quantum) * quantum + 0.0;
}

// The focus the feed figures are about, and the dish's blockage.
void AnalyseRun::addFeedSummary(StudySummary& summary) const {
    // Leaves before the footer is touched, so a run without a rim keeps its summary as the band
    // made it.
    if (!given_.edgeAngleDegrees) {
        return;
    }
    // Before the method's line, which closes the footer.
    const std::string method = summary.footer.back();
    // Taken off here and put back as the last statement, with no return in between. The band's
    // summary must bring at least one footer line, as back() needs one.
    summary.footer.pop_back();
    const std::string unit(given_.unit.name);
    const std::string focusName = columnName("focus_offset", given_.unit);
    summary.object["focus"] = focusJson(given_.focus);
    // The key stays, with null as its value, so that readers of the summary find it whether or not
    // a focus was found.
    if (!focusMm_) {
        summary.object[focusName] = nullptr;
        summary.footer.emplace_back("no frequency has the feed figures: the focus is not sought");
    } else {
        // The focus is held in millimetres and shown in the run's unit.
        const double focus = *focusMm_ / millimetresPerUnit(given_.unit);
        summary.object[focusName] = focus;
        std::string how = "free: the best worst aperture efficiency";
        if (given_.focus.placement == FocusPlacement::PhaseCentre) {
            // Names the frequency that was typed, or else the band's centre, by the same choice
            // placePhaseCentreFocus makes.
            how = "the horn's phase centre at " +
                  shortestDecimal(given_.focus.phaseCentreGHz ? double(*given_.focus.phaseCentreGHz)
                                                              : bandCentreOf(given_)) +
                  " GHz";
        } else if (given_.focus.placement == FocusPlacement::Fixed) {
            how = "as given";
        }
        summary.footer.push_back("the feed at one focus for every frequency, " +
                                 fixedDecimals(focus, 4) + " " + unit + " behind the aperture (" +
                                 how + ")");
    }
    // Needs a diameter but no focus, so it is reported even where none was found.
    if (given_.blockage) {
        summary.object["blockage_ratio"] = given_.blockage->ratio;
        summary.object["blockage_eff"] = given_.blockage->efficiency;
        summary.footer.push_back("blockage of a dish " + shownOf(*given_.typedDiameter) + " " +
                                 unit + " across: " + fixedDecimals(given_.blockage->ratio, 4) +
                                 " of its diameter, efficiency " +
                                 fixedDecimals(given_.blockage->efficiency, 4) +
                                 " (a uniformly lit aperture)");
    }
    summary.footer.push_back(method);
}

// The memory an analysis's matrices may take, so that the whole run stays
// within 512 MiB resident: its rows made at once are as many as fit beside
// what it keeps for all of them (a long horn's cascade holds every
// junction's transmission, 180 MB a row at 10,000 sections and 34 modes),
// one at the least.
constexpr double kAnalysisMemoryBytes = 480.0 * 1024 * 1024;

// Divides what the shared part leaves by the size of one row and rounds down. At 180 MB a row and
// next to nothing shared, 480 MiB (about 503 MB) gives 2.
unsigned rowsInFlightOf(const HornAnalysis& analysis) {
    const double room = kAnalysisMemoryBytes - analysis.sharedBytes();
    const double rows = std::floor(room / analysis.rowBytes());
    // The room is negative where the shared part alone exceeds the allowance; one row is then
    // still made. The cap of 1024 keeps the conversion to unsigned in range.
    return rows >= 1.0 ? unsigned(std::min(rows, 1024.0)) : 1U;
}

// Opens the side tables, makes the rows, emits them in order and finishes the sink with the
// summary. Making is kept apart from emitting: make() may run for several rows at once, while
// emit() holds all the steps that depend on order or change what the rows share.
void AnalyseRun::run(RowEmitter& out) {
    const HornAnalysis analysis(given_.horn.sections, given_.horn.modes, options());
    out.limitRowsInFlight(rowsInFlightOf(analysis));
    StudyWarnings warnings("F", "GHz");
    out.warnOffGrid(given_.horn.frequencies);
    std::vector<double> returnLossLimits{kBandReturnLossDb};
    // A typed 20 equals the standard limit and is not added, as the summary would give the same
    // band twice; a typed 25 makes the list 20 and 25.
    if (given_.returnLossDb && double(*given_.returnLossDb) != kBandReturnLossDb) {
        returnLossLimits.push_back(decimalOf(*given_.returnLossDb));
    }
    AnalysisBand band(returnLossLimits);
    // The patterns a figure draws: the band's ends and centre.
    const std::size_t count = given_.horn.frequencies.count();
    // Positions in the list of frequencies: nine give 0, 4 and 8, four give 0, 1 and 3, and a
    // single one gives 0 three times, which isDrawn counts once. With no frequencies, count - 1
    // would wrap round.
    const std::array<std::size_t, 3> drawn{0, (count - 1) / 2, count - 1};
    const auto isDrawn = [&](std::size_t i) {
        return std::find(drawn.begin(), drawn.end(), i) != drawn.end();
    };
    RunSink& sink = out.sink();
    // The tables are opened before any row, so that one which ends up empty still has its columns.
    sink.tableBegin("touchstone", touchstoneColumns());
    sink.tableBegin("aperture_waves", waveColumns());
    sink.tableBegin("patterns", patternColumns());
    if (given_.gradient) {
        // The columns and the slopes made below both ask dishOfGradient(), so they agree on
        // whether the feed's figures are included.
        sink.tableBegin("gradient", gradientColumns(dishOfGradient().has_value()));
    }
    if (given_.horn.profile) {
        out.warn(profileRuleAdvice(*given_.horn.profile));
    }
    std::size_t index = 0;
    // Reads the inputs and the analysis and writes to nothing outside its row. Warnings, band and
    // sink must stay out of it, because rows may be made out of order or by another worker.
    const auto make = [&](std::size_t i) {
        const float frequency = given_.horn.frequencies.at(i);
        // The far field is asked for at every frequency when cuts are written, and otherwise just
        // at the three drawn.
        AnalyseRow row{frequency,
                       analysis.at(decimalOf(frequency), given_.cut || isDrawn(i), given_.sph)};
        if (given_.focusMm) {
            withFeedAtFocus(row, *given_.focusMm);
        }
        if (given_.gradient) {
            // The slopes are about the analysis's own staircase, in which sections of equal radius
            // are merged, so their number can be smaller than that of the sections given.
            row.gradient =
                analysisGradientAt(analysis.staircase(), decimalOf(frequency), dishOfGradient());
        }
        return row;
    };
    // Must be called once per row in the order of the frequencies: index counts the calls, and the
    // warnings and band gather from them.
    const auto emit = [&](const AnalyseRow& row) {
        out.warn(warnings.add(row.frequencyGHz, analysisEdges(row)));
        band.add(row);
        const std::vector<StudyCell> cells = rowCells(columns_, row, given_.unit);
        out.row(cells);
        // Whether the patterns are drawn is passed on separately, since with cuts asked for the
        // rows between have a far field too.
        emitTables(sink, row, isDrawn(index++));
        emitCuts(sink, row);
        emitSphericalWaves(sink, row);
        // The count is the merged staircase's, the one the slopes were made for, and not that of
        // the input list.
        emitGradient(sink, row, analysis.staircase().sections().size());
    };
    focusMm_ = given_.focusMm;
    // Typed and phase-centre focuses were placed while the inputs were read, so a rim without a
    // focus here means a free one.
    if (given_.edgeAngleDegrees && !given_.focusMm) {
        // A free focus is known only once every row is: the rows are held,
        // the focus sought, then each row's feed figures taken about it.
        std::vector<AnalyseRow> rows;
        // Nothing is emitted during this pass, so the first row appears after the last is made,
        // and all the rows are in memory together.
        out.inParts(count, make, [&](const AnalyseRow& row) { rows.push_back(row); });
        focusMm_ = freeFocusMm(rows);
        for (AnalyseRow& row : rows) {
            // Done before emit(), whose cells and band summary read the feed figures. Without a
            // focus the rows go out with none.
            if (focusMm_) {
                withFeedAtFocus(row, *focusMm_);
            }
            emit(row);
        }
    } else {
        out.inParts(count, make, emit);
    }
    // The closing order matters: the last warnings need all the rows, and the feed's lines need
    // focusMm_ and the band's footer before finish() takes the summary.
    out.warn(warnings.atEnd());
    StudySummary summary = band.summary();
    addFeedSummary(summary);
    sink.finish(summary);
}

// A row's slopes, one line per parameter: the radius of each section of the
// staircase, then its length, per unit of the run.
void AnalyseRun::emitGradient(RunSink& sink, const AnalyseRow& row, std::size_t sections) const {
    if (!row.gradient) {
        return;
    }
    const AnalysisGradient& gradient = *row.gradient;
    // The slopes are per millimetre, so they are multiplied by the unit's length: 0.2 dB per mm is
    // 5.08 dB per inch.
    const double perUnit = millimetresPerUnit(given_.unit);
    const auto slope = [&](const std::vector<double>& slopes, std::size_t p) {
        // A figure without slopes at this frequency gives NaN cells, which keeps the row as wide
        // as its table. Otherwise the list must reach index p, as it is read unchecked.
        return slopes.empty() ? StudyCell{std::nan("")} : StudyCell{slopes[p] * perUnit};
    };
    // The first half of the index is the radii and the second the lengths. With 3 sections, p = 1
    // is radius_1 and p = 4 is length_1.
    for (std::size_t p = 0; p < 2 * sections; ++p) {
        const std::string name =
            (p < sections ? "radius_" : "length_") + std::to_string(p % sections);
        std::vector<StudyCell> cells{
            row.frequencyGHz, StudyWord(name), slope(gradient.returnLossDb.slope, p),
            slope(gradient.crossPolarSlope, p), slope(gradient.directivityDbi.slope, p)};
        if (gradient.dish) {
            const DishFigureSlopes& dish = *gradient.dish;
            // The order is that of the six names gradientColumns adds for a dish; nothing but
            // position ties a cell to its column.
            for (const FigureSlope* figure :
                 {&dish.edgeTaperDb, &dish.spilloverEfficiency, &dish.polarisationEfficiency,
                  &dish.illuminationEfficiency, &dish.phaseEfficiency, &dish.apertureEfficiency}) {
                cells.push_back(slope(figure->slope, p));
            }
        }
        sink.tableRow("gradient", cells);
    }
}

// A row without figures adds nothing to these tables, so its frequency is missing from them rather
// than filled with blanks.
void AnalyseRun::emitTables(RunSink& sink, const AnalyseRow& row, bool patterns) const {
    if (!row.analysis.figures) {
        return;
    }
    const AnalysisFigures& figures = *row.analysis.figures;
    const std::array<StudyCell, 3> s11{row.frequencyGHz, figures.s11.real(), figures.s11.imag()};
    sink.tableRow("touchstone", s11);
    // The modes and waves are parallel lists. A mode that is not among the row's aperture modes
    // gets no line.
    for (std::size_t m = 0; m < figures.apertureModes.size(); ++m) {
        const std::array<StudyCell, 4> cells{row.frequencyGHz, modeWord(figures.apertureModes[m]),
                                             figures.apertureWaves[m].real(),
                                             figures.apertureWaves[m].imag()};
        sink.tableRow("aperture_waves", cells);
    }
    if (!patterns || figures.farField.empty()) {
        return;
    }
    // The first point is at theta = 0, so levels are relative to the field on the axis: co_e_db
    // starts at 0 dB, and a field half as strong is at about -6.02 dB.
    const double axis = std::abs(figures.farField.front().a);
    const auto level = [axis](std::complex<double> field) {
        // A field of exactly zero gives minus infinity here, which is passed to shownLevelDb like
        // any other level.
        const double db = 20.0 * std::log10(std::abs(field) / axis);
        return shownLevelDb(db);
    };
    // The field holds two amplitudes, written as they are for the E and H planes; the plane at 45
    // degrees is combined from both, co-polar and cross-polar.
    constexpr double kQuarter = std::numbers::pi / 4.0;
    for (std::size_t i = 0; i < figures.farField.size(); ++i) {
        const HybridField& at = figures.farField[i];
        // The angle comes from the index, so the far field must be sampled evenly from the axis
        // outwards in steps of kFarFieldStepDegrees.
        const std::array<StudyCell, 6> cells{row.frequencyGHz,
                                             double(i) * kFarFieldStepDegrees,
                                             level(at.a),
                                             level(at.b),
                                             level(TwoPlanePattern::coPolar(at, kQuarter)),
                                             level(TwoPlanePattern::crossPolar(at, kQuarter))};
        sink.tableRow("patterns", cells);
    }
}

// The cuts of a frequency at phi = 0, 45 and 90 degrees, phase about the
// aperture centre, |co(0)|^2 the directivity.
void AnalyseRun::emitCuts(RunSink& sink, const AnalyseRow& row) const {
    // Tests the option and not whether a field is there, since the drawn rows have one even where
    // no cuts were asked for.
    if (!given_.cut || !row.analysis.figures) {
        return;
    }
    emitMatchedCuts(sink, given_.horn.modes, row.frequencyGHz, row.analysis.figures->farField);
}

// A frequency's spherical-wave coefficients, of the same field as its cuts.
void AnalyseRun::emitSphericalWaves(RunSink& sink, const AnalyseRow& row) const {
    if (!given_.sph || !row.analysis.figures || !row.analysis.figures->sphericalWaves) {
        return;
    }
    // The qualifier is needed: inside the class the bare name finds this method and hides the
    // shared function. The frequency goes into the title so that the blocks of one file can be
    // told apart.
    flaron::emitSphericalWaves(sink, title() + ", F=" + shownOf(row.frequencyGHz) + " GHz",
                               decimalOf(row.frequencyGHz), *row.analysis.figures->sphericalWaves);
}

// --- reading and checking the inputs

// The dish's focus and diameter, which go with its rim; the blockage of
// the body the rules draw about the horn's aperture for its band.
void readDish(const ArgumentReader& read, AnalyseInputs& given) {
    // The unit, horn and edge angle must have been read by now. Without a rim, a focus or diameter
    // is refused by name rather than ignored, so that no input goes without effect unnoticed.
    if (!given.edgeAngleDegrees) {
        for (const Parameter* ofDish : {&kAnalyseFocusParameter, &kDiameterParameter}) {
            if (read.given(*ofDish)) {
                throw InputError(ofDish->key, "goes with {f-over-d} or {edge-angle}");
            }
        }
        return;
    }
    given.focus = readFocus(read, kAnalyseFocusParameter);
    // The other placements leave focusMm empty for now: a phase centre is placed next, and a free
    // focus is sought by the run.
    if (given.focus.placement == FocusPlacement::Fixed) {
        given.focusMm = decimalOf(given.focus.length) * millimetresPerUnit(given.unit);
    }
    const std::optional<Read<float>> diameter = read.number(kDiameterParameter);
    if (!diameter) {
        return;
    }
    given.typedDiameter = diameter->value;
    given.diameterInches = double(given.unit.toInches(diameter->value));
    // Both diameters are in inches: a body of 50.8 mm radius is 4 inches across, a ratio of 0.1
    // before a 40 inch dish.
    given.blockage =
        feedBlockage(2.0 * outerRadiusMmOf(given) / kMillimetresPerInch, *given.diameterInches);
    // Written as a negation so that a ratio that is not a number is refused along with 1 and
    // above.
    if (!(given.blockage->ratio < 1.0)) {
        throw InputError("diameter", diameter->shown +
                                         " is no larger than the horn: its outer diameter is "
                                         "about " +
                                         fixedDecimals(given.blockage->ratio, 2) + " of it");
    }
}

// The focus at the horn's phase centre at a frequency (the band's centre
// where none is named), found by one row of the analysis: refused where
// the horn has none there, or the modes do not reach it.
void placePhaseCentreFocus(AnalyseInputs& given) {
    // Once this has set focusMm, the run treats a phase-centre focus just as it does a typed one.
    if (!given.edgeAngleDegrees || given.focus.placement != FocusPlacement::PhaseCentre) {
        return;
    }
    const double frequency =
        given.focus.phaseCentreGHz ? decimalOf(*given.focus.phaseCentreGHz) : bandCentreOf(given);
    const std::string at = shortestDecimal(frequency) + " GHz";
    // Checked here because this frequency need not be one of those analysed. The negated
    // comparison also refuses a frequency exactly at the cut-off of the first section, the input
    // guide.
    if (!(frequency > inputCutOffGHz(given.horn.sections.front().radius))) {
        throw InputError("focus", "at " + at +
                                      " the input guide is below its TE11 cut-off: the horn has "
                                      "no phase centre there");
    }
    // The upper limit, against the modes kept. Both tests come before the probe, so that a refused
    // frequency costs no solution and its message names the cause.
    if (!(frequency < highestFrequencyKeptGHz(given.horn.sections, given.horn.modes))) {
        throw InputError("focus", std::to_string(given.horn.modes) +
                                      " modes leave out modes that propagate at " + at +
                                      ": give {modes} more");
    }
    // Default options and no far field: the phase centre is all that is wanted, so no levels, rim
    // or convergence check is asked for.
    const HornAnalysis probe(given.horn.sections, given.horn.modes, {});
    const AnalysisRow row = probe.at(frequency, false);
    if (!row.figures || !row.figures->phaseCentreMm) {
        throw InputError("focus", "the horn has no phase centre at " + at);
    }
    given.focusMm = *row.figures->phaseCentreMm;
}

// Reads and checks in an order the steps depend on: the unit before any length, the horn before
// the dish that it blocks, the convergence flag before the mode count it bears on, and the dish
// before its phase-centre focus. A refused input ends it with an exception, so a run is made from
// inputs that passed.
std::unique_ptr<StudyRun> prepareAnalyse(const Arguments& arguments) {
    const ArgumentReader read(analyseStudy(), arguments);
    AnalyseInputs given{.unit = read.unit()};
    given.horn = readWholeHorn(read, given.unit);
    std::vector<std::string> shownLevels;
    for (const Read<float>& level : levelsOf(read.sweep(kLevelsParameter))) {
        given.levelsDb.push_back(level.value);
        // The levels are kept as typed too, so that the check is given the user's own text beside
        // the values.
        shownLevels.push_back(level.shown);
    }
    checkLevels(given.levelsDb, Method::Pattern, shownLevels);
    if (const std::optional<Read<float>> returnLoss = read.number(kReturnLossParameter)) {
        given.returnLossDb = returnLoss->value;
    }
    given.checkConvergence = read.flag(kCheckConvergenceParameter);
    // The rim may be given as an edge angle or as f-over-d; from here on it is held as the edge
    // angle alone.
    given.edgeAngleDegrees = Rim::read(read).edgeAngleDegrees;
    given.gradient = read.flag(kGradientParameter);
    given.cut = arguments.files.contains(FileKind::Cut);
    given.sph = arguments.files.contains(FileKind::Sph);
    checkModeCount(given.horn, given.checkConvergence);
    checkFrequenciesOfHorn(given.horn, arguments.files.contains(FileKind::Touchstone));
    readDish(read, given);
    placePhaseCentreFocus(given);
    return std::make_unique<AnalyseRun>(std::move(given));
}

}  // namespace

// The description is a constant with static storage, so the reference returned stays valid for the
// whole program. prepareAnalyse calls this function to read its arguments, and the description in
// turn points to prepareAnalyse. Setting rowsInParts goes with run() making its rows through
// inParts and with the rowFields lists that carry a row between workers.
const StudyDescription& analyseStudy() {
    static constexpr StudyDescription kAnalyse{
        .name = "analyse",
        .help =
            "the whole horn by mode matching: return loss, aperture modes, pattern, "
            "cross-polar level",
        .doc = R"(The horn as a staircase of circular sections (the profile that the profile
options draw, or `sections`: a CSV file's path or an N x 2 array of (radius,
length) in `unit`, input guide first) analysed by mode matching at each
frequency: TE1n and TM1n modes below one common cut-off, `modes` of them in
the widest section; the aperture taken as matched; no rim, outer wall or
wall loss.

Returns a Study with the columns of `flaron analyse --format csv`
(frequency_ghz, return_loss_db, s11_re, s11_im, te11_power, tm11_power,
te12_power, tm12_power, directivity_dbi, xpol_peak_db, xpol_peak_theta_deg,
xpol_peak_at_bound, beamwidth_e_<level>db_deg, beamwidth_h_<level>db_deg,
phase_centre_<unit>, input_cut_off, no_solution, near_cut_off, ..., with a
rim the feed figures at the dish's one focus and with `diameter`
dish_directivity_dbi), .summary (return_loss_band, xpol_band,
worst_return_loss, worst_xpol_peak; with a rim focus and
focus_offset_<unit>, with `diameter` blockage_ratio and blockage_eff),
.aperture_modes (the labels of the modes propagating at
the aperture, by cut-off) and .aperture_waves (their waves b as a complex
frequency x mode array, NaN where a mode is cut off).)",
        .parameters = kAnalyseParameters,
        .views = {},
        .files = kAnalyseFiles,
        .prepare = prepareAnalyse,
        .tables = kAnalyseTables,
        .figure = kAnalyseFigure,
        .rowsInParts = true,
        .example = kAnalyseExample};
    return kAnalyse;
}

}  // namespace flaron
