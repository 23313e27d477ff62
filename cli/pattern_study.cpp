// The pattern command: the far field of one horn at one or more frequencies,
// as rows of any format or as a reflector-code .cut file.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "commands.hpp"
#include "study_parts.hpp"
#include "study_plots.hpp"
#include "thinning.hpp"

namespace flaron::cli {
namespace {

// One cut of the .cut file: a text line, the header line, and per angle the
// co-polar and cross-polar fields (Ludwig 3, ICOMP 3) of a polar cut
// (ICUT 1) with two components (NCOMP 2). |co|^2 is the directivity; the
// balanced model's cross-polar field is zero, a real wall's hybrid mode
// gives co = (A + B)/2 + ((A - B)/2) cos 2 phi and cross = ((A - B)/2) sin 2 phi,
// with |co|^2 + |cross|^2 its directivity.
void writeCutHeader(Output& output, const std::string& title, const Range& theta, float phi) {
    std::array<char, 160> line{};
    output.write(title + "\n");
    std::snprintf(line.data(), line.size(), "%.10E %.10E %zu %.10E 3 1 2\n", double(theta.start),
                  double(theta.step), theta.count(), double(phi));
    output.write(line.data());
}

void writeCutRows(Output& output, const std::vector<PatternPoint>& points, bool aboutPhaseCentre,
                  float phiDegrees) {
    std::array<char, 160> line{};
    const double phi = double(phiDegrees) * std::numbers::pi / 180.0;
    for (const PatternPoint& point : points) {
        if (point.hybrid) {
            // A real wall's hybrid mode: Ludwig-3 co- and cross-polar fields
            // of the plane.
            const HybridPoint& hybrid = *point.hybrid;
            const std::complex<double> a = aboutPhaseCentre ? hybrid.aAboutCentre : hybrid.a;
            const std::complex<double> b = aboutPhaseCentre ? hybrid.bAboutCentre : hybrid.b;
            const HybridField field{a, b};
            const std::complex<double> co = HybridFarField::coPolar(field, phi);
            const std::complex<double> cross = HybridFarField::crossPolar(field, phi);
            std::snprintf(line.data(), line.size(), "%18.10E%18.10E%18.10E%18.10E\n", co.real(),
                          co.imag(), cross.real(), cross.imag());
            output.write(line.data());
            continue;
        }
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

std::string shortestFloat(float value) {
    return shortestDecimal(Cell{value});
}

RunDescription patternDescription(const PatternStudy& study, const CommonOptions& common) {
    RunDescription description{"pattern",
                               {{"given", common.given},
                                {"used",
                                 {{"aperture", jsonValue(study.radii.givenAperture)},
                                  {"slant", slantJson(study.radii)},
                                  {"frequency_ghz", valuesJson(study.frequenciesGHz)},
                                  {"theta_deg", nullptr},
                                  {"unit", common.unit.name},
                                  {"edge_angle_deg", edgeAngleJson(common)}}}},
                               baseUnits(common.unit),
                               methodsJson(patternMethods(study.slots.has_value()))};
    if (study.slots) {
        description.inputs["used"]["slot_depth"] = jsonValue(study.typedSlotDepth);
        description.inputs["used"]["slot_ratio"] = jsonValue(study.slots->slotRatio);
    }
    if (study.frequencyRange) {
        description.inputs["used"]["frequency_ghz"] =
            rangeJson("frequency_ghz", *study.frequencyRange, description);
    }
    description.inputs["used"]["theta_deg"] = rangeJson("theta_deg", study.theta, description);
    return description;
}

std::string feedFooter(float edgeAngle, const FeedFigures& feed) {
    return "; at " + shortestFloat(edgeAngle) + " deg: edge taper " +
           fixedDecimals(feed.edgeTaperDb, 2) + " dB, edge illumination " +
           fixedDecimals(feed.edgeIlluminationDb, 2) + " dB, efficiencies: spillover " +
           fixedDecimals(feed.spilloverEfficiency, 4) + ", illumination " +
           fixedDecimals(feed.illuminationEfficiency, 4) + ", phase " +
           fixedDecimals(feed.phaseEfficiency, 4) + ", aperture " +
           fixedDecimals(feed.apertureEfficiency, 4);
}

// What one frequency adds to the summary, the footer and the plot.
struct PatternSummary {
    RunSummary run;  // an entry and a footer line per frequency
    PatternCurves curves;
};

void summarise(PatternSummary& summary, const PatternFrequency& figures,
               const CommonOptions& common) {
    const LengthUnit& unit = common.unit;
    nlohmann::ordered_json entry{
        {"frequency_ghz", jsonValue(figures.frequencyGHz)},
        {"axis_directivity_dbi", figures.axisDirectivityDbi},
        {"gain_dbi", figures.axisDirectivityDbi},
        {columnName("phase_centre", unit), jsonValue(unit.fromInches(figures.phaseCentreInches))},
        {"s", jsonValue(figures.phaseDeviation)}};
    std::string footerLine = shortestFloat(figures.frequencyGHz) + " GHz: directivity " +
                             fixedDecimals(figures.axisDirectivityDbi, 2) + " dBi, phase centre " +
                             fixedDecimals(unit.fromInches(figures.phaseCentreInches), 4) + " " +
                             std::string(unit.name);
    if (figures.feed) {
        entry["feed"] = feedJson(*figures.feed);
        footerLine += feedFooter(*common.edgeAngleDegrees, *figures.feed);
    }
    if (figures.hybrid) {
        const HybridMode& mode = figures.hybrid->mode();
        entry["hybrid"] = {{"hybrid_factor", mode.hybridFactor},
                           {"beta_over_k", mode.betaOverK},
                           {"xpol_peak_db", figures.crossPolar->levelDb},
                           {"xpol_peak_theta_deg", figures.crossPolar->thetaDegrees},
                           {"directivity_hybrid_dbi", *figures.hybridDirectivityDbi}};
        footerLine += "; hybrid mode: Lambda " + fixedDecimals(mode.hybridFactor, 4) +
                      ", cross-polar peak " + fixedDecimals(figures.crossPolar->levelDb, 2) +
                      " dB at " + fixedDecimals(figures.crossPolar->thetaDegrees, 2) +
                      " deg, directivity " + fixedDecimals(*figures.hybridDirectivityDbi, 2) +
                      " dBi";
    }
    summary.run.addEntry(entry, footerLine);
}

// Frequencies a plot draws at most: more curves would only hide each other
// and make a legend longer than the figure.
constexpr std::size_t kMostPlottedFrequencies = 12;

// The indices of the frequencies a plot draws: all of them, or that many
// spread evenly from the first to the last.
std::vector<std::size_t> plottedFrequencies(std::size_t count) {
    std::vector<std::size_t> chosen;
    if (count <= kMostPlottedFrequencies) {
        for (std::size_t i = 0; i < count; ++i) {
            chosen.push_back(i);
        }
        return chosen;
    }
    for (std::size_t k = 0; k < kMostPlottedFrequencies; ++k) {
        chosen.push_back(k * (count - 1) / (kMostPlottedFrequencies - 1));
    }
    return chosen;
}

// One frequency's curve as its blocks arrive, thinned to the extremes of
// each bucket of angles (cli/thinning.hpp), so that its memory is bounded
// however many angles the pattern has.
class CurveThinner {
public:
    CurveThinner(float frequencyGHz, std::size_t angles)
        : frequency_(frequencyGHz), bucketRows_(bucketRowsFor(angles)) {}

    void add(const std::vector<PatternPoint>& points) {
        const double none = std::nan("");
        for (const PatternPoint& point : points) {
            const std::optional<HybridPoint>& hybrid = point.hybrid;
            bucket_.push_back({point.thetaDegrees, point.levelDb,
                               point.phaseAboutCentreDegrees.value_or(none),
                               hybrid ? hybrid->coEDb : none, hybrid ? hybrid->coHDb : none,
                               hybrid ? hybrid->co45Db : none, hybrid ? hybrid->xpol45Db : none});
            if (bucket_.size() == bucketRows_) {
                keepExtremes(bucket_, kept_, [](const Point& p) { return p; });
            }
        }
    }

    PatternCurves::Cut finish() {
        keepExtremes(bucket_, kept_, [](const Point& p) { return p; });
        PatternCurves::Cut cut{frequency_, {}, {}, {}, {}};
        for (const Point& point : kept_) {
            cut.theta.push_back(point[0]);
            cut.level.push_back(point[1]);
            cut.phaseAboutCentre.push_back(point[2]);
            for (std::size_t plane = 0; plane < cut.hybrid.size(); ++plane) {
                cut.hybrid[plane].push_back(point[3 + plane]);
            }
        }
        return cut;
    }

private:
    // theta, level, phase about the centre, then the hybrid mode's co E,
    // co H, co 45 and cross 45 (NaN without slots).
    using Point = std::array<double, 7>;
    float frequency_;
    std::size_t bucketRows_;
    std::vector<Point> bucket_;
    std::vector<Point> kept_;
};

// Angles are computed and written a block at a time, so that a pattern of
// millions of angles takes bounded memory; the directivity and phase centre
// of the frequency are shared by its blocks (farFieldOf keeps its pattern).
constexpr std::size_t kAnglesPerBlock = 4096;

template <class Use>
void forEachBlock(const PatternInputs& inputs, const PatternFrequency& figures, const Range& theta,
                  Use&& use) {
    const std::size_t total = theta.count();
    std::vector<double> angles;
    for (std::size_t first = 0; first < total; first += kAnglesPerBlock) {
        angles.clear();
        for (std::size_t i = first; i < std::min(total, first + kAnglesPerBlock); ++i) {
            angles.push_back(theta.at(i));
        }
        use(patternPoints(inputs, figures, angles));
    }
}

void writeCuts(Output& output, const PatternStudy& study, const PatternInputs& inputs,
               const CommonOptions& common, const PatternFrequency& figures, CurveThinner* curve) {
    const float frequency = figures.frequencyGHz;
    const std::string unit(common.unit.name);
    for (const float phi : study.phiDegrees) {
        std::string title = "FLARON corrugated horn a=" + shortestFloat(study.radii.givenAperture);
        title += " " + unit + " R=" + shortestFloat(study.radii.givenSlant);
        title += " " + unit + " F=" + shortestFloat(frequency);
        title += " GHz phi=" + shortestFloat(phi) + " deg, phase about the ";
        title += study.aboutPhaseCentre ? "phase centre" : "aperture centre";
        writeCutHeader(output, title, study.theta, phi);
        forEachBlock(inputs, figures, study.theta, [&](const std::vector<PatternPoint>& points) {
            writeCutRows(output, points, study.aboutPhaseCentre, phi);
            if (curve != nullptr) {
                curve->add(points);
            }
        });
        curve = nullptr;  // every cut plane holds the same pattern
    }
    output.rowDone();
}

// One frequency of a pattern run: the inputs, the columns and where they go.
struct PatternRun {
    const PatternStudy& study;
    const PatternInputs& inputs;
    const std::vector<RunColumn<PatternRow>>& columns;
    const CommonOptions& common;
    StudyOutput& out;
};

// One frequency: its summary, then its rows or cuts block by block.
void patternOfFrequency(const PatternRun& run, const PatternFrequency& figures,
                        PatternSummary& summary, CurveThinner* curve) {
    summarise(summary, figures, run.common);
    if (run.common.format == Format::Cut) {
        writeCuts(run.out.output(), run.study, run.inputs, run.common, figures, curve);
        return;
    }
    forEachBlock(run.inputs, figures, run.study.theta,
                 [&](const std::vector<PatternPoint>& points) {
                     for (const PatternPoint& point : points) {
                         run.out.rows().row(
                             rowCells(run.columns, PatternRow{figures, point}, run.common.unit));
                     }
                     if (curve != nullptr) {
                         curve->add(points);
                     }
                 });
}

}  // namespace

void runPattern(const PatternStudy& study, const CommonOptions& common) {
    const PatternInputs inputs{study.radii.apertureInches, study.radii.slantInches,
                               common.edgeAngleDegrees, study.slots};
    const std::vector<RunColumn<PatternRow>> columns =
        patternColumns(common.unit, common.edgeAngleDegrees.has_value(), study.slots.has_value());
    StudyOutput out(common, patternDescription(study, common), columnsOf(columns));
    const PatternRun run{study, inputs, columns, common, out};
    const std::string unit(common.unit.name);
    PatternSummary summary;
    const std::size_t frequencyCount = study.frequenciesGHz.size();
    summary.curves = {
        "Horn of aperture radius " + shortestFloat(study.radii.givenAperture) + " " + unit +
            ", slant radius " + shortestFloat(study.radii.givenSlant) + " " + unit + ": far field",
        {},
        common.edgeAngleDegrees ? std::optional<double>(*common.edgeAngleDegrees) : std::nullopt,
        frequencyCount};
    const std::vector<std::size_t> plotted =
        common.plotPath.empty() ? std::vector<std::size_t>{} : plottedFrequencies(frequencyCount);
    auto nextPlotted = plotted.begin();
    Progress progress(frequencyCount);
    StudyWarnings warnings("F", "GHz");
    for (std::size_t index = 0; index < frequencyCount; ++index) {
        const float frequency = study.frequenciesGHz[index];
        std::optional<CurveThinner> curve;
        if (nextPlotted != plotted.end() && *nextPlotted == index) {
            curve.emplace(frequency, study.theta.count());
            ++nextPlotted;
        }
        const HornResult<PatternFrequency> figures = patternFrequency(inputs, frequency);
        if (figures) {  // none only for radii refused before the run
            out.warn(warnings.add(frequency, figures->flags));
            patternOfFrequency(run, figures.value(), summary, curve ? &*curve : nullptr);
        }
        if (curve) {
            summary.curves.cuts.push_back(curve->finish());
        }
        progress.tick(index + 1);
    }
    out.warn(warnings.atEnd());
    summary.curves.withSlots = study.slots.has_value();
    if (study.slots) {
        summary.run.addFooterLine(kHybridModeMethod);
    }
    out.finish(summary.run, [&](const PlotRecorder& /*recorded*/) {
        return PlotDocument{{patternFigure(summary.curves)}, summary.curves.title};
    });
}

}  // namespace flaron::cli
