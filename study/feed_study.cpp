// The feed study: the horn for a prime-focus paraboloid at each S, to an
// edge illumination, an edge taper or the best aperture efficiency, with
// the row of the largest aperture efficiency marked.

#include <array>

#include "checks.hpp"
#include "columns.hpp"
#include "common_parameters.hpp"
#include "presentation.hpp"
#include "reader.hpp"
#include "studies.hpp"
#include "study_run.hpp"

namespace flaron {
namespace {

// None of the rim and target entries is marked required here, because each is one of a group of
// alternatives; readRim and readTarget enforce that exactly one of each group is given. The keys
// are the strings the readers below look up, so a renamed key must change there too. The array
// size is written out and has to grow with a new entry.
constexpr std::array<Parameter, 8> kFeedParameters{{
    {.key = "frequency",
     .option = "--frequency",
     .shortOption = "-f",
     .keyword = "frequency_ghz",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "frequency in GHz",
     .required = true},
    kFOverDParameter,
    {.key = "edge-illumination",
     .option = "--edge-illumination",
     .keyword = "edge_illumination_db",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "the dish's illumination at the rim in dB below the centre: the feed's taper plus "
             "the space loss"},
    {.key = "edge-taper",
     .option = "--edge-taper",
     .keyword = "edge_taper_db",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "the feed's own taper at the rim in dB below its axis (0, 40]"},
    {.key = "best",
     .option = "--best",
     .keyword = "best",
     .takes = Takes::Flag,
     .type = "",
     .help = "the aperture radius of the largest aperture efficiency at each S"},
    {.key = "s",
     .option = "--s",
     .keyword = "s",
     .takes = Takes::Sweep,
     .type = "RANGE|LIST",
     .help = "phase deviation S in cycles: S0:S1:DS, S1,S2,... or one value",
     .defaultValue = "0:1:0.1"},
    kUnitParameter,
    {.key = "edge-angle",
     .option = "--edge-angle",
     .keyword = "edge_angle_deg",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "the rim's half-angle seen from the focus in degrees (0, 90], in place of "
             "{f-over-d}"},
}};

// Gives the text stored under "target" in the run header. Best leaves the switch and shares the
// final return, so the function returns a string on every path, and with no default label a
// compiler can still point out an enumerator that was left out.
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

// Everything a run needs once the arguments are read. The edge angle in inputs is filled whichever
// way the rim was given, and the calculation uses that alone; fOverD only records that f/D was the
// form given, for the title, the header and the sweep check.
struct FeedStudyInputs {
    FeedInputs inputs;
    SweepRead s;
    std::optional<float> fOverD;  // when the rim was given by f/D
    LengthUnit unit;
};

// The summary: the best row, the rim and its space loss.
StudySummary feedSummary(const FeedStudyInputs& given, const std::vector<FeedRow>& rows,
                         std::optional<std::size_t> best) {
    const float edge = given.inputs.edgeAngleDegrees;
    const double spaceLoss = spaceLossDb(edge);
    StudySummary summary;
    if (best) {
        const FeedRow& row = rows[*best];
        // Both dereferences rely on markBestFeed, which picks only rows that have a horn with a
        // cone and feed figures. The index must come from this same vector in the same order.
        const double efficiency = row.horn->feed->apertureEfficiency;
        summary.object = {{"best_s", jsonValue(row.s)},
                          {"best_aperture_eff", efficiency},
                          {"edge_angle_deg", jsonValue(edge)},
                          {"space_loss_db", spaceLoss}};
        summary.footer.push_back("best aperture efficiency " + fixedDecimals(efficiency, 3) +
                                 " at S = " + shortestDecimal(row.s));
    } else {
        // Keeps the same four keys as the other branch, with nulls for the two that need a best
        // row, so a consumer can look them up without testing which case it has.
        summary.object = {{"best_s", nullptr},
                          {"best_aperture_eff", nullptr},
                          {"edge_angle_deg", jsonValue(edge)},
                          {"space_loss_db", spaceLoss}};
        summary.footer.emplace_back("no row is a cone with feed figures: none is the best");
    }
    summary.footer.push_back("rim at " + shortestDecimal(edge) + " deg from the axis, space loss " +
                             fixedDecimals(spaceLoss, 2) + " dB");
    return summary;
}

// Names the rim in the form it was given, so a run by f/D does not show the derived angle. An f/D
// of 0.4 with a 10 dB taper at 12 GHz reads "Feed for a prime-focus paraboloid of f/D 0.4, 10 dB
// edge taper, 12 GHz".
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
    return "Feed for a prime-focus paraboloid of " + dish + ", " + target + ", " +
           shortestDecimal(inputs.frequencyGHz) + " GHz";
}

// One prepared feed study: header describes it from the inputs alone, and run computes and emits
// its rows. The constructor takes the inputs as already checked and settles the columns once, so
// the header's column list and the row cells come from the same columns_.
class FeedRun : public StudyRun {
public:
    explicit FeedRun(FeedStudyInputs given)
        : given_(std::move(given)),
          columns_(feedColumns(given_.unit, given_.inputs.target == FeedTarget::Best)) {}

    RunHeader header() const override {
        const FeedInputs& inputs = given_.inputs;
        RunHeader header{.study = "feed",
                         .columns = publicColumns(columns_),
                         .used = {},
                         .units = baseUnits(given_.unit),
                         .methods = methodsJson(feedMethods(inputs.target)),
                         .expectedRows = given_.s.count(),
                         .title = feedTitle(given_),
                         .unit = std::string(given_.unit.name)};
        // Filled after the header is built because sweepJson takes the header itself; "s" holds
        // null until that call replaces it. target_db is null for Best, where the 0 in targetDb is
        // not a level anyone asked for.
        header.used = {
            {"frequency_ghz", jsonValue(inputs.frequencyGHz)},
            {"f_over_d", given_.fOverD ? jsonValue(*given_.fOverD) : nullptr},
            {"edge_angle_deg", jsonValue(inputs.edgeAngleDegrees)},
            {"target", targetName(inputs.target)},
            {"target_db", inputs.target == FeedTarget::Best ? nullptr : jsonValue(inputs.targetDb)},
            {"s", nullptr},
            {"unit", given_.unit.name}};
        header.used["s"] = sweepJson("s", given_.s, header);
        return header;
    }

    // Every row is computed before any is handed on: the best is known only
    // once all are. Their warnings arise as they come.
    void run(RowEmitter& out) override {
        std::vector<FeedRow> rows;
        rows.reserve(given_.s.count());
        StudyWarnings warnings("S", "");
        out.warnOffGrid(given_.s);
        // The first callback computes a row from its index alone and touches no shared state; the
        // second one changes warnings and rows.
        out.inOrder(
            given_.s.count(), true,
            [&](std::size_t i) { return feedRow(given_.inputs, given_.s.at(i)); },
            [&](const FeedRow& row) {
                out.warn(warnings.add(row.s, row.edges));
                rows.push_back(row);
            });
        out.warn(warnings.atEnd());
        // Has to come after the last row is collected and before the first is emitted, since it
        // sets the best flag inside the rows themselves. The index it returns is passed on to the
        // summary, so the marked row and the summary agree.
        const std::optional<std::size_t> best = markBestFeed(rows);
        for (const FeedRow& row : rows) {
            out.row(rowCells(columns_, row, given_.unit));
        }
        out.sink().finish(feedSummary(given_, rows, best));
    }

private:
    // Must stay declared before columns_: members are initialised in declaration order, and
    // columns_ is built from given_ after the constructor argument has been moved into it.
    FeedStudyInputs given_;
    std::vector<RunColumn<FeedRow>> columns_;
};

// The dish's rim half-angle from exactly one of f/D and the edge angle.
void readRim(const ArgumentReader& read, FeedStudyInputs& given) {
    const std::optional<float> edgeAngle = edgeAngleOf(read);
    const bool byFOverD = read.given("f-over-d");
    if (!byFOverD && !edgeAngle) {
        throw InputError("", "give the dish's rim: one of {f-over-d} and {edge-angle}");
    }
    if (byFOverD && edgeAngle) {
        throw InputError("", "{f-over-d} and {edge-angle} both give the rim; give one of them");
    }
    // Returns with fOverD still empty, which is how the title, the header and prepareFeed tell
    // that the rim came as an angle.
    if (edgeAngle) {
        given.inputs.edgeAngleDegrees = *edgeAngle;
        return;
    }
    // The dereference is sound because the two checks above leave f/D as the only form given.
    const Read<float> fOverD = *read.number("f-over-d");
    given.fOverD = fOverD.value;
    // The check also yields the half-angle. For a paraboloid that is 2 atan(1 / (4 f/D)), so an
    // f/D of 0.25 puts the rim at 90 degrees and a larger one brings it nearer the axis.
    given.inputs.edgeAngleDegrees = checkFOverD(fOverD.value, fOverD.shown);
}

// The target from exactly one of the edge illumination, the edge taper and
// the best; returns the level as shown.
std::string readTarget(const ArgumentReader& read, FeedInputs& inputs) {
    // Adding the three as integers separates none, one and several in a single count: a taper
    // together with best makes 2 and is refused below.
    const int given = int(read.given("edge-illumination")) + int(read.given("edge-taper")) +
                      int(read.flag("best"));
    if (given == 0) {
        throw InputError(
            "", "give the feed's target: one of {edge-illumination}, {edge-taper} and {best}");
    }
    if (given > 1) {
        throw InputError("",
                         "{edge-illumination}, {edge-taper} and {best} each give the target; give "
                         "one of them");
    }
    // targetDb keeps the 0 set in prepareFeed, and there is no level text to return.
    if (read.flag("best")) {
        inputs.target = FeedTarget::Best;
        return {};
    }
    const bool illumination = read.given("edge-illumination");
    inputs.target = illumination ? FeedTarget::EdgeIllumination : FeedTarget::EdgeTaper;
    // Exactly one target is given and it is not best, so the key chosen here is the one present
    // and the dereference holds.
    const Read<float> level = *read.number(illumination ? "edge-illumination" : "edge-taper");
    inputs.targetDb = level.value;
    return level.shown;
}

// Reads and checks in order of dependence. The rim comes before the target check because an
// illumination becomes a taper only through the edge angle, and the sweep is checked last, against
// the completed inputs. The values in the initialiser are placeholders that the reads below
// replace, except targetDb, which stays 0 for Best.
std::unique_ptr<StudyRun> prepareFeed(const Arguments& arguments) {
    const ArgumentReader read(feedStudy(), arguments);
    FeedStudyInputs given{
        .inputs = {0.0f, 0.0f, FeedTarget::Best, 0.0f}, .s = {}, .fOverD = {}, .unit = read.unit()};
    const Read<float> frequency = read.requiredNumber("frequency");
    given.inputs.frequencyGHz = checkFrequency(frequency.value, "frequency", frequency.shown);
    given.s = read.sweep("s");
    readRim(read, given);
    const std::string shownTarget = readTarget(read, given.inputs);
    checkFeedTarget(given.inputs, shownTarget);
    const bool byFOverD = given.fOverD.has_value();
    // Passes the name and text of whichever rim parameter was given. The addition binds tighter
    // than the conditional, so " deg" is appended to the edge angle only and f/D stays bare.
    checkFeedSweep(
        given.inputs, given.s, byFOverD ? "f-over-d" : "edge-angle",
        byFOverD ? read.number("f-over-d")->shown : read.number("edge-angle")->shown + " deg");
    return std::make_unique<FeedRun>(std::move(given));
}

}  // namespace

// The description is a function-local static constant, so the returned reference stays valid for
// the whole program. It points to prepareFeed, which in turn calls this function to hand the
// description to its ArgumentReader.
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
with feed figures), edge_angle_deg and space_loss_db.)",
        .parameters = kFeedParameters,
        .views = {},
        .files = {},
        .prepare = prepareFeed};
    return kFeed;
}

}  // namespace flaron
