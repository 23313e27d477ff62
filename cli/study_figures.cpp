/*
 * Turns the recorded columns, summary and kept tables of a run into a plot figure, with one
 * drawing function per figure layout. Before the rows arrive, recordedColumns tells which column
 * places the declared panels need; after the run, the function found by drawingOf fills a set of
 * curves or builds panels from their declarations. Columns are looked up by quantity name, and one
 * that is missing or was not recorded comes back empty instead of failing, so a fixed layout can
 * read only what its panel declarations had recorded. FigureInputs holds references, so the
 * objects behind it must outlive the drawing call.
 */
#include "study_figures.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <set>

#include "plot/panel_kinds.hpp"
#include "study_plots.hpp"

namespace flaron::cli {
namespace {

// The place of a column of a run; none where the run has none.
std::optional<std::size_t> placeOf(const RunHeader& header, std::string_view quantity,
                                   std::optional<std::size_t> level = std::nullopt) {
    return columnPlace(header.columns, quantity, level);
}

// The places of the run's columns of a quantity: at one level (that named,
// or the first where the run has not it), or at every level.
void addPlacesOf(const RunHeader& header, std::string_view quantity, std::string_view level,
                 std::set<std::size_t>& places) {
    // Remembers the first column of the quantity as the fallback. With columns at levels 3 and 10,
    // asking for "10" inserts the second and returns, while asking for "20" falls through the loop
    // and inserts the first.
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < header.columns.size(); ++i) {
        const Column& column = header.columns[i];
        if (column.quantity != quantity) {
            continue;
        }
        // An empty level asks for the quantity at every level, so the loop goes on and the
        // fallback stays unset.
        if (level.empty()) {
            places.insert(i);
        } else if (column.levelText == level) {
            places.insert(i);
            return;
        } else if (!first) {
            first = i;
        }
    }
    // Reached with a value only when a level was named and no column carried it.
    if (first) {
        places.insert(*first);
    }
}

// A recorded column by quantity (and level); empty where the run has none.
std::vector<double> recorded(const FigureInputs& in, std::string_view quantity,
                             std::optional<std::size_t> level = std::nullopt,
                             std::size_t group = 0) {
    // Two cases give an empty vector: the run has no such column, or it has one that was not among
    // the places given to the recorder, since PlotRecorder::column knows only the kept places.
    const std::optional<std::size_t> place = placeOf(in.header, quantity, level);
    return place ? in.recorded.column(*place, group) : std::vector<double>{};
}

// The order matters: the drawings push one list of values per name, and nothing but the position
// tells the figure which efficiency a list holds.
constexpr std::array<std::string_view, 4> kEfficiencies{"spillover_eff", "illumination_eff",
                                                        "phase_eff", "aperture_eff"};

// --- design

plot::Figure designDrawing(const FigureInputs& in) {
    // The members are filled by position, so this order must follow the declaration of
    // DesignCurves. Most are plain lists of doubles, and a swap would compile and draw the wrong
    // curve.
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

// Whether the run draws a panel its study declares.
bool draws(const RunHeader& header, std::string_view panel) {
    // A panel is drawn unless the run's header names it as omitted, so a name that no study
    // declares also counts as drawn.
    const std::vector<std::string_view>& omitted = header.figure.omittedPanels;
    return std::find(omitted.begin(), omitted.end(), panel) == omitted.end();
}

// The hybrid mode's efficiencies drawn beside the balanced model's: the
// aperture efficiency and what the cross-polar field costs.
constexpr std::array<std::string_view, 2> kHybridEfficiencies{"aperture_eff_hybrid",
                                                              "polarisation_eff_hybrid"};

// The levels of the run's beamwidth columns.
std::vector<const Column*> beamwidthColumns(const RunHeader& header) {
    // The pointers lead into the header's own columns and hold only while that header lives and
    // its column list is unchanged.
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
    // Returns a position in the list, not a value in dB: for levels 3, 10 and 20 it is 1, and for
    // 3 and 20 it is 0. An empty list also gives 0, so the caller checks for that before indexing.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i]->levelText == "10") {
            return i;
        }
    }
    return 0;
}

// Fills the gain and phase centre curves in any case, and the efficiencies and plane beamwidths
// only when the run draws their panels. What is left unfilled reaches responseFigure empty.
plot::Figure responseDrawing(const FigureInputs& in) {
    ResponseCurves curves{in.header.title,
                          in.header.unit,
                          recorded(in, "frequency_ghz"),
                          {},
                          {},
                          recorded(in, "gain_dbi"),
                          recorded(in, "phase_centre")};
    if (draws(in.header, "efficiencies")) {
        for (const std::string_view efficiency : kEfficiencies) {
            // An entry is pushed even when the column is missing, so that the later efficiencies
            // keep their positions.
            curves.efficiencies.push_back(recorded(in, efficiency));
        }
        for (const std::string_view efficiency : kHybridEfficiencies) {
            curves.hybridEfficiencies.push_back(recorded(in, efficiency));
        }
        // A "focus" word in the header marks a feed whose focus stays fixed over the sweep; only
        // its presence counts here, not its text.
        curves.fixedFeed = in.header.figure.words.contains("focus");
    }
    const std::vector<const Column*> levels = beamwidthColumns(in.header);
    // Level here is the ordinal among the beamwidth columns. The names and the curves are pushed
    // together, so that entry i of one list belongs to entry i of the other.
    for (std::size_t level = 0; level < levels.size(); ++level) {
        curves.levelNames.push_back(levels[level]->levelText + " dB");
        curves.beamwidths.push_back(recorded(in, "beamwidth", level));
    }
    // The test for an empty list guards the indexing below, as planeLevel answers 0 even when
    // there is no level.
    if (draws(in.header, "planes") && !levels.empty()) {
        const std::size_t level = planeLevel(levels);
        curves.crossPolar = recorded(in, "xpol_peak_db");
        curves.planeLevelName = levels[level]->levelText + " dB";
        // The ordinal found among the beamwidth columns is used again for the E- and H-plane
        // columns, so the three quantities must list their levels in the same order.
        curves.beamwidthE = recorded(in, "beamwidth_e", level);
        curves.beamwidthH = recorded(in, "beamwidth_h", level);
    }
    return responseFigure(curves);
}

// --- feed

// A band's feed: its criterion and geometry against S, and the best row
// across the band.
plot::Figure bandFeedDrawing(const FigureInputs& in) {
    // The criterion word must be in the header, because it is fetched with at, which throws for a
    // missing key.
    BandFeedCurves curves{in.header.title,
                          in.header.unit,
                          in.header.figure.words.at("criterion"),
                          recorded(in, "s"),
                          recorded(in, "aperture_radius"),
                          recorded(in, "focus_offset"),
                          recorded(in, "band_worst_aperture_eff"),
                          recorded(in, "band_mean_aperture_eff"),
                          recorded(in, "aperture_eff_fc"),
                          std::nullopt};
    curves.cone = recorded(in, "cone");
    // A summary without best_s yields a null value, which is not a number, so bestS stays unset
    // and no best row is marked. The same holds for a best_s that is present but null.
    const nlohmann::ordered_json best = in.summary.object.value("best_s", nlohmann::ordered_json());
    if (best.is_number()) {
        curves.bestS = best.get<double>();
    }
    const auto table = in.tables.find("best_band");
    if (table != in.tables.end()) {
        const KeptTable& band = table->second;
        curves.frequency = band.column("frequency_ghz");
        // The aperture efficiency must stay last in this list: the search for the worst frequency
        // below reads it with back().
        for (const std::string_view quantity : {"spillover_eff", "polarisation_eff",
                                                "illumination_eff", "phase_eff", "aperture_eff"}) {
            curves.efficiencies.push_back(band.column(quantity));
        }
        curves.dishDirectivity = band.column("dish_directivity_dbi");
        const std::vector<double>& aperture = curves.efficiencies.back();
        if (!aperture.empty()) {
            // Finds the frequency of the lowest aperture efficiency; of equal lows the first wins.
            // Efficiencies 0.62, 0.55 and 0.60 at 10, 11 and 12 GHz give index 1 and so 11 GHz.
            // The index carries over because both lists come from the same table rows.
            const auto worst = std::min_element(aperture.begin(), aperture.end());
            curves.worstFrequency = curves.frequency[std::size_t(worst - aperture.begin())];
        }
    }
    return bandFeedFigure(curves);
}

// The "band criterion" panel decides between two forms: a run that draws it goes to
// bandFeedDrawing, and one that omits it gets the feed's curves built below.
plot::Figure feedDrawing(const FigureInputs& in) {
    if (draws(in.header, "band criterion")) {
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
    // As in the band's drawing, a missing or null best_s leaves bestS unset.
    const nlohmann::ordered_json best = in.summary.object.value("best_s", nlohmann::ordered_json());
    if (best.is_number()) {
        curves.bestS = best.get<double>();
    }
    return feedFigure(curves);
}

// --- pattern

plot::Figure patternDrawing(const FigureInputs& in) {
    const std::map<std::string, double, std::less<>>& numbers = in.header.figure.numbers;
    // The edge angle is optional: without that number in the header the figure gets no value,
    // which is not the same as an edge at 0 degrees.
    const auto edge = numbers.find("edge_angle_deg");
    PatternCurves curves{in.header.title,
                         {},
                         edge == numbers.end() ? std::nullopt : std::optional<double>(edge->second),
                         in.header.groups};
    curves.withSlots = draws(in.header, "hybrid planes");
    constexpr std::array<std::string_view, 4> kPlanes{"co_e_db", "co_h_db", "co_45_db",
                                                      "xpol_45_db"};
    // Makes one cut per recorded group. These are the groups drawnGroups chose, so there may be
    // fewer of them than header.groups, which is handed to the figure separately.
    for (std::size_t group = 0; group < in.recorded.groups(); ++group) {
        PatternCurves::Cut cut{in.recorded.entry(group)["frequency_ghz"].get<double>(),
                               recorded(in, "theta_deg", std::nullopt, group),
                               recorded(in, "level_db", std::nullopt, group),
                               recorded(in, "phase_pc_deg", std::nullopt, group)};
        for (std::size_t plane = 0; plane < kPlanes.size(); ++plane) {
            cut.hybrid[plane] = recorded(in, kPlanes[plane], std::nullopt, group);
            // A plane that was not recorded is filled with NaN to the length of theta, so that
            // each plane has one value per angle.
            if (cut.hybrid[plane].empty()) {
                cut.hybrid[plane].assign(cut.theta.size(), std::nan(""));
            }
        }
        curves.cuts.push_back(std::move(cut));
    }
    return patternFigure(curves);
}

// --- profile

plot::Figure profileDrawing(const FigureInputs& in) {
    // Both tables must have been kept during the run, since at throws for a missing one.
    const KeptTable& outline = in.tables.at("outline");
    const KeptTable& slots = in.tables.at("slots");
    // The summary's lengths carry the unit in their key: with the unit mm, the throat is read from
    // "input_radius_mm".
    const std::string suffix = "_" + in.header.unit;
    const auto figure = [&](const std::string& name) {
        return in.summary.object.at(name).get<double>();
    };
    ProfileCurves curves{in.header.title, in.header.unit};
    curves.outlineZ = outline.column("z");
    curves.outlineR = outline.column("r");
    curves.throatRadius = figure("input_radius" + suffix);
    curves.apertureRadius = figure("aperture_radius" + suffix);
    // The aperture face is the largest z of the outline, wherever that point stands in the list,
    // so the outline needs at least one row.
    curves.apertureFace = *std::max_element(curves.outlineZ.begin(), curves.outlineZ.end());
    curves.slotIndex = slots.column("j");
    curves.depth = slots.column("depth");
    // A quarter of the wavelength from the summary, in the run's unit: 20 mm gives 5 mm, to be
    // compared with the slot depths.
    curves.quarterWave = figure("wavelength_c" + suffix) / 4.0;
    return profileFigure(curves);
}

// --- analyse

// The feed's efficiencies at the dish's one focus, where a rim was given,
// and the dish's directivity, where its diameter was.
void addAnalysisFeed(const FigureInputs& in, AnalysisCurves& curves) {
    // The aperture efficiency column stands for the whole group: without it the efficiencies,
    // directivity, length unit and focus are left unset.
    if (!placeOf(in.header, "aperture_eff")) {
        return;
    }
    for (const std::string_view quantity :
         {"spillover_eff", "polarisation_eff", "illumination_eff", "phase_eff", "aperture_eff"}) {
        curves.efficiencies.push_back(recorded(in, quantity));
    }
    curves.dishDirectivity = recorded(in, "dish_directivity_dbi");
    curves.lengthUnit = in.header.unit;
    // The key is built from the unit, as in "focus_offset_mm", and a missing or null value leaves
    // focusOffset unset.
    const nlohmann::ordered_json focus =
        in.summary.object.value("focus_offset_" + in.header.unit, nlohmann::ordered_json());
    if (focus.is_number()) {
        curves.focusOffset = focus.get<double>();
    }
}

// Gathers the response over frequency from the recorded rows and the far-field cuts from the kept
// "patterns" table, which must be present. The feed's curves are added only when the run has them.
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
    // One limit is taken per entry of the summary's return_loss_band list, in that list's order.
    // The list itself must be there, though it may be empty.
    for (const auto& band : in.summary.object.at("return_loss_band")) {
        curves.returnLossLimits.push_back(band.at("limit_db").get<double>());
    }
    addAnalysisFeed(in, curves);
    const KeptTable& patterns = in.tables.at("patterns");
    // The columns are copied out once before the loop, as KeptTable::column walks the whole table
    // at each call.
    const std::vector<double> frequency = patterns.column("frequency_ghz");
    const std::vector<double> theta = patterns.column("theta_deg");
    constexpr std::array<std::string_view, 4> kPlanes{"co_e_db", "co_h_db", "co_45_db",
                                                      "xpol_45_db"};
    std::array<std::vector<double>, 4> planes;
    for (std::size_t plane = 0; plane < kPlanes.size(); ++plane) {
        planes[plane] = patterns.column(kPlanes[plane]);
    }
    for (std::size_t i = 0; i < frequency.size(); ++i) {
        // A new cut starts where the frequency differs from that of the last cut, compared
        // exactly. Rows at 10, 10 and 12 GHz make two cuts of two and one angles. Rows of one
        // frequency must therefore stand together, or it would be split into several cuts.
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

// --- panels as their kinds draw them

// A panel's title: its name, capitalised.
std::string titleOf(std::string_view name) {
    std::string title(name);
    // Only a first letter from a to z is changed, so an empty name or one that begins with a digit
    // stays as it is.
    if (!title.empty() && title[0] >= 'a' && title[0] <= 'z') {
        title[0] = char(title[0] - 'a' + 'A');
    }
    return title;
}

// The columns of a quantity in the panel's source (the rows, or a kept
// table), each with its name and values.
std::vector<std::pair<std::string, std::vector<double>>> valuesOf(const FigureInputs& in,
                                                                  const PanelDeclaration& panel,
                                                                  std::string_view quantity) {
    std::vector<std::pair<std::string, std::vector<double>>> found;
    // A side table gives at most one column, found without regard to the panel's level. A table
    // that was not kept gives an empty list, so that the panel loses a curve instead of failing.
    if (!panel.table.empty()) {
        const auto table = in.tables.find(panel.table);
        if (table != in.tables.end() && columnPlace(table->second.columns, quantity)) {
            const std::size_t place = *columnPlace(table->second.columns, quantity);
            found.emplace_back(table->second.columns[place].name, table->second.column(quantity));
        }
        return found;
    }
    // The set puts the places in column order, which is therefore the order of the curves.
    std::set<std::size_t> places;
    addPlacesOf(in.header, quantity, panel.level, places);
    for (const std::size_t place : places) {
        found.emplace_back(in.header.columns[place].name, in.recorded.column(place));
    }
    return found;
}

// Bins of a histogram of n values: about the square root of their count,
// at most 50.
std::size_t binsFor(std::size_t count) {
    constexpr std::size_t kMostBins = 50;
    // Worked values: 100 values give 10 bins, 101 give 11 as the root is rounded up, and 10000 are
    // held at 50. No values still give one bin.
    return std::clamp<std::size_t>(std::size_t(std::ceil(std::sqrt(double(count)))), 1, kMostBins);
}

// A name of a figure in words and its unit: "return_loss_limit_db" is
// "return loss limit" in dB.
std::string wordsOfName(std::string_view name) {
    std::string words(name);
    std::string unit;
    // The unit is taken off before the underscores are replaced, since afterwards the suffix would
    // no longer match.
    if (words.ends_with("_db")) {
        words.resize(words.size() - 3);
        unit = " dB";
    }
    std::replace(words.begin(), words.end(), '_', ' ');
    return words + unit;
}

// The panel's limits as horizontal lines across its curves' x range.
void addLimits(const FigureInputs& in, const PanelDeclaration& panel, plot::Panel& drawn) {
    // Starts as an inverted range, which the first finite x turns into a real one. If there is
    // none, low stays above high and the loop over the limits skips each of them.
    double low = std::numeric_limits<double>::infinity();
    double high = -low;
    for (const plot::Series& series : drawn.series) {
        for (const double x : series.x) {
            if (std::isfinite(x)) {
                low = std::min(low, x);
                high = std::max(high, x);
            }
        }
    }
    for (const std::string_view name : panel.limits) {
        const auto found = in.header.figure.numbers.find(name);
        if (found == in.header.figure.numbers.end() || !(low <= high)) {
            continue;
        }
        std::string words = wordsOfName(name);
        // The value goes between the words and the unit: "return loss limit dB" with 30 becomes
        // "return loss limit 30 dB". A name without a unit gets the value at its end.
        const std::size_t unit = words.rfind(" dB");
        words.insert(unit == std::string::npos ? words.size() : unit,
                     " " + shortestDecimal(found->second));
        drawn.series.push_back({words, {low, high}, {found->second, found->second}});
    }
}

// A panel of several side tables: each table's curves against its own
// quantity, named by the table.
plot::Panel tablesPanel(const FigureInputs& in, const PanelDeclaration& panel) {
    plot::Panel drawn{titleOf(panel.name), {}, {}, {}, {}, {}, {}};
    drawn.toScale = panel.kind == PanelKind::ToScale;
    for (const std::string_view name : panel.tables) {
        // A copy of the declaration that names a single table lets valuesOf read that table as it
        // would for an ordinary panel.
        PanelDeclaration one = panel;
        one.table = name;
        const auto against = valuesOf(in, one, panel.against);
        // A table that was not kept, or has no such column to draw against, is left out while the
        // others are still drawn.
        if (against.empty()) {
            continue;
        }
        drawn.xTitle = against.front().first;
        for (const std::string_view quantity : panel.curves) {
            for (auto& [column, values] : valuesOf(in, one, quantity)) {
                // The axis takes its title from the last curve drawn; the series are told apart by
                // their table's name.
                drawn.yTitle = column;
                drawn.series.push_back({wordsOfName(name), against.front().second, values});
            }
        }
    }
    return drawn;
}

// Several tables, a history and a histogram each return early. What remains are curves against a
// quantity, the only ones that get limit lines.
plot::Panel declaredPanel(const FigureInputs& in, const PanelDeclaration& panel) {
    if (!panel.tables.empty()) {
        return tablesPanel(in, panel);
    }
    std::vector<std::pair<std::string, std::vector<double>>> curves;
    for (const std::string_view quantity : panel.curves) {
        for (auto& curve : valuesOf(in, panel, quantity)) {
            curves.push_back(std::move(curve));
        }
    }
    const std::string yTitle = curves.empty() ? std::string() : curves.front().first;
    if (panel.kind == PanelKind::History) {
        return plot::historyPanel(titleOf(panel.name), yTitle, curves);
    }
    if (panel.kind == PanelKind::Histogram) {
        // A histogram shows the first curve's values only, and without any it is drawn from an
        // empty list in one bin.
        const std::vector<double> values =
            curves.empty() ? std::vector<double>{} : curves.front().second;
        return plot::histogramPanel(titleOf(panel.name), yTitle, values, binsFor(values.size()));
    }
    // Where several columns match, only the first one serves as the x axis.
    const auto against = valuesOf(in, panel, panel.against);
    plot::Panel drawn{titleOf(panel.name),
                      against.empty() ? std::string() : against.front().first,
                      curves.size() == 1 ? yTitle : std::string(),
                      {},
                      {},
                      {},
                      {}};
    drawn.toScale = panel.kind == PanelKind::ToScale;
    // With nothing to draw against, a series gets an empty x list but keeps its name and values.
    for (auto& [name, values] : curves) {
        drawn.series.push_back(
            {name, against.empty() ? std::vector<double>{} : against.front().second, values});
    }
    // Must come after the curves are added, since the limit lines span the x range found in them.
    addLimits(in, panel, drawn);
    return drawn;
}

// Each panel the run draws as its kind says; the panels share x where each
// is drawn against one quantity of the rows.
plot::Figure declaredPanels(const FigureInputs& in) {
    plot::Figure figure{in.header.title, {}};
    // Collects what the panels are drawn against, with an empty name for a panel that cannot share
    // x. Two curve panels against frequency_ghz leave one name, so x is shared; a histogram beside
    // them adds the empty name, and two entries mean it is not.
    std::set<std::string_view> against;
    for (const PanelDeclaration& panel : in.declared.panels) {
        if (draws(in.header, panel.name)) {
            figure.panels.push_back(declaredPanel(in, panel));
            const bool ofRows = panel.table.empty() && panel.tables.empty();
            against.insert(panel.kind == PanelKind::Curves && ofRows ? panel.against : "");
        }
    }
    figure.sharedX = against.size() == 1 && !against.begin()->empty();
    return figure;
}

}  // namespace

// Gives the positions in rising order. A count of zero gives an empty list.
std::vector<std::size_t> drawnGroups(std::size_t count, std::size_t most) {
    std::vector<std::size_t> chosen;
    if (count <= most) {
        for (std::size_t i = 0; i < count; ++i) {
            chosen.push_back(i);
        }
        return chosen;
    }
    for (std::size_t k = 0; k < most; ++k) {
        // Integer division spreads the choice over the range: 11 groups with 4 drawn give 0, 3, 6
        // and 10. Both ends are included, which takes a `most` of at least two.
        chosen.push_back(k * (count - 1) / (most - 1));
    }
    return chosen;
}

// The set drops a quantity that several panels share, so each place is recorded once, and returns
// the places in column order.
std::vector<std::size_t> recordedColumns(const RunHeader& header, const FigureDeclaration& figure) {
    std::set<std::size_t> places;
    for (const PanelDeclaration& panel : figure.panels) {
        // Panels of side tables need no recording, since their values come from the kept tables;
        // omitted panels would only cost memory.
        if (!panel.table.empty() || !panel.tables.empty() || !draws(header, panel.name)) {
            continue;
        }
        // The quantity drawn against is recorded at every level it has, while the curves follow
        // the panel's level.
        addPlacesOf(header, panel.against, {}, places);
        for (const std::string_view quantity : panel.curves) {
            addPlacesOf(header, quantity, panel.level, places);
        }
    }
    return {places.begin(), places.end()};
}

// The table is static because the caller gets a pointer into it, which must stay valid after the
// return. A layout without an entry gives null, which callers take as no figure.
const FigureDrawing* drawingOf(const FigureDeclaration& figure) {
    static const std::array<std::pair<FigureLayout, FigureDrawing>, 7> kDrawings{{
        {FigureLayout::Panels, declaredPanels},
        {FigureLayout::SSweep, designDrawing},
        {FigureLayout::Response, responseDrawing},
        {FigureLayout::FarField, patternDrawing},
        {FigureLayout::FeedAtRim, feedDrawing},
        {FigureLayout::HalfSection, profileDrawing},
        {FigureLayout::MatchedResponse, analyseDrawing},
    }};
    for (const auto& [layout, drawing] : kDrawings) {
        if (layout == figure.layout) {
            return &drawing;
        }
    }
    return nullptr;
}

}  // namespace flaron::cli
