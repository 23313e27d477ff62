// The optimiser: from a start horn (the profile's options) and a band, the
// profile that holds a return loss and a cross-polar peak over the band at
// the best worst-case (or mean) aperture efficiency of a dish, or, without
// one, at the largest margin to those limits. The search is NLopt's MMA on
// the epigraph of the minimax, with the gradient of the whole horn's
// analysis at every frequency of a grid, from the start and from starts
// spread by a Sobol sequence; the result is rebuilt from its options as
// printed and verified at N and ceil(4N / 3) modes on 401 frequencies,
// and reported as meeting its goals only where every one of those rows
// does.

#include "study/optimise/optimise_study.hpp"

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "model/horn_search.hpp"
#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/presentation.hpp"
#include "study/common/profile_checks.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/common/profile_tables.hpp"
#include "study/common/rim.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/study_run.hpp"
#include "study/optimise/optimise_outputs.hpp"
#include "study/optimise/optimise_verification.hpp"

namespace flaron {
namespace {

constexpr std::array<Choice<bool>, 2> kOptimiseCriterionChoices{
    {{"worst", false}, {"mean", true}}};  // whether the mean is sought
constexpr std::array<std::string_view, 2> kOptimiseCriterionWords =
    wordsOf(kOptimiseCriterionChoices);

constexpr Parameter kCriterionOfDishParameter{
    .key = "criterion",
    .takes = Takes::Word,
    .type = "WORD",
    .help = "with a dish: worst (the band's lowest aperture efficiency, the default) or mean",
    .defaultValue = "worst",
    .words = kOptimiseCriterionWords};
constexpr Parameter kOptimiseModesParameter{
    .key = "modes",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "modes in the widest section, of the search and of the verification (which checks "
        "at ceil(4N/3) too)",
    .defaultValue = "120",
    .bounds = wholeBetween(1, 750)};
constexpr Parameter kOptimiseReturnLossParameter =
    withHelp(kReturnLossLimitParameter, "the return loss in dB the horn holds at every frequency");
constexpr Parameter kOptimiseCrossPolarParameter =
    withHelp(kCrossPolarLimitParameter,
             "the cross-polar peak in dB the horn stays below at every frequency");
constexpr Parameter kStartsSeedParameter =
    withHelp(kSeedParameter, "where the Sobol sequence of the starts begins");
constexpr Parameter kPointsParameter{
    .key = "points",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "frequencies of the search's grid, the band's ends included (2 to 201)",
    .defaultValue = "41",
    .bounds = wholeBetween(2, 201)};
constexpr Parameter kStartsParameter{
    .key = "starts",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "searches besides the one from the start horn, from points spread in the bounds by "
        "a Sobol sequence (0 to 64)",
    .defaultValue = "0",
    .bounds = wholeBetween(0, 64)};
constexpr Parameter kMaxAnalysesParameter{
    .key = "max-analyses",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "the most frequencies the searches solve, all starts together (the verification "
        "apart): a bound that keeps a run deterministic",
    .defaultValue = "4000",
    .bounds = wholeBetween(2, 1e7)};
constexpr Parameter kTimeLimitParameter{
    .key = "time-limit",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "seconds each search may take; the path then depends on the machine's speed",
    .bounds = above(0)};

constexpr std::array<Parameter, 30> kOptimiseParameters =
    joined(kProfileGeometryParameters,
           std::array<Parameter, 12>{kFOverDParameter, kEdgeAngleParameter,
                                     kCriterionOfDishParameter, kOptimiseReturnLossParameter,
                                     kOptimiseCrossPolarParameter, kOptimiseModesParameter,
                                     kPointsParameter, kStartsParameter, kStartsSeedParameter,
                                     kMaxAnalysesParameter, kTimeLimitParameter, kUnitParameter});

struct OptimiseInputs {
    LengthUnit unit;
    HornSearch search{};
    std::size_t starts = 0;
    std::uint64_t seed = 1;
    std::size_t maxAnalyses = 0;
    std::optional<double> seconds{};
    Rim rim{};
};

// A point's options to six significant digits, as they are printed and the
// horn is then built.
double printed(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.6g", value);
    return std::strtod(text.data(), nullptr);
}

std::string printedText(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.6g", value);
    return text.data();
}

// The options of `flaron profile` that draw the horn, in the run's unit.
std::string profileOptions(const profile::ProfileInputs& inputs, const LengthUnit& unit) {
    const double mm = millimetresPerUnit(unit);
    std::string text = "--band " + printedText(inputs.fMinGHz) + ":" + printedText(inputs.fMaxGHz) +
                       " -a " + printedText(inputs.apertureRadiusMm / mm);
    if (inputs.lengthMm) {
        text += " --length " + printedText(*inputs.lengthMm / mm) + " --shape " +
                profile::shapeName(inputs.shape);
    } else if (inputs.slantRadiusMm) {
        text +=
            " -r " + (std::isinf(*inputs.slantRadiusMm) ? std::string("inf")
                                                        : printedText(*inputs.slantRadiusMm / mm));
    }
    if (inputs.foFactor) {
        text += " --fo-factor " + printedText(*inputs.foFactor);
    }
    text += " --first-depth " + printedText(inputs.firstDepth) + " --slot-ratio " +
            printedText(inputs.slotRatio) + " --slots " + std::to_string(*inputs.slots);
    if (inputs.converter == profile::ConverterKind::VariableWidth) {
        text += " --converter variable-width --min-slot-ratio " + printedText(inputs.minSlotRatio);
    }
    if (std::string_view(unit.name) != "mm") {
        text += " --unit " + std::string(unit.name);
    }
    return text;
}

struct HistoryEntry {
    std::size_t evaluation;
    std::size_t start;
    double leastTerm;
    double worstConstraint;
};

constexpr std::array<StudyColumn<VerifiedRow>, 9> kVerifiedColumns{{
    {.quantity = "frequency_ghz",
     .decimals = 4,
     .heading = "F",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.frequencyGHz}; }},
    {.quantity = "return_loss_db",
     .decimals = 2,
     .heading = "RL",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.returnLossDb}; }},
    {.quantity = "return_loss_check_db",
     .decimals = 2,
     .heading = "RL 4N/3",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.returnLossCheckDb}; }},
    {.quantity = "xpol_peak_db",
     .decimals = 2,
     .heading = "XP",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.crossPolarDb}; }},
    {.quantity = "xpol_peak_check_db",
     .decimals = 2,
     .heading = "XP 4N/3",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.crossPolarCheckDb}; }},
    {.quantity = "aperture_eff",
     .decimals = 4,
     .heading = "ap.eff",
     .value =
         [](const VerifiedRow& row, const LengthUnit&, std::size_t) {
             return std::isnan(row.apertureEfficiency) ? StudyCell{}
                                                       : StudyCell{row.apertureEfficiency};
         }},
    {.quantity = "start_return_loss_db",
     .decimals = 2,
     .heading = "start RL",
     .core = false,
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.startReturnLossDb}; }},
    {.quantity = "start_xpol_peak_db",
     .decimals = 2,
     .heading = "start XP",
     .core = false,
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.startCrossPolarDb}; }},
    {.quantity = "meets",
     .heading = "meets",
     .value = [](const VerifiedRow& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.meets}; }},
}};

constexpr std::array<StudyColumn<HistoryEntry>, 4> kHistoryColumns{{
    {.quantity = "evaluation",
     .value = [](const HistoryEntry& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.evaluation)}; }},
    {.quantity = "start",
     .value = [](const HistoryEntry& row, const LengthUnit&,
                 std::size_t) { return StudyCell{double(row.start)}; }},
    {.quantity = "least_term",
     .value = [](const HistoryEntry& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.leastTerm}; }},
    {.quantity = "worst_constraint",
     .value = [](const HistoryEntry& row, const LengthUnit&,
                 std::size_t) { return StudyCell{row.worstConstraint}; }},
}};

class OptimiseRun : public StudyRun {
public:
    explicit OptimiseRun(OptimiseInputs given) : given_(std::move(given)) {
        addColumns(columns_, kVerifiedColumns, given_.unit);
    }

    RunHeader header() const override {
        const profile::ProfileInputs& start = given_.search.start;
        RunHeader header{
            .study = "optimise",
            .columns = publicColumns(columns_),
            .used = {},
            .units = baseUnits(given_.unit),
            .methods = {{"search",
                         "NLopt MMA on the epigraph of the minimax, with the gradient of the "
                         "mode-matching analysis (adjoint of the cascade) at each grid frequency"},
                        {"verification",
                         "the horn rebuilt from its printed options, at N and ceil(4N/3) modes "
                         "on 401 frequencies"}},
            .expectedRows = 401,
            .title = "Optimised horn for " + printedText(start.fMinGHz) + " to " +
                     printedText(start.fMaxGHz) + " GHz",
            .unit = std::string(given_.unit.name)};
        header.used = {{keywordOf(kBandParameter), {start.fMinGHz, start.fMaxGHz}},
                       {"start", profileOptions(start, given_.unit)},
                       {keywordOf(kOptimiseReturnLossParameter), given_.search.goals.returnLossDb},
                       {keywordOf(kOptimiseCrossPolarParameter), given_.search.goals.crossPolarDb},
                       {keywordOf(kOptimiseModesParameter), given_.search.modes},
                       {keywordOf(kPointsParameter), given_.search.frequenciesGHz.size()},
                       {keywordOf(kStartsParameter), given_.starts},
                       {keywordOf(kStartsSeedParameter), given_.seed},
                       {keywordOf(kMaxAnalysesParameter), given_.maxAnalyses},
                       {keywordOf(kUnitParameter), given_.unit.name}};
        given_.rim.echo(header.used);
        return header;
    }

    void run(RowEmitter& out) override;

private:
    search::SearchResult searchAll(RowEmitter& out);
    search::SearchResult searchFromPoint(RowEmitter& out, const HornSearch& problem,
                                         const std::vector<double>& start, std::size_t index,
                                         std::size_t budget);
    HornSearch sharpened(const Verification& missed) const;

    // The optimised horn as the profile draws it: its half-section (for the
    // DXF and STEP files) and its inner wall's sections.
    void emitHorn(RunSink& sink, const profile::ProfileInputs& result) const {
        const profile::HornProfile horn = profile::designProfile(result);
        const auto outline = outlineColumns(given_.unit);
        sink.tableBegin("outline", publicColumns(outline));
        for (const profile::OutlinePoint& point : profile::profileOutline(horn)) {
            sink.tableRow("outline", rowCells(outline, point, given_.unit));
        }
        const auto sections = sectionColumns(given_.unit);
        sink.tableBegin("sections", publicColumns(sections));
        for (const profile::ProfileSection& section : profile::profileSections(horn)) {
            sink.tableRow("sections", rowCells(sections, section, given_.unit));
        }
    }
    StudySummary summaryOf(const search::SearchResult& found, const Verification& checked,
                           const profile::ProfileInputs& result, double seconds) const;

    OptimiseInputs given_;
    std::vector<RunColumn<VerifiedRow>> columns_;
    std::vector<HistoryEntry> history_;
    std::atomic<std::size_t> analyses_{0};
};

search::SearchResult OptimiseRun::searchFromPoint(RowEmitter& out, const HornSearch& problem,
                                                  const std::vector<double>& start,
                                                  std::size_t index, std::size_t budget) {
    const search::Evaluate evaluate = [&, index](std::span<const double> x) {
        out.checkInterrupt();
        search::Evaluation at = evaluateHorn(problem, x, analyses_);
        const double least = *std::min_element(at.terms.begin(), at.terms.end());
        const double worst = *std::max_element(at.constraints.begin(), at.constraints.end());
        history_.push_back({history_.size(), index, least, worst});
        out.sink().progress(std::min(analyses_.load(), given_.maxAnalyses), given_.maxAnalyses);
        return at;
    };
    return search::searchFrom(
        evaluate, start, boxOf(problem),
        {.maxEvaluations = budget / problem.frequenciesGHz.size(), .seconds = given_.seconds});
}

// The search again where a verification missed: its worst frequencies added
// to the grid, and each limit held by the margin it missed by more.
HornSearch OptimiseRun::sharpened(const Verification& missed) const {
    HornSearch problem = given_.search;
    const VerifiedRow& rl = missed.rows[missed.worstReturnLoss];
    const VerifiedRow& xp = missed.rows[missed.worstCrossPolar];
    for (const VerifiedRow* row : {&rl, &xp}) {
        if (!row->meets) {
            problem.frequenciesGHz.push_back(row->frequencyGHz);
        }
    }
    const double rlShort =
        problem.goals.returnLossDb - std::min(rl.returnLossDb, rl.returnLossCheckDb);
    const double xpShort =
        std::max(xp.crossPolarDb, xp.crossPolarCheckDb) - problem.goals.crossPolarDb;
    problem.goals.returnLossDb += std::max(0.0, std::isfinite(rlShort) ? rlShort : 0.0) + 0.1;
    problem.goals.crossPolarDb -= std::max(0.0, std::isfinite(xpShort) ? xpShort : 0.0) + 0.1;
    return problem;
}

search::SearchResult OptimiseRun::searchAll(RowEmitter& out) {
    const HornSearch& problem = given_.search;
    std::vector<std::vector<double>> starts{startPoint(problem)};
    for (std::vector<double>& point :
         search::sobolStarts(boxOf(problem), given_.starts, given_.seed)) {
        starts.push_back(std::move(point));
    }
    const std::size_t perEvaluation = problem.frequenciesGHz.size();
    std::optional<search::SearchResult> best;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t left =
            given_.maxAnalyses - std::min(given_.maxAnalyses, analyses_.load());
        if (left < 2 * perEvaluation) {
            break;
        }
        const search::SearchResult found = searchFromPoint(out, problem, starts[s], s, left);
        if (!best || search::better(found, *best)) {
            best = found;
        }
    }
    return *best;
}

void OptimiseRun::run(RowEmitter& out) {
    const auto began = std::chrono::steady_clock::now();
    search::SearchResult found = searchAll(out);
    const auto roundedOf = [](const search::SearchResult& point) {
        std::vector<double> rounded;
        for (const double value : point.x) {
            rounded.push_back(printed(value));
        }
        return rounded;
    };
    profile::ProfileInputs result = inputsAt(given_.search, roundedOf(found));
    Verification checked =
        verifyHorn(result, given_.search.start, given_.search.modes, given_.search.goals);
    if (!checked.met) {
        // Once more from where it stands, on a grid that holds where it missed.
        const HornSearch again = sharpened(checked);
        found = searchFromPoint(out, again, roundedOf(found), given_.starts + 1,
                                std::max(given_.maxAnalyses / 2, 4 * again.frequenciesGHz.size()));
        result = inputsAt(given_.search, roundedOf(found));
        checked = verifyHorn(result, given_.search.start, given_.search.modes, given_.search.goals);
    }
    RunSink& sink = out.sink();
    std::vector<RunColumn<HistoryEntry>> historyColumns;
    addColumns(historyColumns, kHistoryColumns, given_.unit);
    sink.tableBegin("history", publicColumns(historyColumns));
    for (const HistoryEntry& entry : history_) {
        sink.tableRow("history", rowCells(historyColumns, entry, given_.unit));
    }
    emitHorn(sink, result);
    for (const VerifiedRow& row : checked.rows) {
        out.row(rowCells(columns_, row, given_.unit));
    }
    if (!checked.met) {
        out.warn("missed",
                 "the verified horn misses its goals at some frequency (meets is false "
                 "there): it is reported, not as meeting them");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    sink.finish(summaryOf(found, checked, result, seconds));
}

StudySummary OptimiseRun::summaryOf(const search::SearchResult& found, const Verification& checked,
                                    const profile::ProfileInputs& result, double seconds) const {
    StudySummary summary;
    nlohmann::ordered_json& object = summary.object;
    const VerifiedRow& rl = checked.rows[checked.worstReturnLoss];
    const VerifiedRow& xp = checked.rows[checked.worstCrossPolar];
    const double worstReturnLoss = std::min(rl.returnLossDb, rl.returnLossCheckDb);
    const double worstCrossPolar = std::max(xp.crossPolarDb, xp.crossPolarCheckDb);
    const std::string options = profileOptions(result, given_.unit);
    object["met"] = checked.met;
    object["profile_options"] = options;
    object["worst_return_loss_db"] = worstReturnLoss;
    object["worst_return_loss_frequency_ghz"] = rl.frequencyGHz;
    object["return_loss_margin_db"] = worstReturnLoss - given_.search.goals.returnLossDb;
    object["worst_xpol_peak_db"] = worstCrossPolar;
    object["worst_xpol_peak_frequency_ghz"] = xp.frequencyGHz;
    object["xpol_margin_db"] = given_.search.goals.crossPolarDb - worstCrossPolar;
    object["focus_mm"] = checked.focusMm ? nlohmann::ordered_json(*checked.focusMm) : nullptr;
    object["search_least_figure"] = found.leastTerm;
    object["analyses"] = analyses_.load();
    object["evaluations"] = history_.size();
    object["seconds"] = seconds;
    summary.footer.push_back(
        std::string(checked.met ? "meets" : "MISSES") + " its goals: return loss " +
        fixedDecimals(worstReturnLoss, 2) + " dB at worst (" + printedText(rl.frequencyGHz) +
        " GHz), cross-polar peak " + fixedDecimals(worstCrossPolar, 2) + " dB at worst (" +
        printedText(xp.frequencyGHz) + " GHz), at N and 4N/3 modes");
    summary.footer.push_back(std::to_string(analyses_.load()) + " analyses in " +
                             std::to_string(history_.size()) + " evaluations, " +
                             fixedDecimals(seconds, 1) + " s");
    summary.footer.push_back("draw it: flaron profile " + options);
    return summary;
}

std::unique_ptr<StudyRun> prepareOptimise(const Arguments& arguments) {
    const ArgumentReader read(optimiseStudy(), arguments);
    OptimiseInputs given{.unit = read.unit()};
    profile::ProfileInputs start = profileInputsOf(read, millimetresPerUnit(given.unit));
    checkProfile(start);
    start.slots = profile::profileFrame(start).slots;  // held within the search
    given.search.start = start;
    given.search.variables = defaultVariables(start);
    given.search.modes = std::size_t(read.wholeNumber(kOptimiseModesParameter));
    const std::size_t points = std::size_t(read.wholeNumber(kPointsParameter));
    for (std::size_t i = 0; i < points; ++i) {
        given.search.frequenciesGHz.push_back(start.fMinGHz + (start.fMaxGHz - start.fMinGHz) *
                                                                  double(i) / double(points - 1));
    }
    given.rim = Rim::read(read);
    HornGoals& goals = given.search.goals;
    goals.returnLossDb =
        decimalValue(StudyCell{read.requiredNumber(kOptimiseReturnLossParameter).value});
    goals.crossPolarDb =
        decimalValue(StudyCell{read.requiredNumber(kOptimiseCrossPolarParameter).value});
    goals.meanEfficiency = *read.choice(kCriterionOfDishParameter, kOptimiseCriterionChoices);
    if (given.rim.edgeAngleDegrees) {
        goals.edgeAngleDegrees = decimalValue(StudyCell{*given.rim.edgeAngleDegrees});
        const std::optional<double> focus =
            phaseCentreMm(start, given.search.modes, std::sqrt(start.fMinGHz * start.fMaxGHz));
        if (!focus) {
            throw InputError("",
                             "the start horn has no phase centre at the band's centre, where "
                             "the dish's focus is placed");
        }
        goals.focusMm = *focus;
    }
    given.starts = std::size_t(read.wholeNumber(kStartsParameter));
    given.seed = std::uint64_t(read.wholeNumber(kStartsSeedParameter));
    given.maxAnalyses = std::size_t(read.wholeNumber(kMaxAnalysesParameter));
    if (const std::optional<Read<float>> limit = read.number(kTimeLimitParameter)) {
        given.seconds = decimalValue(StudyCell{limit->value});
    }
    given.search.threads = std::max(1U, std::thread::hardware_concurrency());
    return std::make_unique<OptimiseRun>(std::move(given));
}

}  // namespace

const StudyDescription& optimiseStudy() {
    static constexpr StudyDescription kOptimise{
        .name = "optimise",
        .help =
            "the profile that holds a return loss and a cross-polar peak over a band, searched "
            "on the whole horn's analysis and verified",
        .doc = R"(From the start horn the profile's options give, the options varied within
their bounds (the aperture within 20 %, the length or slant radius within
30 %, fo-factor 0.95 to 1.2, the first depth 0.3 to 0.6, the slot ratio 0.5
to 0.95; the slot count held) so that the return loss is at least
return_loss_db and the cross-polar peak at most xpol_db at every frequency,
at the best worst (or mean) aperture efficiency of the dish (f_over_d or
edge_angle_deg), or without one at the largest margin.

Returns a Study: the verified horn at 401 frequencies (return_loss_db and
its check at 4N/3 modes, xpol_peak_db, aperture_eff, the start's figures,
meets), .history (the search), and .summary with met, profile_options (what
`flaron profile` draws it with) and the worst figures.)",
        .parameters = kOptimiseParameters,
        .views = {},
        .files = kOptimiseFiles,
        .prepare = prepareOptimise,
        .tables = kOptimiseTables,
        .figure = kOptimiseFigure,
        .example = kOptimiseExample};
    return kOptimise;
}

}  // namespace flaron
