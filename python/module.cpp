// FLARON in Python: the design, response, pattern, feed and profile studies
// of the horn model as NumPy arrays, with the command line's numbers, names and checks.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "arguments.hpp"
#include "docstrings.hpp"
#include "study/flaron.hpp"
#include "study_result.hpp"

namespace flaron::python {
namespace {

using Cells = std::vector<std::vector<StudyCell>>;

std::optional<float> edgeAngleOf(const std::optional<double>& given) {
    if (!given) {
        return std::nullopt;
    }
    const float edge = singleOf(*given);
    checkEdgeAngle(edge, shownOf(edge));
    return edge;
}

// The texts of warnings, kept in the order they arose.
void keepTexts(const std::vector<StudyWarning>& said, std::vector<std::string>& texts) {
    for (const StudyWarning& warning : said) {
        texts.push_back(warning.text);
    }
}

// The rows of a table study, computed with the GIL released: the cells of
// row i = 0 .. count - 1 (makeRow(i)), its warnings as they arose and those
// of the whole run; sweepValue(row) names the row in a warning.
template <class Row, class MakeRow, class SweepValue>
std::pair<Cells, std::vector<std::string>> tableRows(const std::vector<RunColumn<Row>>& columns,
                                                     const LengthUnit& unit, std::size_t count,
                                                     StudyWarnings edges, MakeRow&& makeRow,
                                                     SweepValue&& sweepValue) {
    const py::gil_scoped_release released;
    Cells rows;
    std::vector<std::string> warnings;
    for (std::size_t i = 0; i < count; ++i) {
        const Row row = makeRow(i);
        keepTexts(edges.add(sweepValue(row), row.flags), warnings);
        rows.push_back(rowCells(columns, row, unit));
    }
    keepTexts(edges.atEnd(), warnings);
    return {std::move(rows), std::move(warnings)};
}

template <class Row>
StudyResult tableResult(const std::vector<RunColumn<Row>>& columns, Cells rows,
                        std::vector<std::string> warnings, const MethodNotes& notes) {
    StudyResult result;
    for (const RunColumn<Row>& column : columns) {
        result.columns.push_back(column.name);
    }
    result.rows = std::make_shared<const Cells>(std::move(rows));
    result.warnings = std::move(warnings);
    result.notes = notes;
    issueWarnings(result.warnings);
    return result;
}

StudyResult design(double frequencyGHz, double beamwidthDegrees, double levelDb,
                   const py::object& s, const std::string& method, const std::string& unitName,
                   std::optional<double> edgeAngleDegrees) {
    const LengthUnit unit = unitOf(unitName);
    DesignInputs inputs{singleOf(frequencyGHz), singleOf(beamwidthDegrees), singleOf(levelDb),
                        methodOf(method), std::nullopt};
    std::optional<RangeArgument> sweep;
    try {
        checkPositive(inputs.frequencyGHz, Argument::Frequency, shownOf(inputs.frequencyGHz));
        checkLevel(inputs.levelDb, Argument::Level, shownOf(inputs.levelDb));
        const std::array<std::string, 1> shownLevel{shownOf(inputs.levelDb)};
        checkLevels({inputs.levelDb}, inputs.method, shownLevel);
        checkBeamwidth(inputs.beamwidthDegrees, shownOf(inputs.beamwidthDegrees));
        inputs.edgeAngleDegrees = edgeAngleOf(edgeAngleDegrees);
        sweep.emplace(s, Argument::S);
        const std::string shownBeamwidth = shownOf(inputs.beamwidthDegrees);
        if (sweep->sweep()) {
            checkDesignSweep(inputs, *sweep->sweep(), shownBeamwidth);
        } else {
            checkDesignValues(inputs, sweep->values(), shownBeamwidth);
        }
    } catch (const InputError& error) {
        raiseInputError(error);
    }
    const std::vector<RunColumn<DesignRow>> columns =
        designColumns(unit, inputs.edgeAngleDegrees.has_value());
    auto [rows, warnings] = tableRows(
        columns, unit, sweep->count(), StudyWarnings("S", ""),
        [&](std::size_t i) { return designRow(inputs, sweep->at(i)); },
        [](const DesignRow& row) { return row.s; });
    return tableResult(columns, std::move(rows), std::move(warnings), designMethods(inputs.method));
}

// The runs of a band at each limit, as the command line's summary.band.
py::list bandList(const std::vector<std::vector<BandRun>>& runs,
                  const std::vector<double>& limits) {
    py::list band;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        py::list entries;
        for (const BandRun& run : runs[i]) {
            py::dict entry;
            entry["from_ghz"] = decimalValue(StudyCell{run.fromGHz});
            entry["to_ghz"] = decimalValue(StudyCell{run.toGHz});
            entry["open_below"] = run.openBelow;
            entry["open_above"] = run.openAbove;
            entries.append(entry);
        }
        py::dict limit;
        limit["limit_db"] = limits[i];
        limit["runs"] = entries;
        band.append(limit);
    }
    return band;
}

// The runs of a response's rows whose cross-polar peak holds below each
// limit.
py::list bandOf(const Cells& rows, const std::vector<RunColumn<ResponseRow>>& columns) {
    std::size_t xpol = 0;
    while (xpol < columns.size() && columns[xpol].name != "xpol_peak_db") {
        ++xpol;
    }
    CrossPolarBand band(crossPolarBandLimits());
    for (const std::vector<StudyCell>& row : rows) {
        const double peak = decimalValue(row[xpol]);
        band.add(std::get<float>(row[0]),
                 std::isnan(peak) ? std::nullopt : std::optional<double>(peak));
    }
    return bandList(band.finish(), band.limits());
}

HornRadii radiiOf(double aperture, double slant, const LengthUnit& unit) {
    const float givenAperture = singleOf(aperture);
    const float givenSlant = singleOf(slant);
    const HornRadii radii{unit.toInches(givenAperture),
                          std::isinf(givenSlant) ? givenSlant : unit.toInches(givenSlant),
                          givenAperture, givenSlant};
    checkRadii(radii, shownOf(givenAperture), shownOf(givenSlant));
    return radii;
}

float highestOf(const RangeArgument& frequencies) {
    if (frequencies.sweep()) {
        return std::fmax(frequencies.sweep()->start, frequencies.at(frequencies.count() - 1));
    }
    const std::vector<float> values = frequencies.values();
    return *std::max_element(values.begin(), values.end());
}

void checkFrequencyArgument(const RangeArgument& frequencies) {
    if (frequencies.sweep()) {
        const std::array<float, 2> ends{frequencies.sweep()->start, frequencies.sweep()->stop};
        checkFrequencies(ends, false);
    } else {
        checkFrequencies(frequencies.values(), true);
    }
}

// A real wall's slots from the Python arguments, or none: the default
// ratio stands without a depth, another needs one.
std::optional<SlotWall> slotWallOf(std::optional<double> slotDepth, double slotRatio,
                                   const LengthUnit& unit) {
    const std::optional<float> depth =
        slotDepth ? std::optional<float>(unit.toInches(singleOf(*slotDepth))) : std::nullopt;
    const float ratio = singleOf(slotRatio);
    checkSlotWall(depth, depth || ratio != 0.8f ? std::optional<float>(ratio) : std::nullopt,
                  slotDepth ? shownOf(singleOf(*slotDepth)) : "", shownOf(ratio));
    return depth ? std::optional<SlotWall>(SlotWall{*depth, ratio}) : std::nullopt;
}

// A fixed feed's focus from the Python arguments, or none.
std::optional<FeedFocus> focusOf(std::optional<double> frequencyGHz, std::optional<double> offset,
                                 const LengthUnit& unit, bool withEdgeAngle) {
    if (!frequencyGHz && !offset) {
        return std::nullopt;
    }
    FeedFocus focus;
    std::string shown;
    if (offset) {
        const float given = singleOf(*offset);
        focus.offsetInches = unit.toInches(given);
        shown = shownOf(given);
    }
    if (frequencyGHz) {
        focus.frequencyGHz = singleOf(*frequencyGHz);
        shown = shownOf(*focus.frequencyGHz);
    }
    checkFocus(focus, withEdgeAngle, shown);
    return focus;
}

StudyResult response(double aperture, double slant, const py::object& frequencyGHz,
                     const std::vector<double>& levelsDb, const std::string& method,
                     const std::string& unitName, std::optional<double> edgeAngleDegrees,
                     std::optional<double> focusFrequencyGHz, std::optional<double> focusOffset,
                     std::optional<double> slotDepth, double slotRatio) {
    const LengthUnit unit = unitOf(unitName);
    ResponseInputs inputs{0.0f,         0.0f,         {},          methodOf(method),
                          std::nullopt, std::nullopt, std::nullopt};
    std::optional<RangeArgument> frequencies;
    try {
        const HornRadii radii = radiiOf(aperture, slant, unit);
        inputs.apertureRadiusInches = radii.apertureInches;
        inputs.slantRadiusInches = radii.slantInches;
        frequencies.emplace(frequencyGHz, Argument::Frequency);
        checkFrequencyArgument(*frequencies);
        std::vector<std::string> shown;
        for (const double level : levelsDb) {
            inputs.levelsDb.push_back(singleOf(level));
            shown.push_back(shownOf(inputs.levelsDb.back()));
        }
        checkLevels(inputs.levelsDb, inputs.method, shown);
        inputs.edgeAngleDegrees = edgeAngleOf(edgeAngleDegrees);
        inputs.focus =
            focusOf(focusFrequencyGHz, focusOffset, unit, inputs.edgeAngleDegrees.has_value());
        inputs = withFocusFixed(inputs);
        inputs.slots = slotWallOf(slotDepth, slotRatio, unit);
        checkRows(double(frequencies->count()));
        checkHornBounded(radii, highestOf(*frequencies), false);
    } catch (const InputError& error) {
        raiseInputError(error);
    }
    const std::vector<RunColumn<ResponseRow>> columns =
        responseColumns(unit, inputs.levelsDb, inputs.edgeAngleDegrees.has_value(),
                        inputs.focus.has_value(), inputs.slots.has_value());
    auto [rows, warnings] = tableRows(
        columns, unit, frequencies->count(), StudyWarnings("F", "GHz"),
        [&](std::size_t i) { return responseRow(inputs, frequencies->at(i)); },
        [](const ResponseRow& row) { return row.frequencyGHz; });
    StudyResult result = tableResult(columns, std::move(rows), std::move(warnings),
                                     responseMethods(inputs.method, inputs.slots.has_value()));
    if (inputs.slots) {
        result.summary["band"] = bandOf(*result.rows, columns);
    }
    return result;
}

// A pattern's rows (frequency-major) and each frequency's figures.
struct PatternRun {
    Cells rows;
    std::vector<PatternFrequency> figures;
    std::vector<std::string> warnings;
};

PatternRun runPattern(const PatternInputs& inputs, const std::vector<float>& frequencies,
                      const std::vector<double>& angles,
                      const std::vector<RunColumn<PatternRow>>& columns, const LengthUnit& unit) {
    PatternRun run;
    StudyWarnings edges("F", "GHz");
    for (const float frequency : frequencies) {
        const PatternFrequency figures = patternFrequency(inputs, frequency).value();
        keepTexts(edges.add(frequency, figures.flags), run.warnings);
        for (const PatternPoint& point : patternPoints(inputs, figures, angles)) {
            run.rows.push_back(rowCells(columns, PatternRow{figures, point}, unit));
        }
        run.figures.push_back(figures);
    }
    keepTexts(edges.atEnd(), run.warnings);
    return run;
}

// The per-frequency figures of a pattern as arrays beside its grid.
void addFrequencyFigures(StudyResult& result, const PatternRun& run, const LengthUnit& unit,
                         bool withSlots) {
    const auto count = static_cast<py::ssize_t>(run.figures.size());
    py::array_t<double> directivity(count);
    py::array_t<double> centre(count);
    py::array_t<double> deviation(count);
    for (std::size_t i = 0; i < run.figures.size(); ++i) {
        const PatternFrequency& figures = run.figures[i];
        directivity.mutable_data()[i] = figures.axisDirectivityDbi;
        centre.mutable_data()[i] = decimalValue(unit.fromInches(figures.phaseCentreInches));
        deviation.mutable_data()[i] = decimalValue(figures.phaseDeviation);
    }
    const std::string centreName = columnName("phase_centre", unit);
    for (const auto& [name, array] :
         {std::pair<std::string, py::array>{"axis_directivity_dbi", directivity},
          {centreName, centre},
          {"s", deviation}}) {
        result.columns.push_back(name);
        result.arrays[py::str(name)] = array;
    }
    if (!withSlots) {
        return;
    }
    // A real wall's hybrid mode at each frequency (NaN where it has none).
    const double none = std::nan("");
    py::array_t<double> factor(count);
    py::array_t<double> peak(count);
    py::array_t<double> peakTheta(count);
    py::array_t<double> hybridDirectivity(count);
    for (std::size_t i = 0; i < run.figures.size(); ++i) {
        const PatternFrequency& figures = run.figures[i];
        factor.mutable_data()[i] = figures.hybrid ? figures.hybrid->mode().hybridFactor : none;
        peak.mutable_data()[i] = figures.crossPolar ? figures.crossPolar->levelDb : none;
        peakTheta.mutable_data()[i] = figures.crossPolar ? figures.crossPolar->thetaDegrees : none;
        hybridDirectivity.mutable_data()[i] = figures.hybridDirectivityDbi.value_or(none);
    }
    for (const auto& [name, array] : {std::pair<std::string, py::array>{"hybrid_factor", factor},
                                      {"xpol_peak_db", peak},
                                      {"xpol_peak_theta_deg", peakTheta},
                                      {"directivity_hybrid_dbi", hybridDirectivity}}) {
        result.columns.push_back(name);
        result.arrays[py::str(name)] = array;
    }
}

StudyResult pattern(double aperture, double slant, const py::object& frequencyGHz,
                    const py::object& thetaDegrees, const std::string& unitName,
                    std::optional<double> edgeAngleDegrees, std::optional<double> slotDepth,
                    double slotRatio) {
    const LengthUnit unit = unitOf(unitName);
    PatternInputs inputs{0.0f, 0.0f, std::nullopt};
    std::vector<float> frequencies;
    std::vector<double> angles;
    try {
        const HornRadii radii = radiiOf(aperture, slant, unit);
        inputs.apertureRadiusInches = radii.apertureInches;
        inputs.slantRadiusInches = radii.slantInches;
        const RangeArgument frequencyArgument(frequencyGHz, Argument::Frequency);
        checkRows(double(frequencyArgument.count()));
        frequencies = frequencyArgument.values();
        checkFrequencies(frequencies, true);
        const RangeArgument theta(thetaDegrees, Argument::Theta);
        checkRows(double(theta.count()));
        const std::vector<float> thetaValues = theta.values();
        checkAngles(thetaValues);
        angles.assign(thetaValues.begin(), thetaValues.end());
        inputs.edgeAngleDegrees = edgeAngleOf(edgeAngleDegrees);
        inputs.slots = slotWallOf(slotDepth, slotRatio, unit);
        checkRows(double(frequencies.size()) * double(angles.size()));
        checkHornBounded(radii, *std::max_element(frequencies.begin(), frequencies.end()), true);
    } catch (const InputError& error) {
        raiseInputError(error);
    }
    const std::vector<RunColumn<PatternRow>> columns =
        patternColumns(unit, inputs.edgeAngleDegrees.has_value(), inputs.slots.has_value());
    PatternRun run;
    {
        const py::gil_scoped_release released;
        run = runPattern(inputs, frequencies, angles, columns, unit);
    }
    StudyResult result;
    // The axes, then the core columns as frequency x angle grids, then the
    // feed figures (one per frequency).
    const std::size_t angleCount = angles.size();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        py::array array;
        if (i == 0) {
            std::vector<double> values;
            for (const float frequency : frequencies) {
                values.push_back(decimalValue(frequency));
            }
            array = vectorArray(values);
        } else if (i == 1) {
            std::vector<double> values;
            for (std::size_t a = 0; a < angleCount; ++a) {
                values.push_back(decimalValue(run.rows[a][i]));
            }
            array = vectorArray(values);
        } else if (columns[i].core) {
            array = gridArray(run.rows, i, frequencies.size(), angleCount);
        } else {
            std::vector<double> values;
            for (std::size_t f = 0; f < frequencies.size(); ++f) {
                values.push_back(decimalValue(run.rows[f * angleCount][i]));
            }
            array = vectorArray(values);
        }
        result.columns.push_back(columns[i].name);
        result.arrays[py::str(columns[i].name)] = array;
    }
    addFrequencyFigures(result, run, unit, inputs.slots.has_value());
    result.warnings = std::move(run.warnings);
    result.notes = patternMethods(inputs.slots.has_value());
    issueWarnings(result.warnings);
    return result;
}

// The feed inputs from exactly one geometry and exactly one target.
FeedInputs feedInputsOf(double frequencyGHz, std::optional<double> fOverD,
                        std::optional<double> edgeAngleDegrees,
                        std::optional<double> edgeIlluminationDb, std::optional<double> edgeTaperDb,
                        bool best) {
    if (fOverD.has_value() == edgeAngleDegrees.has_value()) {
        throw py::value_error("give exactly one of f_over_d and edge_angle_deg");
    }
    if (int(edgeIlluminationDb.has_value()) + int(edgeTaperDb.has_value()) + int(best) != 1) {
        throw py::value_error(
            "give exactly one of edge_illumination_db, edge_taper_db and best=True");
    }
    FeedInputs inputs{singleOf(frequencyGHz), 0.0f, FeedTarget::Best, 0.0f};
    checkPositive(inputs.frequencyGHz, Argument::Frequency, shownOf(inputs.frequencyGHz));
    if (fOverD) {
        const float given = singleOf(*fOverD);
        inputs.edgeAngleDegrees = checkFOverD(given, shownOf(given));
    } else {
        inputs.edgeAngleDegrees = *edgeAngleOf(edgeAngleDegrees);
    }
    if (!best) {
        inputs.target = edgeIlluminationDb ? FeedTarget::EdgeIllumination : FeedTarget::EdgeTaper;
        inputs.targetDb = singleOf(edgeIlluminationDb ? *edgeIlluminationDb : *edgeTaperDb);
        checkFeedTarget(inputs, shownOf(inputs.targetDb));
    }
    return inputs;
}

py::dict feedSummaryOf(const std::vector<FeedRow>& rows, std::optional<std::size_t> best,
                       const FeedInputs& inputs) {
    py::dict summary;
    summary["best_s"] = best ? py::cast(decimalValue(rows[*best].s)) : py::none();
    summary["best_aperture_eff"] =
        best ? py::cast(rows[*best].horn->feed->apertureEfficiency) : py::none();
    summary["edge_angle_deg"] = decimalValue(inputs.edgeAngleDegrees);
    summary["space_loss_db"] = spaceLossDb(inputs.edgeAngleDegrees);
    return summary;
}

StudyResult feed(double frequencyGHz, std::optional<double> fOverD,
                 std::optional<double> edgeAngleDegrees, std::optional<double> edgeIlluminationDb,
                 std::optional<double> edgeTaperDb, bool best, const py::object& s,
                 const std::string& unitName) {
    const LengthUnit unit = unitOf(unitName);
    FeedInputs inputs{};
    std::optional<RangeArgument> sweep;
    try {
        inputs = feedInputsOf(frequencyGHz, fOverD, edgeAngleDegrees, edgeIlluminationDb,
                              edgeTaperDb, best);
        sweep.emplace(s, Argument::S);
        const Argument geometry = fOverD ? Argument::FOverD : Argument::EdgeAngle;
        const std::string shown = shownOf(singleOf(fOverD ? *fOverD : *edgeAngleDegrees));
        if (sweep->sweep()) {
            checkFeedSweep(inputs, *sweep->sweep(), geometry, shown);
        } else {
            checkFeedValues(inputs, sweep->values(), geometry, shown);
        }
    } catch (const InputError& error) {
        raiseInputError(error);
    }
    const std::vector<RunColumn<FeedRow>> columns = feedColumns(unit);
    std::vector<FeedRow> rows;
    std::vector<std::string> warnings;
    std::optional<std::size_t> bestRow;
    Cells cells;
    {
        const py::gil_scoped_release released;
        StudyWarnings edges("S", "");
        for (std::size_t i = 0; i < sweep->count(); ++i) {
            rows.push_back(feedRow(inputs, sweep->at(i)));
            keepTexts(edges.add(rows.back().s, rows.back().flags), warnings);
        }
        keepTexts(edges.atEnd(), warnings);
        bestRow = markBestFeed(rows);
        for (const FeedRow& row : rows) {
            cells.push_back(rowCells(columns, row, unit));
        }
    }
    StudyResult result =
        tableResult(columns, std::move(cells), std::move(warnings), feedMethods(inputs.target));
    result.summary = feedSummaryOf(rows, bestRow, inputs);
    return result;
}

// The profile's inputs from the Python arguments, in millimetres.
struct ProfileArguments {
    std::pair<double, double> bandGHz;
    double aperture;
    std::optional<double> slant, length;
    std::optional<std::string> shape;
    std::optional<double> foFactor, inputRadius;
    double pitchDivisor, slotRatio;
    std::string converter;
    int converterSlots;
    double firstDepth, minSlotRatio, shapeA, rho, gamma;
    std::optional<int> slots;
    std::optional<double> wall;
};

double readAs(double value) {
    return decimalValue(StudyCell{singleOf(value)});
}

ProfileInputs profileInputsOf(const ProfileArguments& given, const LengthUnit& unit) {
    const double millimetres = millimetresPerUnit(unit);
    const auto length = [&](std::optional<double> value) {
        return value ? std::optional<double>(std::isinf(*value) ? *value
                                                                : readAs(*value) * millimetres)
                     : std::nullopt;
    };
    if (given.slant.has_value() == given.length.has_value()) {
        throw py::value_error("give exactly one of slant (the cone) and length with shape");
    }
    if (given.length && !given.shape) {
        throw py::value_error("shape: a length needs a shape");
    }
    ProfileInputs inputs;
    inputs.fMinGHz = readAs(given.bandGHz.first);
    inputs.fMaxGHz = readAs(given.bandGHz.second);
    inputs.apertureRadiusMm = readAs(given.aperture) * millimetres;
    inputs.slantRadiusMm = length(given.slant);
    inputs.lengthMm = length(given.length);
    if (given.shape) {
        const std::optional<Shape> shape = profile::shapeNamed(lowerCase(*given.shape));
        if (!shape) {
            throw py::value_error("shape: '" + *given.shape + "' is no profile shape");
        }
        if (given.slant && *shape != Shape::Linear) {
            throw py::value_error("shape: a shape other than linear takes length, not slant");
        }
        inputs.shape = *shape;
    }
    const std::string converter = lowerCase(given.converter);
    if (converter != "variable-depth" && converter != "variable-width") {
        throw py::value_error("converter: '" + given.converter +
                              "' is neither variable-depth nor variable-width");
    }
    inputs.converter =
        converter == "variable-depth" ? ConverterKind::VariableDepth : ConverterKind::VariableWidth;
    inputs.foFactor =
        given.foFactor ? std::optional<double>(readAs(*given.foFactor)) : std::nullopt;
    inputs.inputRadiusMm = length(given.inputRadius);
    inputs.wallMm = length(given.wall);
    inputs.pitchDivisor = readAs(given.pitchDivisor);
    inputs.slotRatio = readAs(given.slotRatio);
    inputs.converterSlots = given.converterSlots;
    inputs.firstDepth = readAs(given.firstDepth);
    inputs.minSlotRatio = readAs(given.minSlotRatio);
    inputs.shapeParameters = {readAs(given.shapeA), readAs(given.rho), readAs(given.gamma)};
    inputs.slots = given.slots;
    return inputs;
}

StudyResult profileStudy(const ProfileArguments& given, const std::string& unitName) {
    const LengthUnit unit = unitOf(unitName);
    const ProfileInputs inputs = profileInputsOf(given, unit);
    try {
        checkProfile(inputs);
    } catch (const InputError& error) {
        raiseInputError(error);
    }
    const HornProfile profile = designProfile(inputs);
    std::vector<std::vector<BandRun>> band;
    const std::vector<RunColumn<ProfileSlot>> columns = profileColumns(unit);
    Cells rows;
    for (const ProfileSlot& slot : profile.slots) {
        rows.push_back(rowCells(columns, slot, unit));
    }
    std::vector<std::string> warnings;
    if (inputs.shape != Shape::Linear) {
        warnings.emplace_back(kShapeNote);
    }
    StudyResult result =
        tableResult(columns, std::move(rows), std::move(warnings), profileMethods());
    for (const ProfileFigure& figure : profileSummary(profile, unit)) {
        if (std::holds_alternative<StudyWord>(figure.value)) {
            result.summary[py::str(figure.name)] = shortestDecimal(figure.value);
        } else {
            result.summary[py::str(figure.name)] = decimalValue(figure.value);
        }
    }
    if (inputs.shape != Shape::Linear) {
        result.summary["note"] = std::string(kShapeNote);
    }
    {
        const py::gil_scoped_release released;
        band = profileCrossPolarBand(profile);
    }
    result.summary["band"] = bandList(band, crossPolarBandLimits());
    const std::vector<OutlinePoint> outline = profileOutline(profile);
    py::array_t<double> points({static_cast<py::ssize_t>(outline.size()), py::ssize_t{2}});
    const double millimetres = millimetresPerUnit(unit);
    for (std::size_t i = 0; i < outline.size(); ++i) {
        points.mutable_data()[2 * i] = outline[i].zMm / millimetres;
        points.mutable_data()[2 * i + 1] = outline[i].rMm / millimetres;
    }
    result.outline = points;
    return result;
}

}  // namespace
}  // namespace flaron::python

PYBIND11_MODULE(flaron, module) {
    using namespace flaron::python;  // NOLINT: the module's own functions
    module.doc() =
        "FLARON: conical corrugated horns designed to a beamwidth, their frequency "
        "response and far-field pattern, as NumPy arrays.";
    module.attr("__version__") = FLARON_VERSION;
    bindStudyResult(module);
    module.def("design", &design, py::arg("frequency_ghz"), py::arg("beamwidth_deg"),
               py::arg("level_db") = 10.0, py::arg("s") = py::make_tuple(0.0, 1.0, 0.1),
               py::arg("method") = "pattern", py::arg("unit") = "mm",
               py::arg("edge_angle_deg") = py::none(), kDesignDoc);
    module.def("response", &response, py::arg("aperture"), py::arg("slant"),
               py::arg("frequency_ghz"),
               py::arg("levels_db") = std::vector<double>{3.0, 6.0, 10.0, 20.0},
               py::arg("method") = "pattern", py::arg("unit") = "mm",
               py::arg("edge_angle_deg") = py::none(), py::arg("focus_frequency_ghz") = py::none(),
               py::arg("focus_offset") = py::none(), py::arg("slot_depth") = py::none(),
               py::arg("slot_ratio") = 0.8, kResponseDoc);
    module.def("feed", &feed, py::arg("frequency_ghz"), py::arg("f_over_d") = py::none(),
               py::arg("edge_angle_deg") = py::none(), py::arg("edge_illumination_db") = py::none(),
               py::arg("edge_taper_db") = py::none(), py::arg("best") = false,
               py::arg("s") = py::make_tuple(0.0, 1.0, 0.1), py::arg("unit") = "mm", kFeedDoc);
    module.def(
        "profile",
        [](std::pair<double, double> bandGHz, double aperture, std::optional<double> slant,
           std::optional<double> length, std::optional<std::string> shape,
           std::optional<double> foFactor, std::optional<double> inputRadius, double pitchDivisor,
           double slotRatio, const std::string& converter, int converterSlots, double firstDepth,
           double minSlotRatio, double shapeA, double rho, double gamma, std::optional<int> slots,
           std::optional<double> wall, const std::string& unit) {
            return profileStudy({bandGHz, aperture, slant, length, shape, foFactor, inputRadius,
                                 pitchDivisor, slotRatio, converter, converterSlots, firstDepth,
                                 minSlotRatio, shapeA, rho, gamma, slots, wall},
                                unit);
        },
        py::arg("band_ghz"), py::arg("aperture"), py::arg("slant") = py::none(),
        py::arg("length") = py::none(), py::arg("shape") = py::none(),
        py::arg("fo_factor") = py::none(), py::arg("input_radius") = py::none(),
        py::arg("pitch_divisor") = 8.0, py::arg("slot_ratio") = 0.8,
        py::arg("converter") = "variable-depth", py::arg("converter_slots") = 5,
        py::arg("first_depth") = 0.42, py::arg("min_slot_ratio") = 0.125, py::arg("shape_a") = 1.0,
        py::arg("rho") = 2.0, py::arg("gamma") = 1.0, py::arg("slots") = py::none(),
        py::arg("wall") = py::none(), py::arg("unit") = "mm", kProfileDoc);
    module.def("pattern", &pattern, py::arg("aperture"), py::arg("slant"), py::arg("frequency_ghz"),
               py::arg("theta_deg") = py::make_tuple(0.0, 180.0, 0.5), py::arg("unit") = "mm",
               py::arg("edge_angle_deg") = py::none(), py::arg("slot_depth") = py::none(),
               py::arg("slot_ratio") = 0.8, kPatternDoc);
}
