// The feed study: the horn for a prime-focus paraboloid at each S, to an
// edge illumination, an edge taper or the best aperture efficiency, with
// the row of the largest aperture efficiency marked.

#include "study/feed/feed_study.hpp"

#include <array>
#include <cmath>
#include <numbers>

#include "model/horn.hpp"
#include "numeric/physical_constants.hpp"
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
#include "study/feed/feed_checks.hpp"
#include "study/feed/feed_columns.hpp"
#include "study/feed/feed_outputs.hpp"
#include "study/feed/feed_parameters.hpp"
#include "study/feed/feed_profile.hpp"
#include "study/feed/feed_rows.hpp"

namespace flaron {
namespace {

const char* targetName(FeedTarget target) {
    switch (target) {
        case FeedTarget::EdgeIllumination:
            return "edge_illumination";
        case FeedTarget::EdgeTaper:
            return "edge_taper";
        case FeedTarget::Best:
            break;
    }
    return "best";
}

struct FeedStudyInputs {
    FeedInputs inputs;
    SweepRead s;
    std::optional<SweepRead> lengths{};  // rows of one axial length each, in place of S
    std::optional<float> fOverD;         // when the rim was given by f/D
    LengthUnit unit;
    std::optional<float> typedDiameter{};  // in the unit, as given
    std::optional<Slots> slots{};
};

FeedColumnSet columnSetOf(const FeedInputs& inputs, bool lengths) {
    return {.best = inputs.target == FeedTarget::Best,
            .band = inputs.band.has_value(),
            .slots = inputs.slots.has_value(),
            .dish = inputs.diameterInches.has_value(),
            .lengths = lengths};
}

// The dish's focal length in inches: D f/D, or D / (4 tan(theta_e / 2)).
double focalLengthInches(const FeedStudyInputs& given) {
    const double diameter = *given.inputs.diameterInches;
    if (given.fOverD) {
        return diameter * double(*given.fOverD);
    }
    const double half = double(given.inputs.edgeAngleDegrees) * std::numbers::pi / 360.0;
    return diameter / (4.0 * std::tan(half));
}

// What the best row was chosen by, in words: "aperture efficiency", or
// "worst aperture efficiency over 10.7 to 12.75 GHz".
std::string criterionWords(const FeedInputs& inputs) {
    if (!inputs.band) {
        return "aperture efficiency";
    }
    return std::string(inputs.band->criterion == BandCriterion::Worst ? "worst" : "mean") +
           " aperture efficiency over " + shortestDecimal(inputs.band->fMinGHz) + " to " +
           shortestDecimal(inputs.band->fMaxGHz) + " GHz";
}

// A length rounded up to three significant digits, as a start is typed.
float roundedUp(double length) {
    const double step = std::pow(10.0, std::floor(std::log10(length)) - 2.0);
    // Less a part in 10^4 of a step: a float's last digit is no step more.
    return float(std::ceil(length / step - 1e-4) * step);
}

// Where the best row's figures are the single mode's below TM11's cut-off
// at the band's bottom (optimistic: no hybrid mode forms there), the
// options of `flaron optimise` that search a horn holding the band on the
// whole horn's analysis: the row's horn where the profile draws it, else a
// linear horn whose aperture carries TM11 at the band's bottom (or the
// row's, if wider), two to eight aperture radii long, the shortest the
// profile draws; and the dish.
std::optional<std::string> optimiseOptions(const FeedStudyInputs& given, const FeedRow& row) {
    const std::optional<FeedBand>& band = given.inputs.band;
    if (!band || !row.horn || !row.drawing || !row.edges.has(ModelEdge::BelowTm11CutOff)) {
        return std::nullopt;
    }
    std::optional<std::string> start;
    if (row.drawing->drawn()) {
        start = row.drawing->options;
    } else {
        const double tm11Inches =
            kTm11CutOffRadiusWavelengths * double(kWavelengthConstant) / band->fMinGHz;
        const float aperture = roundedUp(
            given.unit.fromInches(std::max(tm11Inches, double(row.horn->apertureRadiusInches))));
        for (int radii = 2; radii <= 8 && !start; radii += 2) {
            const FeedDrawing drawing =
                drawFeedHorn({.fMinGHz = band->fMinGHz,
                              .fMaxGHz = band->fMaxGHz,
                              .aperture = aperture,
                              .slant = std::nullopt,
                              .length = roundedUp(double(radii) * double(aperture)),
                              .slotRatio = given.inputs.slots
                                               ? std::optional<float>(given.inputs.slots->slotRatio)
                                               : std::nullopt},
                             given.unit);
            if (drawing.drawn()) {
                start = drawing.options;
            }
        }
    }
    if (!start) {
        return std::nullopt;
    }
    return *start + (given.fOverD
                         ? " --f-over-d " + shortestDecimal(*given.fOverD)
                         : " --edge-angle " + shortestDecimal(given.inputs.edgeAngleDegrees));
}

// The summary's figures of the best row: its S and score, with a band its
// focus, and the rim, its space loss, the model and the dish.
void addBestRow(const FeedStudyInputs& given, const FeedRow& row, StudySummary& summary) {
    const double score = *row.score();
    summary.object["best_s"] = jsonValue(row.s);
    summary.object["best_aperture_eff"] = score;
    std::string line = "best " + criterionWords(given.inputs) + " " + fixedDecimals(score, 3) +
                       " at S = " + shortestDecimal(row.s);
    if (given.inputs.band && row.feed) {
        const float focus = given.unit.fromInches(row.feed->focusInches);
        summary.object[columnName("best_focus_offset", given.unit)] = jsonValue(focus);
        line += ", the focus " + fixedDecimals(focus, 4) + " " + std::string(given.unit.name) +
                " behind the aperture";
    }
    summary.footer.push_back(line);
    if (row.drawing) {
        summary.object["best_profile_options"] =
            row.drawing->drawn() ? nlohmann::ordered_json(row.drawing->options) : nullptr;
        summary.footer.push_back(row.drawing->drawn()
                                     ? "draw it: flaron profile " + row.drawing->options
                                     : "flaron profile does not draw it: " + row.drawing->refusal);
    }
    if (const std::optional<std::string> options = optimiseOptions(given, row)) {
        summary.object["optimise_options"] = *options;
        summary.footer.push_back("its aperture is below TM11's cut-off at " +
                                 shortestDecimal(given.inputs.band->fMinGHz) +
                                 " GHz, where these single-mode figures are optimistic: search a "
                                 "horn that holds the band on the whole horn's analysis with "
                                 "flaron optimise " +
                                 *options);
    }
}

StudySummary feedSummary(const FeedStudyInputs& given, const std::vector<FeedRow>& rows,
                         std::optional<std::size_t> best) {
    const float edge = given.inputs.edgeAngleDegrees;
    const double spaceLoss = spaceLossDb(edge);
    StudySummary summary;
    summary.object = {{"best_s", nullptr}, {"best_aperture_eff", nullptr}};
    if (best) {
        addBestRow(given, rows[*best], summary);
    } else {
        summary.footer.emplace_back("no row is a cone with feed figures: none is the best");
    }
    summary.object["edge_angle_deg"] = jsonValue(edge);
    summary.object["space_loss_db"] = spaceLoss;
    summary.footer.push_back("rim at " + shortestDecimal(edge) + " deg from the axis, space loss " +
                             fixedDecimals(spaceLoss, 2) + " dB");
    if (given.inputs.band) {
        summary.object["criterion"] =
            given.inputs.band->criterion == BandCriterion::Worst ? "worst" : "mean";
    }
    summary.object["model"] = given.inputs.slots ? "hybrid" : "balanced";
    summary.footer.emplace_back(given.inputs.slots ? kHybridFeedModel : kBalancedFeedModel);
    if (given.inputs.diameterInches) {
        const float focal = given.unit.fromInches(focalLengthInches(given));
        summary.object[columnName("focal_length", given.unit)] = jsonValue(focal);
        summary.footer.push_back("focal length " + shortestDecimal(focal) + " " +
                                 std::string(given.unit.name) + " of a dish " +
                                 shortestDecimal(*given.typedDiameter) + " " +
                                 std::string(given.unit.name) +
                                 " across; blockage by the horn's outer diameter, for a "
                                 "uniformly lit aperture");
    }
    return summary;
}

std::string feedTitle(const FeedStudyInputs& given) {
    const FeedInputs& inputs = given.inputs;
    const std::string dish = given.fOverD
                                 ? "f/D " + shortestDecimal(*given.fOverD)
                                 : "rim at " + shortestDecimal(inputs.edgeAngleDegrees) + " deg";
    std::string target = "best aperture efficiency";
    if (inputs.target == FeedTarget::EdgeIllumination) {
        target = shortestDecimal(inputs.targetDb) + " dB edge illumination";
    } else if (inputs.target == FeedTarget::EdgeTaper) {
        target = shortestDecimal(inputs.targetDb) + " dB edge taper";
    }
    if (inputs.band) {
        return "Feed for a prime-focus paraboloid of " + dish + ", best " + criterionWords(inputs) +
               (inputs.slots ? ", real slots" : "");
    }
    return "Feed for a prime-focus paraboloid of " + dish + ", " + target + ", " +
           shortestDecimal(inputs.frequencyGHz) + " GHz" + (inputs.slots ? ", real slots" : "");
}

// The best row's figures at each frequency of the band: what a figure of
// the run draws and Python gives as arrays.
const std::vector<Column>& bestBandColumns() {
    static const std::vector<Column> kColumns = [] {
        std::vector<Column> columns;
        for (const std::string_view quantity :
             {"frequency_ghz", "spillover_eff", "polarisation_eff", "illumination_eff", "phase_eff",
              "aperture_eff", "dish_directivity_dbi"}) {
            columns.push_back({.name = std::string(quantity), .quantity = quantity});
        }
        return columns;
    }();
    return kColumns;
}

void emitBestBand(RunSink& sink, const FeedStudyInputs& given, const FeedRow& row) {
    if (!given.inputs.band || !row.feed) {
        return;
    }
    sink.tableBegin("best_band", bestBandColumns());
    for (const BandFeedPoint& point : row.feed->points) {
        const HybridFeedFigures& feed = point.feed;
        StudyCell dish = std::monostate{};
        if (given.inputs.diameterInches) {
            dish = dishDirectivityDbi(feed.apertureEfficiency, *given.inputs.diameterInches,
                                      point.frequencyGHz);
        }
        const std::array<StudyCell, 7> cells{point.frequencyGHz,
                                             feed.spilloverEfficiency,
                                             feed.polarisationEfficiency,
                                             feed.illuminationEfficiency,
                                             feed.phaseEfficiency,
                                             feed.apertureEfficiency,
                                             dish};
        sink.tableRow("best_band", cells);
    }
}

class FeedRun : public StudyRun {
public:
    explicit FeedRun(FeedStudyInputs given)
        : given_(std::move(given)),
          columns_(
              feedColumns(given_.unit, columnSetOf(given_.inputs, given_.lengths.has_value()))) {}

    RunHeader header() const override {
        const FeedInputs& inputs = given_.inputs;
        RunHeader header{.study = "feed",
                         .columns = publicColumns(columns_),
                         .used = {},
                         .units = baseUnits(given_.unit),
                         .methods = methodsJson(feedMethods(inputs, given_.lengths.has_value())),
                         .expectedRows = rowSweep().count(),
                         .title = feedTitle(given_),
                         .unit = std::string(given_.unit.name)};
        header.used = {
            {keywordOf(kFeedFrequencyParameter), jsonValue(inputs.frequencyGHz)},
            {keywordOf(kFOverDParameter), given_.fOverD ? jsonValue(*given_.fOverD) : nullptr},
            {keywordOf(kEdgeAngleParameter), jsonValue(inputs.edgeAngleDegrees)},
            {"target", targetName(inputs.target)},
            {"target_db", inputs.target == FeedTarget::Best ? nullptr : jsonValue(inputs.targetDb)},
            {keywordOf(kPhaseDeviationParameter), nullptr},
            {keywordOf(kUnitParameter), given_.unit.name}};
        if (given_.lengths) {
            echoSweep(header, kFeedLengthParameter, *given_.lengths);
        } else {
            echoSweep(header, kPhaseDeviationParameter, given_.s);
        }
        addBandUsed(header.used);
        header.figure = figureOfRun();
        return header;
    }

    // Every row is computed before any is handed on: the best is known only
    // once all are. Their warnings arise as they come.
    void run(RowEmitter& out) override {
        const SweepRead& sweep = rowSweep();
        std::vector<FeedRow> rows;
        rows.reserve(sweep.count());
        StudyWarnings warnings(given_.lengths ? "length" : "S",
                               given_.lengths ? std::string(given_.unit.name) : "");
        out.warnOffGrid(sweep);
        if (given_.inputs.slots) {
            out.warn(wallSlotRatioAdvice(given_.inputs.slots->slotRatio));
        }
        if (given_.inputs.diameterInches && !given_.inputs.band) {
            out.warn("blockage", std::string(kNoBandBlockage));
        }
        out.inOrder(
            sweep.count(), true, [&](std::size_t i) { return rowAt(i); },
            [&](const FeedRow& row) {
                out.warn(warnings.add(row.length.value_or(row.s), row.edges));
                rows.push_back(row);
            });
        out.warn(warnings.atEnd());
        const std::optional<std::size_t> best = markBestFeed(rows);
        for (const FeedRow& row : rows) {
            out.row(rowCells(columns_, row, given_.unit));
        }
        if (best) {
            emitBestBand(out.sink(), given_, rows[*best]);
        }
        out.sink().finish(feedSummary(given_, rows, best));
    }

private:
    // The rows' sweep: of S, or of the horn's axial length.
    const SweepRead& rowSweep() const { return given_.lengths ? *given_.lengths : given_.s; }

    // The row at S, or of one length (read as the profile reads it), with
    // how the profile draws its horn and what it gives the dish.
    FeedRow rowAt(std::size_t i) const {
        FeedRow row;
        if (given_.lengths) {
            const float length = given_.lengths->at(i);
            row =
                feedRowOfLength(given_.inputs, length,
                                decimalValue(StudyCell{length}) * millimetresPerUnit(given_.unit));
        } else {
            row = feedRow(given_.inputs, given_.s.at(i));
        }
        addDrawingAndDish(given_.inputs, given_.unit, row);
        return row;
    }

    // A band's figure (its criterion titles it), or one frequency's.
    RunFigure figureOfRun() const {
        RunFigure figure;
        const std::optional<FeedBand>& band = given_.inputs.band;
        if (band) {
            figure.words["criterion"] = band->criterion == BandCriterion::Worst ? "worst" : "mean";
            figure.omittedPanels = {"efficiencies", "radii", "edge"};
        } else {
            figure.omittedPanels = {"band criterion", "band geometry", "band efficiencies"};
        }
        return figure;
    }

    // The band, the slots and the dish where they are given: the JSON of
    // the inputs without them stays as it was.
    void addBandUsed(nlohmann::ordered_json& used) const {
        const FeedInputs& inputs = given_.inputs;
        if (inputs.band) {
            used[keywordOf(kFeedBandParameter)] = {inputs.band->fMinGHz, inputs.band->fMaxGHz};
            used[keywordOf(kPointsParameter)] = inputs.band->points;
            used[keywordOf(kCriterionParameter)] =
                wordOf(kCriterionChoices, inputs.band->criterion);
            used[keywordOf(kFeedFocusParameter)] = focusJson(inputs.band->choice);
        }
        if (given_.slots) {
            given_.slots->echo(used);
        }
        if (given_.typedDiameter) {
            used[keywordOf(kDiameterParameter)] = jsonValue(*given_.typedDiameter);
        }
    }

    FeedStudyInputs given_;
    std::vector<RunColumn<FeedRow>> columns_;
};

// The dish's rim half-angle from exactly one of f/D and the edge angle.
void readRim(const ArgumentReader& read, FeedStudyInputs& given) {
    const Rim rim = Rim::required(read);
    given.inputs.edgeAngleDegrees = *rim.edgeAngleDegrees;
    given.fOverD = rim.fOverD;
}

// The target from exactly one of the edge illumination, the edge taper and
// the best; returns the level as shown.
std::string readTarget(const ArgumentReader& read, FeedInputs& inputs) {
    const int given = int(read.given(kEdgeIlluminationParameter)) +
                      int(read.given(kEdgeTaperParameter)) + int(read.flag(kBestParameter));
    if (given == 0) {
        throw InputError(
            "", "give the feed's target: one of {edge-illumination}, {edge-taper} and {best}");
    }
    if (given > 1) {
        throw InputError("",
                         "{edge-illumination}, {edge-taper} and {best} each give the target; give "
                         "one of them");
    }
    if (read.flag(kBestParameter)) {
        inputs.target = FeedTarget::Best;
        return {};
    }
    const bool illumination = read.given(kEdgeIlluminationParameter);
    inputs.target = illumination ? FeedTarget::EdgeIllumination : FeedTarget::EdgeTaper;
    const Read<float> level =
        *read.number(illumination ? kEdgeIlluminationParameter : kEdgeTaperParameter);
    inputs.targetDb = level.value;
    return level.shown;
}

// The design frequency, or the band with its sampling, criterion and focus.
void readFrequencyOrBand(const ArgumentReader& read, FeedInputs& inputs) {
    if (read.given(kFeedFrequencyParameter) == read.given(kFeedBandParameter)) {
        throw InputError("", "give one of {frequency} and {band}");
    }
    if (read.given(kFeedFrequencyParameter)) {
        const Read<float> frequency = read.requiredNumber(kFeedFrequencyParameter);
        inputs.frequencyGHz = checkFrequency(frequency.value, "frequency", frequency.shown);
        for (const Parameter* ofBand :
             {&kPointsParameter, &kCriterionParameter, &kFeedFocusParameter}) {
            if (read.given(*ofBand)) {
                throw InputError(ofBand->key, "goes with {band}");
            }
        }
        return;
    }
    inputs.band = checkFeedBand(read);
    inputs.frequencyGHz = bandCentreGHz(bandInputsOf(inputs));
}

// A real wall's slots: a depth above 0 or the rules' (auto, for a band the
// rules draw), its ratio in (0, 1).
void readSlots(const ArgumentReader& read, FeedStudyInputs& given) {
    given.slots = Slots::read(read, given.unit);
    if (!given.slots) {
        return;
    }
    if (!given.slots->depth && given.inputs.band) {
        checkRulesBand(*given.inputs.band);
    }
    given.inputs.slots = BandSlots{given.slots->depthInches(given.unit), given.slots->ratio};
    given.inputs.shownSlotDepth = given.slots->depth;
}

// Rows of one axial length each, in place of S: a band's best feed, each
// length above 0.
void readLengths(const ArgumentReader& read, FeedStudyInputs& given) {
    if (!read.given(kFeedLengthParameter)) {
        return;
    }
    if (read.given(kPhaseDeviationParameter)) {
        throw InputError("length", "gives the rows in place of {s}; give one of them");
    }
    if (!given.inputs.band || given.inputs.target != FeedTarget::Best) {
        throw InputError("length",
                         "goes with {band} and {best}: a row is the band's best cone "
                         "of that length");
    }
    given.lengths = read.sweep(kFeedLengthParameter);
    checkFeedLengths(*given.lengths);
}

std::unique_ptr<StudyRun> prepareFeed(const Arguments& arguments) {
    const ArgumentReader read(feedStudy(), arguments);
    FeedStudyInputs given{
        .inputs = {0.0f, 0.0f, FeedTarget::Best, 0.0f}, .s = {}, .fOverD = {}, .unit = read.unit()};
    readFrequencyOrBand(read, given.inputs);
    given.s = read.sweep(kPhaseDeviationParameter);
    readRim(read, given);
    const std::string shownTarget = readTarget(read, given.inputs);
    readLengths(read, given);
    if (given.inputs.band && given.inputs.target != FeedTarget::Best) {
        throw InputError(
            given.inputs.target == FeedTarget::EdgeTaper ? "edge-taper" : "edge-illumination",
            "a band's feed is its best one: give {best} with {band}");
    }
    checkFeedTarget(given.inputs, shownTarget);
    readSlots(read, given);
    const bool byFOverD = given.fOverD.has_value();
    if (!given.lengths) {
        checkFeedSweep(given.inputs, given.s, byFOverD ? "f-over-d" : "edge-angle",
                       byFOverD ? read.number(kFOverDParameter)->shown
                                : read.number(kEdgeAngleParameter)->shown + " deg");
    }
    if (const std::optional<Read<float>> diameter = read.number(kDiameterParameter)) {
        given.typedDiameter = diameter->value;
        given.inputs.diameterInches = double(given.unit.toInches(diameter->value));
        if (given.lengths) {
            checkDishDiameterOfLengths(given.inputs, diameter->shown);
        } else {
            checkDishDiameter(given.inputs, given.s, diameter->shown);
        }
    }
    return std::make_unique<FeedRun>(std::move(given));
}

}  // namespace

const StudyDescription& feedStudy() {
    static constexpr StudyDescription kFeed{
        .name = "feed",
        .help =
            "the horn that feeds a prime-focus paraboloid, to an edge illumination, an edge "
            "taper or the best aperture efficiency, over a sweep of S (offset and dual "
            "reflectors are outside the study)",
        .doc = R"(Give exactly one of f_over_d and edge_angle_deg, and exactly one of
edge_illumination_db, edge_taper_db and best=True. The space loss at the rim
is -20 log10((1 + cos theta_e) / 2).

Returns a Study with the columns of `flaron feed --format csv` (s,
aperture_radius_<unit>, ..., edge_taper_db, edge_illumination_db,
space_loss_db, spillover_eff, illumination_eff, phase_eff, aperture_eff, ...,
best) and .summary: best_s, best_aperture_eff (None where no row is a cone
with feed figures), edge_angle_deg and space_loss_db. With band_ghz, each
row's length, profile_options (the flaron profile options that draw its
horn, empty where the profile does not) and profile_refused (the profile's
reason where it does not); length= (with band_ghz and best=True) gives one
row per axial length in place of s.)",
        .parameters = kFeedParameters,
        .views = {},
        .files = {},
        .prepare = prepareFeed,
        .tables = kFeedTables,
        .figure = kFeedFigure,
        .example = kFeedExample};
    return kFeed;
}

}  // namespace flaron
