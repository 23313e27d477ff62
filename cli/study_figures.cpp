#include "study_figures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "study_plots.hpp"

namespace flaron::cli {
namespace {

// The place of a column of a run; none where the run has none.
std::optional<std::size_t> placeOf(const RunHeader& header, std::string_view quantity,
                                   std::optional<std::size_t> level = std::nullopt) {
    return columnPlace(header.columns, quantity, level);
}

// The places of the columns of these quantities that the run has.
std::vector<std::size_t> placesOf(const RunHeader& header,
                                  std::initializer_list<std::string_view> quantities) {
    std::vector<std::size_t> places;
    for (const std::string_view quantity : quantities) {
        if (const std::optional<std::size_t> place = placeOf(header, quantity)) {
            places.push_back(*place);
        }
    }
    return places;
}

// A recorded column by quantity (and level); empty where the run has none.
std::vector<double> recorded(const FigureInputs& in, std::string_view quantity,
                             std::optional<std::size_t> level = std::nullopt,
                             std::size_t group = 0) {
    const std::optional<std::size_t> place = placeOf(in.header, quantity, level);
    return place ? in.recorded.column(*place, group) : std::vector<double>{};
}

constexpr std::array<std::string_view, 4> kEfficiencies{"spillover_eff", "illumination_eff",
                                                        "phase_eff", "aperture_eff"};

// --- design

std::vector<std::size_t> designColumns(const RunHeader& header) {
    return placesOf(header,
                    {"s", "aperture_radius", "slant_radius", "gain_dbi", "phase_centre", "cone"});
}

plot::Figure designDrawing(const FigureInputs& in) {
    const DesignCurves curves{in.header.title,
                              in.header.unit,
                              recorded(in, "s"),
                              recorded(in, "aperture_radius"),
                              recorded(in, "slant_radius"),
                              recorded(in, "gain_dbi"),
                              recorded(in, "phase_centre"),
                              recorded(in, "cone")};
    return designFigure(curves);
}

// --- response

// A response draws its feed's efficiencies where the feed is fixed at a
// focus, or where a real wall's hybrid mode gives them beside the balanced
// model's.
bool drawsEfficiencies(const RunHeader& header) {
    const bool feed = header.used.value("edge_angle_deg", nlohmann::ordered_json()).is_number();
    const bool fixed =
        header.used.contains("focus_frequency_ghz") || header.used.contains("focus_offset");
    return feed && (fixed || header.used.contains("slot_depth"));
}

// The hybrid mode's efficiencies drawn beside the balanced model's: the
// aperture efficiency and what the cross-polar field costs.
constexpr std::array<std::string_view, 2> kHybridEfficiencies{"aperture_eff_hybrid",
                                                              "polarisation_eff_hybrid"};

// The levels of the run's beamwidth columns.
std::vector<const Column*> beamwidthColumns(const RunHeader& header) {
    std::vector<const Column*> levels;
    for (const Column& column : header.columns) {
        if (column.quantity == "beamwidth") {
            levels.push_back(&column);
        }
    }
    return levels;
}

// The level whose E- and H-plane beamwidths a figure draws: 10 dB, or the
// first level where 10 dB is not among them.
std::size_t planeLevel(const std::vector<const Column*>& levels) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i]->levelText == "10") {
            return i;
        }
    }
    return 0;
}

std::vector<std::size_t> responseColumns(const RunHeader& header) {
    std::vector<std::size_t> places =
        placesOf(header, {"frequency_ghz", "gain_dbi", "phase_centre"});
    const std::vector<const Column*> levels = beamwidthColumns(header);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        places.push_back(*placeOf(header, "beamwidth", level));
    }
    if (drawsEfficiencies(header)) {
        for (const std::string_view efficiency : kEfficiencies) {
            places.push_back(*placeOf(header, efficiency));
        }
        for (const std::string_view efficiency : kHybridEfficiencies) {
            if (const std::optional<std::size_t> place = placeOf(header, efficiency)) {
                places.push_back(*place);
            }
        }
    }
    if (header.used.contains("slot_depth") && !levels.empty()) {
        const std::size_t level = planeLevel(levels);
        places.push_back(*placeOf(header, "xpol_peak_db"));
        places.push_back(*placeOf(header, "beamwidth_e", level));
        places.push_back(*placeOf(header, "beamwidth_h", level));
    }
    return places;
}

plot::Figure responseDrawing(const FigureInputs& in) {
    ResponseCurves curves{in.header.title,
                          in.header.unit,
                          recorded(in, "frequency_ghz"),
                          {},
                          {},
                          recorded(in, "gain_dbi"),
                          recorded(in, "phase_centre")};
    if (drawsEfficiencies(in.header)) {
        for (const std::string_view efficiency : kEfficiencies) {
            curves.efficiencies.push_back(recorded(in, efficiency));
        }
        for (const std::string_view efficiency : kHybridEfficiencies) {
            curves.hybridEfficiencies.push_back(recorded(in, efficiency));
        }
        curves.fixedFeed = in.header.used.contains("focus_frequency_ghz") ||
                           in.header.used.contains("focus_offset");
    }
    const std::vector<const Column*> levels = beamwidthColumns(in.header);
    for (std::size_t level = 0; level < levels.size(); ++level) {
        curves.levelNames.push_back(levels[level]->levelText + " dB");
        curves.beamwidths.push_back(recorded(in, "beamwidth", level));
    }
    if (in.header.used.contains("slot_depth") && !levels.empty()) {
        const std::size_t level = planeLevel(levels);
        curves.crossPolar = recorded(in, "xpol_peak_db");
        curves.planeLevelName = levels[level]->levelText + " dB";
        curves.beamwidthE = recorded(in, "beamwidth_e", level);
        curves.beamwidthH = recorded(in, "beamwidth_h", level);
    }
    return responseFigure(curves);
}

// --- feed

std::vector<std::size_t> feedColumns(const RunHeader& header) {
    return placesOf(
        header, {"s", "aperture_radius", "slant_radius", "edge_taper_db", "edge_illumination_db",
                 "spillover_eff", "illumination_eff", "phase_eff", "aperture_eff", "cone",
                 "focus_offset", "band_worst_aperture_eff", "band_mean_aperture_eff",
                 "aperture_eff_fc", "band_worst_frequency_ghz", "best"});
}

// A band's feed: its criterion and geometry against S, and the best row
// across the band.
plot::Figure bandFeedDrawing(const FigureInputs& in) {
    BandFeedCurves curves{in.header.title,
                          in.header.unit,
                          in.header.used.value("criterion", std::string("worst")),
                          recorded(in, "s"),
                          recorded(in, "aperture_radius"),
                          recorded(in, "focus_offset"),
                          recorded(in, "band_worst_aperture_eff"),
                          recorded(in, "band_mean_aperture_eff"),
                          recorded(in, "aperture_eff_fc"),
                          std::nullopt};
    curves.cone = recorded(in, "cone");
    const nlohmann::ordered_json best = in.summary.object.value("best_s", nlohmann::ordered_json());
    if (best.is_number()) {
        curves.bestS = best.get<double>();
    }
    const auto table = in.tables.find("best_band");
    if (table != in.tables.end()) {
        const KeptTable& band = table->second;
        curves.frequency = band.column("frequency_ghz");
        for (const std::string_view quantity : {"spillover_eff", "polarisation_eff",
                                                "illumination_eff", "phase_eff", "aperture_eff"}) {
            curves.efficiencies.push_back(band.column(quantity));
        }
        curves.dishDirectivity = band.column("dish_directivity_dbi");
        const std::vector<double>& aperture = curves.efficiencies.back();
        if (!aperture.empty()) {
            const auto worst = std::min_element(aperture.begin(), aperture.end());
            curves.worstFrequency = curves.frequency[std::size_t(worst - aperture.begin())];
        }
    }
    return bandFeedFigure(curves);
}

plot::Figure feedDrawing(const FigureInputs& in) {
    if (in.header.used.contains("band_ghz")) {
        return bandFeedDrawing(in);
    }
    FeedCurves curves{in.header.title,
                      in.header.unit,
                      recorded(in, "s"),
                      recorded(in, "aperture_radius"),
                      recorded(in, "slant_radius"),
                      recorded(in, "edge_taper_db"),
                      recorded(in, "edge_illumination_db"),
                      {},
                      std::nullopt};
    for (const std::string_view efficiency : kEfficiencies) {
        curves.efficiencies.push_back(recorded(in, efficiency));
    }
    curves.cone = recorded(in, "cone");
    const nlohmann::ordered_json best = in.summary.object.value("best_s", nlohmann::ordered_json());
    if (best.is_number()) {
        curves.bestS = best.get<double>();
    }
    return feedFigure(curves);
}

// --- pattern

std::vector<std::size_t> patternColumns(const RunHeader& header) {
    return placesOf(header, {"theta_deg", "level_db", "phase_pc_deg", "co_e_db", "co_h_db",
                             "co_45_db", "xpol_45_db"});
}

plot::Figure patternDrawing(const FigureInputs& in) {
    const nlohmann::ordered_json& edge = in.header.used["edge_angle_deg"];
    PatternCurves curves{
        in.header.title,
        {},
        edge.is_number() ? std::optional<double>(edge.get<double>()) : std::nullopt,
        in.header.groups};
    curves.withSlots = in.header.used.contains("slot_depth");
    constexpr std::array<std::string_view, 4> kPlanes{"co_e_db", "co_h_db", "co_45_db",
                                                      "xpol_45_db"};
    for (std::size_t group = 0; group < in.recorded.groups(); ++group) {
        PatternCurves::Cut cut{in.recorded.entry(group)["frequency_ghz"].get<double>(),
                               recorded(in, "theta_deg", std::nullopt, group),
                               recorded(in, "level_db", std::nullopt, group),
                               recorded(in, "phase_pc_deg", std::nullopt, group)};
        for (std::size_t plane = 0; plane < kPlanes.size(); ++plane) {
            cut.hybrid[plane] = recorded(in, kPlanes[plane], std::nullopt, group);
            if (cut.hybrid[plane].empty()) {
                cut.hybrid[plane].assign(cut.theta.size(), std::nan(""));
            }
        }
        curves.cuts.push_back(std::move(cut));
    }
    return patternFigure(curves);
}

// --- profile

std::vector<std::size_t> noColumns(const RunHeader& /*header*/) {
    return {};
}

plot::Figure profileDrawing(const FigureInputs& in) {
    const KeptTable& outline = in.tables.at("outline");
    const KeptTable& slots = in.tables.at("slots");
    const std::string suffix = "_" + in.header.unit;
    const auto figure = [&](const std::string& name) {
        return in.summary.object.at(name).get<double>();
    };
    ProfileCurves curves{in.header.title, in.header.unit};
    curves.outlineZ = outline.column("z");
    curves.outlineR = outline.column("r");
    curves.throatRadius = figure("input_radius" + suffix);
    curves.apertureRadius = figure("aperture_radius" + suffix);
    curves.apertureFace = *std::max_element(curves.outlineZ.begin(), curves.outlineZ.end());
    curves.slotIndex = slots.column("j");
    curves.depth = slots.column("depth");
    curves.quarterWave = figure("wavelength_c" + suffix) / 4.0;
    return profileFigure(curves);
}

// --- analyse

std::vector<std::size_t> analyseColumns(const RunHeader& header) {
    return placesOf(
        header, {"frequency_ghz", "return_loss_db", "xpol_peak_db", "directivity_dbi", "te11_power",
                 "tm11_power", "te12_power", "tm12_power", "spillover_eff", "polarisation_eff",
                 "illumination_eff", "phase_eff", "aperture_eff", "dish_directivity_dbi"});
}

// The feed's efficiencies at the dish's one focus, where a rim was given,
// and the dish's directivity, where its diameter was.
void addAnalysisFeed(const FigureInputs& in, AnalysisCurves& curves) {
    if (!placeOf(in.header, "aperture_eff")) {
        return;
    }
    for (const std::string_view quantity :
         {"spillover_eff", "polarisation_eff", "illumination_eff", "phase_eff", "aperture_eff"}) {
        curves.efficiencies.push_back(recorded(in, quantity));
    }
    curves.dishDirectivity = recorded(in, "dish_directivity_dbi");
    curves.lengthUnit = in.header.unit;
    const nlohmann::ordered_json focus =
        in.summary.object.value("focus_offset_" + in.header.unit, nlohmann::ordered_json());
    if (focus.is_number()) {
        curves.focusOffset = focus.get<double>();
    }
}

plot::Figure analyseDrawing(const FigureInputs& in) {
    AnalysisCurves curves{in.header.title,
                          recorded(in, "frequency_ghz"),
                          recorded(in, "return_loss_db"),
                          recorded(in, "xpol_peak_db"),
                          recorded(in, "directivity_dbi"),
                          {},
                          {recorded(in, "te11_power"), recorded(in, "tm11_power"),
                           recorded(in, "te12_power"), recorded(in, "tm12_power")},
                          {}};
    for (const auto& band : in.summary.object.at("return_loss_band")) {
        curves.returnLossLimits.push_back(band.at("limit_db").get<double>());
    }
    addAnalysisFeed(in, curves);
    const KeptTable& patterns = in.tables.at("patterns");
    const std::vector<double> frequency = patterns.column("frequency_ghz");
    const std::vector<double> theta = patterns.column("theta_deg");
    constexpr std::array<std::string_view, 4> kPlanes{"co_e_db", "co_h_db", "co_45_db",
                                                      "xpol_45_db"};
    std::array<std::vector<double>, 4> planes;
    for (std::size_t plane = 0; plane < kPlanes.size(); ++plane) {
        planes[plane] = patterns.column(kPlanes[plane]);
    }
    for (std::size_t i = 0; i < frequency.size(); ++i) {
        if (curves.cuts.empty() || curves.cuts.back().frequencyGHz != frequency[i]) {
            curves.cuts.push_back({frequency[i], {}, {}});
        }
        AnalysisCurves::Cut& cut = curves.cuts.back();
        cut.theta.push_back(theta[i]);
        for (std::size_t plane = 0; plane < kPlanes.size(); ++plane) {
            cut.planes[plane].push_back(planes[plane][i]);
        }
    }
    return analysisFigure(curves);
}

}  // namespace

std::vector<std::size_t> drawnGroups(std::size_t count, std::size_t most) {
    std::vector<std::size_t> chosen;
    if (count <= most) {
        for (std::size_t i = 0; i < count; ++i) {
            chosen.push_back(i);
        }
        return chosen;
    }
    for (std::size_t k = 0; k < most; ++k) {
        chosen.push_back(k * (count - 1) / (most - 1));
    }
    return chosen;
}

const StudyFigure* figureOf(std::string_view study) {
    // Frequencies a pattern's figure draws at most: more curves would only
    // hide each other and make a legend longer than the figure.
    constexpr std::size_t kMostDrawnFrequencies = 12;
    static const std::array<std::pair<std::string_view, StudyFigure>, 6> kFigures{{
        {"design", {designColumns, 0, designDrawing}},
        {"response", {responseColumns, 0, responseDrawing}},
        {"pattern", {patternColumns, kMostDrawnFrequencies, patternDrawing}},
        {"feed", {feedColumns, 0, feedDrawing}},
        {"profile", {noColumns, 0, profileDrawing}},
        {"analyse", {analyseColumns, 0, analyseDrawing}},
    }};
    for (const auto& [name, figure] : kFigures) {
        if (name == study) {
            return &figure;
        }
    }
    return nullptr;
}

}  // namespace flaron::cli
