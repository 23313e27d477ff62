// The plotting module: 1-2-5 ticks, XML escaping, and what a figure draws
// for missing values, a single point, many curves and long labels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plot/figure.hpp"
#include "plot/panel_kinds.hpp"
#include "plot/scale.hpp"
#include "plot/svg_writer.hpp"

namespace flaron::plot {
namespace {

// Checks the plot module mostly through its output: a test fills Figure and Panel values,
// renderSvg turns them into one string, and the assertions count or search for pieces of markup in
// it. occurrences does the counting, and polylineYs reads the drawn heights back as numbers. These
// tests therefore depend on exact attribute text such as class="series", and a change to the
// markup has to be matched here. Ticks, escaping and the histogram and history panels are also
// checked directly on returned values.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search resumes one character after the last match, so a fragment able to overlap itself
    // would be counted more than once. The fragments used here cannot.
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

TEST(PlotScale, TicksAreOneTwoFiveStepsCoveringTheData) {
    struct Case {
        double low, high;
        int most;
        double first, last, step;
        const char* why;
    };
    // For the radii, steps of 0.5 would run from 2.5 to 8, which is 12 ticks against a limit of
    // 11, so the step becomes 1 and the axis runs from 2 to 8. For the gains, steps of 0.1 would
    // need 11 ticks from 20.8 to 21.8 against a limit of 8, and steps of 0.2 need 6.
    const std::vector<Case> cases{
        {0.0, 1.0, 11, 0.0, 1.0, 0.1, "S from 0 to 1"},
        {8.0, 12.0, 6, 8.0, 12.0, 1.0, "a frequency band"},
        {-37.3, 0.0, 6, -40.0, 0.0, 10.0, "levels in dB"},
        {20.83, 21.76, 8, 20.8, 21.8, 0.2, "gains: a narrow range off zero"},
        {2.8804, 7.582, 11, 2.0, 8.0, 1.0, "radii: 0.5 steps would need 12 ticks"},
        {5.0, 5.0, 6, 4.5, 5.5, 0.5, "one value: widened around it"},
        {0.0, 0.0, 6, -1.0, 1.0, 0.5, "one value at zero"},
        {0.0, 1e6, 6, 0.0, 1e6, 2e5, "large values"},
    };
    for (const Case& c : cases) {
        const Ticks ticks = niceTicks(c.low, c.high, c.most);
        EXPECT_NEAR(ticks.low, c.first, 1e-9) << c.why;
        EXPECT_NEAR(ticks.high, c.last, 1e-9) << c.why;
        // This has to be an ASSERT, because the step is taken below from the first two values.
        ASSERT_GE(ticks.values.size(), 2U) << c.why;
        EXPECT_LE(static_cast<int>(ticks.values.size()), c.most) << c.why;
        // The tolerance scales with the step, so steps of 0.1 and of 2e5 are held to the same
        // relative accuracy.
        EXPECT_NEAR(ticks.values[1] - ticks.values[0], c.step, 1e-9 * c.step) << c.why;
        EXPECT_LE(ticks.low, std::min(c.low, c.high)) << c.why;
        EXPECT_GE(ticks.high, std::max(c.low, c.high)) << c.why;
    }
    EXPECT_EQ(tickLabel(-0.0001, 2), "0.00") << "no minus zero";
    EXPECT_EQ(tickLabel(20.8, 1), "20.8");
}

TEST(PlotSvg, TextIsEscapedForXml) {
    EXPECT_EQ(escapeXml("a < b & \"c\" > 'd'"), "a &lt; b &amp; &quot;c&quot; &gt; &apos;d&apos;");
    // XML 1.0 does not allow U+0001 even as a character reference, so there is no escaped form to
    // expect.
    EXPECT_EQ(escapeXml(std::string("x\x01y", 3)), "xy") << "control characters dropped";
    EXPECT_EQ(coordinate(12.5), "12.5");
    EXPECT_EQ(coordinate(3.0), "3");
    EXPECT_EQ(coordinate(-0.001), "0");
}

TEST(PlotFigure, MissingValuesBreakTheLineAndALonePointIsADot) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Figure figure{"Title & <escaped>", {}, true};
    Panel panel{"Panel", "S (cycles)", "slant radius (mm)", {}, {}, {}, {}};
    // inf at the start (S = 0), a gap in the middle, a lone point at the end.
    panel.series.push_back(
        {"slant radius", {0.0, 0.1, 0.2, 0.3, 0.4, 0.5}, {inf, 32.1, 16.8, nan, 10.8, nan}});
    figure.panels.push_back(panel);
    const std::string svg = renderSvg({figure}, "test");
    // Only 0.1 and 0.2 are finite neighbours. The value at 0.4 has NaN on both sides, so it can
    // join no line and would vanish without a dot.
    EXPECT_EQ(occurrences(svg, "<polyline"), 1U) << "one run of two points";
    EXPECT_EQ(occurrences(svg, "<circle"), 1U) << "the lone point at S = 0.4";
    EXPECT_NE(svg.find("Title &amp; &lt;escaped&gt;"), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 900 "), std::string::npos);
    EXPECT_NE(svg.find("font-family=\"sans-serif\""), std::string::npos);
    // This and the next check search the whole document, so no title or label in this figure may
    // contain the letters "nan" or "inf".
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(PlotFigure, ManyCurvesShareAColourRampAndFewGetALegendEntryEach) {
    const auto figureOf = [](std::size_t curves) {
        Figure figure{"Pattern", {}, true};
        Panel panel{"Level", "angle (deg)", "level (dB)", {}, {}, {}, "frequency (GHz)"};
        for (std::size_t i = 0; i < curves; ++i) {
            // The shift moves only the middle point, so the curves differ while sharing both ends.
            const double shift = static_cast<double>(i);
            panel.series.push_back(
                {std::to_string(8 + i) + " GHz", {0.0, 10.0, 20.0}, {0.0, -3.0 - shift, -20.0}});
        }
        figure.panels.push_back(panel);
        return renderSvg({figure}, "test");
    };
    const std::string few = figureOf(12);
    // Legend entries run from 8 GHz to 19 GHz. The titles reading "(GHz)" do not match, because a
    // bracket stands between the unit and the closing tag.
    EXPECT_EQ(occurrences(few, "GHz</text>"), 12U);
    EXPECT_EQ(occurrences(few, "linearGradient"), 0U);
    // Eleven rather than twelve leaves room for one curve drawn solid.
    EXPECT_GE(occurrences(few, "stroke-dasharray"), 11U) << "dashes as well as colours";
    const std::string many = figureOf(100);
    EXPECT_EQ(occurrences(many, "class=\"series\""), 100U);
    EXPECT_EQ(occurrences(many, "GHz</text>"), 2U) << "the ramp's two ends";
    EXPECT_NE(many.find(">frequency (GHz)</text>"), std::string::npos) << "the ramp's title";
    // With the opening bracket only start tags are counted. The check on the few curves leaves the
    // bracket out, so it would catch a closing tag or a reference too.
    EXPECT_EQ(occurrences(many, "<linearGradient"), 1U);
    EXPECT_NE(many.find(">8 GHz<"), std::string::npos);
    EXPECT_NE(many.find(">107 GHz<"), std::string::npos);
}

TEST(PlotFigure, ALoneCurveHasNoLegendAndHollowMarkersAreNamedInOne) {
    Figure figure{"Design", {}, true};
    Panel lone{"Gain", "S (cycles)", "gain (dBi)", {}, {}, {}, {}};
    // The label differs from the panel's title, so finding it in the document could only mean that
    // a legend was drawn.
    lone.series.push_back({"gain label", {0.0, 0.5, 1.0}, {21.0, 21.4, 20.9}});
    figure.panels.push_back(lone);
    const std::string alone = renderSvg({figure}, "test");
    EXPECT_EQ(alone.find(">gain label<"), std::string::npos) << "the title names the curve";

    Panel flagged{"Aperture radius", "S (cycles)", "aperture radius (mm)", {}, {}, {}, {}};
    flagged.series.push_back({"aperture radius", {0.0, 0.5, 1.0}, {2.9, 3.8, 7.6}});
    // The final true makes this series hollow markers instead of a curve. Its NaN leaves two
    // points to draw, which with the legend's ring gives the three circles counted below.
    flagged.series.push_back({"no cone (R \u2264 a)", {0.0, 0.5, 1.0}, {NAN, 3.8, 7.6}, true});
    figure.panels.push_back(flagged);
    const std::string svg = renderSvg({figure}, "test");
    EXPECT_NE(svg.find(">no cone (R \u2264 a)<"), std::string::npos);
    EXPECT_NE(svg.find(">aperture radius<"), std::string::npos);
    EXPECT_EQ(occurrences(svg, "fill=\"white\" stroke=\"#7f7f7f\""), 3U)
        << "two hollow points and the legend's ring";
    // The figure still holds the first panel, so the two are its gain curve and the aperture
    // radius.
    EXPECT_EQ(occurrences(svg, "class=\"series\""), 2U) << "markers are no coloured curve";
}

TEST(PlotFigure, ALongTitleIsWrappedNotCut) {
    const std::string title =
        "Horn of aperture radius 76.2 mm, slant radius 254 mm: frequency response (pattern "
        "method), with a title long enough to need a second line and more words after that";
    Figure figure{title, {}, true};
    Panel panel{"Gain", "frequency (GHz)", "gain (dBi)", {}, {}, {}, {}};
    panel.series.push_back({"gain", {8.0, 9.0}, {20.0, 21.0}});
    figure.panels.push_back(panel);
    const std::string svg = renderSvg({figure}, "test");
    EXPECT_EQ(svg.find("..."), std::string::npos);
    EXPECT_NE(svg.find(">Horn of aperture radius"), std::string::npos);
    // The closing tag right after the words shows that the title's end was kept. The wrap must
    // also leave these four words on one line for the search to succeed.
    EXPECT_NE(svg.find("more words after that</text>"), std::string::npos);
}

// Values whose span overflows a double, and text that is no UTF-8: no NaN
// or infinity reaches the document, no label runs to dozens of digits, and
// every text is valid UTF-8.
TEST(PlotFigure, HugeValuesAndForeignBytesMakeAValidDocument) {
    // In UTF-8, 0xE9 opens a three-byte sequence, but a space follows it here, and 0xFF and 0xFE
    // occur in no valid text.
    Figure figure{"Report caf\xe9 \xff\xfe", {}, true};
    Panel panel{"Gain", "S (cycles)", "gain (dBi)", {}, {}, {}, {}};
    // The span of 2e308 is beyond the largest double, about 1.8e308, so a plain high minus low
    // gives infinity.
    panel.series.push_back({"gain", {0.0, 0.5, 1.0}, {-1e308, 1e308, 5.0}});
    panel.series.push_back({"wide", {-1e300, 1e300}, {1e300, -1e300}});
    figure.panels.push_back(panel);
    const std::string svg = renderSvg({figure}, "plot of caf\xe9");
    for (const char* bad : {"nan", "inf", "NaN", "\xe9 ", "\xff"}) {
        EXPECT_EQ(svg.find(bad), std::string::npos) << bad;
    }
    EXPECT_NE(svg.find("caf\xef\xbf\xbd"), std::string::npos) << "U+FFFD for the Latin-1 byte";
    std::size_t longest = 0;
    for (std::size_t at = svg.find("<text"); at != std::string::npos;
         at = svg.find("<text", at + 1)) {
        // Each text is measured in bytes from the end of its opening tag to its closing tag.
        // Titles count as well as tick labels, so every text in this figure has to stay under the
        // limit.
        const std::size_t start = svg.find('>', at) + 1;
        longest = std::max(longest, svg.find("</text>", start) - start);
    }
    EXPECT_LT(longest, 60U) << "no 63-digit tick label";
    // The pair c3 a9 is a valid letter and passes. The bytes ed a0 80 would decode to U+D800, and
    // c0 af is a slash spread over two bytes, so the five bad bytes yield five replacement
    // characters.
    EXPECT_EQ(escapeXml("ok \xc3\xa9 \xed\xa0\x80 \xc0\xaf"),
              "ok \xc3\xa9 \xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd \xef\xbf\xbd\xef\xbf\xbd")
        << "UTF-8 kept; a surrogate and an overlong form replaced byte by byte";
}

// The y coordinates of the points of each polyline of a document.
std::vector<std::vector<double>> polylineYs(const std::string& svg) {
    std::vector<std::vector<double>> lines;
    for (std::size_t at = svg.find("points=\""); at != std::string::npos;
         at = svg.find("points=\"", at + 1)) {
        // The 8 is the length of the opening points=" that was just found, so the search for the
        // closing quote starts inside the value.
        const std::size_t end = svg.find('"', at + 8);
        const std::string points = svg.substr(at + 8, end - at - 8);
        lines.emplace_back();
        for (std::size_t comma = points.find(','); comma != std::string::npos;
             comma = points.find(',', comma + 1)) {
            // std::stod stops at the first character that cannot belong to the number, so "10,20
            // 30,40" yields 20 and 40. This relies on pairs written as x,y with a comma nowhere
            // else.
            lines.back().push_back(std::stod(points.substr(comma + 1)));
        }
    }
    return lines;
}

// A panel with a floor: its curve is drawn down to the floor where it
// crosses and broken below, so that no stretch runs flat along the floor.
TEST(PlotFigure, ACurveBelowTheFloorIsDrawnDownToItAndBroken) {
    struct Case {
        std::vector<double> y;
        std::size_t runs;  // polylines drawn
        const char* why;
    };
    // The floor is -60. In the first row the straight line from -30 at 20 degrees to -90 at 30
    // meets it at 25, and the curve comes back above it between 40 and 50, which makes two runs.
    // In the last row the lobe leaves the floor at 14 degrees and returns at 38, which makes one.
    for (const Case& c : std::vector<Case>{
             {{0.0, -10.0, -30.0, -90.0, -95.0, -30.0, -10.0}, 2, "a null between two lobes"},
             {{0.0, -10.0, -20.0, -30.0, -40.0, -50.0, -55.0}, 1, "a curve that stays above"},
             {{-90.0, -80.0, -30.0, -20.0, -70.0, -90.0, -99.0}, 1, "one lobe rising out of it"},
         }) {
        Panel panel{"Level", "angle (deg)", "level (dB)", {}, -60.0, {}, {}};
        panel.series.push_back({"co-polar", {0.0, 10.0, 20.0, 30.0, 40.0, 50.0, 60.0}, c.y});
        const std::string svg = renderSvg({Figure{"Floor", {panel}, true}}, "test");
        EXPECT_EQ(occurrences(svg, "<polyline"), c.runs) << c.why;
        // No run has two points in a row at its lowest (the floor, where it
        // reaches it): none runs flat along the floor.
        for (const std::vector<double>& ys : polylineYs(svg)) {
            ASSERT_GE(ys.size(), 2U) << c.why;
            // SVG's y grows downwards, so the greatest coordinate is the lowest point on the page.
            const double lowest = *std::max_element(ys.begin(), ys.end());
            for (std::size_t i = 1; i < ys.size(); ++i) {
                EXPECT_FALSE(std::fabs(ys[i] - lowest) < 1e-6 &&
                             std::fabs(ys[i - 1] - lowest) < 1e-6)
                    << c.why << ": a flat stretch along the floor";
            }
        }
    }
}

// The lowest labelled tick of a panel that asks for it lies at or below its
// lowest value: an efficiency of 0.723 is read between two labels.
TEST(PlotFigure, AnAxisWithItsTicksAroundTheDataLabelsBeyondEachEnd) {
    // 0.723 and 0.651 are uneven values that a label should fall below, while 0.7 and 0.0 are
    // round ones that a label may equal.
    for (const double low : {0.723, 0.7, 0.651, 0.0}) {
        Panel panel{"Efficiencies", "frequency (GHz)", "efficiency", {}, {}, {}, {}};
        panel.yTicksAroundData = true;
        panel.series.push_back({"aperture", {10.7, 11.7, 12.75}, {low, 0.8, 0.74}});
        panel.series.push_back({"spillover", {10.7, 11.7, 12.75}, {0.95, 0.97, 0.99}});
        panel.notes.push_back({11.7, 0.8, "a note on the drawing"});
        const std::string svg = renderSvg({Figure{"Ticks", {panel}, true}}, "test");
        // The tick labels are the texts anchored at their end, left of the axis.
        double lowestLabel = 1e9;
        for (std::size_t at = svg.find("text-anchor=\"end\""); at != std::string::npos;
             at = svg.find("text-anchor=\"end\"", at + 1)) {
            const std::size_t open = svg.find('>', at) + 1;
            // std::stod throws on text that does not start with a number, so this loop needs every
            // end-anchored text in the figure to be a tick label.
            lowestLabel = std::min(lowestLabel, std::stod(svg.substr(open)));
        }
        // If no label were found, lowestLabel would still be 1e9 and the check would fail rather
        // than pass on nothing. The small allowance absorbs rounding.
        EXPECT_LE(lowestLabel, low + 1e-12) << low;
        EXPECT_NE(svg.find(">a note on the drawing<"), std::string::npos);
    }
}

// A histogram's bars: each bin's count as its top, the outline standing on
// zero at both ends, every finite value counted once.
TEST(PlotHistogram, BarsCountEachFiniteValueInItsBin) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<double> values;
        std::size_t bins;
        std::vector<double> counts;
        const char* why;
    };
    // In the first row the bins are 2/3 wide, from 1 to 3, so the value 3 sits on the upper end of
    // the range and would start a fourth bin if it were not kept in the third. In the fourth row
    // the edge lies at 0.5, and that value counts in the upper bin.
    const std::vector<Case> cases{
        {{1, 2, 2, 3, 3, 3}, 3, {1, 2, 3}, "the greatest value falls in the last bin"},
        {{0, nan, inf, 1, -inf}, 2, {1, 1}, "values not finite are left out"},
        {{5, 5, 5}, 4, {3}, "equal values: one bin around them"},
        {{0.0, 0.1, 0.5, 1.0}, 2, {2, 2}, "a value on a bin's lower edge is in it"},
        {{}, 3, {}, "no value: no bars"},
    };
    for (const Case& c : cases) {
        const Panel panel = histogramPanel("Spread", "gain (dBi)", c.values, c.bins);
        EXPECT_EQ(panel.yTitle, "count") << c.why;
        if (c.counts.empty()) {
            EXPECT_TRUE(panel.series.empty()) << c.why;
            // Without a series there is nothing for front() to return, so the row ends here.
            continue;
        }
        ASSERT_EQ(panel.series.size(), 1U) << c.why;
        const Series& bars = panel.series.front();
        // The outline has two points for each bin's top and one on zero at either end. Counts of
        // 1, 2, 3 give the eight heights 0, 1, 1, 2, 2, 3, 3, 0, so bin b has its top at indices 1
        // + 2b and 2 + 2b.
        ASSERT_EQ(bars.y.size(), 2 * c.counts.size() + 2) << c.why;
        EXPECT_EQ(bars.y.front(), 0.0) << c.why;
        EXPECT_EQ(bars.y.back(), 0.0) << c.why;
        for (std::size_t bin = 0; bin < c.counts.size(); ++bin) {
            EXPECT_EQ(bars.y[1 + 2 * bin], c.counts[bin]) << c.why << ", bin " << bin;
            EXPECT_EQ(bars.y[2 + 2 * bin], c.counts[bin]) << c.why << ", bin " << bin;
            // Each bar needs a width above zero, which matters most where all values are equal and
            // their own range is zero.
            EXPECT_LT(bars.x[1 + 2 * bin], bars.x[2 + 2 * bin]) << c.why;
        }
        EXPECT_NE(renderSvg({Figure{"Histogram", {panel}, true}}, "test").find("<polyline"),
                  std::string::npos)
            << c.why;
    }
}

// A history runs from iteration 1, one point an iteration, and a value not
// finite breaks its curve there rather than moving the others.
TEST(PlotHistory, ValuesStandAtTheirIterationFromOne) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Panel panel = historyPanel("Progress", "aperture efficiency",
                                     {{"best", {0.6, 0.7, 0.75}}, {"tried", {0.6, nan, 0.72}}});
    EXPECT_EQ(panel.xTitle, "iteration");
    ASSERT_EQ(panel.series.size(), 2U);
    for (const Series& series : panel.series) {
        EXPECT_EQ(series.x, (std::vector<double>{1, 2, 3})) << series.label;
    }
    // The panel keeps the NaN in its place instead of dropping it, so 0.72 stays at iteration 3
    // and the gap is left for the drawing to make.
    EXPECT_TRUE(std::isnan(panel.series[1].y[1]));
    EXPECT_EQ(panel.series[1].y[2], 0.72);
    const std::string svg = renderSvg({Figure{"History", {panel}, true}}, "test");
    EXPECT_NE(svg.find(">iteration<"), std::string::npos);
}

}  // namespace
}  // namespace flaron::plot
