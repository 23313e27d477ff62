// The pattern study: the far field of one horn at one or more frequencies,
// as rows of frequency and angle, or as the cuts of a reflector code's .cut
// file; with each frequency's figures in the summary.

#include "study/pattern/pattern_study.hpp"

#include <array>
#include <cmath>

#include "study/common/checks.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/horn_arguments.hpp"
#include "study/common/presentation.hpp"
#include "study/common/rim.hpp"
#include "study/common/rule_ranges.hpp"
#include "study/common/slots.hpp"
#include "study/common/spherical_wave_blocks.hpp"
#include "study/common/warnings.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/study_run.hpp"
#include "study/engine/values.hpp"
#include "study/pattern/pattern_checks.hpp"
#include "study/pattern/pattern_columns.hpp"
#include "study/pattern/pattern_outputs.hpp"
#include "study/pattern/pattern_rows.hpp"

namespace flaron {
namespace {

// The flag becomes aboutPhaseCentre, which picks the phases that a cut's values are given with.
constexpr std::array<Choice<bool>, 2> kPhaseReferenceChoices{
    {{"aperture", false}, {"phase-centre", true}}};  // about the phase centre
constexpr std::array<std::string_view, 2> kPhaseReferenceWords = wordsOf(kPhaseReferenceChoices);
// Lets the other spelling of the word stand for the listed one.
constexpr std::array<std::string_view, 1> kPhaseReferenceAliases{"phase-center:phase-centre"};

// The default gives 361 angles, both ends included.
constexpr Parameter kThetaParameter{
    .key = "theta",
    .unit = "deg",
    .takes = Takes::Sweep,
    .type = "RANGE|LIST",
    .help = "angles in degrees [0, 180]: T0:T1:DT, T1,T2,... or one value",
    .defaultValue = "0:180:0.5"};
// The default planes are read in the row view as well, where nothing uses them. A value given
// there is refused by preparePattern.
constexpr Parameter kPhiParameter{
    .key = "phi",
    .unit = "deg",
    .takes = Takes::Sweep,
    .type = "LIST|RANGE",
    .help = "cut planes in degrees (cut format only): P1,P2,..., P0:P1:DP or one value",
    .defaultValue = "0,45,90",
    .commandLineOnly = true};
constexpr Parameter kPhaseReferenceParameter{
    .key = "phase-reference",
    .takes = Takes::Word,
    .type = "WORD",
    .help = "aperture or phase-centre (phase-center too; cut format only)",
    .defaultValue = "aperture",
    .words = kPhaseReferenceWords,
    .aliases = kPhaseReferenceAliases,
    .commandLineOnly = true};

constexpr std::array<Parameter, 11> kPatternParameters{{
    kApertureParameter,
    kSlantParameter,
    kFrequenciesParameter,
    kThetaParameter,
    kPhiParameter,
    kPhaseReferenceParameter,
    withHelp(kSlotDepthParameter,
             "the slots' depth: adds the single hybrid mode's E-, H- and 45-degree-plane "
             "co-polar and cross-polar levels (and the cross-polar field of a .cut file)"),
    kSlotRatioParameter,
    kUnitParameter,
    kEdgeAngleParameter,
    withHelp(kFOverDParameter, "a paraboloid's f/D, at least 0.25, in place of {edge-angle}"),
}};

constexpr std::array<FileOption, 1> kPatternFiles{{
    {.option = "--sph",
     .help = "also write the far field (the .cut file's) as spherical-wave coefficients (Q-type "
             ".sph, origin at the aperture centre), one block per frequency",
     .kind = FileKind::Sph},
}};

// Angles are computed and written a block at a time, so that a pattern of
// millions of angles takes bounded memory; the directivity and phase centre
// of the frequency are shared by its blocks (farFieldOf keeps its pattern).
constexpr std::size_t kAnglesPerBlock = 4096;

// What preparePattern has read and checked; the run keeps it unchanged. The inputs hold the radii
// in inches for the model, while radii also keeps them as given, for titles and the echo.
struct PatternStudyInputs {
    PatternInputs inputs;
    HornRadii radii;
    SweepRead frequencies;
    SweepRead theta;
    std::vector<float> phiDegrees;
    // When set, theta is a range and there is no edge angle; preparePattern refuses the rest, and
    // cutHeader relies on the range.
    bool cut = false;  // the .cut view: cuts in place of rows
    bool sph = false;  // the .sph file asked for
    // Bears on the cuts alone: the spherical waves are about the aperture centre whatever is
    // chosen here.
    bool aboutPhaseCentre = false;
    LengthUnit unit;
    Rim rim{};
    std::optional<Slots> slots{};
};

// Starts with a semicolon because it continues the frequency's footer line.
std::string feedFooter(float edgeAngle, const FeedFigures& feed) {
    return "; at " + shownOf(edgeAngle) + " deg: edge taper " + fixedDecimals(feed.edgeTaperDb, 2) +
           " dB, edge illumination " + fixedDecimals(feed.edgeIlluminationDb, 2) +
           " dB, efficiencies: spillover " + fixedDecimals(feed.spilloverEfficiency, 4) +
           ", illumination " + fixedDecimals(feed.illuminationEfficiency, 4) + ", phase " +
           fixedDecimals(feed.phaseEfficiency, 4) + ", aperture " +
           fixedDecimals(feed.apertureEfficiency, 4);
}

// A frequency's entry of the summary and its footer line.
std::pair<nlohmann::ordered_json, std::string> frequencySummary(const PatternFrequency& figures,
                                                                const PatternStudyInputs& given) {
    const LengthUnit& unit = given.unit;
    // The JSON is ordered, so the keys appear in the order written here. The phase centre's key
    // carries the unit, and its value is converted from inches to match.
    nlohmann::ordered_json entry{
        {"frequency_ghz", jsonValue(figures.frequencyGHz)},
        {"axis_directivity_dbi", figures.axisDirectivityDbi},
        {"gain_dbi", figures.axisDirectivityDbi},
        {columnName("phase_centre", unit), jsonValue(unit.fromInches(figures.phaseCentreInches))},
        {"s", jsonValue(figures.phaseDeviation)}};
    std::string footer = shownOf(figures.frequencyGHz) + " GHz: directivity " +
                         fixedDecimals(figures.axisDirectivityDbi, 2) + " dBi, phase centre " +
                         fixedDecimals(unit.fromInches(figures.phaseCentreInches), 4) + " " +
                         std::string(unit.name);
    // The edge angle is dereferenced without a test, which relies on feed figures being there only
    // where an edge angle was given.
    if (figures.feed) {
        entry["feed"] = feedJson(*figures.feed);
        footer += feedFooter(*given.inputs.edgeAngleDegrees, *figures.feed);
    }
    // patternFrequency sets the cross-polar peak and the hybrid directivity together with the
    // field, so this one test covers all three.
    if (figures.hybrid) {
        const HybridMode& mode = figures.hybrid->mode();
        entry["hybrid"] = {{"hybrid_factor", mode.hybridFactor},
                           {"beta_over_k", mode.betaOverK},
                           {"xpol_peak_db", figures.crossPolar->levelDb},
                           {"xpol_peak_theta_deg", figures.crossPolar->thetaDegrees},
                           {"xpol_peak_range_deg", {0.0, kCrossPolarSearchDegrees}},
                           {"directivity_hybrid_dbi", *figures.hybridDirectivityDbi}};
        footer += "; hybrid mode: Lambda " + fixedDecimals(mode.hybridFactor, 4) +
                  ", cross-polar peak over 0-90 deg " +
                  fixedDecimals(figures.crossPolar->levelDb, 2) + " dB at " +
                  fixedDecimals(figures.crossPolar->thetaDegrees, 2) + " deg, directivity " +
                  fixedDecimals(*figures.hybridDirectivityDbi, 2) + " dBi";
    }
    return {entry, footer};
}

// Each frequency's figures as a table of its own (Python's per-frequency
// arrays): its directivity, phase centre and S, and a real wall's mode.
struct FrequencyColumn {
    // A length column has the unit in its name; a hybrid column is left out of a run without
    // slots. The value is a plain function pointer, so the functions in the table below must
    // capture nothing.
    std::string_view quantity;
    bool length = false;
    bool hybrid = false;
    StudyCell (*value)(const PatternFrequency& figures, const LengthUnit& unit);
};
// beginFrequencyTable and frequencyOf both walk this table with the same condition, which keeps
// names and cells in step. A change to the condition in one has to be made in the other.
constexpr std::array<FrequencyColumn, 7> kFrequencyColumns{{
    {.quantity = "axis_directivity_dbi",
     .value = [](const PatternFrequency& f,
                 const LengthUnit&) { return StudyCell{f.axisDirectivityDbi}; }},
    {.quantity = "phase_centre",
     .length = true,
     .value =
         [](const PatternFrequency& f, const LengthUnit& unit) {
             return StudyCell{unit.fromInches(f.phaseCentreInches)};
         }},
    {.quantity = "s",
     .value = [](const PatternFrequency& f,
                 const LengthUnit&) { return StudyCell{f.phaseDeviation}; }},
    {.quantity = "hybrid_factor",
     .hybrid = true,
     .value =
         [](const PatternFrequency& f, const LengthUnit&) {
             // With slots but no mode at this frequency the cell is empty, not left out, so the
             // cells after it stay under their own names.
             return f.hybrid ? StudyCell{f.hybrid->mode().hybridFactor} : StudyCell{};
         }},
    {.quantity = "xpol_peak_db",
     .hybrid = true,
     .value =
         [](const PatternFrequency& f, const LengthUnit&) {
             return f.crossPolar ? StudyCell{f.crossPolar->levelDb} : StudyCell{};
         }},
    {.quantity = "xpol_peak_theta_deg",
     .hybrid = true,
     .value =
         [](const PatternFrequency& f, const LengthUnit&) {
             return f.crossPolar ? StudyCell{f.crossPolar->thetaDegrees} : StudyCell{};
         }},
    {.quantity = "directivity_hybrid_dbi",
     .hybrid = true,
     .value =
         [](const PatternFrequency& f, const LengthUnit&) {
             return f.hybridDirectivityDbi ? StudyCell{*f.hybridDirectivityDbi} : StudyCell{};
         }},
}};

// The .cut file's fields of a point in a plane: Ludwig-3 co- and
// cross-polar, |co|^2 the directivity of the balanced model (whose
// cross-polar field is zero); a real wall's hybrid mode gives
// co = (A + B)/2 + ((A - B)/2) cos 2 phi and cross = ((A - B)/2) sin 2 phi.
CutValue cutValueOf(const PatternPoint& point, bool aboutPhaseCentre, double phiRadians) {
    // A point has hybrid values only where the mode exists. With slots but no mode at a frequency,
    // its cut falls through to the balanced model below.
    if (point.hybrid) {
        const HybridPoint& hybrid = *point.hybrid;
        const HybridField field{aboutPhaseCentre ? hybrid.aAboutCentre : hybrid.a,
                                aboutPhaseCentre ? hybrid.bAboutCentre : hybrid.b};
        return {TwoPlanePattern::coPolar(field, phiRadians),
                TwoPlanePattern::crossPolar(field, phiRadians)};
    }
    const std::optional<double>& phase =
        aboutPhaseCentre ? point.phaseAboutCentreDegrees : point.phaseDegrees;
    // Without a phase the amplitude cannot be made a complex field, so the point gives an empty
    // value and the cut keeps its count of points.
    if (!phase) {
        return {};
    }
    // Divided by 20 because this is a field amplitude whose square is the directivity: 20 dBi
    // gives 10, and 10 squared is the ratio 100.
    const double amplitude = std::pow(10.0, point.directivityDbi / 20.0);
    const double radians = radiansFromDegrees(*phase);
    return {std::polar(amplitude, radians), {}};
}

// One prepared run: header describes it from the inputs alone, and run computes and emits it. Its
// inputs have been checked by preparePattern, so the methods here do not test them again.
class PatternRun : public StudyRun {
public:
    // The columns are built from given_, not from the argument, which has been moved from by then.
    // This needs given_ to be declared before columns_.
    explicit PatternRun(PatternStudyInputs given)
        : given_(std::move(given)),
          columns_(patternColumns(given_.unit, given_.inputs.edgeAngleDegrees.has_value(),
                                  given_.inputs.slots.has_value())) {}

    RunHeader header() const override {
        const std::string unit(given_.unit.name);
        // The rows expected are frequencies times angles, with no factor for the planes, since
        // cutsOf emits rows for the first plane alone. Two frequencies at the default 361 angles
        // make 722.
        RunHeader header{.study = "pattern",
                         .columns = publicColumns(columns_),
                         .used = {},
                         .units = baseUnits(given_.unit),
                         .methods = methodsJson(patternMethods(given_.inputs.slots.has_value())),
                         .expectedRows = given_.frequencies.count() * given_.theta.count(),
                         .groups = given_.frequencies.count(),
                         .title = "Horn of aperture radius " + shownOf(given_.radii.givenAperture) +
                                  " " + unit + ", slant radius " +
                                  shownOf(given_.radii.givenSlant) + " " + unit + ": far field",
                         .unit = unit};
        // The two nulls hold the places of the sweeps in this ordered echo; echoSweep is called
        // for both further down.
        header.used = {{keywordOf(kApertureParameter), jsonValue(given_.radii.givenAperture)},
                       {keywordOf(kSlantParameter), slantJson(given_.radii.givenSlant)},
                       {keywordOf(kFrequenciesParameter), nullptr},
                       {keywordOf(kThetaParameter), nullptr},
                       {keywordOf(kUnitParameter), given_.unit.name}};
        given_.rim.echo(header.used);
        if (given_.slots) {
            given_.slots->echo(header.used);
        }
        echoSweep(header, kFrequenciesParameter, given_.frequencies);
        echoSweep(header, kThetaParameter, given_.theta);
        // The rim's edge angle is marked on the level; the hybrid mode's
        // planes are a real wall's.
        const nlohmann::ordered_json& edge = header.used["edge_angle_deg"];
        // Indexing a JSON object by a key it lacks adds a null, so a run without an edge angle
        // reaches this test with null and gets no mark.
        if (edge.is_number()) {
            header.figure.numbers["edge_angle_deg"] = edge.get<double>();
        }
        // The name has to match the panel's in kPatternPanels.
        if (!given_.inputs.slots) {
            header.figure.omittedPanels.emplace_back("hybrid planes");
        }
        return header;
    }

    void run(RowEmitter& out) override {
        // The table must be open before frequencyOf sends its first row to it.
        beginFrequencyTable(out.sink());
        StudyWarnings warnings("F", "GHz");
        out.warnOffGrid(given_.frequencies);
        out.warnOffGrid(given_.theta);
        if (given_.inputs.slots) {
            out.warn(wallSlotRatioAdvice(given_.inputs.slots->slotRatio));
        }
        // The first function computes a frequency from inputs it does not change. The second does
        // the emitting, so output and warnings stay out of the computing step.
        out.inOrder(
            given_.frequencies.count(), true,
            [&](std::size_t i) {
                HornResult<PatternFrequency> figures =
                    patternFrequency(given_.inputs, given_.frequencies.at(i));
                // An error passes through as it is, for the second function to skip. Without the
                // .sph file the coefficients are not computed at all.
                if (!given_.sph || !figures) {
                    return figures;
                }
                // A copy that can take the coefficients; its hybrid field is still the shared one.
                PatternFrequency withWaves = figures.value();
                withWaves.sphericalWaves = patternSphericalWaves(given_.inputs, withWaves);
                return HornResult<PatternFrequency>(std::move(withWaves));
            },
            [&](const HornResult<PatternFrequency>& figures) {
                if (!figures) {
                    return;  // none only for radii refused before the run
                }
                out.warn(warnings.add(figures->frequencyGHz, figures->edges));
                frequencyOf(out, figures.value());
            });
        // Asked for after the last frequency, when all edges have been added.
        out.warn(warnings.atEnd());
        StudySummary summary;
        if (given_.inputs.slots) {
            summary.footer.emplace_back(kHybridModeMethod);
        }
        out.sink().finish(summary);
    }

private:
    // Hybrid columns depend on slots being given, not on a mode being found, as the names are sent
    // before any frequency is solved.
    void beginFrequencyTable(RunSink& sink) const {
        std::vector<Column> columns;
        for (const FrequencyColumn& column : kFrequencyColumns) {
            if (!column.hybrid || given_.inputs.slots) {
                columns.push_back({.name = column.length ? columnName(column.quantity, given_.unit)
                                                         : std::string(column.quantity),
                                   .quantity = column.quantity});
            }
        }
        sink.tableBegin("frequencies", columns);
    }

    // One frequency: its summary, then its rows (or cuts) block by block.
    void frequencyOf(RowEmitter& out, const PatternFrequency& figures) const {
        // The summary and the table row go out before the rows or cuts of the same frequency.
        const auto [entry, footer] = frequencySummary(figures, given_);
        out.sink().groupSummary(entry, footer);
        std::vector<StudyCell> cells;
        for (const FrequencyColumn& column : kFrequencyColumns) {
            if (!column.hybrid || given_.inputs.slots) {
                cells.push_back(column.value(figures, given_.unit));
            }
        }
        out.sink().tableRow("frequencies", cells);
        // Filled in by run where the .sph file was asked for, in the row view and the cut view
        // alike.
        if (figures.sphericalWaves) {
            emitSphericalWaves(out.sink(), hornTitle(figures.frequencyGHz),
                               decimalValue(StudyCell{figures.frequencyGHz}),
                               *figures.sphericalWaves);
        }
        // cutsOf emits the rows itself, so the return keeps them from being emitted twice.
        if (given_.cut) {
            cutsOf(out, figures);
            return;
        }
        forEachBlock(figures, [&](const std::vector<PatternPoint>& points) {
            for (const PatternPoint& point : points) {
                out.row(rowCells(columns_, PatternRow{figures, point}, given_.unit));
            }
        });
    }

    // The cuts of each plane; the rows of the first one too, for a figure
    // of the run.
    void cutsOf(RowEmitter& out, const PatternFrequency& figures) const {
        // The columns do not depend on phi, so the rows of a second plane would repeat those of
        // the first.
        bool first = true;
        std::vector<CutValue> values;
        for (const float phi : given_.phiDegrees) {
            out.sink().cutBegin(cutHeader(figures.frequencyGHz, phi));
            const double radians = radiansFromDegrees(double(phi));
            // The points are computed anew for each plane, three times over with the default
            // planes. That is the price of holding one block at a time instead of the whole
            // pattern.
            forEachBlock(figures, [&](const std::vector<PatternPoint>& points) {
                // The vector is reused, so it must be emptied here or a block would send the
                // values of the one before it again.
                values.clear();
                for (const PatternPoint& point : points) {
                    values.push_back(cutValueOf(point, given_.aboutPhaseCentre, radians));
                    if (first) {
                        out.row(rowCells(columns_, PatternRow{figures, point}, given_.unit));
                    }
                }
                out.sink().cutValues(values);
            });
            first = false;
        }
    }

    // The horn and the frequency, as a .cut or .sph file names them.
    std::string hornTitle(float frequency) const {
        // Radii are shown as given, in the run's unit, and not in the inches the model uses.
        const std::string unit(given_.unit.name);
        std::string title = "FLARON corrugated horn a=" + shownOf(given_.radii.givenAperture);
        title += " " + unit + " R=" + shownOf(given_.radii.givenSlant);
        title += " " + unit + " F=" + shownOf(frequency) + " GHz";
        return title;
    }

    CutHeader cutHeader(float frequency, float phi) const {
        std::string title = hornTitle(frequency);
        title += " phi=" + shownOf(phi) + " deg, phase about the ";
        title += given_.aboutPhaseCentre ? "phase centre" : "aperture centre";
        // Dereferenced without a test: this is reached in the cut view alone, where preparePattern
        // has refused angles without a range. The header describes the angles by a start, a step
        // and a count, which a free list could not fill.
        const Sweep& theta = *given_.theta.range;
        return {title, theta.decimalAt(0), theta.decimalStep(), theta.count(),
                decimalValue(StudyCell{phi})};
    }

    // Calls use with the points of successive blocks, in order of angle. With 10000 angles the
    // blocks hold 4096, 4096 and 1808. The points are a temporary, so use must not keep a
    // reference to them after it returns.
    template <class Use>
    void forEachBlock(const PatternFrequency& figures, Use&& use) const {
        const std::size_t total = given_.theta.count();
        std::vector<double> angles;
        for (std::size_t first = 0; first < total; first += kAnglesPerBlock) {
            angles.clear();
            for (std::size_t i = first; i < std::min(total, first + kAnglesPerBlock); ++i) {
                // Indexed in the whole sweep and not in the block, so that blocks join without a
                // gap or a repeat.
                angles.push_back(given_.theta.at(i));
            }
            use(patternPoints(given_.inputs, figures, angles));
        }
    }

    PatternStudyInputs given_;
    std::vector<RunColumn<PatternRow>> columns_;
};

// Reads and checks all arguments and throws InputError on the first one refused, so that a run is
// not built from bad input. The order matters in places: the unit comes before the radii and
// slots, and the sweeps before the limits that use their counts and highest frequency.
std::unique_ptr<StudyRun> preparePattern(const Arguments& arguments) {
    const ArgumentReader read(patternStudy(), arguments);
    PatternStudyInputs given{.inputs = {},
                             .radii = {},
                             .frequencies = {},
                             .theta = {},
                             .phiDegrees = {},
                             .unit = read.unit()};
    given.cut = read.view() == "cut";
    given.sph = arguments.files.contains(FileKind::Sph);
    given.rim = Rim::read(read);
    given.inputs.edgeAngleDegrees = given.rim.edgeAngleDegrees;
    // Refused rather than ignored, since a cut has no place for the feed figures the edge angle
    // asks for.
    if (given.cut && given.inputs.edgeAngleDegrees) {
        throw InputError("edge-angle", "no feed figures in a .cut file");
    }
    given.radii = radiiOf(read, given.unit);
    given.inputs.apertureRadiusInches = given.radii.apertureInches;
    given.inputs.slantRadiusInches = given.radii.slantInches;
    given.frequencies = readFrequencies(read, kFrequenciesParameter);
    given.theta = read.sweep(kThetaParameter);
    checkAngles(given.theta);
    // Both parameters have defaults, so the test is whether one was given, not whether it has a
    // value.
    for (const Parameter* cutOnly : {&kPhiParameter, &kPhaseReferenceParameter}) {
        if (!given.cut && read.given(*cutOnly)) {
            throw InputError(cutOnly->key, "goes with the cut format only");
        }
    }
    // Must come before the run, whose cut headers take a start and a step from the range.
    if (given.cut && !given.theta.range) {
        throw InputError("theta", "a .cut file takes T0:T1:DT or one angle");
    }
    for (const Read<float>& phi : levelsOf(read.sweep(kPhiParameter))) {
        given.phiDegrees.push_back(phi.value);
    }
    // The dereference relies on the parameter's default word, which supplies a choice where none
    // is given.
    given.aboutPhaseCentre = *read.choice(kPhaseReferenceParameter, kPhaseReferenceChoices);
    // The slots are kept as read for the echo, and wallOf gives the model its own form of them.
    given.slots = Slots::read(read, given.unit);
    given.inputs.slots = wallOf(given.slots, given.unit);
    // Planes count here though they add no rows, because each one computes the pattern again. Ten
    // frequencies, 361 angles and 3 planes make 10830. The product is taken in double, so large
    // counts cannot wrap round before the check.
    const std::size_t planes = given.cut ? given.phiDegrees.size() : 1;
    // Frequencies x angles (x cut planes): named by the angles, the finer sweep.
    checkRows(double(given.frequencies.count()) * double(given.theta.count()) * double(planes),
              "theta");
    // Tested at the highest frequency, where the horn is largest in wavelengths.
    checkHornBounded(given.radii, highestOf(given.frequencies), true);
    if (given.inputs.slots) {
        checkHybridBounded(given.radii, highestOf(given.frequencies));
    }
    // The inputs are moved into the run, so given must not be read after this.
    return std::make_unique<PatternRun>(std::move(given));
}

}  // namespace

const StudyDescription& patternStudy() {
    // Static like the description itself, which refers to it and is returned by reference, so both
    // must outlive the call.
    static constexpr std::array<std::string_view, 1> kViews{"cut"};
    static constexpr StudyDescription kPattern{
        .name = "pattern",
        .help = "the far-field pattern of a horn",
        .doc = R"(The far field of the horn of aperture radius `aperture` and slant radius
`slant` (in `unit`) at each frequency and angle from the axis. With the
slots' depth, co_e_db, co_h_db, co_45_db and xpol_45_db (frequency x angle,
dB from the on-axis co-polar level) of the single hybrid mode, and per
frequency hybrid_factor, xpol_peak_db, xpol_peak_theta_deg and
directivity_hybrid_dbi.

Returns a Study: frequency_ghz and theta_deg (1-D), level_db,
directivity_dbi, phase_deg and phase_pc_deg (frequency x angle, dB, dBi and
degrees; phase_pc_deg about the phase centre), the feed figures (one per
frequency), and per frequency axis_directivity_dbi, phase_centre_<unit>
and s.)",
        .parameters = kPatternParameters,
        .views = kViews,
        .files = kPatternFiles,
        .prepare = preparePattern,
        .tables = kPatternTables,
        .figure = kPatternFigure,
        .example = kPatternExample};
    return kPattern;
}

}  // namespace flaron
