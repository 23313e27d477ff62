// The pattern command: the far field of one horn at one or more frequencies,
// as rows of any format or as a reflector-code .cut file.

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "cli/commands.hpp"
#include "cli/study_parts.hpp"
#include "cli/study_plots.hpp"
#include "horn/radiation_pattern.hpp"
#include "horn/table_method.hpp"

namespace flaron::cli {
namespace {

constexpr int kTenDecibelIndex = 3;

// One cut of the .cut file: a text line, the header line, and per angle the
// co-polar and cross-polar fields (Ludwig 3, ICOMP 3) of a polar cut
// (ICUT 1) with two components (NCOMP 2). |co|^2 is the directivity; the
// model's cross-polar field is zero.
void writeCut(Output& output, const std::string& title, const Range& theta, float phi,
              const std::vector<PatternPoint>& points, bool aboutPhaseCentre) {
    std::array<char, 160> line{};
    output.write(title + "\n");
    std::snprintf(line.data(), line.size(), "%.10E %.10E %zu %.10E 3 1 2\n", double(theta.start),
                  double(theta.step), points.size(), double(phi));
    output.write(line.data());
    for (const PatternPoint& point : points) {
        double real = 0.0;
        double imaginary = 0.0;
        const std::optional<double>& phase =
            aboutPhaseCentre ? point.phaseAboutCentreDegrees : point.phaseDegrees;
        if (phase) {
            const double amplitude = std::pow(10.0, point.directivityDbi / 20.0);
            const double radians = *phase * std::numbers::pi / 180.0;
            real = amplitude * std::cos(radians);
            imaginary = amplitude * std::sin(radians);
        }
        std::snprintf(line.data(), line.size(), "%18.10E%18.10E%18.10E%18.10E\n", real, imaginary,
                      0.0, 0.0);
        output.write(line.data());
    }
}

std::string fixed(double value, int decimals) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
    return text.data();
}

std::string shortestFloat(float value) {
    return shortestDecimal(Cell{value});
}

std::vector<Column> patternColumns(const CommonOptions& common) {
    std::vector<Column> columns{
        {"frequency_ghz", 4, "frequency"}, {"theta_deg", 2, "theta"},
        {"level_db", 3, "level"},          {"directivity_dbi", 3, "directivity"},
        {"phase_deg", 2, "phase"},         {"phase_pc_deg", 2, "phase pc"}};
    if (common.edgeAngleDegrees) {
        // The feed figures of each frequency, on every row of it; the table
        // gives them once each in its footer.
        addFeedColumns(columns);
        for (std::size_t i = columns.size() - 6; i < columns.size(); ++i) {
            columns[i].core = false;
        }
    }
    return columns;
}

RunDescription patternDescription(const PatternStudy& study, const CommonOptions& common) {
    RunDescription description{"pattern",
                               {{"given", common.given},
                                {"used",
                                 {{"aperture", jsonValue(study.radii.typedAperture)},
                                  {"slant", slantJson(study.radii)},
                                  {"frequency_ghz", valuesJson(study.frequenciesGHz)},
                                  {"theta_deg", nullptr},
                                  {"unit", common.unit.name},
                                  {"edge_angle_deg", edgeAngleJson(common)}}}},
                               baseUnits(common.unit),
                               commonMethods(Method::Pattern)};
    if (study.frequencyRange) {
        description.inputs["used"]["frequency_ghz"] =
            rangeJson("frequency_ghz", *study.frequencyRange, description);
    }
    description.inputs["used"]["theta_deg"] = rangeJson("theta_deg", study.theta, description);
    description.methods["pattern"] = "aperture integral, quadrature order chosen from u and S";
    description.methods["directivity"] = "integrated over the sphere";
    return description;
}

std::string feedFooter(float edgeAngle, const FeedFigures& feed) {
    return "; at " + shortestFloat(edgeAngle) + " deg: edge taper " + fixed(feed.edgeTaperDb, 2) +
           " dB, edge illumination " + fixed(feed.edgeIlluminationDb, 2) +
           " dB, efficiencies: spillover " + fixed(feed.spilloverEfficiency, 4) +
           ", illumination " + fixed(feed.illuminationEfficiency, 4) + ", phase " +
           fixed(feed.phaseEfficiency, 4) + ", aperture " + fixed(feed.apertureEfficiency, 4);
}

// What one frequency adds to the summary, the footer and the plot.
struct PatternSummary {
    nlohmann::ordered_json entries = nlohmann::ordered_json::array();
    std::vector<std::string> footer;
    PatternCurves curves;
    FlaggedRows belowCutOff;
};

void summarise(PatternSummary& summary, const Horn& horn, const RadiationPattern& pattern,
               const HornResult<FeedFigures>* feed, const CommonOptions& common) {
    const LengthUnit& unit = common.unit;
    const HornResponse response =
        hornResponse(horn.frequencyGHz, horn.apertureRadiusInches, horn.slantRadiusInches,
                     kTenDecibelIndex, kTableLevels);
    nlohmann::ordered_json entry{
        {"frequency_ghz", jsonValue(horn.frequencyGHz)},
        {"axis_directivity_dbi", pattern.axisDirectivityDbi},
        {"gain_dbi", pattern.axisDirectivityDbi},
        {suffixed("phase_centre", unit), jsonValue(unit.fromInches(pattern.phaseCentreInches))},
        {"s", jsonValue(response.phaseDeviation)}};
    std::string footerLine = shortestFloat(horn.frequencyGHz) + " GHz: directivity " +
                             fixed(pattern.axisDirectivityDbi, 2) + " dBi, phase centre " +
                             fixed(unit.fromInches(pattern.phaseCentreInches), 4) + " " +
                             std::string(unit.name);
    if (feed != nullptr && *feed) {
        entry["feed"] = feedJson(feed->value());
        footerLine += feedFooter(*common.edgeAngleDegrees, feed->value());
    }
    summary.entries.push_back(std::move(entry));
    summary.footer.push_back(std::move(footerLine));
    if (!common.plotPath.empty()) {
        PatternCurves::Cut plotted{horn.frequencyGHz, {}, {}, {}};
        for (const PatternPoint& point : pattern.points) {
            plotted.theta.push_back(point.thetaDegrees);
            plotted.level.push_back(point.levelDb);
            plotted.phaseAboutCentre.push_back(
                point.phaseAboutCentreDegrees.value_or(std::nan("")));
        }
        summary.curves.cuts.push_back(std::move(plotted));
    }
}

void writeCuts(Output& output, const PatternStudy& study, const CommonOptions& common,
               float frequency, const RadiationPattern& pattern) {
    const std::string unit(common.unit.name);
    for (const float phi : study.phiDegrees) {
        std::string title = "FLARON corrugated horn a=" + shortestFloat(study.radii.typedAperture);
        title += " " + unit + " R=" + shortestFloat(study.radii.typedSlant);
        title += " " + unit + " F=" + shortestFloat(frequency);
        title += " GHz phi=" + shortestFloat(phi) + " deg, phase about the ";
        title += study.aboutPhaseCentre ? "phase centre" : "aperture centre";
        writeCut(output, title, study.theta, phi, pattern.points, study.aboutPhaseCentre);
    }
    output.rowDone();
}

void writeRows(RowWriter& rows, float frequency, const RadiationPattern& pattern,
               const HornResult<FeedFigures>* feed) {
    const auto phase = [](const std::optional<double>& value) {
        return value ? Cell{*value} : Cell{};
    };
    std::vector<Cell> cells;
    for (const PatternPoint& point : pattern.points) {
        cells = {frequency,
                 static_cast<float>(point.thetaDegrees),
                 point.levelDb,
                 point.directivityDbi,
                 phase(point.phaseDegrees),
                 phase(point.phaseAboutCentreDegrees)};
        if (feed != nullptr) {
            for (const double value : feedValues(*feed)) {
                cells.push_back(std::isnan(value) ? Cell{} : Cell{value});
            }
        }
        rows.row(cells);
    }
}

}  // namespace

void runPattern(const PatternStudy& study, const CommonOptions& common) {
    std::vector<double> thetas;
    const std::size_t angleCount = study.theta.count();
    thetas.reserve(angleCount);
    for (std::size_t i = 0; i < angleCount; ++i) {
        thetas.push_back(study.theta.at(i));
    }
    StudyOutput out(common, patternDescription(study, common), patternColumns(common));
    const std::string unit(common.unit.name);
    PatternSummary summary;
    summary.curves = {
        "Horn of aperture radius " + shortestFloat(study.radii.typedAperture) + " " + unit +
            ", slant radius " + shortestFloat(study.radii.typedSlant) + " " + unit + ": far field",
        {},
        common.edgeAngleDegrees ? std::optional<double>(*common.edgeAngleDegrees) : std::nullopt};
    Progress progress(study.frequenciesGHz.size());
    std::size_t done = 0;
    for (const float frequency : study.frequenciesGHz) {
        const Horn horn{frequency, study.radii.apertureInches, study.radii.slantInches};
        out.checkPhaseDeviation(phaseDeviationOf(horn));
        if (isBelowCutOff(horn)) {
            summary.belowCutOff.add(frequency);
        }
        const HornResult<RadiationPattern> pattern = radiationPattern(horn, thetas);
        if (!pattern) {
            continue;  // refused before the run: the radii make an aperture
        }
        std::optional<HornResult<FeedFigures>> feed;
        if (common.edgeAngleDegrees) {
            feed = reflectorFeed(horn, *common.edgeAngleDegrees);
        }
        const HornResult<FeedFigures>* feedOrNone = feed ? &*feed : nullptr;
        summarise(summary, horn, pattern.value(), feedOrNone, common);
        if (common.format == Format::Cut) {
            writeCuts(out.output(), study, common, frequency, pattern.value());
        } else {
            writeRows(out.rows(), frequency, pattern.value(), feedOrNone);
        }
        progress.tick(++done);
    }
    edgeWarning(out.warnings(), ModelEdge::BelowCutOff, summary.belowCutOff,
                summary.belowCutOff.where("F", "GHz"));
    out.finish(summary.entries, summary.footer, [&](const PlotRecorder& /*recorded*/) {
        return PlotDocument{{patternFigure(summary.curves)}, summary.curves.title};
    });
}

}  // namespace flaron::cli
