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

}  // namespace

void runPattern(const PatternStudy& study, const CommonOptions& common) {
    const LengthUnit& unit = common.unit;
    const std::vector<Column> columns{{"frequency_ghz", 4}, {"theta_deg", 2},
                                      {"level_db", 3},      {"directivity_dbi", 3},
                                      {"phase_deg", 2},     {"phase_pc_deg", 2}};
    nlohmann::json frequencies = nlohmann::json::array();
    for (const float frequency : study.frequenciesGHz) {
        frequencies.push_back(frequency);
    }
    RunDescription description{
        "pattern",
        {{"given", common.given},
         {"used",
          {{"aperture", study.radii.typedAperture},
           {"slant", std::isinf(study.radii.typedSlant) ? nlohmann::json("inf")
                                                        : nlohmann::json(study.radii.typedSlant)},
           {"frequency_ghz", frequencies},
           {"theta_deg", {study.theta.start, study.theta.stop, study.theta.step}},
           {"unit", unit.name},
           {"edge_angle_deg", edgeAngleJson(common)}}}},
        baseUnits(unit),
        commonMethods()};
    description.methods["pattern"] = "aperture integral, order chosen from u and S";
    description.methods["directivity"] = "integration over the sphere";

    std::vector<double> thetas;
    const std::size_t angleCount = study.theta.count();
    thetas.reserve(angleCount);
    for (std::size_t i = 0; i < angleCount; ++i) {
        thetas.push_back(study.theta.at(i));
    }

    const bool cut = common.format == Format::Cut;
    StudyOutput out(common, description, columns);
    PatternCurves curves{
        "Horn of aperture radius " + shortestFloat(study.radii.typedAperture) + " " +
            std::string(unit.name) + ", slant radius " + shortestFloat(study.radii.typedSlant) +
            " " + std::string(unit.name) + ": far field",
        {},
        common.edgeAngleDegrees ? std::optional<double>(*common.edgeAngleDegrees) : std::nullopt};
    nlohmann::json summary = nlohmann::json::array();
    std::vector<std::string> footer;
    Progress progress(study.frequenciesGHz.size());
    std::size_t done = 0;
    for (const float frequency : study.frequenciesGHz) {
        const Horn horn{frequency, study.radii.apertureInches, study.radii.slantInches};
        const HornResponse response =
            hornResponse(frequency, study.radii.apertureInches, study.radii.slantInches,
                         kTenDecibelIndex, kTableLevels);
        out.checkPhaseDeviation(response.phaseDeviation);
        const HornResult<RadiationPattern> pattern = radiationPattern(horn, thetas);
        if (!pattern) {
            continue;  // refused before the run: slant radius and aperture make a cone
        }
        nlohmann::json entry{
            {"frequency_ghz", frequency},
            {"axis_directivity_dbi", pattern->axisDirectivityDbi},
            {"gain_dbi", response.gain},
            {suffixed("phase_centre", unit), unit.fromInches(pattern->phaseCentreInches)},
            {"s", response.phaseDeviation}};
        std::string footerLine = shortestFloat(frequency) + " GHz: directivity " +
                                 fixed(pattern->axisDirectivityDbi, 2) + " dBi, phase centre " +
                                 fixed(unit.fromInches(pattern->phaseCentreInches), 4) + " " +
                                 std::string(unit.name);
        if (common.edgeAngleDegrees) {
            const HornResult<FeedFigures> feed = reflectorFeed(horn, *common.edgeAngleDegrees);
            if (feed) {
                entry["feed"] = feedJson(feed.value());
                footerLine += "; at " + shortestFloat(*common.edgeAngleDegrees) +
                              " deg: edge taper " + fixed(feed->edgeTaperDb, 2) +
                              " dB, edge illumination " + fixed(feed->edgeIlluminationDb, 2) +
                              " dB, efficiencies: spillover " +
                              fixed(feed->spilloverEfficiency, 4) + ", illumination " +
                              fixed(feed->illuminationEfficiency, 4) + ", phase " +
                              fixed(feed->phaseEfficiency, 4) + ", aperture " +
                              fixed(feed->apertureEfficiency, 4);
            }
        }
        summary.push_back(std::move(entry));
        if (!common.plotPath.empty()) {
            PatternCurves::Cut plotted{frequency, {}, {}, {}};
            for (const PatternPoint& point : pattern->points) {
                plotted.theta.push_back(point.thetaDegrees);
                plotted.level.push_back(point.levelDb);
                plotted.phaseAboutCentre.push_back(
                    point.phaseAboutCentreDegrees.value_or(std::nan("")));
            }
            curves.cuts.push_back(std::move(plotted));
        }
        footer.push_back(std::move(footerLine));

        if (cut) {
            for (const float phi : study.phiDegrees) {
                const std::string title =
                    "FLARON corrugated horn a=" + shortestFloat(study.radii.typedAperture) + " " +
                    std::string(unit.name) + " R=" + shortestFloat(study.radii.typedSlant) + " " +
                    std::string(unit.name) + " F=" + shortestFloat(frequency) +
                    " GHz phi=" + shortestFloat(phi) + " deg, phase about the " +
                    (study.aboutPhaseCentre ? "phase centre" : "aperture centre");
                writeCut(out.output(), title, study.theta, phi, pattern->points,
                         study.aboutPhaseCentre);
            }
            out.output().rowDone();
        } else {
            for (const PatternPoint& point : pattern->points) {
                const auto phase = [](const std::optional<double>& value) {
                    return value ? Cell{*value} : Cell{};
                };
                out.rows().row({frequency, static_cast<float>(point.thetaDegrees), point.levelDb,
                                point.directivityDbi, phase(point.phaseDegrees),
                                phase(point.phaseAboutCentreDegrees)});
            }
        }
        progress.tick(++done);
    }
    out.finish(summary, footer);
    if (!common.plotPath.empty()) {
        writeSvg(common.plotPath, plot::renderSvg({patternFigure(curves)}, curves.title));
    }
}

}  // namespace flaron::cli
