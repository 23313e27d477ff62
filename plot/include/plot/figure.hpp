#pragma once

// Figures of line plots for a design review: panels with titled axes, ticks
// at 1-2-5 steps, a light grid and a legend beside the plot area, curves told
// apart by colour and by dash pattern, rendered as one SVG document.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace flaron::plot {

// One curve. A point whose x or y is not finite (missing, infinite, not a
// number) is left out and breaks the line there. A curve of hollow grey
// markers (points that stand apart, such as rows outside the model) is drawn
// as unjoined rings and takes no colour of its own.
struct Series {
    std::string label;
    std::vector<double> x;
    std::vector<double> y;
    bool hollowMarkers = false;
};

// A vertical line across the plot area, named in the legend.
struct Marker {
    double x;
    std::string label;
};

// A text on the drawing at a data point (a dimension's value beside its
// line), anchored at its start, middle or end, moved `shift` pixels right
// and `rise` pixels up from the point.
struct Note {
    double x;
    double y;
    std::string text;
    std::string anchor = "start";
    double shift = 0.0;
    double rise = 4.0;
};

struct Panel {
    std::string title;
    std::string xTitle;  // with its unit: "S (cycles)"
    std::string yTitle;
    std::vector<Series> series;
    // A curve that falls below it is drawn down to it and broken there, to
    // rise again where it comes back; hollow markers below it sit on it.
    std::optional<double> yFloor;
    std::vector<Marker> markers;
    // More curves than kMostLegendEntries share a colour ramp; the legend
    // then names what runs along it ("frequency (GHz)") and its two ends.
    std::string rampTitle;
    // x and y drawn to one scale (a drawing of a part): the plot area takes
    // the data's proportions, and one axis runs further where they must.
    bool toScale = false;
    // The y axis runs from a labelled tick at or below the lowest value to
    // one at or above the highest (then padded), so that every value is
    // read between two labels.
    bool yTicksAroundData = false;
    std::vector<Note> notes{};
};

struct Figure {
    std::string title;  // wrapped over as many lines as it needs
    std::vector<Panel> panels;
    // Whether the panels share one x range (all against S, or against
    // frequency); they always share their left and right edges.
    bool sharedX = true;
};

// Curves with a legend entry each; more share a colour ramp. A panel with a
// single curve and no marker has no legend: its title names the curve.
constexpr std::size_t kMostLegendEntries = 12;

// The figures one under another in one document; `pageBreaks`, where
// given, gets the heights between panels, where a page of a printed
// document may break.
std::string renderSvg(const std::vector<Figure>& figures, std::string_view documentTitle,
                      std::vector<double>* pageBreaks = nullptr);

}  // namespace flaron::plot
