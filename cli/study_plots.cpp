/*
 * Turns the computed curves of a study into a plot::Figure: panels with titles, axis texts,
 * series, limit lines, markers and notes. Each study has its own figure function, which fills
 * panels as local objects, then moves them into the figure in the order they are to appear, so a
 * panel must be complete before its move. Helpers shared by several studies add the efficiency
 * panels, the cross-polar panel and the points that are no cone. A missing value travels as NaN
 * and stays in its series, while a quantity with no values usually loses its panel or is named in
 * a title. Nothing is kept between calls.
 */
#include "study_plots.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <optional>

namespace flaron::cli {
namespace {

// Bottom of the level axis in patternFigure. The panels that also draw a cross-polar curve go 20
// dB lower, to -60 dB, because that curve lies well below the co-polar ones.
constexpr double kLevelFloorDb = -40.0;
// Where a pattern without a null in its main beam (a small horn, a large
// phase error) is taken to end it: its phase beyond means nothing to a feed.
constexpr double kMainBeamEdgeDb = -20.0;

std::string number(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", value);
    return text.data();
}

// The texts are taken by value and moved in, but x and y are copied, since callers pass the same S
// or frequency vector to several panels.
plot::Panel singleCurve(std::string title, std::string xTitle, std::string yTitle,
                        std::string label, const std::vector<double>& x,
                        const std::vector<double>& y) {
    plot::Panel panel{std::move(title), std::move(xTitle), std::move(yTitle), {}, {}, {}, {}};
    panel.series.push_back({std::move(label), x, y});
    return panel;
}

// The points of a curve at the rows that are no cone, as hollow markers;
// none when every row is a cone.
std::optional<plot::Series> noConePoints(const std::vector<double>& s,
                                         const std::vector<double>& cone,
                                         const std::vector<double>& y) {
    // The fourth value, true, is what makes these points markers; the line series elsewhere leave
    // it out.
    plot::Series points{"no cone (R \u2264 a)", {}, {}, true};
    bool any = false;
    for (std::size_t i = 0; i < cone.size() && i < y.size() && i < s.size(); ++i) {
        // The flag is held as a double and compared exactly with 0. A NaN flag is not equal to 0,
        // so a row with a missing flag counts as a cone and gets no marker.
        const bool noCone = cone[i] == 0.0;
        any = any || noCone;
        points.x.push_back(s[i]);
        // Rows that are cones stay in as NaN, so the points keep the rows' places: cone {1, 0, 1}
        // with y {5, 6, 7} gives {NaN, 6, NaN}.
        points.y.push_back(noCone ? y[i] : std::numeric_limits<double>::quiet_NaN());
    }
    if (!any) {
        return std::nullopt;
    }
    return points;
}

// Panels against S moved into a figure, each marked at the best row's S
// where there is one.
void addMarkedAtBestS(plot::Figure& figure, std::initializer_list<plot::Panel*> panels,
                      std::optional<double> bestS) {
    // Pointers, because the elements of an initializer_list are const and could only be copied.
    // The caller's panels are left moved-from, so their series must all be added before this call.
    for (plot::Panel* panel : panels) {
        if (bestS) {
            panel->markers.push_back({*bestS, "best S = " + number(*bestS)});
        }
        figure.panels.push_back(std::move(*panel));
    }
}

// False for an empty list as well as for one that is all NaN, so callers treat "not computed" and
// "no value anywhere" alike.
bool anyFinite(const std::vector<double>& values) {
    return std::any_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// Every value 1 (to rounding), and at least one.
bool isUnity(const std::vector<double>& values) {
    constexpr double kRounding = 1e-9;
    // Missing values are passed over, so {1, NaN, 1} is unity. The anyFinite test comes first
    // because all_of is true for an empty or all-NaN list, which would then be announced as 1
    // throughout.
    return anyFinite(values) && std::all_of(values.begin(), values.end(), [](double v) {
               return !std::isfinite(v) || std::fabs(v - 1.0) <= kRounding;
           });
}

// A feed's efficiencies against frequency: the spillover, illumination and
// aperture efficiencies on one panel, its axis labelled beyond each end;
// the polarisation and phase efficiencies, which both lie near 1 and would
// hide each other there, on a panel of their own scale; and the dish's
// directivity where there is one. `efficiencies` holds spillover,
// polarisation, illumination, phase and aperture.
void addEfficiencyPanels(plot::Figure& figure, const std::string& title,
                         const std::vector<double>& frequency,
                         const std::vector<std::vector<double>>& efficiencies,
                         const std::vector<double>& dishDirectivity,
                         const std::vector<plot::Marker>& markers) {
    // The names go by place, so `efficiencies` must come in this order. responseFigure and
    // feedFigure use a list of four without polarisation, which cannot be passed here as it is.
    constexpr std::array<const char*, 5> kNames{"spillover", "polarisation", "illumination",
                                                "phase", "aperture"};
    const std::string axis = "frequency (GHz)";
    plot::Panel main{title, axis, "efficiency", {}, {}, markers, {}};
    main.yTicksAroundData = true;
    plot::Panel nearOne{"Polarisation and phase efficiencies, on their own scale",
                        axis,
                        "efficiency",
                        {},
                        {},
                        markers,
                        {}};
    nearOne.yTicksAroundData = true;
    // An efficiency of 1 at every frequency (the balanced mode's
    // polarisation, the phase of a flat front about its centre) is named,
    // not drawn along the frame.
    std::string unity;
    for (std::size_t i = 0; i < efficiencies.size() && i < kNames.size(); ++i) {
        // Places 1 and 3 of kNames, polarisation and phase. Only these two can be replaced by a
        // note in a title; a spillover of 1 would still be drawn.
        const bool close = i == 1 || i == 3;
        if (close && isUnity(efficiencies[i])) {
            unity += (unity.empty() ? "" : " and ") + std::string(kNames[i]);
            continue;
        }
        (close ? nearOne : main).series.push_back({kNames[i], frequency, efficiencies[i]});
    }
    // One curve left means the other was unity or was not given, so the title for two would be
    // wrong. With only the phase left it becomes "Phase efficiency on its own scale".
    if (nearOne.series.size() == 1) {
        nearOne.title = std::string(1, char(std::toupper(nearOne.series.front().label[0]))) +
                        nearOne.series.front().label.substr(1) + " efficiency on its own scale";
    }
    // The note goes on the panel where the reader would look for the curve. If both are unity,
    // nearOne has no series and is not added, so the main panel's title takes "; polarisation and
    // phase 1 throughout".
    if (!unity.empty()) {
        (nearOne.series.empty() ? main : nearOne).title += "; " + unity + " 1 throughout";
    }
    // Both titles must be settled by here, since the panels are moved out.
    figure.panels.push_back(std::move(main));
    if (!nearOne.series.empty()) {
        figure.panels.push_back(std::move(nearOne));
    }
    // Without a dish the directivity is empty or all NaN, and an axis with no curve is left out.
    if (anyFinite(dishDirectivity)) {
        plot::Panel dish =
            singleCurve("Dish directivity, 10 log10(\u03b7a (\u03c0D/\u03bb)\u00b2)", axis,
                        "directivity (dBi)", "dish directivity", frequency, dishDirectivity);
        dish.markers = markers;
        figure.panels.push_back(std::move(dish));
    }
}

}  // namespace

// Works in two passes: first the four panels with their curves, then the rows that are no cone as
// markers over each curve. The second pass finds a panel by its place.
plot::Figure designFigure(const DesignCurves& curves) {
    const std::string length = " (" + curves.lengthUnit + ")";
    const std::string s = "S (cycles)";
    plot::Figure figure{curves.title, {}};
    figure.panels.push_back(singleCurve("Aperture radius", s, "aperture radius" + length,
                                        "aperture radius", curves.s, curves.apertureRadius));
    figure.panels.push_back(singleCurve("Slant radius (infinite at S = 0)", s,
                                        "slant radius" + length, "slant radius", curves.s,
                                        curves.slantRadius));
    figure.panels.push_back(singleCurve("Gain", s, "gain (dBi)", "gain", curves.s, curves.gain));
    figure.panels.push_back(singleCurve("Phase centre behind the aperture", s,
                                        "phase centre" + length, "phase centre", curves.s,
                                        curves.phaseCentre));
    // Must list the curves in the order the panels were added above, because the index into this
    // array is also the index into figure.panels. A panel added or moved above needs the same
    // change here.
    const std::array<const std::vector<double>*, 4> plotted{
        &curves.apertureRadius, &curves.slantRadius, &curves.gain, &curves.phaseCentre};
    for (std::size_t panel = 0; panel < plotted.size(); ++panel) {
        if (std::optional<plot::Series> points =
                noConePoints(curves.s, curves.cone, *plotted[panel])) {
            figure.panels[panel].series.push_back(std::move(*points));
        }
    }
    return figure;
}

namespace {

// The cross-polar peak against frequency with the band's limits, -30 and
// -35 dB; `model` says which model gives it.
plot::Panel crossPolarPanel(const std::string& model, const std::vector<double>& frequency,
                            const std::vector<double>& peak) {
    plot::Panel crossPolar{"Cross-polar peak, 45\u00b0 plane (" + model + ")",
                           "frequency (GHz)",
                           "level (dB)",
                           {},
                           {},
                           {},
                           {}};
    // Lower than the floor of the angle panels, so that a deep cross-polar minimum within the band
    // still shows under the -35 dB line.
    crossPolar.yFloor = -80.0;
    crossPolar.series.push_back({"cross-polar peak", frequency, peak});
    // Each limit is a line of two points from the first frequency to the last. With no
    // frequencies, front() and back() have nothing to return, so the limits are left out.
    if (!frequency.empty()) {
        const std::vector<double> ends{frequency.front(), frequency.back()};
        crossPolar.series.push_back({"-30 dB", ends, {-30.0, -30.0}});
        crossPolar.series.push_back({"-35 dB", ends, {-35.0, -35.0}});
    }
    return crossPolar;
}

}  // namespace

// The cross-polar peak against frequency, and the E- and H-plane
// beamwidths of one level.
void addHybridPanels(const ResponseCurves& curves, plot::Figure& figure) {
    const std::string frequency = "frequency (GHz)";
    figure.panels.push_back(
        crossPolarPanel("single hybrid mode", curves.frequency, curves.crossPolar));
    plot::Panel planes{"E- and H-plane beamwidths at " + curves.planeLevelName,
                       frequency,
                       "full beamwidth (deg)",
                       {},
                       {},
                       {},
                       {}};
    planes.series.push_back({"E plane", curves.frequency, curves.beamwidthE});
    planes.series.push_back({"H plane", curves.frequency, curves.beamwidthH});
    figure.panels.push_back(std::move(planes));
}

plot::Figure responseFigure(const ResponseCurves& curves) {
    const std::string frequency = "frequency (GHz)";
    plot::Figure figure{curves.title, {}};
    plot::Panel widths{"Beamwidths", frequency, "full beamwidth (deg)", {}, {}, {}, "level (dB)"};
    // levelNames runs parallel to beamwidths, one name for each curve, and each curve has one
    // value for each frequency.
    for (std::size_t i = 0; i < curves.beamwidths.size(); ++i) {
        widths.series.push_back({curves.levelNames[i], curves.frequency, curves.beamwidths[i]});
    }
    figure.panels.push_back(std::move(widths));
    figure.panels.push_back(
        singleCurve("Gain", frequency, "gain (dBi)", "gain", curves.frequency, curves.gain));
    figure.panels.push_back(singleCurve("Phase centre behind the aperture", frequency,
                                        "phase centre (" + curves.lengthUnit + ")", "phase centre",
                                        curves.frequency, curves.phaseCentre));
    if (!curves.efficiencies.empty()) {
        // Decides the wording as well as the curves: with hybrid figures present both models share
        // the panel, so the title names both and the labels must tell them apart.
        const bool hybrid = !curves.hybridEfficiencies.empty();
        std::string title = curves.fixedFeed ? "Efficiencies of the feed fixed at its focus"
                                             : "Efficiencies of the feed";
        title += hybrid ? ": balanced model and the slots' hybrid mode" : "";
        plot::Panel efficiency{title, frequency, "efficiency", {}, {}, {}, "efficiency"};
        efficiency.yTicksAroundData = true;
        // Four names in the order of curves.efficiencies, without polarisation, which this study
        // gives only for the hybrid mode.
        constexpr std::array<const char*, 4> kNames{"spillover", "illumination", "phase",
                                                    "aperture"};
        // Keeps "aperture (balanced)" distinct from "aperture (hybrid mode)" in the legend; with
        // the balanced model alone the plain name is enough.
        const std::string balanced = hybrid ? " (balanced)" : "";
        for (std::size_t i = 0; i < curves.efficiencies.size(); ++i) {
            efficiency.series.push_back(
                {kNames[i] + balanced, curves.frequency, curves.efficiencies[i]});
        }
        constexpr std::array<const char*, 2> kHybridNames{"aperture (hybrid mode)",
                                                          "polarisation (hybrid mode)"};
        for (std::size_t i = 0; i < curves.hybridEfficiencies.size(); ++i) {
            efficiency.series.push_back(
                {kHybridNames[i], curves.frequency, curves.hybridEfficiencies[i]});
        }
        figure.panels.push_back(std::move(efficiency));
    }
    // An empty cross-polar curve stands for a run without the hybrid mode, so the E- and H-plane
    // beamwidths are left out with it.
    if (!curves.crossPolar.empty()) {
        addHybridPanels(curves, figure);
    }
    return figure;
}

plot::Figure feedFigure(const FeedCurves& curves) {
    const std::string s = "S (cycles)";
    plot::Figure figure{curves.title, {}};
    plot::Panel efficiency{"Efficiencies at the rim", s, "efficiency", {}, {}, {}, {}};
    efficiency.yTicksAroundData = true;
    constexpr std::array<const char*, 4> kNames{"spillover", "illumination", "phase", "aperture"};
    for (std::size_t i = 0; i < curves.efficiencies.size() && i < kNames.size(); ++i) {
        efficiency.series.push_back({kNames[i], curves.s, curves.efficiencies[i]});
    }
    plot::Panel radii{"Aperture and slant radius (slant infinite at S = 0)",
                      s,
                      "radius (" + curves.lengthUnit + ")",
                      {},
                      {},
                      {},
                      {}};
    radii.series.push_back({"aperture radius", curves.s, curves.apertureRadius});
    radii.series.push_back({"slant radius", curves.s, curves.slantRadius});
    // The markers sit on the slant radius curve, since it is the slant radius R being no greater
    // than the aperture radius a that makes a row no cone.
    if (std::optional<plot::Series> points =
            noConePoints(curves.s, curves.cone, curves.slantRadius)) {
        radii.series.push_back(std::move(*points));
    }
    plot::Panel edge{
        "Edge taper of the feed, edge illumination of the dish", s, "level (dB)", {}, {}, {}, {}};
    edge.series.push_back({"edge taper", curves.s, curves.edgeTaper});
    edge.series.push_back({"edge illumination", curves.s, curves.edgeIllumination});
    // The order in the list is the order of the panels in the figure. All three run against S, so
    // the best row can be marked on each of them.
    addMarkedAtBestS(figure, {&efficiency, &radii, &edge}, curves.bestS);
    return figure;
}

plot::Figure bandFeedFigure(const BandFeedCurves& curves) {
    const std::string s = "S (cycles)";
    plot::Figure figure{curves.title, {}, false};  // against S, then frequency
    plot::Panel criterion{
        "Aperture efficiency over the band (" + curves.criterion + " chooses the best)",
        s,
        "efficiency",
        {},
        {},
        {},
        {}};
    criterion.yTicksAroundData = true;
    criterion.series.push_back({"worst over the band", curves.s, curves.worst});
    criterion.series.push_back({"mean over the band", curves.s, curves.mean});
    criterion.series.push_back({"at fc", curves.s, curves.atCentre});
    plot::Panel geometry{"Aperture radius and the focus behind the aperture",
                         s,
                         "length (" + curves.lengthUnit + ")",
                         {},
                         {},
                         {},
                         {}};
    geometry.series.push_back({"aperture radius", curves.s, curves.apertureRadius});
    geometry.series.push_back({"focus offset", curves.s, curves.focusOffset});
    // This panel has no slant radius, so the rows that are no cone are marked on the aperture
    // radius instead.
    if (std::optional<plot::Series> points =
            noConePoints(curves.s, curves.cone, curves.apertureRadius)) {
        geometry.series.push_back(std::move(*points));
    }
    // Only the panels against S take the best S marker. Those added below run against frequency
    // and carry the worst frequency instead.
    addMarkedAtBestS(figure, {&criterion, &geometry}, curves.bestS);
    // No frequencies means there is no best row to show across the band; the figure then ends with
    // the two panels against S.
    if (!curves.frequency.empty()) {
        std::vector<plot::Marker> worst;
        if (curves.worstFrequency) {
            worst.push_back(
                {*curves.worstFrequency, "worst at " + number(*curves.worstFrequency) + " GHz"});
        }
        addEfficiencyPanels(figure, "The best row's efficiencies across the band", curves.frequency,
                            curves.efficiencies, curves.dishDirectivity, worst);
    }
    return figure;
}

plot::Figure profileFigure(const ProfileCurves& curves) {
    plot::Figure figure{curves.title, {}, false};
    const std::string length = " (" + curves.lengthUnit + ")";
    plot::Panel section{"Half-section of the body, to scale",
                        "z along the axis" + length,
                        "radius" + length,
                        {},
                        {},
                        {},
                        {}};
    section.toScale = true;
    std::vector<double> z = curves.outlineZ;
    std::vector<double> r = curves.outlineR;
    // The first point is repeated at the end so that the line returns to its start: A, B, C is
    // drawn as A, B, C, A. An empty outline has no first point to repeat.
    if (!z.empty()) {  // closed
        z.push_back(z.front());
        r.push_back(r.front());
    }
    // The body's largest radius, used below to space the length dimension from the axis. With no
    // outline there is no maximum to take, so the aperture radius serves.
    const double outer = r.empty() ? curves.apertureRadius : *std::max_element(r.begin(), r.end());
    section.series.push_back({"body", z, r});
    // Dimensions, each from the axis to the face it measures: the throat
    // radius on the throat's face, the aperture radius on the aperture
    // face, and the length below the axis, between the throat's and the
    // aperture's faces.
    // Each dimension's value is written on the drawing beside its line: the
    // radii inside the bore, the length over its line below the axis.
    const std::string unit = " " + curves.lengthUnit;
    // The throat's face is at z = 0 and the aperture's at z = apertureFace, so apertureFace is
    // also the length written as L.
    section.series.push_back({"throat radius", {0.0, 0.0}, {0.0, curves.throatRadius}});
    // Placed at half the radius. This text starts at its line and the aperture's ends at its own,
    // with opposite shifts of 6, so both run inwards between the two faces.
    section.notes.push_back({0.0, curves.throatRadius / 2.0,
                             "r = " + number(curves.throatRadius) + unit, "start", 6.0, -4.0});
    section.series.push_back({"aperture radius",
                              {curves.apertureFace, curves.apertureFace},
                              {0.0, curves.apertureRadius}});
    section.notes.push_back({curves.apertureFace, curves.apertureRadius / 2.0,
                             "a = " + number(curves.apertureRadius) + unit, "end", -6.0, -4.0});
    // 8 % of the largest radius, so the gap keeps its proportion to the drawing at any size: a
    // body of radius 50 has its length line at -4.
    const double below = -0.08 * outer;
    // One line of four points: down from the axis at the throat's face, along to the aperture's
    // face and back up to the axis.
    section.series.push_back({"throat to aperture face",
                              {0.0, 0.0, curves.apertureFace, curves.apertureFace},
                              {0.0, below, below, 0.0}});
    section.notes.push_back({curves.apertureFace / 2.0, below,
                             "L = " + number(curves.apertureFace) + unit, "middle", 0.0, 4.0});
    plot::Panel depths{"Slot depth", "slot j", "depth" + length, {}, {}, {}, {}};
    depths.series.push_back({"depth", curves.slotIndex, curves.depth});
    // The reference lines run from the first slot to the last and need at least one. With
    // quarterWave 2.5 they lie at 2.5 and 5.
    if (!curves.slotIndex.empty()) {
        const std::vector<double> ends{curves.slotIndex.front(), curves.slotIndex.back()};
        depths.series.push_back({"\u03bbc / 4", ends, {curves.quarterWave, curves.quarterWave}});
        depths.series.push_back(
            {"\u03bbc / 2", ends, {2.0 * curves.quarterWave, 2.0 * curves.quarterWave}});
    }
    figure.panels.push_back(std::move(section));
    figure.panels.push_back(std::move(depths));
    return figure;
}

// A real wall's hybrid mode: the planes of the first cut drawn, and the
// cross-polar level of every cut drawn.
void addHybridPatternPanels(const PatternCurves& curves, plot::Figure& figure) {
    // Needs at least one cut; patternFigure checks this before calling.
    const PatternCurves::Cut& first = curves.cuts.front();
    plot::Panel planes{"Single hybrid mode at " + number(first.frequencyGHz) +
                           " GHz: co-polar planes and the cross-polar 45\u00b0 plane",
                       "angle from the axis (deg)",
                       "level (dB)",
                       {},
                       {},
                       {},
                       {}};
    planes.yFloor = kLevelFloorDb - 20.0;
    // In the order of a cut's `hybrid` curves. The cross-polar panel below takes place 3 directly,
    // so a change of order must be made there too.
    constexpr std::array<const char*, 4> kPlanes{"co-polar E plane", "co-polar H plane",
                                                 "co-polar 45\u00b0", "cross-polar 45\u00b0"};
    for (std::size_t plane = 0; plane < kPlanes.size(); ++plane) {
        planes.series.push_back({kPlanes[plane], first.theta, first.hybrid[plane]});
    }
    figure.panels.push_back(std::move(planes));
    // With one cut this panel would only repeat the cross-polar curve already drawn above.
    if (curves.cuts.size() > 1) {
        // The cross-polar level of every frequency drawn, not the first's alone.
        plot::Panel crossPolar{
            "Cross-polar level, 45\u00b0 plane, at each frequency drawn "
            "(single hybrid mode)",
            "angle from the axis (deg)",
            "level (dB)",
            {},
            {},
            {},
            "frequency (GHz)"};
        crossPolar.yFloor = kLevelFloorDb - 20.0;
        for (const PatternCurves::Cut& cut : curves.cuts) {
            crossPolar.series.push_back(
                {number(cut.frequencyGHz) + " GHz", cut.theta, cut.hybrid[3]});
        }
        figure.panels.push_back(std::move(crossPolar));
    }
}

plot::Figure patternFigure(const PatternCurves& curves) {
    plot::Figure figure{curves.title, {}, false};  // the phase spans the main beam only
    std::string levelTitle = "Far-field level";
    // Tells the reader that the drawing is a selection: 5 cuts from a run of 41 frequencies add ",
    // 5 of 41 frequencies drawn".
    if (curves.frequencyCount > curves.cuts.size()) {
        levelTitle += ", " + std::to_string(curves.cuts.size()) + " of " +
                      std::to_string(curves.frequencyCount) + " frequencies drawn";
    }
    plot::Panel level{levelTitle,       "angle from the axis (deg)", "level (dB)", {}, {}, {},
                      "frequency (GHz)"};
    level.yFloor = kLevelFloorDb;
    // The limit in the title is made from kMainBeamEdgeDb, so the text follows the constant.
    plot::Panel phase{"Phase about the phase centre, main beam (to its first minimum, at most " +
                          number(-kMainBeamEdgeDb) + " dB down)",
                      "angle from the axis (deg)",
                      "phase (deg)",
                      {},
                      {},
                      {},
                      "frequency (GHz)"};
    for (const PatternCurves::Cut& cut : curves.cuts) {
        const std::string label = number(cut.frequencyGHz) + " GHz";
        level.series.push_back({label, cut.theta, cut.level});
        // The main beam ends where the level first stops falling.
        std::size_t end = 1;
        // The first sample is taken as part of the beam. Levels 0, -3, -9, -15, -14 stop at the
        // rise with end = 4, keeping -15; levels 0, -8, -19, -26 stop at the edge with end = 3.
        // Equal levels carry on. A NaN compares false in the first test, so isfinite is what ends
        // the beam there.
        while (end < cut.level.size() && !(cut.level[end] > cut.level[end - 1]) &&
               std::isfinite(cut.level[end]) && cut.level[end] >= kMainBeamEdgeDb) {
            ++end;
        }
        // `end` starts at 1 even when a cut has no samples, and the angles may be fewer than the
        // levels; this keeps theta[i] below within its range.
        end = std::min(end, cut.theta.size());
        // The phase unwrapped along the beam, so that a turn past 180
        // degrees draws as the smooth curve it is.
        plot::Series beam{label, {}, {}};
        double offset = 0.0;
        double previous = std::numeric_limits<double>::quiet_NaN();
        for (std::size_t i = 0; i < end && i < cut.phaseAboutCentre.size(); ++i) {
            const double wrapped = cut.phaseAboutCentre[i];
            if (std::isfinite(previous) && std::isfinite(wrapped)) {
                // `previous` is the phase as given, not as unwrapped, so each step adds only its
                // own whole turns and `offset` holds their sum. After 179 comes -175: the
                // difference 354 rounds to one turn, offset becomes 360 and 185 is drawn. A
                // following -160 adds no turn and is drawn as 200.
                offset += 360.0 * std::round((previous - wrapped) / 360.0);
            }
            // A missing phase leaves `previous` at the last finite one, so the unwrapping carries
            // on across the gap. The NaN itself is still added and keeps its place in the curve.
            if (std::isfinite(wrapped)) {
                previous = wrapped;
            }
            beam.x.push_back(cut.theta[i]);
            beam.y.push_back(wrapped + offset);
        }
        phase.series.push_back(std::move(beam));
    }
    // Added before the level panel is moved into the figure. The phase panel, which covers the
    // main beam only, takes no such marker.
    if (curves.edgeAngleDegrees) {
        level.markers.push_back(
            {*curves.edgeAngleDegrees, "edge angle " + number(*curves.edgeAngleDegrees) + " deg"});
    }
    figure.panels.push_back(std::move(level));
    figure.panels.push_back(std::move(phase));
    if (curves.withSlots && !curves.cuts.empty()) {
        addHybridPatternPanels(curves, figure);
    }
    return figure;
}

namespace {

// |S11| against frequency with the return losses the band is held to, and
// the cross-polar peak.
void addBandPanels(const AnalysisCurves& curves, plot::Figure& figure) {
    plot::Panel reflection{
        "Reflection at the input (TE11)", "frequency (GHz)", "|S11| (dB)", {}, {}, {}, {}};
    std::vector<double> s11;
    // Return loss is a positive number of decibels and |S11| its negative: a loss of 32 dB is
    // drawn at -32. The limits below are turned the same way, so a limit of 30 gives the line "-30
    // dB".
    for (const double loss : curves.returnLoss) {
        s11.push_back(-loss);
    }
    reflection.series.push_back({"|S11|", curves.frequency, s11});
    if (!curves.frequency.empty()) {
        const std::vector<double> ends{curves.frequency.front(), curves.frequency.back()};
        for (const double limit : curves.returnLossLimits) {
            reflection.series.push_back({"-" + number(limit) + " dB", ends, {-limit, -limit}});
        }
    }
    figure.panels.push_back(std::move(reflection));
    figure.panels.push_back(crossPolarPanel("mode matching", curves.frequency, curves.crossPolar));
}

}  // namespace

plot::Figure analysisFigure(const AnalysisCurves& curves) {
    const std::string frequency = "frequency (GHz)";
    plot::Figure figure{curves.title, {}, false};  // frequency, then angle
    addBandPanels(curves, figure);
    // A mode cut off at the aperture over the whole band has no curve: the
    // title names it rather than the legend listing a curve not drawn.
    plot::Panel powers{
        "Aperture mode powers for TE11 of unit power in", frequency, "|b|\u00b2", {}, {}, {}, {}};
    // In the order of curves.modePowers, which must hold a list for each of the four; a list with
    // no finite value marks the mode as cut off.
    constexpr std::array<const char*, 4> kModes{"TE11", "TM11", "TE12", "TM12"};
    std::string cutOff;
    for (std::size_t mode = 0; mode < kModes.size(); ++mode) {
        if (anyFinite(curves.modePowers[mode])) {
            powers.series.push_back({kModes[mode], curves.frequency, curves.modePowers[mode]});
        } else {
            cutOff += (cutOff.empty() ? "" : ", ") + std::string(kModes[mode]);
        }
    }
    // Must come before the panel is moved. With TE12 and TM12 without values the title ends ";
    // TE12, TM12 cut off at the aperture, not drawn".
    if (!cutOff.empty()) {
        powers.title += "; " + cutOff + " cut off at the aperture, not drawn";
    }
    figure.panels.push_back(std::move(powers));
    figure.panels.push_back(singleCurve("Directivity", frequency, "directivity (dBi)",
                                        "directivity", curves.frequency, curves.directivity));
    if (!curves.efficiencies.empty()) {
        // An offset of 12.5 in mm gives ", 12.5 mm behind the aperture"; without one the title
        // stops at the focus.
        const std::string at = curves.focusOffset ? ", " + number(*curves.focusOffset) + " " +
                                                        curves.lengthUnit + " behind the aperture"
                                                  : std::string();
        addEfficiencyPanels(figure, "Feed efficiencies at the dish's one focus" + at,
                            curves.frequency, curves.efficiencies, curves.dishDirectivity, {});
    }
    constexpr std::array<const char*, 4> kPlanes{"co-polar E plane", "co-polar H plane",
                                                 "co-polar 45\u00b0", "cross-polar 45\u00b0"};
    // One panel for each cut, with its four planes together, where patternFigure lays the cuts
    // over each other in one panel. The figure therefore grows with the number of cuts.
    for (const AnalysisCurves::Cut& cut : curves.cuts) {
        plot::Panel planes{"Far field at " + number(cut.frequencyGHz) + " GHz",
                           "angle from the axis (deg)",
                           "level (dB)",
                           {},
                           {},
                           {},
                           {}};
        planes.yFloor = kLevelFloorDb - 20.0;
        for (std::size_t plane = 0; plane < kPlanes.size(); ++plane) {
            planes.series.push_back({kPlanes[plane], cut.theta, cut.planes[plane]});
        }
        figure.panels.push_back(std::move(planes));
    }
    return figure;
}

}  // namespace flaron::cli
