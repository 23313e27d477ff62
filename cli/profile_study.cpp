// The profile command: the corrugations of the horn one can build, as a
// slot table or the half-section's outline, with the design rules' figures
// in the summary, and the body as a DXF drawing and a STEP solid.

#include <array>
#include <cstdio>
#include <memory>

#include "cad/half_section.hpp"
#include "commands.hpp"
#include "study_parts.hpp"
#include "study_plots.hpp"

namespace flaron::cli {
namespace {

// Records both what the user gave and what the design used. The inputs hold lengths in
// millimetres, so each is divided by the millimetres in the run's unit: with a unit of 10 mm, an
// aperture radius of 50 mm is recorded as 5.
RunDescription profileDescription(const ProfileStudy& study, const CommonOptions& common) {
    const ProfileInputs& inputs = study.inputs;
    const double millimetres = millimetresPerUnit(common.unit);
    // An absent length becomes a JSON null, so its key still appears in the record.
    const auto length = [&](std::optional<double> value) {
        return value ? nlohmann::ordered_json(*value / millimetres) : nlohmann::ordered_json();
    };
    // An infinite slant radius is written as the word "inf", because JSON has no number for
    // infinity and would show it as null, the same as a slant that was not given.
    nlohmann::ordered_json used{{"band_ghz", {inputs.fMinGHz, inputs.fMaxGHz}},
                                {"aperture", inputs.apertureRadiusMm / millimetres},
                                {"slant", inputs.slantRadiusMm && std::isinf(*inputs.slantRadiusMm)
                                              ? nlohmann::ordered_json("inf")
                                              : length(inputs.slantRadiusMm)},
                                {"length", length(inputs.lengthMm)},
                                {"shape", profile::shapeName(inputs.shape)},
                                {"converter", profile::converterName(inputs.converter)},
                                {"unit", common.unit.name}};
    return {"profile",
            {{"given", common.given}, {"used", used}},
            baseUnits(common.unit),
            methodsJson(profileMethods())};
}

// A figure of the footer to six significant digits; a word as it is.
std::string footerValue(const StudyCell& value) {
    // Only a double is rounded here, so 12.3456789 becomes 12.3457. The longest such text, as in
    // -1.23457e-308, takes 13 characters and fits the buffer.
    if (const auto* wide = std::get_if<double>(&value)) {
        std::array<char, 32> text{};
        std::snprintf(text.data(), text.size(), "%.6g", *wide);
        return text.data();
    }
    return shortestDecimal(value);
}

// The summary: the rules' figures (JSON object, table footer) and, for a
// shape, the note that the pattern model describes the cone only.
RunSummary profileSummaryOf(const HornProfile& profile, const LengthUnit& unit) {
    // An ordered object keeps the order of insertion: the figures as profileSummary lists them,
    // then the note, then the band.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    RunSummary summary;
    std::string line;
    for (const ProfileFigure& figure : profileSummary(profile, unit)) {
        object[figure.name] = jsonValue(figure.value);
        const std::string item = figure.name + " " + footerValue(figure.value);
        // The test comes before the item is added: a line of 80 characters and an item of 12 make
        // 92, so the line goes out and the item begins the next. The separator is not counted, so
        // a joined line can reach 92 characters.
        if (line.size() + item.size() > 90) {
            summary.addFooterLine(line);
            line.clear();
        }
        line += (line.empty() ? "" : ", ") + item;
    }
    // The loop sends a line out only when the next item does not fit, so the last one must be sent
    // here or its figures would be lost.
    summary.addFooterLine(line);
    if (profile.inputs.shape != Shape::Linear) {
        object["note"] = std::string(kShapeNote);
    }
    object["band"] = bandJson(profileCrossPolarBand(profile), crossPolarBandLimits(), summary);
    summary.setObject(object);
    return summary;
}

// Keeps the outline's points in order as (z, r) pairs, scaled to the unit whose name goes with
// them, so numbers and unit name must come from the same LengthUnit.
cad::HalfSection halfSectionOf(const std::vector<OutlinePoint>& outline, const LengthUnit& unit) {
    cad::HalfSection section{{}, unit.name};
    const double millimetres = millimetresPerUnit(unit);
    for (const OutlinePoint& point : outline) {
        section.points.push_back({point.zMm / millimetres, point.rMm / millimetres});
    }
    return section;
}

PlotDocument profilePlot(const HornProfile& profile, const std::vector<OutlinePoint>& outline,
                         const LengthUnit& unit) {
    const double millimetres = millimetresPerUnit(unit);
    ProfileCurves curves{"Corrugated horn for " + shortestDecimal(profile.inputs.fMinGHz) + " to " +
                             shortestDecimal(profile.inputs.fMaxGHz) + " GHz, " +
                             profile::shapeName(profile.inputs.shape) + " profile, " +
                             std::to_string(profile.frame.slots) + " slots",
                         std::string(unit.name)};
    for (const OutlinePoint& point : outline) {
        curves.outlineZ.push_back(point.zMm / millimetres);
        curves.outlineR.push_back(point.rMm / millimetres);
    }
    curves.throatRadius = profile.frame.inputRadiusMm / millimetres;
    curves.apertureRadius = profile.inputs.apertureRadiusMm / millimetres;
    curves.length = profile.frame.lengthMm / millimetres;
    // The face lies one pitch beyond the frame's length: a length of 100 mm and a pitch of 3 mm
    // put it at 103 mm.
    curves.apertureFace = (profile.frame.lengthMm + profile.pitchMm) / millimetres;
    // Index and depth are added together, so the two lists stay equally long and entry i of both
    // belongs to one slot.
    for (const ProfileSlot& slot : profile.slots) {
        curves.slotIndex.push_back(slot.j);
        curves.depth.push_back(slot.depthMm / millimetres);
    }
    // Scaled like the depths, so the two can be compared: a wavelength of 20 mm gives 5 mm, or 0.5
    // in a unit of 10 mm.
    curves.quarterWave = profile.frame.wavelengthCMm / 4.0 / millimetres;
    return {{profileFigure(curves)}, curves.title};
}

}  // namespace

void runProfile(const ProfileStudy& study, const CommonOptions& common) {
    const LengthUnit& unit = common.unit;
    const bool outlineRows = common.format == Format::Outline;
    // Every output file is opened before anything is computed.
    std::unique_ptr<StudyOutput> out;
    // Both lists are declared outside the branches because the row loops below need them again.
    // Only the chosen format's list is filled, and the same list gives the output its columns and
    // the rows their cells.
    std::vector<RunColumn<ProfileSlot>> slotColumns;
    std::vector<RunColumn<OutlinePoint>> pointColumns;
    if (outlineRows) {
        pointColumns = outlineColumns(unit);
        out = std::make_unique<StudyOutput>(common, profileDescription(study, common),
                                            columnsOf(pointColumns));
    } else {
        slotColumns = profileColumns(unit);
        out = std::make_unique<StudyOutput>(common, profileDescription(study, common),
                                            columnsOf(slotColumns));
    }
    // A null pointer stands for a drawing that was not asked for, and is tested again before
    // writing.
    const std::unique_ptr<Output> dxf =
        study.dxfPath.empty() ? nullptr : std::make_unique<Output>(study.dxfPath);
    const std::unique_ptr<Output> step =
        study.stepPath.empty() ? nullptr : std::make_unique<Output>(study.stepPath);

    const HornProfile profile = designProfile(study.inputs);
    // Computed for either format, since the drawings and the plot need the outline even when the
    // rows are slots.
    const std::vector<OutlinePoint> outline = profileOutline(profile);
    if (outlineRows) {
        for (const OutlinePoint& point : outline) {
            out->rows().row(rowCells(pointColumns, point, unit));
        }
    } else {
        for (const ProfileSlot& slot : profile.slots) {
            out->rows().row(rowCells(slotColumns, slot, unit));
        }
    }
    if (profile.inputs.shape != Shape::Linear) {
        out->warnings().raise("shape", std::string(kShapeNote));
    }
    // These pointers do not own the outputs. The unique_ptrs above do, and they live until the
    // function returns, after finish has used the list.
    std::vector<Output*> drawings;
    if (dxf) {
        dxf->write(cad::dxfDocument(halfSectionOf(outline, unit)));
        drawings.push_back(dxf.get());
    }
    if (step) {
        step->write(cad::stepDocument(halfSectionOf(outline, unit)));
        drawings.push_back(step.get());
    }
    // The plot is passed as a callback that holds profile, outline and unit by reference, so it
    // must not be called after this function returns. It draws from the profile itself and ignores
    // the recorded rows.
    out->finish(
        profileSummaryOf(profile, unit),
        [&](const PlotRecorder& /*recorded*/) { return profilePlot(profile, outline, unit); },
        drawings);
}

}  // namespace flaron::cli
