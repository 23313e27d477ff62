// The tolerance study: the horn as the workshop makes it, sample after
// sample, each with an independent error on every slot's depth and width,
// every tooth's radius and the overall length, solved by mode matching at
// each frequency; per frequency the nominal horn's return loss and
// cross-polar peak beside their spread over the samples, and the yield
// against the limits.

#include "study/tolerance/tolerance_study.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "model/horn_analysis.hpp"
#include "model/linear_tolerance.hpp"
#include "modes/mode_matching.hpp"
#include "numeric/decimal_text.hpp"
#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/presentation.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/common/whole_horn.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/row_bytes.hpp"
#include "study/engine/study_run.hpp"
#include "study/tolerance/tolerance_columns.hpp"
#include "study/tolerance/tolerance_outputs.hpp"

namespace flaron {

// The fields of a sample's figures and of a frequency's first-order
// estimate, the rows a part of a run hands over as bytes.
template <class Archive, FieldsOf<SampleFigures> Figures>
void rowFields(Archive& archive, Figures& figures) {
    // The archive visits the fields in this order. A field added to SampleFigures but not here
    // would be missing from a sample handed over as bytes.
    archive(figures.sample, figures.redraws, figures.refused, figures.returnLossDb,
            figures.crossPolarDb);
}

template <class Archive, FieldsOf<LinearFigure> Figure>
void rowFields(Archive& archive, Figure& figure) {
    // The linear flag travels with the numbers because runLinear decides by it whether the spread
    // is shown.
    archive(figure.value, figure.standardDeviation, figure.secantRatio, figure.linear);
}

template <class Archive, FieldsOf<LinearEstimate> Estimate>
void rowFields(Archive& archive, Estimate& estimate) {
    // The two figures are LinearFigure values, whose own fields the overload above lists.
    archive(estimate.frequencyGHz, estimate.returnLossDb, estimate.crossPolarDb);
}

namespace {

// Most samples a run draws, and most figures it holds (two a sample and
// frequency, gathered before the statistics): 64 MB.
constexpr std::uint64_t kMostSamples = 100'000;
// The limit itself is allowed: 100000 samples at 20 frequencies make exactly 4 million figures and
// pass, at 21 frequencies they make 4.2 million and are refused.
constexpr double kMostSampleFigures = 4e6;

constexpr Parameter toleranceParameter(std::string_view key, std::string_view help) {
    // Gives only the lower bound, zero included, since the upper one depends on the horn:
    // readTolerances compares the value with the horn's smallest feature. With the default of 0 an
    // error that is not asked for stays out of the draws.
    return {.key = key,
            .takes = Takes::Number,
            .type = "LENGTH",
            .help = help,
            .defaultValue = "0",
            .bounds = {.low = 0, .lowIncluded = true}};
}

constexpr Parameter kDepthToleranceParameter = toleranceParameter(
    "depth-tolerance", "error of every slot's depth (one standard deviation, or the half-width)");
constexpr Parameter kWidthToleranceParameter = toleranceParameter(
    "width-tolerance", "error of every slot's width, the tooth taking up the difference");
constexpr Parameter kRadiusToleranceParameter = toleranceParameter(
    "radius-tolerance", "error of every tooth's radius (of every section's, for {sections})");
constexpr Parameter kLengthToleranceParameter =
    toleranceParameter("length-tolerance", "error of the overall length, spread over the sections");

// One table pairs each word with its value; readTolerances uses it to read the choice and
// echoInputs to write it back, so both directions stay in step.
constexpr std::array<Choice<ErrorDistribution>, 2> kDistributionChoices{
    {{"normal", ErrorDistribution::Normal}, {"uniform", ErrorDistribution::Uniform}}};
constexpr std::array<std::string_view, 2> kDistributionWords = wordsOf(kDistributionChoices);
constexpr Parameter kDistributionParameter{
    .key = "distribution",
    .takes = Takes::Word,
    .type = "WORD",
    .help = "normal (a tolerance is one standard deviation) or uniform (its half-width)",
    .defaultValue = "normal",
    .words = kDistributionWords};

enum class ToleranceMethod { MonteCarlo, Linear };
// The words also appear in the texts of warnings and errors below, which tell the user to switch
// to monte-carlo; a renamed word must be changed there too.
constexpr std::array<Choice<ToleranceMethod>, 2> kToleranceMethodChoices{
    {{"monte-carlo", ToleranceMethod::MonteCarlo}, {"linear", ToleranceMethod::Linear}}};
constexpr std::array<std::string_view, 2> kToleranceMethodWords = wordsOf(kToleranceMethodChoices);
constexpr Parameter kToleranceMethodParameter{
    .key = "method",
    .takes = Takes::Word,
    .type = "WORD",
    .help =
        "monte-carlo (machined samples, the reference) or linear (the first-order estimate "
        "from the analysis's gradient: standard deviations only, about one gradient's cost)",
    .defaultValue = "monte-carlo",
    .words = kToleranceMethodWords};

// Taken as a sweep so that one parameter accepts a count, a range and a list; samplesOf tells the
// three apart and checks the values.
constexpr Parameter kSamplesParameter{
    .key = "samples",
    .takes = Takes::Sweep,
    .type = "N|RANGE|LIST",
    .help =
        "the machined horns: N (samples 1 to N, at most 100000), or the samples K0:K1:1 or "
        "K1,K2,... of a larger run (sample 0 is the nominal horn)",
    .defaultValue = "100"};
// These bounds hold for any run. The tighter one, the largest sample of this run, is checked in
// sampleOfSectionsView once the samples are known.
constexpr Parameter kSampleParameter{
    .key = "sample",
    .takes = Takes::Number,
    .type = "K",
    .help =
        "with --format sections: sample K's machined horn as sections rows, what analyse "
        "--sections takes (0: the nominal horn; at most the samples' largest)",
    .bounds = wholeBetween(0, double(kMostSamples))};

constexpr Parameter kDrawsSeedParameter =
    withHelp(kSeedParameter, "the draws' seed: the same seed, the same horns");
constexpr Parameter kToleranceReturnLossParameter =
    withHelp(kReturnLossLimitParameter,
             "the return loss in dB a sample must hold at every frequency to count in the yield");
constexpr Parameter kYieldCrossPolarParameter =
    withHelp(kCrossPolarLimitParameter,
             "the cross-polar peak in dB a sample must stay below at every frequency");
// The six columns are those of sampleFigureColumns in the same order, and gatheredFigures steps
// through the values six at a time. A column added in one place has to be added in all three.
constexpr Parameter kFiguresParameter{
    .key = "figures",
    .takes = Takes::Table,
    .type = "ARRAY",
    .help =
        "the samples' figures as parts of this run gave them (their sample_figures, "
        "gathered in sample order): the statistics are made from them, no sample is solved "
        "again",
    .pythonOnly = true,
    .tableColumns = 6,
    .tableRow = "(sample, redraws, refused, frequency_ghz, return_loss_db, xpol_peak_db)"};

// The sizes are written out and must match what is joined: adding a parameter to the second group
// raises its 14, this 33 and the 34 of the array below.
constexpr std::array<Parameter, 33> kToleranceParameters = joined(
    joined(std::array<Parameter, 1>{kSectionsParameter}, allOptional(kProfileGeometryParameters)),
    std::array<Parameter, 14>{
        kWholeHornFrequenciesParameter,
        kModesParameter,
        kDepthToleranceParameter,
        kWidthToleranceParameter,
        kRadiusToleranceParameter,
        kLengthToleranceParameter,
        kDistributionParameter,
        kToleranceMethodParameter,
        kSamplesParameter,
        kSampleParameter,
        kDrawsSeedParameter,
        kToleranceReturnLossParameter,
        kYieldCrossPolarParameter,
        kFiguresParameter,
    });
// The unit last, as every study lists it.
constexpr std::array<Parameter, 34> kAllToleranceParameters =
    joined(kToleranceParameters, std::array<Parameter, 1>{kUnitParameter});

// What prepareTolerance has read and checked, and all that a run works from. The horn member keeps
// the horn as read, for the title, the echo and the checks; run holds the same horn, its
// frequencies and mode count in the form the model takes. Tolerances in run are in millimetres
// whatever the unit. At most one of the optional members changes the course of a run:
// sectionsOfSample is tested before gathered.
struct ToleranceInputs {
    LengthUnit unit;
    ToleranceMethod method = ToleranceMethod::MonteCarlo;
    WholeHorn horn{};
    ToleranceRun run{};
    std::vector<std::uint64_t> samples{};
    std::string samplesShown{};
    double returnLossLimitDb = 20.0;
    double crossPolarLimitDb = -30.0;
    // The one sample whose machined horn the sections view writes.
    std::optional<std::uint64_t> sectionsOfSample{};
    // The samples' figures as parts of the run gave them, where given.
    std::optional<std::vector<SampleFigures>> gathered{};
};

// The samples a run draws: 1..N for a number, or the ones a range or list
// names, each a whole number from 1, given once.
std::vector<std::uint64_t> samplesOf(const SweepRead& read) {
    std::vector<std::uint64_t> samples;
    // One number is a count; a range of one value (K:K:1) names sample K.
    const bool count = read.range && read.count() == 1 && read.list.empty() &&
                       read.shown.find(':') == std::string::npos;
    // The checks below cover every value before any form is expanded, so a count obeys the same
    // rule as a listed sample: N itself must be a whole number from 1 to 100000.
    const std::vector<float> values = read.values();
    for (const float value : values) {
        // Written as the negation of what is accepted, so that NaN, which fails every comparison,
        // is refused too. 2.5 fails the floor test and 0 the lower limit.
        if (!(value >= 1.0f && value == std::floor(value) &&
              double(value) <= double(kMostSamples))) {
            throw InputError(kSamplesParameter.key,
                             "'" + shortestDecimal(StudyCell{value}) +
                                 "' is not a sample: a whole number in [1, 100000]");
        }
    }
    // A plain 3 gives samples 1, 2 and 3, while 3:3:1 falls through to the loop below and gives
    // sample 3 alone. A count cannot repeat a sample, so it returns before the search for
    // duplicates.
    if (count) {
        for (std::uint64_t k = 1; k <= std::uint64_t(values.front()); ++k) {
            samples.push_back(k);
        }
        return samples;
    }
    for (const float value : values) {
        // The cast loses nothing: the value is whole and no larger than 100000, which a float
        // holds exactly.
        samples.push_back(std::uint64_t(value));
    }
    // Sorting a copy brings equal samples side by side, 3,1,3 becoming 1,3,3, while the list
    // returned keeps the order the user gave. That order is the order of the tables and the one
    // gathered figures must follow.
    std::vector<std::uint64_t> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
        throw InputError(kSamplesParameter.key, "names a sample twice");
    }
    return samples;
}

// The smallest slot depth of a profile (the smallest radius of a staircase
// of sections): no tolerance may exceed it.
double smallestFeatureMm(const WholeHorn& horn) {
    // Starting from infinity means that a horn with no slots or sections to look at sets no upper
    // limit on the tolerances.
    double smallest = std::numeric_limits<double>::infinity();
    if (horn.profile) {
        for (const profile::ProfileSlot& slot : horn.profile->slots) {
            smallest = std::min(smallest, slot.depthMm);
        }
        return smallest;
    }
    // Reached only without a profile; a horn with one is judged by its slots' depths alone.
    for (const modes::Section& section : horn.sections) {
        smallest = std::min(smallest, section.radius);
    }
    return smallest;
}

MachiningTolerances readTolerances(const ArgumentReader& read, const ToleranceInputs& given) {
    const double millimetres = millimetresPerUnit(given.unit);
    const double smallest = smallestFeatureMm(given.horn);
    const auto tolerance = [&](const Parameter& parameter) {
        const Read<float> typed = read.requiredNumber(parameter);
        const double mm = decimalValue(StudyCell{typed.value}) * millimetres;
        // The comparison is made in millimetres, and its negated form refuses NaN as well.
        // Equality passes: with a smallest depth of 2 mm, 2 mm is accepted and 2.1 mm refused. The
        // message turns the limit back into the user's unit.
        if (!(mm <= smallest)) {
            throw InputError(parameter.key,
                             typed.shown + " is larger than the horn's smallest " +
                                 (given.horn.profile ? "slot depth, " : "section radius, ") +
                                 fixedDecimals(smallest / millimetres, 4) + " " +
                                 std::string(given.unit.name));
        }
        return mm;
    };
    // The values fill the members by position, and the first four are all lengths, so a changed
    // order would go unnoticed by the compiler. Braces evaluate from left to right, so with
    // several tolerances too large the depth's error is reported first.
    MachiningTolerances tolerances{
        tolerance(kDepthToleranceParameter), tolerance(kWidthToleranceParameter),
        tolerance(kRadiusToleranceParameter), tolerance(kLengthToleranceParameter),
        *read.choice(kDistributionParameter, kDistributionChoices)};
    // Depth and width errors act on slots, which bare sections do not mark. The test is whether
    // the parameter was given, since its default of 0 must not be refused.
    if (!given.horn.profile) {
        for (const Parameter* slotsOnly : {&kDepthToleranceParameter, &kWidthToleranceParameter}) {
            if (read.given(*slotsOnly)) {
                throw InputError(slotsOnly->key,
                                 "needs the profile's slots: a staircase of {sections} marks none");
            }
        }
    }
    return tolerances;
}

// The frequencies where a figure is not linear over the errors' spread.
struct NotLinear {
    std::vector<double> returnLossGHz;
    std::vector<double> crossPolarGHz;
};

// One prepared run, in one of three forms: the sections of a single sample, the first-order
// estimate, or the machined samples with their statistics. The inputs are fixed at construction,
// and header and run both choose the form from them, so the columns announced and the rows sent
// must be changed together. The sections form is chosen first, whatever the method.
class ToleranceStudyRun : public StudyRun {
public:
    // Members are initialised in the order they are declared, so given_ must stay declared before
    // columns_: the columns take their unit from given_, and the argument has already been moved
    // from.
    explicit ToleranceStudyRun(ToleranceInputs given)
        : given_(std::move(given)), columns_(toleranceColumns(given_.unit)) {}

    RunHeader header() const override {
        // The sections view announces the two section columns, because its rows are the sections
        // of one horn and not frequencies.
        RunHeader header{.study = "tolerance",
                         .columns = given_.sectionsOfSample
                                        ? publicColumns(machinedSectionColumns(given_.unit))
                                        : publicColumns(columns_),
                         .used = {},
                         .units = baseUnits(given_.unit),
                         .methods = runMethods(),
                         .expectedRows = given_.samples.size(),
                         .title = title(),
                         .unit = std::string(given_.unit.name)};
        echoInputs(header);
        return header;
    }

    void run(RowEmitter& out) override;

private:
    void runLinear(RowEmitter& out);
    void runSectionsOfSample(RowEmitter& out);
    StudySummary linearSummary(const NotLinear& notLinear) const;

    nlohmann::ordered_json runMethods() const {
        // The percentiles have a different meaning in each method, so the header says which one
        // its numbers follow.
        if (given_.method == ToleranceMethod::Linear) {
            return {
                {"figures", "the nominal horn solved by mode matching, as analyse solves a horn"},
                {"statistics",
                 "first order: each standard deviation sqrt(sum (df/dx_i sigma_i)^2) over the "
                 "machining errors x_i, from the analysis's gradient; the percentiles those "
                 "of a normal distribution about the nominal"}};
        }
        return {
            {"figures", "each machined sample solved by mode matching, as analyse solves a horn"},
            {"statistics",
             "over the samples: mean, standard deviation (n - 1), percentiles interpolated "
             "between the closest ranks"}};
    }

    std::string title() const {
        if (given_.method == ToleranceMethod::Linear) {
            // Names no sample count, as this method draws none. The profile is named in words,
            // while a staircase is shown by the sections text the user gave.
            return "Machining tolerances to first order: " +
                   (given_.horn.profile ? std::string("the profile")
                                        : "sections " + given_.horn.sectionsShown) +
                   ", " + std::to_string(given_.run.modes) + " modes";
        }
        return "Machined horns: " + std::to_string(given_.samples.size()) + " samples of " +
               (given_.horn.profile ? "the profile" : "sections " + given_.horn.sectionsShown) +
               ", " + std::to_string(given_.run.modes) + " modes";
    }

    void echoInputs(RunHeader& header) const {
        const double millimetres = millimetresPerUnit(given_.unit);
        const MachiningTolerances& t = given_.run.tolerances;
        // Replaces everything in header.used, so echoSweep has to come after it; the null entry
        // stands for the frequencies until then. The tolerances are divided back from millimetres
        // into the run's unit, so 0.0508 mm with a unit of 25.4 mm is echoed as 0.002.
        header.used = {
            {keywordOf(kSectionsParameter), given_.horn.sectionsShown},
            {keywordOf(kWholeHornFrequenciesParameter), nullptr},
            {keywordOf(kModesParameter), given_.run.modes},
            {keywordOf(kDepthToleranceParameter), t.depthMm / millimetres},
            {keywordOf(kWidthToleranceParameter), t.widthMm / millimetres},
            {keywordOf(kRadiusToleranceParameter), t.radiusMm / millimetres},
            {keywordOf(kLengthToleranceParameter), t.lengthMm / millimetres},
            {keywordOf(kDistributionParameter), wordOf(kDistributionChoices, t.distribution)},
            {keywordOf(kToleranceMethodParameter), wordOf(kToleranceMethodChoices, given_.method)},
            {keywordOf(kSamplesParameter), given_.samplesShown},
            {keywordOf(kDrawsSeedParameter), given_.run.seed},
            {keywordOf(kToleranceReturnLossParameter), given_.returnLossLimitDb},
            {keywordOf(kYieldCrossPolarParameter), given_.crossPolarLimitDb},
            {keywordOf(kUnitParameter), given_.unit.name}};
        echoSweep(header, kWholeHornFrequenciesParameter, given_.horn.frequencies);
    }

    StudySummary summaryOf(const ToleranceStatistics& statistics) const;

    void emitSampleFigures(RunSink& sink, const std::vector<SampleFigures>& samples) const {
        // Writes all frequencies of one sample before the next sample. gatheredFigures relies on
        // this layout when the table comes back: sample i at frequency f is row i times the number
        // of frequencies plus f.
        const std::vector<RunColumn<SampleAtFrequency>> columns = sampleFigureColumns(given_.unit);
        sink.tableBegin("sample_figures", publicColumns(columns));
        for (const SampleFigures& sample : samples) {
            for (std::size_t f = 0; f < given_.run.frequenciesGHz.size(); ++f) {
                // The row only points at the sample, which is enough because its cells are made
                // before the loop moves on.
                const SampleAtFrequency row{&sample, f, given_.run.frequenciesGHz[f]};
                sink.tableRow("sample_figures", rowCells(columns, row, given_.unit));
            }
        }
    }

    ToleranceInputs given_;
    std::vector<RunColumn<FrequencyStatistics>> columns_;
};

// A figure to first order: its nominal value and mean, its standard
// deviation, and the percentiles of a normal distribution about the
// nominal; no worst (no sample is drawn). None where the analysis gives no
// figure or no slope.
SampleSummary firstOrderSummary(double nominal, double standardDeviation) {
    // The fields left unset become empty cells. That is how a figure without a spread is shown,
    // and how the lowest and highest stay empty even when the rest is filled.
    SampleSummary summary;
    if (!std::isfinite(nominal) || !std::isfinite(standardDeviation)) {
        return summary;
    }
    summary.mean = nominal;
    summary.standardDeviation = standardDeviation;
    // A nominal of 20 dB with a standard deviation of 2 dB gives about 16.71 and 23.29 dB, 1.6449
    // deviations to either side.
    summary.percentile5 = nominal - kNormalQuantile95 * standardDeviation;
    summary.percentile50 = nominal;
    summary.percentile95 = nominal + kNormalQuantile95 * standardDeviation;
    return summary;
}

SampleSummary firstOrderSummary(const LinearFigure& figure) {
    // A figure flagged as not linear loses its mean and percentiles too, not just the deviation.
    // Its nominal value is still shown, since that column has a member of its own.
    return figure.linear ? firstOrderSummary(figure.value, figure.standardDeviation)
                         : SampleSummary{};
}

std::string frequenciesText(const std::vector<double>& frequenciesGHz) {
    std::string text;
    for (const double frequency : frequenciesGHz) {
        // The separator depends on the text built so far, so none precedes the first value: 11 and
        // 11.5 become "11, 11.5 GHz". An empty list would give the unit alone, so the caller tests
        // for that first.
        text += (text.empty() ? "" : ", ") + shortestDecimal(StudyCell{frequency});
    }
    return text + " GHz";
}

void warnNotLinear(RowEmitter& out, const NotLinear& notLinear) {
    const auto warn = [&](const std::vector<double>& at, const std::string& figure) {
        if (!at.empty()) {
            // The figure's name is part of the warning's kind. With one shared kind the emitter
            // would drop the cross-polar warning whenever the return loss had already given one.
            out.warn("not linear " + figure,
                     "the " + figure + " is not linear over the errors' spread at " +
                         frequenciesText(at) +
                         " (the horn machined with the errors that move it 1.6449 standard "
                         "deviations to first order moves it more than 25 % otherwise: a "
                         "resonance, a lobe that takes over, a mode set that changes): its "
                         "spread is left out there; --method monte-carlo gives it");
        }
    };
    warn(notLinear.returnLossGHz, "return loss");
    warn(notLinear.crossPolarGHz, "cross-polar peak");
}

void ToleranceStudyRun::runLinear(RowEmitter& out) {
    // Everything that does not depend on frequency is made once here: the nominal sections, their
    // staircase and the slopes of the machining errors. Each frequency then needs one
    // linearEstimateAt, whose result becomes one row.
    const std::vector<modes::Section> sections = nominalSections(given_.run.horn);
    const modes::Staircase staircase(sections, given_.run.modes);
    const ErrorSlopes slopes = errorSlopes(given_.run.horn, given_.run.tolerances);
    RunSink& sink = out.sink();
    // Both side tables are begun and get no rows, so a reader finds the same tables and columns
    // with either method.
    sink.tableBegin("samples", publicColumns(sampleWorstColumns(given_.unit)));
    sink.tableBegin("sample_figures", publicColumns(sampleFigureColumns(given_.unit)));
    const std::vector<double>& frequencies = given_.run.frequenciesGHz;
    NotLinear notLinear;
    // The first function computes one frequency's estimate and only reads what it shares. Sending
    // the row and adding to notLinear are left to the second, which receives the finished
    // estimates.
    out.inParts(
        frequencies.size(),
        [&](std::size_t i) {
            return linearEstimateAt(given_.run.horn, staircase, given_.run.modes, slopes.errors,
                                    frequencies[i]);
        },
        [&](const LinearEstimate& estimate) {
            // The nominal figures are the gradient's, the analysis's to
            // rounding.
            const FrequencyStatistics statistics{
                .frequencyGHz = estimate.frequencyGHz,
                .nominalReturnLossDb = estimate.returnLossDb.value,
                .nominalCrossPolarDb = estimate.crossPolarDb.value,
                .returnLoss = firstOrderSummary(estimate.returnLossDb),
                .crossPolar = firstOrderSummary(estimate.crossPolarDb)};
            out.row(rowCells(columns_, statistics, given_.unit));
            // A nominal value that is not finite is no figure at all, so it is kept out of the
            // list: the linearity warning would give the wrong reason for its empty cells.
            if (std::isfinite(estimate.returnLossDb.value) && !estimate.returnLossDb.linear) {
                notLinear.returnLossGHz.push_back(estimate.frequencyGHz);
            }
            if (std::isfinite(estimate.crossPolarDb.value) && !estimate.crossPolarDb.linear) {
                notLinear.crossPolarGHz.push_back(estimate.frequencyGHz);
            }
        });
    out.warn("first order",
             "a first-order estimate from the analysis's gradient: the standard deviations are "
             "its own and the percentiles those of a normal distribution about the nominal; no "
             "sample is drawn, so there is no worst sample and no yield (--method monte-carlo "
             "is the reference)");
    // Comes after the rows, once the lists hold every frequency; the summary below carries the
    // same lists.
    warnNotLinear(out, notLinear);
    sink.finish(linearSummary(notLinear));
}

// One sample's machined horn, as the sections that mode matching reads.
void ToleranceStudyRun::runSectionsOfSample(RowEmitter& out) {
    const std::uint64_t sample = *given_.sectionsOfSample;
    // The horn is drawn again from the seed and the sample's number, without solving or drawing
    // any other sample. An empty result means that the sample was refused.
    const std::optional<MachinedHorn> horn =
        machinedHorn(given_.run.horn, given_.run.tolerances, given_.run.seed, sample);
    StudySummary summary;
    summary.object["sample"] = sample;
    summary.object["refused"] = !horn;
    // A refused sample has no horn to ask for its redraws, so the limit it used up is reported.
    summary.object["redraws"] = horn ? horn->redraws : kMostRedraws;
    if (!horn) {
        out.warn("refused", "sample " + std::to_string(sample) +
                                " was refused: every one of 100 redraws made the horn "
                                "non-physical, so it has no sections");
    } else {
        const std::vector<RunColumn<modes::Section>> columns = machinedSectionColumns(given_.unit);
        // The sections are this view's main rows, sent in the horn's own order under the columns
        // that header announced.
        for (const modes::Section& section : horn->sections) {
            out.row(rowCells(columns, section, given_.unit));
        }
    }
    out.sink().finish(summary);
}

void ToleranceStudyRun::run(RowEmitter& out) {
    // Tested before the method, so the sections view writes its horn and returns without solving
    // anything, even when the method is linear.
    if (given_.sectionsOfSample) {
        runSectionsOfSample(out);
        return;
    }
    if (given_.method == ToleranceMethod::Linear) {
        runLinear(out);
        return;
    }
    std::vector<SampleFigures> samples;
    if (given_.gathered) {
        // Figures gathered from parts of the run take the place of solving. They were checked and
        // put in the order of given_.samples when the run was prepared, so everything below treats
        // both sources alike.
        samples = *given_.gathered;
    } else {
        samples.reserve(given_.samples.size());
        // Each result is moved to the end of the list, so the list follows the order in which
        // results are handed over.
        out.inParts(
            given_.samples.size(),
            [&](std::size_t i) { return sampleFigures(given_.run, given_.samples[i]); },
            [&](SampleFigures figures) { samples.push_back(std::move(figures)); });
    }
    // After the samples, which a run of a part of them makes alone.
    const SampleFigures nominal = sampleFigures(given_.run, 0);
    // The statistics of every frequency need all the samples, which is why no row can be sent
    // before the last sample is in.
    const ToleranceStatistics statistics = toleranceStatistics(
        given_.run, nominal, samples, given_.returnLossLimitDb, given_.crossPolarLimitDb);
    RunSink& sink = out.sink();
    const std::vector<RunColumn<SampleWorst>> worstColumns = sampleWorstColumns(given_.unit);
    sink.tableBegin("samples", publicColumns(worstColumns));
    for (const SampleFigures& figures : samples) {
        const std::vector<StudyCell> cells =
            rowCells(worstColumns, sampleWorst(figures), given_.unit);
        // Each table must have been begun under this same name before a row is sent to it.
        sink.tableRow("samples", cells);
    }
    emitSampleFigures(sink, samples);
    for (const FrequencyStatistics& frequency : statistics.frequencies) {
        out.row(rowCells(columns_, frequency, given_.unit));
    }
    if (statistics.refused > 0) {
        // A single warning carries the count. Warning from within a loop over the samples would
        // show only the first, since the emitter keeps one warning of each kind.
        out.warn("refused", std::to_string(statistics.refused) +
                                " samples were refused: every one of 100 redraws made the horn "
                                "non-physical (they are left out of the statistics and the yield)");
    }
    if (statistics.unsolved > 0) {
        out.warn("unsolved", std::to_string(statistics.unsolved) +
                                 " samples have no figure at some frequency (the mode count "
                                 "leaves a section without TE11, or the guide is cut off): they "
                                 "count against the yield");
    }
    sink.finish(summaryOf(statistics));
}

std::string percentText(double fraction) {
    // Takes a fraction, not a percentage: 0.875 gives "87.5 %".
    return fixedDecimals(100.0 * fraction, 1) + " %";
}

StudySummary ToleranceStudyRun::summaryOf(const ToleranceStatistics& statistics) const {
    StudySummary summary;
    nlohmann::ordered_json& object = summary.object;
    // A missing yield is written as null and not as 0, which would say that every sample failed
    // the limits. The interval's ends and the worst sample are treated the same way.
    object["yield"] = statistics.yield ? nlohmann::ordered_json(*statistics.yield) : nullptr;
    object["yield_low"] =
        statistics.yieldInterval ? nlohmann::ordered_json(statistics.yieldInterval->low) : nullptr;
    object["yield_high"] =
        statistics.yieldInterval ? nlohmann::ordered_json(statistics.yieldInterval->high) : nullptr;
    object["samples"] = statistics.samples;
    object["meeting"] = statistics.meeting;
    object["refused"] = statistics.refused;
    object["redrawn"] = statistics.redrawn;
    object["unsolved"] = statistics.unsolved;
    object["worst_sample"] =
        statistics.worstSample ? nlohmann::ordered_json(*statistics.worstSample) : nullptr;
    object["method"] = "monte-carlo";
    // Records which cascade code the process uses.
    object["kernel"] = modes::cascadeModuleInUse() ? "avx2" : "portable";
    const std::string limits = fixedDecimals(given_.returnLossLimitDb, 1) + " dB return loss, " +
                               fixedDecimals(given_.crossPolarLimitDb, 1) + " dB cross-polar";
    // The interval is read whenever there is a yield, without a test of its own, so
    // toleranceStatistics must set the two together.
    summary.footer.push_back(
        "yield " +
        (statistics.yield ? percentText(*statistics.yield) + " (95 % " +
                                percentText(statistics.yieldInterval->low) + " to " +
                                percentText(statistics.yieldInterval->high) + ")"
                          : std::string("none")) +
        " of " + std::to_string(statistics.samples) + " samples against " + limits);
    summary.footer.push_back(
        "refused " + std::to_string(statistics.refused) + ", redrawn " +
        std::to_string(statistics.redrawn) + ", without a figure " +
        std::to_string(statistics.unsolved) + "; worst sample " +
        (statistics.worstSample ? std::to_string(*statistics.worstSample) : std::string("none")));
    return summary;
}

StudySummary ToleranceStudyRun::linearSummary(const NotLinear& notLinear) const {
    StudySummary summary;
    nlohmann::ordered_json& object = summary.object;
    // Holds every key that summaryOf writes, in the same order, so a reader of the summary needs
    // no separate case for the method. What only samples could give is null, and the counts are 0.
    for (const char* none : {"yield", "yield_low", "yield_high"}) {
        object[none] = nullptr;
    }
    object["samples"] = 0;
    object["meeting"] = 0;
    object["refused"] = 0;
    object["redrawn"] = 0;
    object["unsolved"] = 0;
    object["worst_sample"] = nullptr;
    object["method"] = "linear";
    object["kernel"] = modes::cascadeModuleInUse() ? "avx2" : "portable";
    // These two lists exist only in the linear summary. They name the frequencies whose spread was
    // left out, so that a program need not parse the warning's text.
    object["return_loss_not_linear_ghz"] = notLinear.returnLossGHz;
    object["xpol_peak_not_linear_ghz"] = notLinear.crossPolarGHz;
    summary.footer.push_back(
        "first-order estimate: standard deviations from the analysis's gradient, percentiles of "
        "a normal distribution about the nominal; no samples, no worst sample, no yield");
    return summary;
}

// The figures parts of the run gave, checked to be this run's samples at
// its frequencies, in their order.
std::vector<SampleFigures> gatheredFigures(const TableGiven& rows, const ToleranceInputs& given) {
    const std::size_t frequencies = given.run.frequenciesGHz.size();
    const std::size_t count = rows.values.size() / 6;
    // Must come first: it makes sure that each row read below lies inside the values. Three
    // samples at five frequencies need 15 rows, which is 90 values.
    if (count != given.samples.size() * frequencies) {
        throw InputError(kFiguresParameter.key,
                         "holds " + std::to_string(count) + " rows, not the " +
                             std::to_string(given.samples.size() * frequencies) +
                             " of these samples at these frequencies");
    }
    std::vector<SampleFigures> samples(given.samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) {
        SampleFigures& sample = samples[i];
        for (std::size_t f = 0; f < frequencies; ++f) {
            // With five frequencies, the third sample (i = 2) at the second frequency (f = 1) is
            // row 11 and starts at value 66.
            const double* row = rows.values.data() + 6 * (i * frequencies + f);
            // The comparison is exact, so a frequency must come back as the very number the run
            // computes, not a rounded one. Samples have to follow the run's own order: a run of
            // samples 5,2 expects the rows of 5 first.
            if (row[0] != double(given.samples[i]) || row[3] != given.run.frequenciesGHz[f]) {
                throw InputError(kFiguresParameter.key,
                                 "row " + std::to_string(i * frequencies + f) + " is not sample " +
                                     std::to_string(given.samples[i]) + " at the run's frequency " +
                                     std::to_string(f + 1));
            }
            sample.sample = given.samples[i];
            sample.redraws = std::uint64_t(row[1]);
            // Sample, redraws and refused are repeated in each of a sample's rows. They are
            // assigned at every frequency, so the last row's values stand.
            sample.refused = row[2] != 0.0;
            sample.returnLossDb.push_back(row[4]);
            sample.crossPolarDb.push_back(row[5]);
        }
    }
    return samples;
}

// The sample whose sections the sections view writes: --sample goes with
// that view alone, and names a sample of the run (0, the nominal horn, up to
// the largest it draws).
std::optional<std::uint64_t> sampleOfSectionsView(const ArgumentReader& read,
                                                  const ToleranceInputs& given) {
    // The view and --sample are accepted only together: either one alone is an error, and with
    // neither the result is empty, which selects an ordinary run.
    const bool view = read.view() == "sections";
    if (!read.given(kSampleParameter)) {
        if (view) {
            throw InputError(kSampleParameter.key,
                             "is needed with --format sections: the sample whose machined "
                             "horn it writes");
        }
        return std::nullopt;
    }
    if (!view) {
        throw InputError(kSampleParameter.key,
                         "goes with --format sections alone: the sample whose machined horn "
                         "it writes");
    }
    const auto sample = std::uint64_t(read.wholeNumber(kSampleParameter));
    // Needs the samples already read, and at least one of them, since the result of max_element is
    // dereferenced.
    const std::uint64_t largest = *std::max_element(given.samples.begin(), given.samples.end());
    // Only the largest counts: for a run of samples 3 and 7, any number from 0 to 7 is accepted, 5
    // included, since a sample's horn depends on the seed and its own number and not on the
    // others.
    if (sample > largest) {
        throw InputError(kSampleParameter.key, std::to_string(sample) +
                                                   " is beyond the run's samples (0 to " +
                                                   std::to_string(largest) + ")");
    }
    return sample;
}

// The first-order estimate draws no sample and takes no gathered figures;
// it needs every error to move the staircase's sections as they stand.
void checkLinear(const ArgumentReader& read, const ToleranceInputs& given) {
    if (read.given(kFiguresParameter)) {
        throw InputError(kFiguresParameter.key,
                         "takes the figures of machined samples: the linear method draws none");
    }
    // Uses the horn and tolerances in given.run, so both must be filled in before this check.
    // runLinear computes the slopes again; here only the split section matters.
    const ErrorSlopes slopes = errorSlopes(given.run.horn, given.run.tolerances);
    if (slopes.splitSection) {
        // The index counts from 0 and the message from 1: a split at index 3 is reported as
        // sections 4 and 5.
        throw InputError(kToleranceMethodParameter.key,
                         "linear needs the radius tolerance to move whole sections: sections " +
                             std::to_string(*slopes.splitSection + 1) + " and " +
                             std::to_string(*slopes.splitSection + 2) +
                             " have the same radius, one step of zero height that the "
                             "analysis has no slope for; use monte-carlo");
    }
}

// Reads and checks everything before a run exists, so that bad input ends here as an InputError
// and no horn is solved for it. The order matters: the unit and the horn come before the
// tolerances, which are measured against them; the samples come before the size limit and the
// sections view; the frequencies must be in place before gathered figures are compared with them.
std::unique_ptr<StudyRun> prepareTolerance(const Arguments& arguments) {
    const ArgumentReader read(toleranceStudy(), arguments);
    ToleranceInputs given{
        .unit = read.unit(),
        .method = *read.choice(kToleranceMethodParameter, kToleranceMethodChoices)};
    given.horn = readWholeHorn(read, given.unit);
    checkModeCount(given.horn, false);
    checkFrequenciesOfHorn(given.horn, false);
    given.run.tolerances = readTolerances(read, given);
    const SweepRead samples = read.sweep(kSamplesParameter);
    given.samples = samplesOf(samples);
    given.samplesShown = samples.shown;
    given.run.seed = std::uint64_t(read.wholeNumber(kDrawsSeedParameter));
    given.returnLossLimitDb =
        decimalValue(StudyCell{read.requiredNumber(kToleranceReturnLossParameter).value});
    given.crossPolarLimitDb =
        decimalValue(StudyCell{read.requiredNumber(kYieldCrossPolarParameter).value});
    // Each sample holds two figures at each frequency. The product is formed in double, so large
    // counts cannot wrap round and slip under the limit.
    if (double(given.samples.size()) * double(given.horn.frequencies.count()) * 2.0 >
        kMostSampleFigures) {
        throw InputError(kSamplesParameter.key,
                         std::to_string(given.samples.size()) + " samples at " +
                             std::to_string(given.horn.frequencies.count()) +
                             " frequencies hold more figures than a run keeps (4 million)");
    }
    // The model takes either form of horn. A profile is passed on as such, because depth and width
    // errors need its slots, which a list of sections no longer shows.
    if (given.horn.profile) {
        given.run.horn = *given.horn.profile;
    } else {
        given.run.horn = given.horn.sections;
    }
    for (std::size_t i = 0; i < given.horn.frequencies.count(); ++i) {
        // The sweep's values are turned into doubles once, here. The run solves at these numbers,
        // writes them in sample_figures and compares gathered rows with them, so all three agree
        // exactly.
        given.run.frequenciesGHz.push_back(decimalValue(StudyCell{given.horn.frequencies.at(i)}));
    }
    given.run.modes = given.horn.modes;
    given.sectionsOfSample = sampleOfSectionsView(read, given);
    // Stands before the figures are read, so that giving them with the linear method is reported
    // as such and not as a mismatch of rows.
    if (given.method == ToleranceMethod::Linear) {
        checkLinear(read, given);
    }
    // A null pointer means that no figures were given, and the samples will be solved. The second
    // test covers a value that was given in some form other than a table of rows.
    if (const GivenValue* figures = read.table(kFiguresParameter)) {
        const auto* rows = std::get_if<TableGiven>(figures);
        if (rows == nullptr) {
            throw InputError(kFiguresParameter.key, "takes the rows of sample_figures");
        }
        given.gathered = gatheredFigures(*rows, given);
    }
    // The inputs are moved into the run, so nothing may read given after this line.
    return std::make_unique<ToleranceStudyRun>(std::move(given));
}

}  // namespace

const StudyDescription& toleranceStudy() {
    // Static, because the description refers to these words for as long as the program uses it.
    // The word is the one sampleOfSectionsView compares the view with.
    static constexpr std::array<std::string_view, 1> kToleranceViews{"sections"};
    // A single constant description, returned by reference, so callers may keep its address.
    // prepareTolerance calls this function as well, to read its arguments against the same
    // parameter list that is declared here.
    static constexpr StudyDescription kTolerance{
        .name = "tolerance",
        .help =
            "what machining tolerances do to a horn: machined samples by mode matching, "
            "their spread and yield",
        .doc = R"(Each sample is the horn as the workshop makes it: an independent error on
every slot's depth and width, every tooth's radius and the overall length
(depth_tolerance, ... in `unit`: one standard deviation, or the half-width
of a uniform error), drawn from (seed, sample) alone, so that any part of a
run gives the same horns. Sample 0 is the nominal horn.

Returns a Study: per frequency frequency_ghz and the nominal, mean,
standard deviation, 5th, 50th and 95th percentiles and worst of
return_loss_*_db and xpol_peak_*_db; .samples, each sample's band-worst
figures; .summary with the yield against return_loss_db and xpol_db and
its 95 % Wilson interval. method="linear" draws no sample: the standard
deviations to first order from the analysis's gradient, the percentiles a
normal distribution's about the nominal, no worst and no yield.)",
        .parameters = kAllToleranceParameters,
        .views = kToleranceViews,
        .files = {},
        .prepare = prepareTolerance,
        .tables = kToleranceTables,
        .figure = kToleranceFigure,
        .rowsInParts = true,
        .example = kToleranceExample};
    return kTolerance;
}

}  // namespace flaron
