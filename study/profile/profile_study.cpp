// The profile study: the corrugations of the horn one can build, as a slot
// table or the half-section's outline, with the design rules' figures in
// the summary and the band its single hybrid mode holds.

#include "study/profile/profile_study.hpp"

#include <array>
#include <cmath>
#include <cstdio>

#include "study/common/common_parameters.hpp"
#include "study/common/presentation.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/common/rule_ranges.hpp"
#include "study/common/warnings.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/study_run.hpp"
#include "study/profile/profile_outputs.hpp"
#include "study/profile/profile_rows.hpp"

namespace flaron {
namespace {

// The unit comes last, after the 18 geometry parameters. The total is part of the type, so it must
// change with the geometry list.
constexpr std::array<Parameter, 19> kProfileParameters =
    joined(kProfileGeometryParameters, std::array<Parameter, 1>{kUnitParameter});
constexpr std::array<FileOption, 2> kProfileFiles{{
    {.option = "--dxf",
     .help = "also write the half-section as a DXF drawing",
     .kind = FileKind::Dxf},
    {.option = "--step", .help = "also write the body as a STEP solid", .kind = FileKind::Step},
}};

// What the rows of a run are: the slot table, the half-section's outline,
// or the inner wall as the sections that mode matching reads.
enum class ProfileView { Slots, Outline, Sections };

// A figure of the footer to six significant digits; a word as it is.
std::string footerValue(const StudyCell& value) {
    // Only a double is rounded: 299.792458 prints as 299.792, and very small or large values take
    // an exponent. Six digits with sign and exponent fit well within the 32 characters.
    if (const auto* wide = std::get_if<double>(&value)) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.6g", *wide);
        return text.data();
    }
    return shortestDecimal(value);
}

// The summary: the rules' figures (JSON object, table footer lines of at
// most about 90 characters, a figure the profile has not left out), for a shape the note that the
// pattern model describes the cone only, and the band.
StudySummary profileSummaryOf(const HornProfile& profile, const LengthUnit& unit,
                              CrossPolarBand& band) {
    // Must be called once all band points have been added, because it finishes the band on its way
    // out.
    StudySummary summary;
    std::string line;
    for (const ProfileFigure& figure : profileSummary(profile, unit)) {
        // Written before the test for an empty figure, so that the JSON object has the same keys
        // for a cone and a shape as far as these figures go.
        summary.object[figure.name] = jsonValue(figure.value);
        // A figure the profile has not (S of a cone, for a shape): null in
        // JSON, left out of the footer.
        if (std::holds_alternative<std::monostate>(figure.value)) {
            continue;
        }
        const std::string item = figure.name + " " + footerValue(figure.value);
        // The test leaves out the two characters of the separator: a line of 60 and an item of 30
        // make 90, which still joins, and the line becomes 92 long. Figures are never split across
        // lines.
        if (line.size() + item.size() > 90) {
            summary.footer.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + item;
    }
    // The loop stores a line only when the next item overflows it, so the last one is still
    // pending here.
    summary.footer.push_back(line);
    if (profile.inputs.shape != Shape::Linear) {
        summary.object["note"] = std::string(kShapeNote);
    }
    summary.object["xpol_peak_range_deg"] = {0.0, kCrossPolarSearchDegrees};
    // Finishing the band closes its last run, so no point may be added after this.
    summary.object["band"] = bandJson(band.finish(), band.limits(), summary);
    return summary;
}

// One run of the study, for inputs that prepareProfile has already checked. The header and the run
// both start from the stored inputs and pass nothing to each other. The view decides only which
// rows go out as the main result; all three tables reach the sink whichever view was asked for.
class ProfileRun : public StudyRun {
public:
    ProfileRun(const ProfileInputs& inputs, LengthUnit unit, ProfileView view)
        : inputs_(inputs), unit_(unit), view_(view) {}

    // Describes the run without designing the slots: the frame alone gives the slot count that the
    // title needs. The columns are chosen by view and must match the rows that run() emits for it.
    // Lengths are reported in the display unit. A slant or length that was not given becomes null,
    // whereas an infinite slant is written as the word "inf", because JSON has no infinity and a
    // null would read as not given.
    RunHeader header() const override {
        const double millimetres = millimetresPerUnit(unit_);
        const auto length = [&](std::optional<double> value) {
            return value ? nlohmann::ordered_json(*value / millimetres) : nlohmann::ordered_json();
        };
        const profile::ProfileFrame frame = profile::profileFrame(inputs_);
        RunHeader header{
            .study = "profile",
            .columns = view_ == ProfileView::Outline    ? publicColumns(outlineColumns(unit_))
                       : view_ == ProfileView::Sections ? publicColumns(sectionColumns(unit_))
                                                        : publicColumns(profileColumns(unit_)),
            .used = {{keywordOf(kBandParameter), {inputs_.fMinGHz, inputs_.fMaxGHz}},
                     {keywordOf(kProfileApertureParameter), inputs_.apertureRadiusMm / millimetres},
                     {keywordOf(kProfileSlantParameter),
                      inputs_.slantRadiusMm && std::isinf(*inputs_.slantRadiusMm)
                          ? nlohmann::ordered_json("inf")
                          : length(inputs_.slantRadiusMm)},
                     {keywordOf(kLengthParameter), length(inputs_.lengthMm)},
                     {keywordOf(kShapeParameter), wordOf(kShapeChoices, inputs_.shape)},
                     {keywordOf(kConverterParameter), wordOf(kConverterChoices, inputs_.converter)},
                     {keywordOf(kUnitParameter), unit_.name}},
            .units = baseUnits(unit_),
            .methods = methodsJson(profileMethods()),
            .expectedRows = std::size_t(frame.slots),
            .title = "Corrugated horn for " + shortestDecimal(inputs_.fMinGHz) + " to " +
                     shortestDecimal(inputs_.fMaxGHz) + " GHz, " +
                     profile::shapeName(inputs_.shape) + " profile, " +
                     std::to_string(frame.slots) + " slots",
            .unit = std::string(unit_.name)};
        return header;
    }

    // The tables come first, then the advice on the rules, then the band, and the summary last,
    // since it needs the complete band.
    void run(RowEmitter& out) override {
        const HornProfile profile = designProfile(inputs_);
        const std::vector<OutlinePoint> outline = profileOutline(profile);
        const std::vector<RunColumn<ProfileSlot>> slotColumns = profileColumns(unit_);
        const std::vector<RunColumn<OutlinePoint>> pointColumns = outlineColumns(unit_);
        RunSink& sink = out.sink();
        // Rows are addressed to the sink by table name, so each table is begun, with its columns,
        // before its first row.
        sink.tableBegin("slots", publicColumns(slotColumns));
        sink.tableBegin("outline", publicColumns(pointColumns));
        for (const ProfileSlot& slot : profile.slots) {
            // The cells are made once and serve both the sink's table and, in the slot view, the
            // main rows, so the two cannot differ.
            const std::vector<StudyCell> cells = rowCells(slotColumns, slot, unit_);
            sink.tableRow("slots", cells);
            if (view_ == ProfileView::Slots) {
                out.row(cells);
            }
        }
        // The outline rows go to the sink even in another view; only out.row depends on the view.
        for (const OutlinePoint& point : outline) {
            const std::vector<StudyCell> cells = rowCells(pointColumns, point, unit_);
            sink.tableRow("outline", cells);
            if (view_ == ProfileView::Outline) {
                out.row(cells);
            }
        }
        // The inner wall follows the same pattern as the two tables above: begun by name, filled
        // for the sink, and repeated as main rows in its own view.
        const std::vector<RunColumn<profile::ProfileSection>> wallColumns = sectionColumns(unit_);
        sink.tableBegin("sections", publicColumns(wallColumns));
        for (const profile::ProfileSection& section : profileSections(profile)) {
            const std::vector<StudyCell> cells = rowCells(wallColumns, section, unit_);
            sink.tableRow("sections", cells);
            if (view_ == ProfileView::Sections) {
                out.row(cells);
            }
        }
        out.warn(profileRuleAdvice(profile));
        if (profile.inputs.shape != Shape::Linear) {
            out.warn("shape", std::string(kShapeNote));
        }
        // The band's frequencies are independent: made on the run's threads.
        CrossPolarBand band(crossPolarBandLimits());
        // Collects the edges met along the band, so that warnings can speak of frequencies in GHz.
        StudyWarnings warnings("F", "GHz", "band frequencies");
        // The first function only reads the profile and returns a point, so it can run on several
        // threads. The second changes the band and the warnings without a lock and relies on being
        // called one point at a time in order of frequency; work that touches shared state belongs
        // there.
        out.inOrder(
            kProfileBandFrequencies, true,
            [&](std::size_t i) { return profileBandPoint(profile, i); },
            [&](const BandPoint& point) {
                // A point without a peak is added as well, so the band sees the gap instead of
                // joining the frequencies on either side.
                band.add(point.frequencyGHz, point.crossPolarPeakDb);
                out.warn(warnings.add(point.frequencyGHz, point.edges));
            });
        // Has to follow the whole band, as it gives the warnings that are due only when the last
        // frequency has been seen.
        out.warn(warnings.atEnd());
        sink.finish(profileSummaryOf(profile, unit_, band));
    }

private:
    // Lengths in here stay in millimetres; the unit below is applied only to what is put out.
    ProfileInputs inputs_;
    LengthUnit unit_;
    ProfileView view_;
};

// The unit is read first because the lengths among the arguments are converted to millimetres with
// it. The check comes before the run is made, so neither header() nor run() repeats it.
std::unique_ptr<StudyRun> prepareProfile(const Arguments& arguments) {
    const ArgumentReader read(profileStudy(), arguments);
    const LengthUnit unit = read.unit();
    const double millimetres = millimetresPerUnit(unit);
    ProfileInputs inputs = profileInputsOf(read, millimetres);
    checkProfile(inputs);
    // A view other than these two falls back to the slot table, which is therefore the default and
    // has no name among the study's views.
    const ProfileView view = read.view() == "outline"    ? ProfileView::Outline
                             : read.view() == "sections" ? ProfileView::Sections
                                                         : ProfileView::Slots;
    return std::make_unique<ProfileRun>(inputs, unit, view);
}

}  // namespace

// The description names prepareProfile, which in turn calls this function to read its arguments.
// That circle is harmless because the description is a compile-time constant and preparing happens
// only later. Being static, it outlives every reference handed out.
const StudyDescription& profileStudy() {
    // Static as well, since the description refers to this array and a constant expression cannot
    // point at a local one. A name added here also needs its case in prepareProfile, or it would
    // show the slots.
    static constexpr std::array<std::string_view, 2> kViews{"outline", "sections"};
    static constexpr StudyDescription kProfile{
        .name = "profile",
        .help = "the corrugations of the horn one can build: slot table, outline, DXF, STEP",
        .doc = R"(The slots of a conical corrugated horn by the published design rules: the
band gives fc, fo and the throat; the profile is the cone of `slant` (a
linear profile, the horn FLARON's pattern model describes) or a shape of
axial `length`, from the throat to the last slot (the aperture face is one
pitch further). Give exactly one of slant and length, a length with a shape.
A rule's value outside its recommended range is drawn with a warning; one
that cannot be built is refused.

Returns a Study with the columns of `flaron profile --format csv` (j, kind,
z_<unit>, radius_<unit>, depth_<unit>, slot_width_<unit>,
tooth_width_<unit>; kind is an array of str), .summary (fc_ghz, fo_ghz,
pitch, slots, length, throat_to_aperture, kappa_throat, s_at_fc (the
cone's; None for a shape), s_estimate_at_fc, ..., band) and .outline, the closed
half-section as an N x 2 array of (z, r).)",
        .parameters = kProfileParameters,
        .views = kViews,
        .files = kProfileFiles,
        .prepare = prepareProfile,
        .tables = kProfileTables,
        .figure = kProfileFigure,
        .example = kProfileExample};
    return kProfile;
}

}  // namespace flaron
