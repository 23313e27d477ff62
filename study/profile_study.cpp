// The profile study: the corrugations of the horn one can build, as a slot
// table or the half-section's outline, with the design rules' figures in
// the summary and the band its single hybrid mode holds.

#include <array>
#include <cmath>
#include <cstdio>

#include "common_parameters.hpp"
#include "presentation.hpp"
#include "profile_rows.hpp"
#include "reader.hpp"
#include "studies.hpp"
#include "study_run.hpp"

namespace flaron {
namespace {

// readGeometry dereferences what profile::shapeNamed gives for a word without testing it, so a
// word added here must be known there too. The help of --shape and the error message in
// readGeometry spell out the same list by hand and have to follow.
constexpr std::array<std::string_view, 8> kShapeWords{"linear",     "sinusoid",   "tangential",
                                                      "xpower",     "asym-sine2", "exponential",
                                                      "hyperbolic", "polynomial"};
constexpr std::array<std::string_view, 2> kConverterWords{"variable-depth", "variable-width"};

// The help text holds the limit as plain characters, so a changed constant stops the build here
// until the sentence is changed with it.
static_assert(kMostProfileSlots == 1'500, "the help of --slots gives the most slots");

// The keys are the names by which readGeometry, readRules and prepareProfile look the values up,
// so a key renamed here must be renamed there. Entries whose default depends on other inputs, such
// as fo-factor or wall, carry no defaultValue: their help states the rule, and the value stays
// empty in ProfileInputs when it is left out.
constexpr std::array<Parameter, 19> kProfileParameters{{
    {.key = "band",
     .option = "--band",
     .keyword = "band_ghz",
     .takes = Takes::Band,
     .type = "RANGE",
     .help = "the band in GHz, FMIN:FMAX (fmax/fmin <= 2.05)",
     .required = true},
    {.key = "aperture",
     .option = "--aperture",
     .shortOption = "-a",
     .keyword = "aperture",
     .takes = Takes::Number,
     .type = "LENGTH",
     .help = "aperture radius",
     .required = true},
    {.key = "slant",
     .option = "--slant",
     .shortOption = "-r",
     .keyword = "slant",
     .takes = Takes::NumberOrWord,
     .type = "LENGTH",
     .help = "slant radius of the cone (a linear profile, as FLARON's model)",
     .words = kInfinityWords},
    {.key = "length",
     .option = "--length",
     .keyword = "length",
     .takes = Takes::Number,
     .type = "LENGTH",
     .help = "axial length of a shaped profile (with {shape})"},
    {.key = "shape",
     .option = "--shape",
     .keyword = "shape",
     .takes = Takes::Word,
     .type = "WORD",
     .help = "linear, sinusoid, tangential, xpower, asym-sine2, exponential, hyperbolic or "
             "polynomial",
     .words = kShapeWords},
    {.key = "fo-factor",
     .option = "--fo-factor",
     .keyword = "fo_factor",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "fo / fc, where the aperture slots are a quarter wave: [1, 1.05] narrowband "
             "(default 1.02), [1.05, 1.15] wideband (default 1.10)"},
    {.key = "input-radius",
     .option = "--input-radius",
     .keyword = "input_radius",
     .takes = Takes::Number,
     .type = "LENGTH",
     .help = "radius of the input guide (default 3 lambda_c / 2 pi; at least the TE11 cut-off "
             "at FMIN)"},
    {.key = "pitch-divisor",
     .option = "--pitch-divisor",
     .keyword = "pitch_divisor",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "D of the nominal pitch lambda_c / D, 5 to 10",
     .defaultValue = "8"},
    {.key = "slot-ratio",
     .option = "--slot-ratio",
     .keyword = "slot_ratio",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "slot width over pitch, 0.7 to 0.9",
     .defaultValue = "0.8"},
    {.key = "converter",
     .option = "--converter",
     .keyword = "converter",
     .takes = Takes::Word,
     .type = "WORD",
     .help = "variable-depth (fmax up to 1.8 fmin) or variable-width (up to 2.05)",
     .defaultValue = "variable-depth",
     .words = kConverterWords},
    {.key = "converter-slots",
     .option = "--converter-slots",
     .keyword = "converter_slots",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "slots of the mode converter, 5 to 12",
     .defaultValue = "5"},
    {.key = "first-depth",
     .option = "--first-depth",
     .keyword = "first_depth",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "first converter slot's depth in lambda_c, 0.4 to 0.5",
     .defaultValue = "0.42"},
    {.key = "min-slot-ratio",
     .option = "--min-slot-ratio",
     .keyword = "min_slot_ratio",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "first slot ratio of a variable-width converter, 0.125 to the slot ratio",
     .defaultValue = "0.125"},
    {.key = "shape-a",
     .option = "--shape-a",
     .keyword = "shape_a",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "A of a shaped profile, 0 to 1",
     .defaultValue = "1"},
    {.key = "rho",
     .option = "--rho",
     .keyword = "rho",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "rho of a shaped profile",
     .defaultValue = "2"},
    {.key = "gamma",
     .option = "--gamma",
     .keyword = "gamma",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "gamma = L2 / L1 of asym-sine2",
     .defaultValue = "1"},
    {.key = "slots",
     .option = "--slots",
     .keyword = "slots",
     .takes = Takes::Number,
     .type = "NUMBER",
     .help = "number of slots N (default round(L / p) + 1; at least the converter's + 2, at "
             "most 1500)"},
    {.key = "wall",
     .option = "--wall",
     .keyword = "wall",
     .takes = Takes::Number,
     .type = "LENGTH",
     .help = "wall outside the deepest slot (default lambda_c / 10, at least 1 mm)"},
    kUnitParameter,
}};
constexpr std::array<FileOption, 2> kProfileFiles{{
    {.option = "--dxf", .help = "also write the half-section as a DXF drawing"},
    {.option = "--step", .help = "also write the body as a STEP solid"},
}};

// A number as the double of its shortest decimal in single precision (0.42
// is 0.42), as every other parameter reads it.
double decimalOf(const Read<float>& read) {
    // Widening the float directly would carry its binary error along: 0.7 would become
    // 0.699999988, just below the lower limit the help gives for the slot ratio. Going through the
    // shortest decimal gives the double nearest to 0.7 instead.
    return decimalValue(StudyCell{read.value});
}

// A parameter left out stays nullopt and does not become 0, so the design can tell "not given"
// from a number and apply its own default.
std::optional<double> optionalDecimal(const ArgumentReader& read, std::string_view key) {
    const std::optional<Read<float>> number = read.number(key);
    return number ? std::optional<double>(decimalOf(*number)) : std::nullopt;
}

int wholeNumber(const Read<float>& read, std::string_view key) {
    const double value = decimalOf(read);
    // The condition is written as a negation so that NaN, for which both comparisons are false, is
    // refused too. Infinity equals its own floor but fails the second test. The bound of 1e9 lies
    // below the largest 32-bit int, so the cast below cannot overflow. 5.5 is refused, while -3
    // passes: this tests wholeness, not the range of the parameter.
    if (!(value == std::floor(value) && std::fabs(value) < 1e9)) {
        throw InputError(key, "'" + read.shown + "' is not a whole number");
    }
    return static_cast<int>(value);
}

// The profile from exactly one of the slant radius (the cone) and a length
// with a shape.
void readGeometry(const ArgumentReader& read, double millimetres, ProfileInputs& inputs) {
    // Two equal answers mean that both were given or neither was. Past this test exactly one is
    // there, and the rest of the function relies on it when it dereferences the slant or the
    // length.
    if (read.given("slant") == read.given("length")) {
        throw InputError("", "give one of {slant} (the cone) and {length} with {shape}");
    }
    const std::optional<Read<std::string>> shape = read.word("shape");
    if (read.given("slant")) {
        const float slant = read.number("slant")->value;
        // An infinite slant is passed on as it is, without the detour through a decimal and the
        // scaling. header() tests for it again to show it as a word.
        inputs.slantRadiusMm =
            std::isinf(slant) ? double(slant) : decimalValue(StudyCell{slant}) * millimetres;
        // The word "linear" beside a slant is redundant but agrees with the cone, so it is
        // accepted. This path never sets inputs.shape, which keeps the value ProfileInputs starts
        // with.
        if (shape && shape->value != "linear") {
            throw InputError("shape", "a shape other than linear takes {length}, not {slant}");
        }
        return;
    }
    // Only the length can have been given here, and a length alone does not say how the radius
    // grows along it, so the shape has no default.
    if (!shape) {
        throw InputError("length",
                         "needs {shape}: linear, sinusoid, tangential, xpower, asym-sine2, "
                         "exponential, hyperbolic or polynomial");
    }
    inputs.lengthMm = decimalOf(*read.number("length")) * millimetres;
    inputs.shape = *profile::shapeNamed(shape->value);
}

// Only the input radius and the wall are lengths and are scaled to millimetres. The first depth is
// in lambda_c and the others are ratios, factors or counts, so they must not be multiplied,
// whatever the unit of the run.
void readRules(const ArgumentReader& read, double millimetres, ProfileInputs& inputs) {
    inputs.foFactor = optionalDecimal(read, "fo-factor");
    if (const std::optional<double> radius = optionalDecimal(read, "input-radius")) {
        inputs.inputRadiusMm = *radius * millimetres;
    }
    if (const std::optional<double> wall = optionalDecimal(read, "wall")) {
        inputs.wallMm = *wall * millimetres;
    }
    // From here to the gamma of the shape each key has a defaultValue in kProfileParameters, which
    // is why it is read as required although the user may leave it out.
    inputs.pitchDivisor = decimalOf(read.requiredNumber("pitch-divisor"));
    inputs.slotRatio = decimalOf(read.requiredNumber("slot-ratio"));
    inputs.firstDepth = decimalOf(read.requiredNumber("first-depth"));
    inputs.minSlotRatio = decimalOf(read.requiredNumber("min-slot-ratio"));
    // The braces fill the shape parameters by position, so the order A, rho, gamma must match the
    // order of the members.
    inputs.shapeParameters = {decimalOf(read.requiredNumber("shape-a")),
                              decimalOf(read.requiredNumber("rho")),
                              decimalOf(read.requiredNumber("gamma"))};
    inputs.converterSlots = wholeNumber(read.requiredNumber("converter-slots"), "converter-slots");
    // Without --slots the count stays empty, and the number of slots follows from the length and
    // the pitch, as the help of the option says.
    if (const std::optional<Read<float>> slots = read.number("slots")) {
        inputs.slots = wholeNumber(*slots, "slots");
    }
    // Any word other than "variable-depth" is taken as variable width. That is enough for the two
    // words of kConverterWords, but a third one would need its own case here.
    inputs.converter = read.word("converter")->value == "variable-depth"
                           ? ConverterKind::VariableDepth
                           : ConverterKind::VariableWidth;
}

// A figure of the footer to six significant digits; a word as it is.
std::string footerValue(const StudyCell& value) {
    // Only a double is rounded, so 12.3456789 shows as 12.3457. The other kinds of cell take the
    // shortest decimal. The longest text "%.6g" can make, such as -1.23457e-308, has 13 characters
    // and fits the buffer.
    if (const auto* wide = std::get_if<double>(&value)) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.6g", *wide);
        return text.data();
    }
    return shortestDecimal(value);
}

// The summary: the rules' figures (JSON object, table footer lines of at
// most about 90 characters), for a shape the note that the pattern model
// describes the cone only, and the band.
StudySummary profileSummaryOf(const HornProfile& profile, const LengthUnit& unit,
                              CrossPolarBand& band) {
    StudySummary summary;
    std::string line;
    // Each figure goes into the JSON object unrounded and into the footer as "name value".
    for (const ProfileFigure& figure : profileSummary(profile, unit)) {
        summary.object[figure.name] = jsonValue(figure.value);
        const std::string item = figure.name + " " + footerValue(figure.value);
        // The separator about to be added is not counted: a line of 80 characters still takes an
        // item of 10 and ends at 92 with its comma and space. An item is never split over two
        // lines.
        if (line.size() + item.size() > 90) {
            summary.footer.push_back(line);
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + item;
    }
    // The loop stores a line only when the next item no longer fits, so the last one is still
    // pending here.
    summary.footer.push_back(line);
    if (profile.inputs.shape != Shape::Linear) {
        summary.object["note"] = std::string(kShapeNote);
    }
    summary.object["xpol_peak_range_deg"] = {0.0, kCrossPolarSearchDegrees};
    // The band is closed here, so run() has to add all its points before it asks for the summary.
    summary.object["band"] = bandJson(band.finish(), band.limits(), summary);
    return summary;
}

// One prepared run: it keeps the inputs in millimetres and the unit to show them in. header()
// describes the run without designing the horn, and run() designs it and sends both tables to the
// sink. The view decides only which of the two also becomes the rows of the study, so header() and
// run() must choose by the same flag.
class ProfileRun : public StudyRun {
public:
    ProfileRun(const ProfileInputs& inputs, LengthUnit unit, bool outlineView)
        : inputs_(inputs), unit_(unit), outlineView_(outlineView) {}

    RunHeader header() const override {
        const double millimetres = millimetresPerUnit(unit_);
        // Turns stored millimetres back into the unit of the run: 254 mm are 10 where the unit is
        // 25.4 mm. An absent value becomes a JSON null, as the length of a cone does.
        const auto length = [&](std::optional<double> value) {
            return value ? nlohmann::ordered_json(*value / millimetres) : nlohmann::ordered_json();
        };
        // The frame already holds the number of slots, which the title and the expected rows need
        // before run() works out the slots themselves.
        const profile::ProfileFrame frame = profile::profileFrame(inputs_);
        // An infinite slant is written as the word "inf" because JSON has no infinity: the library
        // would write null, which here already means that no slant was given.
        RunHeader header{
            .study = "profile",
            .columns = outlineView_ ? publicColumns(outlineColumns(unit_))
                                    : publicColumns(profileColumns(unit_)),
            .used = {{"band_ghz", {inputs_.fMinGHz, inputs_.fMaxGHz}},
                     {"aperture", inputs_.apertureRadiusMm / millimetres},
                     {"slant", inputs_.slantRadiusMm && std::isinf(*inputs_.slantRadiusMm)
                                   ? nlohmann::ordered_json("inf")
                                   : length(inputs_.slantRadiusMm)},
                     {"length", length(inputs_.lengthMm)},
                     {"shape", profile::shapeName(inputs_.shape)},
                     {"converter", profile::converterName(inputs_.converter)},
                     {"unit", unit_.name}},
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

    void run(RowEmitter& out) override {
        // The design comes first because the outline, the band and the summary are all derived
        // from this one profile.
        const HornProfile profile = designProfile(inputs_);
        const std::vector<OutlinePoint> outline = profileOutline(profile);
        const std::vector<RunColumn<ProfileSlot>> slotColumns = profileColumns(unit_);
        const std::vector<RunColumn<OutlinePoint>> pointColumns = outlineColumns(unit_);
        RunSink& sink = out.sink();
        // Both tables are opened whatever the view, before any row is sent, and with the same
        // column lists that make the cells below, so headings and cells stay in step.
        sink.tableBegin("slots", publicColumns(slotColumns));
        sink.tableBegin("outline", publicColumns(pointColumns));
        for (const ProfileSlot& slot : profile.slots) {
            // The cells are made once and serve both the table and, in the slot view, the row of
            // the study, so the two cannot differ.
            const std::vector<StudyCell> cells = rowCells(slotColumns, slot, unit_);
            sink.tableRow("slots", cells);
            if (!outlineView_) {
                out.row(cells);
            }
        }
        for (const OutlinePoint& point : outline) {
            const std::vector<StudyCell> cells = rowCells(pointColumns, point, unit_);
            sink.tableRow("outline", cells);
            if (outlineView_) {
                out.row(cells);
            }
        }
        // The same note stands in the summary. Both places test the shape, so a change of the
        // condition belongs in both.
        if (profile.inputs.shape != Shape::Linear) {
            out.warn("shape", std::string(kShapeNote));
        }
        // The band's frequencies are independent: made on the run's threads.
        CrossPolarBand band(crossPolarBandLimits());
        // The first function may run on several threads at once, so it only reads the finished
        // profile. The band is changed in the second one alone, which receives the finished
        // points.
        out.inOrder(
            kProfileBandFrequencies, true,
            [&](std::size_t i) { return profileBandPoint(profile, i); },
            [&](const BandPoint& point) { band.add(point.frequencyGHz, point.crossPolarPeakDb); });
        // The summary comes last, as it needs the band with all its points and closes a sink that
        // has received both tables.
        sink.finish(profileSummaryOf(profile, unit_, band));
    }

private:
    ProfileInputs inputs_;
    LengthUnit unit_;
    bool outlineView_;
};

// Turns the arguments into a run without designing anything yet. The unit is read first because
// each length that follows is scaled by it.
std::unique_ptr<StudyRun> prepareProfile(const Arguments& arguments) {
    const ArgumentReader read(profileStudy(), arguments);
    const LengthUnit unit = read.unit();
    const double millimetres = millimetresPerUnit(unit);
    ProfileInputs inputs;
    std::tie(inputs.fMinGHz, inputs.fMaxGHz) = read.band("band");
    inputs.apertureRadiusMm = decimalOf(read.requiredNumber("aperture")) * millimetres;
    readGeometry(read, millimetres, inputs);
    readRules(read, millimetres, inputs);
    // The check waits until all inputs are read because some limits tie several together: by the
    // help of --slots, a converter of 5 slots needs at least 7 slots in all.
    checkProfile(inputs);
    // A view other than "outline" gives the slot table, so the word must stay the same as the one
    // in kViews.
    return std::make_unique<ProfileRun>(inputs, unit, read.view() == "outline");
}

}  // namespace

// prepareProfile calls this function to build its reader, while the description points back to
// prepareProfile. The static storage keeps the returned reference valid for the whole program.
const StudyDescription& profileStudy() {
    static constexpr std::array<std::string_view, 1> kViews{"outline"};
    static constexpr StudyDescription kProfile{
        .name = "profile",
        .help = "the corrugations of the horn one can build: slot table, outline, DXF, STEP",
        .doc = R"(The slots of a conical corrugated horn by the published design rules: the
band gives fc, fo and the throat; the profile is the cone of `slant` (a
linear profile, the horn FLARON's pattern model describes) or a shape of
axial `length`. Give exactly one of slant and length, a length with a shape.

Returns a Study with the columns of `flaron profile --format csv` (j, kind,
z_<unit>, radius_<unit>, depth_<unit>, slot_width_<unit>,
tooth_width_<unit>; kind is an array of str), .summary (fc_ghz, fo_ghz,
pitch, slots, kappa_throat, s_at_fo, ..., band) and .outline, the closed
half-section as an N x 2 array of (z, r).)",
        .parameters = kProfileParameters,
        .views = kViews,
        .files = kProfileFiles,
        .prepare = prepareProfile};
    return kProfile;
}

}  // namespace flaron
