#include "plot/figure.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <utility>

#include "plot/scale.hpp"
#include "plot/svg_writer.hpp"

namespace flaron::plot {
namespace {

constexpr double kWidth = 900.0;
constexpr double kMargin = 12.0;
constexpr double kFigureTitleBand = 40.0;
constexpr double kPanelTitleBand = 30.0;
constexpr double kLeastPlotHeight = 210.0;
constexpr double kBelowPlot = 54.0;  // x tick labels and the x title
constexpr double kPanelGap = 18.0;
constexpr double kTickFont = 12.0;
constexpr double kTitleFont = 16.0;
constexpr double kPanelTitleFont = 14.0;
constexpr double kLegendRow = 17.0;
constexpr double kLegendSwatch = 28.0;
constexpr std::size_t kLongestLabel = 34;
// How far an axis runs past its data, as a fraction of the data's span: a
// curve or a reference line at the data's end stands inside the frame, and
// a marker at the first or last x is seen beside the frame, not on it.
constexpr double kValuePad = 0.05;
constexpr double kSweepPad = 0.02;

// Widths of text in a generic sans-serif: a generous average per character,
// so that the space kept for a text is never less than the browser needs.
double textWidth(std::string_view text, double size) {
    return 0.64 * size * static_cast<double>(text.size());
}

// Colours that stay apart for the colour-blind, each with its own dash
// pattern so that a grey print tells the curves apart too.
constexpr std::array<std::string_view, kMostLegendEntries> kColours{
    "#1f77b4", "#d62728", "#2ca02c", "#ff7f0e", "#9467bd", "#8c564b",
    "#e377c2", "#17becf", "#7f7f7f", "#bcbd22", "#393b79", "#637939"};
constexpr std::array<std::string_view, kMostLegendEntries> kDashes{
    "",    "8 4",         "2 3",  "10 3 2 3", "5 5",     "12 4 4 4",
    "1 4", "8 3 2 3 2 3", "14 6", "4 2",      "6 2 1 2", "3 6"};

// A colour along the ramp from dark blue to red, for curve i of n.
std::string rampColour(std::size_t i, std::size_t n) {
    const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
    const auto channel = [t](int from, int to) {
        return static_cast<int>(std::lround(from + t * (to - from)));
    };
    std::array<char, 8> text{};
    std::snprintf(text.data(), text.size(), "#%02x%02x%02x", channel(0x1f, 0xd7),
                  channel(0x3b, 0x30), channel(0x99, 0x1f));
    return text.data();
}

std::string shortened(const std::string& label, std::size_t most) {
    if (label.size() <= most) {
        return label;
    }
    return label.substr(0, most - 3) + "...";
}

// A point that can be drawn: finite, and small enough that the spans and
// ticks of its axes stay finite in double (a value such as 1e308 is left
// out like an infinite one).
bool finitePoint(double x, double y) {
    constexpr double kLargestDrawn = 1e300;
    return std::fabs(x) <= kLargestDrawn && std::fabs(y) <= kLargestDrawn;
}

struct Extent {
    double low = std::numeric_limits<double>::infinity();
    double high = -std::numeric_limits<double>::infinity();
    void take(double value) {
        low = std::min(low, value);
        high = std::max(high, value);
    }
    bool empty() const { return low > high; }
};

// Line curves take the colours and dashes in turn; hollow markers are grey.
constexpr std::string_view kMarkerGrey = "#7f7f7f";
constexpr double kMarkerRadius = 3.5;

std::size_t lineSeriesCount(const Panel& panel) {
    return static_cast<std::size_t>(
        std::count_if(panel.series.begin(), panel.series.end(),
                      [](const Series& s) { return !s.hollowMarkers; }));
}

bool usesRamp(const Panel& panel) {
    return lineSeriesCount(panel) > kMostLegendEntries;
}

bool hasLegend(const Panel& panel) {
    return panel.series.size() > 1 || !panel.markers.empty();
}

double floored(const Panel& panel, double y) {
    return panel.yFloor && y < *panel.yFloor ? *panel.yFloor : y;
}

// The extents of a panel's data.
std::pair<Extent, Extent> dataExtents(const Panel& panel) {
    Extent xs;
    Extent ys;
    for (const Series& series : panel.series) {
        for (std::size_t i = 0; i < series.x.size() && i < series.y.size(); ++i) {
            if (finitePoint(series.x[i], series.y[i])) {
                xs.take(series.x[i]);
                ys.take(floored(panel, series.y[i]));
            }
        }
    }
    return {xs, ys};
}

// A drawing to scale takes the proportions of its data on a plot area of
// about this width, within these heights.
constexpr double kScaledWidth = 560.0;
constexpr double kLowestScaledHeight = 150.0;
constexpr double kHighestScaledHeight = 520.0;

// Height of a panel: enough for its plot area and its legend (a drawing to
// scale: its data's proportions).
double plotHeightOf(const Panel& panel) {
    const std::size_t hollow = panel.series.size() - lineSeriesCount(panel);
    const std::size_t entries =
        (usesRamp(panel) ? 4 + hollow : panel.series.size()) + panel.markers.size();
    const double legend = static_cast<double>(entries) * kLegendRow + 12.0;
    if (panel.toScale) {
        const auto [xs, ys] = dataExtents(panel);
        const double aspect =
            xs.empty() || !(xs.high > xs.low) ? 1.0 : (ys.high - ys.low) / (xs.high - xs.low);
        // Whole pixels, so that the page has a whole-pixel size.
        const double scaled = std::ceil(kScaledWidth * (1.0 + 2.0 * kValuePad) * aspect);
        return std::max(legend, std::clamp(scaled, kLowestScaledHeight, kHighestScaledHeight));
    }
    return std::max(kLeastPlotHeight, legend);
}

double panelHeight(const Panel& panel) {
    return kPanelTitleBand + plotHeightOf(panel) + kBelowPlot + kPanelGap;
}

// What a panel needs before it is drawn: its data's extent, its y ticks,
// and the space its tick labels and legend take.
struct PanelMeasure {
    Extent xs;
    Ticks yTicks;
    double yLabelWidth = 0.0;
    std::vector<std::string> labels;  // legend rows
    double legendWidth = 0.0;
};

// The y ticks of a panel's values: padded about them, and where the panel
// asks, widened until a labelled tick lies at or beyond each end.
Ticks yTicksOf(const Panel& panel, Extent ys, int most) {
    Ticks ticks = paddedTicks(ys.low, ys.high, most, kValuePad);
    constexpr int kMostWidenings = 4;
    for (int widening = 0; panel.yTicksAroundData && widening < kMostWidenings; ++widening) {
        if (ticks.values.size() < 2) {
            break;
        }
        const double step = ticks.values[1] - ticks.values[0];
        const double slack = 1e-9 * step;
        const bool lowCovered = ticks.values.front() <= ys.low + slack;
        const bool highCovered = ticks.values.back() >= ys.high - slack;
        if (lowCovered && highCovered) {
            break;
        }
        if (!lowCovered) {
            ys.low = std::floor(ys.low / step + 1e-9) * step;
        }
        if (!highCovered) {
            ys.high = std::ceil(ys.high / step - 1e-9) * step;
        }
        ticks = paddedTicks(ys.low, ys.high, most, kValuePad);
    }
    return ticks;
}

PanelMeasure measure(const Panel& panel) {
    PanelMeasure m;
    const bool ramp = usesRamp(panel);
    Extent ys;
    for (const Series& series : panel.series) {
        for (std::size_t i = 0; i < series.x.size() && i < series.y.size(); ++i) {
            if (finitePoint(series.x[i], series.y[i])) {
                m.xs.take(series.x[i]);
                ys.take(floored(panel, series.y[i]));
            }
        }
    }
    for (const Marker& marker : panel.markers) {
        if (finitePoint(marker.x, 0.0)) {
            m.xs.take(marker.x);
        }
    }
    if (ys.empty()) {
        ys.take(0.0);
        ys.take(1.0);
    }
    const int mostYTicks = std::max(3, static_cast<int>(plotHeightOf(panel) / 30.0));
    m.yTicks = yTicksOf(panel, ys, mostYTicks);
    for (const double value : m.yTicks.values) {
        m.yLabelWidth =
            std::max(m.yLabelWidth, textWidth(tickLabel(value, m.yTicks.decimals), kTickFont));
    }
    if (!hasLegend(panel)) {
        return m;
    }
    if (ramp) {
        std::vector<const Series*> lines;
        for (const Series& series : panel.series) {
            if (!series.hollowMarkers) {
                lines.push_back(&series);
            }
        }
        m.labels = {shortened(panel.rampTitle, kLongestLabel),
                    shortened(lines.front()->label, kLongestLabel),
                    shortened(lines.back()->label, kLongestLabel)};
    }
    for (const Series& series : panel.series) {
        if (!ramp || series.hollowMarkers) {
            m.labels.push_back(shortened(series.label, kLongestLabel));
        }
    }
    for (const Marker& marker : panel.markers) {
        m.labels.push_back(shortened(marker.label, kLongestLabel));
    }
    for (const std::string& label : m.labels) {
        m.legendWidth = std::max(m.legendWidth, textWidth(label, kTickFont));
    }
    m.legendWidth += kLegendSwatch + 10.0;
    return m;
}

// The horizontal frame every panel of a figure shares, so that their axes
// line up: the widest y labels and legend of any panel, and the x range of
// all their data.
struct FigureFrame {
    double plotLeft;
    double legendLeft;
    Extent xs;
    bool sharedX;
};

FigureFrame frameOf(const std::vector<PanelMeasure>& measures, bool sharedX) {
    double labelWidth = 0.0;
    double legendWidth = 0.0;
    Extent xs;
    for (const PanelMeasure& m : measures) {
        labelWidth = std::max(labelWidth, m.yLabelWidth);
        legendWidth = std::max(legendWidth, m.legendWidth);
        if (!m.xs.empty()) {
            xs.take(m.xs.low);
            xs.take(m.xs.high);
        }
    }
    if (xs.empty()) {
        xs.take(0.0);
        xs.take(1.0);
    }
    return {kMargin + kTickFont + 10.0 + labelWidth + 8.0, kWidth - kMargin - legendWidth, xs,
            sharedX};
}

// The points of a curve that fall in one pixel column, one after another:
// the first, the lowest and the highest (in screen y) and the last are kept,
// each once, in the order they came.
class PixelColumn {
public:
    bool takes(double x) const { return count_ == 0 || std::floor(x) == pixel_; }
    void add(double x, double y) {
        const Point point{x, y, count_++};
        if (point.order == 0) {
            pixel_ = std::floor(x);
            first_ = lowest_ = highest_ = last_ = point;
            return;
        }
        lowest_ = y < lowest_.y ? point : lowest_;
        highest_ = y > highest_.y ? point : highest_;
        last_ = point;
    }
    std::vector<std::pair<double, double>> kept() const {
        std::vector<std::pair<double, double>> points;
        if (count_ == 0) {
            return points;
        }
        std::array<Point, 4> chosen{first_, lowest_, highest_, last_};
        std::sort(chosen.begin(), chosen.end(),
                  [](const Point& a, const Point& b) { return a.order < b.order; });
        for (std::size_t i = 0; i < chosen.size(); ++i) {
            if (i == 0 || chosen[i].order != chosen[i - 1].order) {
                points.emplace_back(chosen[i].x, chosen[i].y);
            }
        }
        return points;
    }

private:
    struct Point {
        double x = 0.0;
        double y = 0.0;
        std::size_t order = 0;
    };
    std::size_t count_ = 0;
    double pixel_ = 0.0;
    Point first_, lowest_, highest_, last_;
};

// A curve's colour and dash: the ramp's, or its turn among the line curves.
struct CurveStyle {
    std::string colour;
    std::string_view dash;
};

CurveStyle styleOf(const Panel& panel, std::size_t lineIndex) {
    if (usesRamp(panel)) {
        return {rampColour(lineIndex, lineSeriesCount(panel)), ""};
    }
    return {std::string(kColours[lineIndex]), kDashes[lineIndex]};
}

// Hollow markers: rings, never joined; below the floor they sit on it.
void drawHollowMarkers(SvgWriter& svg, const Panel& panel, const Series& series,
                       const LinearScale& xScale, const LinearScale& yScale) {
    svg.openGroup("class=\"markers\"");
    for (std::size_t i = 0; i < series.x.size() && i < series.y.size(); ++i) {
        if (finitePoint(series.x[i], series.y[i])) {
            svg.ring(xScale(series.x[i]), yScale(floored(panel, series.y[i])), kMarkerRadius,
                     kMarkerGrey);
        }
    }
    svg.closeGroup();
}

// Curves, broken where a value is missing; a point with no neighbour is
// drawn as a dot. Hollow markers are rings, never joined.
void drawCurves(SvgWriter& svg, const Panel& panel, const LinearScale& xScale,
                const LinearScale& yScale) {
    std::size_t lineIndex = 0;
    for (const Series& series : panel.series) {
        if (series.hollowMarkers) {
            drawHollowMarkers(svg, panel, series, xScale, yScale);
            continue;
        }
        const CurveStyle style = styleOf(panel, lineIndex++);
        svg.openGroup("class=\"series\" data-colour=\"" + style.colour + "\"");
        std::string points;
        std::size_t count = 0;
        double lastX = 0.0;
        double lastY = 0.0;
        const auto flushRun = [&] {
            if (count == 1) {
                svg.circle(lastX, lastY, 2.5, style.colour);
            } else if (count > 1) {
                svg.polyline(points, style.colour, 2.0, style.dash);
            }
            points.clear();
            count = 0;
        };
        // Consecutive points in one pixel column are thinned to the first,
        // the lowest, the highest and the last, so that a curve of any
        // length draws the same and its document stays small.
        PixelColumn column;
        const auto addPoint = [&](double x, double y) {
            lastX = x;
            lastY = y;
            points += (points.empty() ? "" : " ") + coordinate(x) + "," + coordinate(y);
            ++count;
        };
        const auto flushColumn = [&] {
            for (const auto& [x, y] : column.kept()) {
                addPoint(x, y);
            }
            column = PixelColumn{};
        };
        const auto take = [&](double x, double y) {
            const double drawnX = xScale(x);
            if (!column.takes(drawnX)) {
                flushColumn();
            }
            column.add(drawnX, yScale(y));
        };
        // A curve below the floor is drawn down to it, where it crosses,
        // and broken until it comes back up.
        const auto belowFloor = [&](double y) { return panel.yFloor && y < *panel.yFloor; };
        std::optional<std::pair<double, double>> previous;
        for (std::size_t i = 0; i < series.x.size() && i < series.y.size(); ++i) {
            const double x = series.x[i];
            const double y = series.y[i];
            if (!finitePoint(x, y)) {
                flushColumn();
                flushRun();
                previous.reset();
                continue;
            }
            if (previous && belowFloor(y) != belowFloor(previous->second)) {
                const double floor = *panel.yFloor;
                const double t = (floor - previous->second) / (y - previous->second);
                take(previous->first + t * (x - previous->first), floor);
            }
            if (belowFloor(y)) {
                flushColumn();
                flushRun();
            } else {
                take(x, y);
            }
            previous = {x, y};
        }
        flushColumn();
        flushRun();
        svg.closeGroup();
    }
}

// The legend beside the plot area, from its top.
void drawLegend(SvgWriter& svg, const Panel& panel, const PanelMeasure& m, double legendLeft,
                double plotTop, double top) {
    if (!hasLegend(panel)) {
        return;
    }
    const std::vector<std::string>& labels = m.labels;
    double y = plotTop + 12.0;
    const double swatchLeft = legendLeft;
    const double labelLeft = legendLeft + kLegendSwatch + 6.0;
    std::size_t label = 0;
    if (usesRamp(panel)) {
        svg.text(swatchLeft, y, labels[label++], kTickFont);
        y += kLegendRow;
        svg.raw("<defs><linearGradient id=\"ramp" + coordinate(top) +
                "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\"><stop offset=\"0\" stop-color=\"" +
                rampColour(0, 2) + "\"/><stop offset=\"1\" stop-color=\"" + rampColour(1, 2) +
                "\"/></linearGradient></defs>\n");
        svg.rect(swatchLeft + 8.0, y - 10.0, 12.0, 2.0 * kLegendRow,
                 "url(#ramp" + coordinate(top) + ")", "none");
        svg.text(labelLeft, y, labels[label++], kTickFont);
        y += kLegendRow;
        svg.text(labelLeft, y + 4.0, labels[label++], kTickFont);
        y += 2.0 * kLegendRow;
    }
    std::size_t lineIndex = 0;
    for (const Series& series : panel.series) {
        if (series.hollowMarkers) {
            svg.ring(swatchLeft + kLegendSwatch / 2.0, y - 4.0, kMarkerRadius, kMarkerGrey);
        } else if (usesRamp(panel)) {
            continue;
        } else {
            const CurveStyle style = styleOf(panel, lineIndex++);
            svg.line(swatchLeft, y - 4.0, swatchLeft + kLegendSwatch, y - 4.0, style.colour, 2.0,
                     style.dash);
        }
        svg.text(labelLeft, y, labels[label++], kTickFont);
        y += kLegendRow;
    }
    for (std::size_t marker = 0; marker < panel.markers.size(); ++marker) {
        svg.line(swatchLeft, y - 4.0, swatchLeft + kLegendSwatch, y - 4.0, "#000000", 1.5, "4 3");
        svg.text(labelLeft, y, labels[label++], kTickFont);
        y += kLegendRow;
    }
}

// x ticks: as many as fit their labels side by side, at most 11. The plot
// area's right edge leaves half the last label before the legend.
struct XAxis {
    Ticks ticks;
    double plotRight;
};

XAxis xAxisOf(const Extent& xs, double plotLeft, double legendLeft) {
    XAxis axis{paddedTicks(xs.low, xs.high, 11, kSweepPad), legendLeft - 20.0};
    for (int most = 11; most >= 2; --most) {
        axis.ticks = paddedTicks(xs.low, xs.high, most, kSweepPad);
        double widest = 0.0;
        for (const double value : axis.ticks.values) {
            widest = std::max(widest, textWidth(tickLabel(value, axis.ticks.decimals), kTickFont));
        }
        axis.plotRight = legendLeft - std::max(20.0, widest / 2.0 + 12.0);
        const double spacing = (axis.plotRight - plotLeft) /
                               std::max<double>(1.0, double(axis.ticks.values.size() - 1));
        if (widest + 10.0 <= spacing) {
            break;
        }
    }
    return axis;
}

// Axes of one scale: the axis with less data per pixel runs further, about
// its middle, with ticks of the other's step where they fall inside.
void toScale(Ticks& xTicks, Ticks& yTicks, double width, double height) {
    const double xPerPixel = (xTicks.high - xTicks.low) / width;
    const double yPerPixel = (yTicks.high - yTicks.low) / height;
    Ticks& widened = xPerPixel < yPerPixel ? xTicks : yTicks;
    const double perPixel = std::max(xPerPixel, yPerPixel);
    const double middle = (widened.low + widened.high) / 2.0;
    const double half = perPixel * (xPerPixel < yPerPixel ? width : height) / 2.0;
    const Ticks& other = xPerPixel < yPerPixel ? yTicks : xTicks;
    const double step =
        other.values.size() > 1 ? other.values[1] - other.values[0] : (other.high - other.low);
    widened.low = middle - half;
    widened.high = middle + half;
    widened.decimals = other.decimals;
    widened.values.clear();
    for (double value = std::ceil(widened.low / step) * step; value <= widened.high;
         value += step) {
        widened.values.push_back(std::fabs(value) < 1e-9 * step ? 0.0 : value);
    }
}

void drawPanel(SvgWriter& svg, const Panel& panel, const PanelMeasure& m, const FigureFrame& frame,
               double top) {
    const double plotTop = top + kPanelTitleBand;
    const double plotHeight = plotHeightOf(panel);
    const double plotBottom = plotTop + plotHeight;
    const double plotLeft = frame.plotLeft;
    // Panels share their edges: a panel without a legend keeps the room of
    // its neighbours' legends; a figure with no legend at all has none.
    const double legendLeft = frame.legendLeft;

    const Extent& xs = frame.sharedX || m.xs.empty() ? frame.xs : m.xs;
    XAxis xAxis = xAxisOf(xs, plotLeft, legendLeft);
    Ticks yTicks = m.yTicks;
    if (panel.toScale) {
        toScale(xAxis.ticks, yTicks, xAxis.plotRight - plotLeft, plotHeight);
    }
    const Ticks& xTicks = xAxis.ticks;
    const double plotRight = xAxis.plotRight;
    const LinearScale xScale{xTicks.low, xTicks.high, plotLeft, plotRight};
    const LinearScale yScale{yTicks.low, yTicks.high, plotBottom, plotTop};

    svg.text(plotLeft, top + 20.0, panel.title, kPanelTitleFont, "start", 0.0, "bold");
    // Grid and ticks.
    for (const double value : xTicks.values) {
        const double x = xScale(value);
        svg.line(x, plotTop, x, plotBottom, "#e3e3e3", 1.0);
        svg.text(x, plotBottom + 21.0, tickLabel(value, xTicks.decimals), kTickFont, "middle");
    }
    for (const double value : yTicks.values) {
        const double y = yScale(value);
        svg.line(plotLeft, y, plotRight, y, "#e3e3e3", 1.0);
        svg.text(plotLeft - 6.0, y + 4.0, tickLabel(value, yTicks.decimals), kTickFont, "end");
    }
    svg.rect(plotLeft, plotTop, plotRight - plotLeft, plotHeight, "none", "#333333",
             "class=\"plot-area\"");
    svg.text((plotLeft + plotRight) / 2.0, plotBottom + 44.0, panel.xTitle, kTickFont, "middle");
    const double yTitleX = kMargin + kTickFont;
    svg.text(yTitleX, (plotTop + plotBottom) / 2.0, panel.yTitle, kTickFont, "middle", -90.0);

    drawCurves(svg, panel, xScale, yScale);
    for (const Note& note : panel.notes) {
        if (finitePoint(note.x, note.y)) {
            svg.text(xScale(note.x) + note.shift, yScale(note.y) - note.rise, note.text, kTickFont,
                     note.anchor);
        }
    }
    for (const Marker& marker : panel.markers) {
        const double x = xScale(marker.x);
        svg.line(x, plotTop, x, plotBottom, "#000000", 1.5, "4 3");
    }
    drawLegend(svg, panel, m, legendLeft, plotTop, top);
}

// A figure title broken at blanks into lines that fit the page width; a
// word longer than a line stands on its own line, cut there.
std::vector<std::string> wrappedTitle(const std::string& title) {
    const auto lineCharacters =
        static_cast<std::size_t>((kWidth - 2.0 * kMargin) / (0.64 * kTitleFont));
    std::vector<std::string> lines;
    std::string line;
    std::size_t at = 0;
    while (at < title.size()) {
        std::size_t next = title.find(' ', at);
        if (next == std::string::npos) {
            next = title.size();
        }
        std::string word = title.substr(at, next - at);
        at = next + 1;
        while (word.size() > lineCharacters) {
            if (!line.empty()) {
                lines.push_back(std::move(line));
                line.clear();
            }
            lines.push_back(word.substr(0, lineCharacters));
            word.erase(0, lineCharacters);
        }
        if (!line.empty() && line.size() + 1 + word.size() > lineCharacters) {
            lines.push_back(std::move(line));
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    if (!line.empty() || lines.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

constexpr double kTitleLine = 22.0;

double titleBand(const Figure& figure) {
    return kFigureTitleBand + kTitleLine * double(wrappedTitle(figure.title).size() - 1);
}

}  // namespace

std::string renderSvg(const std::vector<Figure>& figures, std::string_view documentTitle,
                      std::vector<double>* pageBreaks) {
    double height = kMargin;
    for (const Figure& figure : figures) {
        height += titleBand(figure);
        for (const Panel& panel : figure.panels) {
            height += panelHeight(panel);
        }
    }
    SvgWriter svg(kWidth, height, documentTitle);
    double top = kMargin;
    for (const Figure& figure : figures) {
        double lineTop = top;
        for (const std::string& line : wrappedTitle(figure.title)) {
            svg.text(kMargin, lineTop + 24.0, line, kTitleFont, "start", 0.0, "bold");
            lineTop += kTitleLine;
        }
        top += titleBand(figure);
        std::vector<PanelMeasure> measures;
        for (const Panel& panel : figure.panels) {
            measures.push_back(measure(panel));
        }
        const FigureFrame frame = frameOf(measures, figure.sharedX);
        for (std::size_t i = 0; i < figure.panels.size(); ++i) {
            drawPanel(svg, figure.panels[i], measures[i], frame, top);
            top += panelHeight(figure.panels[i]);
            if (pageBreaks != nullptr) {
                pageBreaks->push_back(top);
            }
        }
    }
    return svg.finish();
}

}  // namespace flaron::plot
