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

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "model/horn_search.hpp"
#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/presentation.hpp"
#include "study/common/profile_checks.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/common/profile_tables.hpp"
#include "study/common/rim.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/length_unit.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/study_run.hpp"
#include "study/optimise/optimise_outputs.hpp"
#include "study/optimise/optimise_parameters.hpp"
#include "study/optimise/optimise_progress.hpp"
#include "study/optimise/optimise_report.hpp"
#include "study/optimise/optimise_verification.hpp"

namespace flaron {
namespace {

struct OptimiseInputs {
    LengthUnit unit;
    HornSearch search{};
    std::size_t starts = 0;
    std::uint64_t seed = 1;
    std::size_t maxAnalyses = 0;
    std::optional<double> seconds{};
    Rim rim{};
    std::vector<std::string> vary{};  // the variables named; all where empty
    bool varyConverterSlots = false;
    bool converterGiven = false;
    std::string sectionsShown{};  // a sections start's file
    bool cut = false;             // the far field's cuts asked for: the rows keep theirs
};

double decimalOf(const Read<float>& read) {
    return decimalValue(StudyCell{read.value});
}

std::string joinedWords(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : ", ") + word;
    }
    return text;
}

// The start's default variables, or those --vary names among them.
std::vector<VariableRange> chosenVariables(const profile::ProfileInputs& start,
                                           const std::vector<std::string>& names) {
    std::vector<VariableRange> variables = defaultVariables(start);
    if (names.empty()) {
        return variables;
    }
    std::erase_if(variables, [&](const VariableRange& range) {
        return std::find(names.begin(), names.end(), variableName(range.variable)) == names.end();
    });
    return variables;
}

// --vary: each name one of the start's variables (or converter-slots).
void readVary(const ArgumentReader& read, OptimiseInputs& given) {
    const std::optional<std::string> text = read.text(kVaryParameter);
    if (!read.given(kVaryParameter)) {
        return;
    }
    if (!text) {
        throw InputError(kVaryParameter.key, "is a list of the options to vary, not a number");
    }
    std::vector<std::string> known;
    for (const VariableRange& range : defaultVariables(given.search.start)) {
        known.emplace_back(variableName(range.variable));
    }
    std::size_t from = 0;
    while (from <= text->size()) {
        const std::size_t comma = std::min(text->find(',', from), text->size());
        const std::string name = lowerCase(text->substr(from, comma - from));
        from = comma + 1;
        if (name == "converter-slots") {
            given.varyConverterSlots = true;
        } else if (std::find(known.begin(), known.end(), name) != known.end()) {
            given.vary.push_back(name);
        } else {
            throw InputError(kVaryParameter.key, "'" + name +
                                                     "' is none of this start's options to vary: " +
                                                     joinedWords(known) + " and converter-slots");
        }
    }
    if (given.vary.empty() && !given.varyConverterSlots) {
        throw InputError(kVaryParameter.key, "names no option to vary");
    }
    given.search.variables = chosenVariables(given.search.start, given.vary);
    if (given.search.variables.empty()) {
        given.search.variables = defaultVariables(given.search.start);  // converter-slots alone
        given.vary.clear();
    }
}

// The body's limits, which the start must meet: a search cannot start
// outside what may be built.
GeometryLimits readLimits(const ArgumentReader& read, const LengthUnit& unit,
                          const profile::ProfileInputs& start) {
    const double millimetres = millimetresPerUnit(unit);
    const std::string unitName(unit.name);
    GeometryLimits limits;
    const profile::HornProfile horn = profile::designProfile(start);
    const double thinnest = profile::kThinnestCorrugationWavelengths * horn.frame.wavelengthCMm;
    if (const auto length = read.number(kMaxLengthParameter)) {
        limits.maxLengthMm = decimalOf(*length) * millimetres;
    }
    if (const auto diameter = read.number(kMaxDiameterParameter)) {
        limits.maxDiameterMm = decimalOf(*diameter) * millimetres;
    }
    const auto tooth = read.number(kMinToothParameter);
    limits.minToothMm = tooth ? decimalOf(*tooth) * millimetres : thinnest;
    limits.minDepthMm = thinnest;
    const BodyFigures body = bodyFiguresOf(horn);
    const std::vector<std::string_view> broken = brokenLimits(body, limits);
    if (!broken.empty()) {
        const auto shown = [&](double mm) {
            return fixedDecimals(mm / millimetres, 3) + " " + unitName;
        };
        throw InputError(broken.front(), "excludes the start horn (body " + shown(body.lengthMm) +
                                             " long, " + shown(body.diameterMm) +
                                             " across, thinnest tooth " +
                                             shown(body.thinnestToothMm) +
                                             "): a search starts from a horn one may build");
    }
    return limits;
}

// The search's grids: P frequencies across the band at N modes, and their
// P - 1 midpoints at ceil(3N / 4) modes.
void setGrids(HornSearch& search, std::size_t points) {
    const double low = search.start.fMinGHz;
    const double step = (search.start.fMaxGHz - low) / double(points - 1);
    for (std::size_t i = 0; i < points; ++i) {
        search.frequenciesGHz.push_back(low + step * double(i));
        if (i + 1 < points) {
            search.checkFrequenciesGHz.push_back(low + step * (double(i) + 0.5));
        }
    }
    search.checkModes = std::max<std::size_t>(1, (3 * search.modes + 3) / 4);
}

class OptimiseRun : public StudyRun {
public:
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
        header.used = {
            {keywordOf(kBandParameter), {start.fMinGHz, start.fMaxGHz}},
            {"start", given_.search.geometry.fromSections() ? given_.sectionsShown
                                                            : profileOptions(start, given_.unit)},
            {keywordOf(kOptimiseReturnLossParameter), given_.search.goals.returnLossDb},
            {keywordOf(kOptimiseCrossPolarParameter), given_.search.goals.crossPolarDb},
            {keywordOf(kOptimiseModesParameter), given_.search.modes},
            {keywordOf(kPointsParameter), given_.search.frequenciesGHz.size()},
            {keywordOf(kStartsParameter), given_.starts},
            {keywordOf(kStartsSeedParameter), given_.seed},
            {keywordOf(kMaxAnalysesParameter), given_.maxAnalyses},
            {keywordOf(kUnitParameter), given_.unit.name}};
        given_.rim.echo(header.used);
        echoBeyondProfile(header.used);
        header.figure.numbers = {{"return_loss_limit_db", given_.search.goals.returnLossDb},
                                 {"xpol_limit_db", given_.search.goals.crossPolarDb}};
        if (!given_.search.goals.edgeAngleDegrees) {
            header.figure.omittedPanels.push_back(kOptimiseEfficiencyPanel);
        }
        return header;
    }

    void run(RowEmitter& out) override;

private:
    // A search's problem (its discrete choices held) and the best it found.
    struct Candidate {
        HornSearch problem;
        search::SearchResult found;
    };
    Candidate searchAll(RowEmitter& out, std::size_t budget);
    search::SearchResult searchFromPoint(RowEmitter& out, const HornSearch& problem,
                                         const std::vector<double>& start, std::size_t index,
                                         std::size_t budget);
    std::optional<Candidate> searchStarts(RowEmitter& out, const HornSearch& problem,
                                          std::size_t budget, std::size_t otherCount);
    std::vector<modes::Section> startSections() const;
    void echoBeyondProfile(nlohmann::ordered_json& used) const;
    std::vector<modes::Section> resultSections(const search::SearchResult& found) const;
    Verification verified(const HornSearch& problem, const search::SearchResult& found) const;

    OptimiseInputs given_;
    std::vector<RunColumn<VerifiedRow>> columns_;
    std::vector<HistoryEntry> history_;
    std::atomic<std::size_t> analyses_{0};
    SearchProgress* progress_ = nullptr;  // the run's, while it runs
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
        progress_->evaluated(at, analyses_.load(), analysesPerPoint(problem));
        return at;
    };
    // NLopt takes a time of 0 as none: a search that must end at once
    // still takes a moment.
    const std::optional<double> left = progress_->secondsLeft();
    search::SearchResult found = search::searchFrom(
        evaluate, start, boxOf(problem),
        {.maxEvaluations = budget / analysesPerPoint(problem),
         .seconds = left ? std::optional<double>(std::max(*left, 1e-3)) : std::nullopt});
    if (found.stop == search::Stop::Time) {
        progress_->timedOut();
    }
    return found;
}

void OptimiseRun::echoBeyondProfile(nlohmann::ordered_json& used) const {
    const HornSearch& search = given_.search;
    if (search.geometry.freeForm()) {
        used[keywordOf(kFreeParameter)] = search.geometry.freeControlPoints;
    }
    if (search.goals.beamwidth) {
        used[keywordOf(kOptimiseBeamwidthParameter)] = search.goals.beamwidth->degrees;
        used[keywordOf(kOptimiseLevelParameter)] = search.goals.beamwidth->levelDb;
        used[keywordOf(kBeamwidthToleranceParameter)] = search.goals.beamwidth->toleranceDegrees;
    }
}

// A free-form or sections search's horn as it is printed: its sections
// rounded as the options are.
std::vector<modes::Section> OptimiseRun::resultSections(const search::SearchResult& found) const {
    std::vector<modes::Section> sections =
        sectionsAt(given_.search, found.x).value_or(std::vector<modes::Section>{});
    for (modes::Section& section : sections) {
        section = {printed(section.radius), printed(section.length)};
    }
    return modes::mergedSections(sections);
}

// The result checked as it is printed: the profile its rounded options
// draw, or its rounded sections.
Verification OptimiseRun::verified(const HornSearch& problem,
                                   const search::SearchResult& found) const {
    const HornSearch& search = given_.search;
    if (!search.geometry.drawsSections()) {
        std::vector<double> rounded;
        for (const double value : found.x) {
            rounded.push_back(printed(value));
        }
        return verifyHorn(inputsAt(problem, rounded), search.start, search.modes, search.goals,
                          given_.cut);
    }
    return verifySections(resultSections(found), modes::mergedSections(startSections()),
                          search.start.fMinGHz, search.start.fMaxGHz, search.modes, search.goals,
                          given_.cut);
}

// A free-form or sections search's start as sections (not merged).
std::vector<modes::Section> OptimiseRun::startSections() const {
    const HornSearch& search = given_.search;
    return search.geometry.fromSections()
               ? search.geometry.startSections
               : sectionsAt(search, startPoint(search)).value_or(std::vector<modes::Section>{});
}

// The frequencies a verification's misses add to a search's grid: each
// worst one with its neighbours on the verification's grid, two each side,
// so that a narrow resonance moving as the horn changes stays seen.
std::vector<double> clusterAround(const Verification& missed, double fMinGHz, double fMaxGHz) {
    const double step = (fMaxGHz - fMinGHz) / 400.0;
    std::vector<double> cluster;
    for (const std::size_t worst : {missed.worstReturnLoss, missed.worstCrossPolar}) {
        const VerifiedRow& row = missed.rows[worst];
        if (row.meets) {
            continue;
        }
        for (int k = -2; k <= 2; ++k) {
            const double f = row.frequencyGHz + double(k) * step;
            if (f >= fMinGHz && f <= fMaxGHz) {
                cluster.push_back(f);
            }
        }
    }
    return cluster;
}

// The search again where a verification missed: its worst frequencies and
// their neighbours added to the grid, and each limit held by the margin it
// missed by more.
HornSearch sharpened(HornSearch problem, const Verification& missed) {
    for (const double f : clusterAround(missed, problem.start.fMinGHz, problem.start.fMaxGHz)) {
        problem.frequenciesGHz.push_back(f);
    }
    const VerifiedRow& rl = missed.rows[missed.worstReturnLoss];
    const VerifiedRow& xp = missed.rows[missed.worstCrossPolar];
    const double rlShort =
        problem.goals.returnLossDb - std::min(rl.returnLossDb, rl.returnLossCheckDb);
    const double xpShort =
        std::max(xp.crossPolarDb, xp.crossPolarCheckDb) - problem.goals.crossPolarDb;
    // At most 3 dB more: a resonance's depth is no margin to aim for.
    problem.goals.returnLossDb +=
        std::clamp(std::isfinite(rlShort) ? rlShort : 0.0, 0.0, 3.0) + 0.1;
    problem.goals.crossPolarDb -=
        std::clamp(std::isfinite(xpShort) ? xpShort : 0.0, 0.0, 3.0) + 0.1;
    return problem;
}

// The discrete choices a search holds, other than the start's, each tried
// after it from the best point so far (a profile's options only): the slot count one fewer and one
// more, the converter's slot count likewise where it is varied, and the
// other converter where the band allows it and none was asked for.
std::vector<HornSearch> otherChoices(const OptimiseInputs& given) {
    const HornSearch& first = given.search;
    if (first.geometry.drawsSections()) {
        return {};  // its corrections or radii are defined on the start's own slots
    }
    std::vector<profile::ProfileInputs> starts;
    for (const int step : {-1, 1}) {
        profile::ProfileInputs start = first.start;
        start.slots = *start.slots + step;
        starts.push_back(start);
        if (given.varyConverterSlots) {
            start = first.start;
            start.converterSlots += step;
            starts.push_back(start);
        }
    }
    if (!given.converterGiven) {
        profile::ProfileInputs start = first.start;
        start.converter = start.converter == profile::ConverterKind::VariableDepth
                              ? profile::ConverterKind::VariableWidth
                              : profile::ConverterKind::VariableDepth;
        starts.push_back(start);
    }
    std::vector<HornSearch> problems;
    for (const profile::ProfileInputs& start : starts) {
        try {
            checkProfile(start);
        } catch (const InputError&) {
            continue;  // a choice the rules do not draw for this band
        }
        HornSearch problem = first;
        problem.start = start;
        problem.variables = chosenVariables(start, given.vary);
        problems.push_back(std::move(problem));
    }
    return problems;
}

// A point of one problem carried to another's variables, within its box.
std::vector<double> carried(const HornSearch& from, std::span<const double> x,
                            const HornSearch& to) {
    profile::ProfileInputs inputs = inputsAt(from, x);
    std::vector<double> point;
    for (const VariableRange& range : to.variables) {
        point.push_back(std::clamp(valueOf(inputs, range.variable), range.lower, range.upper));
    }
    return point;
}

std::optional<OptimiseRun::Candidate> OptimiseRun::searchStarts(RowEmitter& out,
                                                                const HornSearch& problem,
                                                                std::size_t budget,
                                                                std::size_t otherCount) {
    std::vector<std::vector<double>> starts{startPoint(problem)};
    for (std::vector<double>& point :
         search::sobolStarts(boxOf(problem), given_.starts, given_.seed)) {
        starts.push_back(std::move(point));
    }
    const std::size_t perEvaluation = analysesPerPoint(problem);
    const std::size_t until = analyses_.load() + budget;
    std::optional<Candidate> best;
    for (std::size_t s = 0; s < starts.size(); ++s) {
        const std::size_t left = until - std::min(until, analyses_.load());
        if (left < 2 * perEvaluation) {
            break;
        }
        if (s > 0 && progress_->secondsLeft() == 0.0) {
            progress_->timedOut();  // the starts left are left out
            break;
        }
        progress_->searching(s, starts.size() + otherCount);
        search::SearchResult found = searchFromPoint(out, problem, starts[s], s, left);
        if (!best || search::better(found, best->found)) {
            best = Candidate{problem, std::move(found)};
        }
    }
    return best;
}

// The start's choices searched from every start, then each other choice
// from the best point so far; half the budget goes to the first, and what
// each search leaves to those after it.
OptimiseRun::Candidate OptimiseRun::searchAll(RowEmitter& out, std::size_t budget) {
    const std::vector<HornSearch> others = otherChoices(given_);
    const std::size_t until = analyses_.load() + budget;
    std::optional<Candidate> best =
        searchStarts(out, given_.search, others.empty() ? budget : budget / 2, others.size());
    const std::size_t first = given_.starts + 1;
    for (std::size_t k = 0; k < others.size(); ++k) {
        const HornSearch& problem = others[k];
        // What the searches before left, shared by those still to come.
        const std::size_t share = (until - std::min(until, analyses_.load())) / (others.size() - k);
        if (share < 2 * analysesPerPoint(problem)) {
            continue;
        }
        if (progress_->secondsLeft() == 0.0) {
            progress_->timedOut();  // the choices left are left out
            break;
        }
        progress_->searching(first + k, first + others.size());
        const std::vector<double> from = carried(best->problem, best->found.x, problem);
        search::SearchResult found = searchFromPoint(
            out, problem, from, history_.empty() ? 0 : history_.back().start + 1, share);
        if (search::better(found, best->found)) {
            best = Candidate{problem, std::move(found)};
        }
    }
    return *best;
}

void OptimiseRun::run(RowEmitter& out) {
    const auto began = std::chrono::steady_clock::now();
    SearchProgress progress(out.sink(), began, given_.seconds);
    progress_ = &progress;
    // A third of the analyses is kept for a search again where the
    // verification misses.
    Candidate best = searchAll(out, given_.maxAnalyses - given_.maxAnalyses / 3);
    search::SearchResult& found = best.found;
    const auto roundedOf = [](const search::SearchResult& point) {
        std::vector<double> rounded;
        for (const double value : point.x) {
            rounded.push_back(printed(value));
        }
        return rounded;
    };
    profile::ProfileInputs result = inputsAt(best.problem, roundedOf(found));
    progress.verifying();
    Verification checked = verified(best.problem, found);
    const std::size_t left = given_.maxAnalyses - std::min(given_.maxAnalyses, analyses_.load());
    if (!checked.met && left >= 2 * analysesPerPoint(best.problem) &&
        progress.secondsLeft() != 0.0) {
        // Once more from where it stands, on a grid that holds where it missed.
        progress.searchingAgain();
        const HornSearch again = sharpened(best.problem, checked);
        found = searchFromPoint(out, again, roundedOf(found),
                                history_.empty() ? 0 : history_.back().start + 1, left);
        result = inputsAt(best.problem, roundedOf(found));
        progress.verifying();
        checked = verified(best.problem, found);
    }
    RunSink& sink = out.sink();
    emitHistory(sink, history_, given_.unit);
    if (given_.search.geometry.drawsSections()) {
        const HornSearch& search = given_.search;
        emitSections(
            sink, resultSections(found), startSections(),
            search.start.wallMm.value_or(profile::defaultWallMm(search.geometry.wavelengthCMm)),
            given_.unit);
    } else {
        emitHorn(sink, result, given_.search.start, given_.unit);
    }
    emitVerification(out, columns_, checked, given_.search.modes, given_.unit);
    if (progress.wasTimedOut()) {
        out.warn("time limit", "the search ended at its time limit of " +
                                   printedText(*given_.seconds) +
                                   " s ({time-limit}): the horn reported is the best it had "
                                   "found by then, verified as any result is");
    }
    if (!checked.met) {
        out.warn("missed",
                 "the verified horn misses its goals at some frequency (meets is false "
                 "there): it is reported, not as meeting them");
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    sink.finish(optimiseSummary(
        {.found = found,
         .checked = checked,
         .result = result,
         .goals = given_.search.goals,
         .unit = given_.unit,
         .analyses = analyses_.load(),
         .evaluations = history_.size(),
         .seconds = seconds,
         .geometry = &given_.search.geometry,
         .timeLimitSeconds = progress.wasTimedOut() ? progress.limitSeconds() : std::nullopt}));
}

// The first search's share of a budget: two thirds of it (a third is kept
// for a search again), half of that where other choices follow.
std::size_t firstShare(std::size_t maxAnalyses, bool othersFollow) {
    const std::size_t first = maxAnalyses - maxAnalyses / 3;
    return othersFollow ? first / 2 : first;
}

// The least --max-analyses whose first search takes two evaluations.
std::size_t leastAnalyses(const OptimiseInputs& given) {
    const std::size_t perPoint = analysesPerPoint(given.search);
    const bool othersFollow = !otherChoices(given).empty();
    std::size_t least = 2 * perPoint;
    while (firstShare(least, othersFollow) < 2 * perPoint) {
        ++least;
    }
    return least;
}

std::unique_ptr<StudyRun> prepareOptimise(const Arguments& arguments) {
    const ArgumentReader read(optimiseStudy(), arguments);
    OptimiseInputs given{.unit = read.unit()};
    const bool fromSections = startsFromSections(read);
    for (const Parameter& needed : {kBandParameter, kProfileApertureParameter}) {
        if (!read.given(needed) && (!fromSections || needed.key == kBandParameter.key)) {
            throw InputError(needed.key, fromSections ? "is required with {sections}"
                                                      : "is required with a profile start");
        }
    }
    profile::ProfileInputs start =
        fromSections ? readSectionsStart(read, given.unit, given.search, given.sectionsShown)
                     : profileInputsOf(read, millimetresPerUnit(given.unit));
    if (!fromSections) {
        checkProfile(start);
        start.slots = profile::profileFrame(start).slots;  // held within the search
        given.search.variables = defaultVariables(start);
    }
    given.search.start = start;
    given.converterGiven = read.given(kConverterParameter);
    if (fromSections) {
        for (const Parameter& profileOnly :
             {kVaryParameter, kMaxLengthParameter, kMaxDiameterParameter, kMinToothParameter}) {
            if (read.given(profileOnly)) {
                throw InputError(profileOnly.key, "needs a profile start, not {sections}");
            }
        }
    } else {
        readVary(read, given);
        given.search.limits = readLimits(read, given.unit, start);
    }
    readFreeForm(read, given.search);
    given.search.modes = std::size_t(read.wholeNumber(kOptimiseModesParameter));
    setGrids(given.search, std::size_t(read.wholeNumber(kPointsParameter)));
    given.rim = Rim::read(read);
    HornGoals& goals = given.search.goals;
    goals.returnLossDb =
        decimalValue(StudyCell{read.requiredNumber(kOptimiseReturnLossParameter).value});
    goals.crossPolarDb =
        decimalValue(StudyCell{read.requiredNumber(kOptimiseCrossPolarParameter).value});
    goals.meanEfficiency = *read.choice(kCriterionOfDishParameter, kOptimiseCriterionChoices);
    goals.beamwidth = readBeamwidthGoal(read, given.rim.edgeAngleDegrees.has_value());
    if (given.rim.edgeAngleDegrees) {
        goals.edgeAngleDegrees = decimalValue(StudyCell{*given.rim.edgeAngleDegrees});
        const double fc = std::sqrt(start.fMinGHz * start.fMaxGHz);
        const std::optional<double> focus =
            fromSections
                ? phaseCentreMm(given.search.geometry.startSections, given.search.modes, fc)
                : phaseCentreMm(start, given.search.modes, fc);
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
    const std::size_t least = leastAnalyses(given);
    if (given.maxAnalyses < least) {
        // The first search takes at least two points of its grids: a smaller
        // budget searches nothing, and there would be no horn to verify.
        throw InputError("max-analyses", std::to_string(given.maxAnalyses) +
                                             " analyses are fewer than two evaluations of the "
                                             "first search's grids (" +
                                             std::to_string(analysesPerPoint(given.search)) +
                                             " frequencies each, of {points} and their "
                                             "midpoints) can take: give at least " +
                                             std::to_string(least));
    }
    if (const std::optional<Read<float>> limit = read.number(kTimeLimitParameter)) {
        given.seconds = decimalValue(StudyCell{limit->value});
    }
    given.search.threads = std::max(1U, std::thread::hardware_concurrency());
    given.cut = arguments.files.contains(FileKind::Cut);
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
edge_angle_deg), or without one at the largest margin; or with beamwidth_deg
the mean E- and H-plane beamwidth at level_db held over the band. free=K
adds spline corrections (K control points) to the slot depths and the
radius; sections (a file or rows) starts from a horn of sections, each
radius varied; the horn is then given as its sections.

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
