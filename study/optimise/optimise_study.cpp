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
#include "study/optimise/optimise_parameters.hpp"
#include "study/optimise/optimise_report.hpp"
#include "study/optimise/optimise_verification.hpp"

namespace flaron {
namespace {

// What prepareOptimise has read and checked, handed whole to the run. `search` carries the start
// horn, its variables, the frequency grid and the goals; the other fields set how much searching
// is done and what the header repeats.
struct OptimiseInputs {
    LengthUnit unit;
    HornSearch search{};
    std::size_t starts = 0;
    std::uint64_t seed = 1;
    // Counted per frequency, not per horn: an evaluation is budgeted as one analysis for each
    // frequency of the grid, so a grid of 21 spends 21 of these at every point.
    std::size_t maxAnalyses = 0;
    // Empty means that no time limit was given, and it reaches the search in that form.
    std::optional<double> seconds{};
    Rim rim{};
};

// Holds one run's state. `history_`, `analyses_` and `bestSoFar_` build up over all the starts and
// the second search and are never reset, so an object is meant to be run once. `given_` is only
// read after construction: a changed problem is a copy, as `sharpened` makes.
class OptimiseRun : public StudyRun {
public:
    // The unit is taken from `given_` because `given` has already been moved from. The columns are
    // built here since both the header and the rows use them and must agree.
    explicit OptimiseRun(OptimiseInputs given) : given_(std::move(given)) {
        columns_ = verifiedColumns(given_.unit);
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
        // Filled after the header is built. The start is written as profile options, which include
        // the slot count fixed in prepareOptimise.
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
        // Must follow the assignment above, which would overwrite anything the rim had put in the
        // list.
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
    void tellSearch(RunSink& sink, double least, double worst);

    OptimiseInputs given_;
    std::vector<RunColumn<VerifiedRow>> columns_;
    std::vector<HistoryEntry> history_;
    // Atomic, so it cannot be copied: evaluateHorn works on this very counter, and the budget in
    // `searchAll` is read back from it.
    std::atomic<std::size_t> analyses_{0};
    std::optional<search::SearchResult> bestSoFar_;  // for the search's live progress
};

// The search's progress after a point: its figures join the best so far,
// ranked as the search ranks its results.
void OptimiseRun::tellSearch(RunSink& sink, double least, double worst) {
    // The point's coordinates are left out, as what is reported here is its two figures and
    // whether they meet the limits.
    const search::SearchResult point{.x = {}, .leastTerm = least, .worstConstraint = worst};
    if (!bestSoFar_ || search::better(point, *bestSoFar_)) {
        bestSoFar_ = point;
    }
    // The evaluation is told as a count, after the point has joined the history: the entry
    // numbered 0 is reported as 1.
    sink.searchProgress({{"evaluation", history_.size()},
                         {"analyses", analyses_.load()},
                         {"most_analyses", given_.maxAnalyses},
                         {"best",
                          {{"least_term", bestSoFar_->leastTerm},
                           {"worst_constraint", bestSoFar_->worstConstraint},
                           {"met", bestSoFar_->met()}}}});
}

// Runs one search from `start`, with `budget` in analyses. The history, the progress and the live
// best are kept by the evaluation callback, so every point the search asks for is recorded, not
// just the one it returns. `index` labels these points in the history.
search::SearchResult OptimiseRun::searchFromPoint(RowEmitter& out, const HornSearch& problem,
                                                  const std::vector<double>& start,
                                                  std::size_t index, std::size_t budget) {
    // Holds `problem` and `out` by reference, so it must not outlive this call.
    const search::Evaluate evaluate = [&, index](std::span<const double> x) {
        // Checked before the analysis, so that an interrupt is noticed at each point rather than
        // at the end of a search.
        out.checkInterrupt();
        search::Evaluation at = evaluateHorn(problem, x, analyses_);
        // The point is summed up by its weakest frequency: the smallest term and the largest
        // constraint. Both lists must hold at least one value, as the iterators are dereferenced.
        const double least = *std::min_element(at.terms.begin(), at.terms.end());
        const double worst = *std::max_element(at.constraints.begin(), at.constraints.end());
        // The size is read before the entry is added, so evaluations are numbered from 0 and run
        // on across starts.
        history_.push_back({history_.size(), index, least, worst});
        // Capped because the second search has a budget of its own and can take the count past
        // `maxAnalyses`.
        out.sink().progress(std::min(analyses_.load(), given_.maxAnalyses), given_.maxAnalyses);
        tellSearch(out.sink(), least, worst);
        return at;
    };
    // Turns analyses into evaluations, rounding down: 400 analyses on 21 frequencies allow 19
    // evaluations.
    return search::searchFrom(
        evaluate, start, boxOf(problem),
        {.maxEvaluations = budget / problem.frequenciesGHz.size(), .seconds = given_.seconds});
}

// The search again where a verification missed: its worst frequencies added
// to the grid, and each limit held by the margin it missed by more.
HornSearch OptimiseRun::sharpened(const Verification& missed) const {
    // A copy: the run's own goals and grid stay as given, and the verification is still made
    // against those.
    HornSearch problem = given_.search;
    const VerifiedRow& rl = missed.rows[missed.worstReturnLoss];
    const VerifiedRow& xp = missed.rows[missed.worstCrossPolar];
    // A row is added only where it fails, so a limit that was met adds no frequency. Each one
    // added makes every later evaluation dearer by one analysis.
    for (const VerifiedRow* row : {&rl, &xp}) {
        if (!row->meets) {
            problem.frequenciesGHz.push_back(row->frequencyGHz);
        }
    }
    // The shortfall is taken from the worse of the two mode counts. With a limit of 20 dB and
    // figures of 19.7 and 19.5 dB it is 0.5 dB, and the new limit is 20.6 dB.
    const double rlShort =
        problem.goals.returnLossDb - std::min(rl.returnLossDb, rl.returnLossCheckDb);
    const double xpShort =
        std::max(xp.crossPolarDb, xp.crossPolarCheckDb) - problem.goals.crossPolarDb;
    // A limit already met has a negative shortfall, which counts as 0, so it still tightens by 0.1
    // dB. A figure that is not finite also counts as 0, as it would otherwise make the limit
    // infinite.
    problem.goals.returnLossDb += std::max(0.0, std::isfinite(rlShort) ? rlShort : 0.0) + 0.1;
    // The cross-polar limit is an upper one, so it tightens downwards: missing -30 dB by 0.2 dB
    // gives -30.3 dB.
    problem.goals.crossPolarDb -= std::max(0.0, std::isfinite(xpShort) ? xpShort : 0.0) + 0.1;
    return problem;
}

// Searches from each start in turn on one shared budget of analyses and keeps the best result.
search::SearchResult OptimiseRun::searchAll(RowEmitter& out) {
    const HornSearch& problem = given_.search;
    // The start horn comes first, as index 0, so it has the whole budget to draw on before the
    // spread starts.
    std::vector<std::vector<double>> starts{startPoint(problem)};
    for (std::vector<double>& point :
         search::sobolStarts(boxOf(problem), given_.starts, given_.seed)) {
        starts.push_back(std::move(point));
    }
    const std::size_t perEvaluation = problem.frequenciesGHz.size();
    std::optional<search::SearchResult> best;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        // The subtraction is unsigned: without the `min`, a count past the limit would wrap to a
        // huge remainder. A limit of 100 with 105 spent leaves 0.
        const std::size_t left =
            given_.maxAnalyses - std::min(given_.maxAnalyses, analyses_.load());
        // Stops unless two whole evaluations can be paid for: on 21 frequencies, fewer than 42
        // analyses left ends the loop.
        if (left < 2 * perEvaluation) {
            break;
        }
        const search::SearchResult found = searchFromPoint(out, problem, starts[s], s, left);
        // An earlier result stays unless a later one ranks better.
        if (!best || search::better(found, *best)) {
            best = found;
        }
    }
    return *best;
}

void OptimiseRun::run(RowEmitter& out) {
    const auto began = std::chrono::steady_clock::now();
    search::SearchResult found = searchAll(out);
    // The horn is built from rounded values, so that the one verified is the one its printed
    // options draw: 12.3456789 becomes 12.3457. `found` itself keeps the unrounded point.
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
        // This budget comes on top of `maxAnalyses`: half of it, or four evaluations if that is
        // more. With 100 given and 23 frequencies, 92 analyses are allowed. The index follows
        // those of the spread starts, which keeps these points apart in the history.
        found = searchFromPoint(out, again, roundedOf(found), given_.starts + 1,
                                std::max(given_.maxAnalyses / 2, 4 * again.frequenciesGHz.size()));
        result = inputsAt(given_.search, roundedOf(found));
        // Judged by the goals as given, not the tightened ones, which serve only to steer the
        // second search.
        checked = verifyHorn(result, given_.search.start, given_.search.modes, given_.search.goals);
    }
    RunSink& sink = out.sink();
    emitHistory(sink, history_, given_.unit);
    emitHorn(sink, result, given_.unit);
    for (const VerifiedRow& row : checked.rows) {
        out.row(rowCells(columns_, row, given_.unit));
    }
    // A miss does not fail the run: the rows are out by now, and the warning goes with them.
    if (!checked.met) {
        out.warn("missed",
                 "the verified horn misses its goals at some frequency (meets is false "
                 "there): it is reported, not as meeting them");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The outcome holds references to locals of this method, so it is for use within this call
    // only. The analyses are the searches' alone, as verifyHorn is not handed the counter, while
    // the seconds include verification and output.
    sink.finish(optimiseSummary({.found = found,
                                 .checked = checked,
                                 .result = result,
                                 .goals = given_.search.goals,
                                 .unit = given_.unit,
                                 .analyses = analyses_.load(),
                                 .evaluations = history_.size(),
                                 .seconds = seconds}));
}

// Turns the arguments into a run. Input that cannot be searched is refused here, before any search
// begins.
std::unique_ptr<StudyRun> prepareOptimise(const Arguments& arguments) {
    const ArgumentReader read(optimiseStudy(), arguments);
    OptimiseInputs given{.unit = read.unit()};
    profile::ProfileInputs start = profileInputsOf(read, millimetresPerUnit(given.unit));
    checkProfile(start);
    // Set before the start is copied into the search and its variables are made, so both work from
    // the same slot count.
    start.slots = profile::profileFrame(start).slots;  // held within the search
    given.search.start = start;
    given.search.variables = defaultVariables(start);
    given.search.modes = std::size_t(read.wholeNumber(kOptimiseModesParameter));
    const std::size_t points = std::size_t(read.wholeNumber(kPointsParameter));
    for (std::size_t i = 0; i < points; ++i) {
        // Evenly spaced with both band edges included: 10 to 12 GHz in 5 points gives 10, 10.5,
        // 11, 11.5 and 12.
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
        // The band's centre is the geometric mean of its edges: for 10 to 14.4 GHz it is 12 GHz,
        // not 12.2.
        const std::optional<double> focus =
            phaseCentreMm(start, given.search.modes, std::sqrt(start.fMinGHz * start.fMaxGHz));
        if (!focus) {
            throw InputError("",
                             "the start horn has no phase centre at the band's centre, where "
                             "the dish's focus is placed");
        }
        // Found once, from the start horn. Both searches and the verification take their goals
        // from here, so the focus does not move with the horn being tried.
        goals.focusMm = *focus;
    }
    given.starts = std::size_t(read.wholeNumber(kStartsParameter));
    given.seed = std::uint64_t(read.wholeNumber(kStartsSeedParameter));
    given.maxAnalyses = std::size_t(read.wholeNumber(kMaxAnalysesParameter));
    if (const std::optional<Read<float>> limit = read.number(kTimeLimitParameter)) {
        given.seconds = decimalValue(StudyCell{limit->value});
    }
    // `hardware_concurrency` may return 0 where the count is unknown, hence at least one thread.
    given.search.threads = std::max(1U, std::thread::hardware_concurrency());
    return std::make_unique<OptimiseRun>(std::move(given));
}

}  // namespace

const StudyDescription& optimiseStudy() {
    // Static because a reference to it is returned. prepareOptimise calls back here for the
    // description its reader needs.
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
