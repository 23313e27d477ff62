#pragma once

// A small SVG document writer: the elements the figures use, every text
// escaped for XML.

#include <string>
#include <string_view>

namespace flaron::plot {

// Text made safe for XML content and attribute values.
std::string escapeXml(std::string_view text);

// A number as an SVG coordinate: at most two decimals.
std::string coordinate(double value);

class SvgWriter {
public:
    // A document of the given size in user units, scalable by its viewBox,
    // in a generic sans-serif font.
    SvgWriter(double width, double height, std::string_view title);

    void rect(double x, double y, double width, double height, std::string_view fill,
              std::string_view stroke, std::string_view extra = "");
    void line(double x1, double y1, double x2, double y2, std::string_view stroke, double width,
              std::string_view dash = "");
    // A polyline through "x,y x,y ..." points.
    void polyline(std::string_view points, std::string_view stroke, double width,
                  std::string_view dash, std::string_view extra = "");
    void circle(double x, double y, double radius, std::string_view fill);
    // An unfilled circle outlined in `stroke`.
    void ring(double x, double y, double radius, std::string_view stroke);
    // anchor: start, middle or end; rotation in degrees about (x, y).
    void text(double x, double y, std::string_view content, double size,
              std::string_view anchor = "start", double rotation = 0.0,
              std::string_view weight = "normal");
    // Raw markup the writer does not model (a gradient definition).
    void raw(std::string_view markup);
    void openGroup(std::string_view attributes);
    void closeGroup();

    // The finished document.
    std::string finish();

private:
    std::string body_;
};

}  // namespace flaron::plot
