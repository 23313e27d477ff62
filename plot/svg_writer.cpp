/*
 * Builds an SVG document as one growing string, body_. The constructor writes the header, the
 * title and a white background; each drawing call then appends its markup, so later shapes paint
 * over earlier ones, and finish adds the closing tag. Numbers pass through coordinate, and the
 * title and text content through escapeXml. Colours, dash patterns, point lists, extra attributes
 * and raw markup go in as given, so the caller must supply them as valid XML. Groups are not
 * tracked: an openGroup needs its closeGroup before finish.
 */
#include "plot/svg_writer.hpp"

#include <array>
#include <cmath>
#include <cstdio>

namespace flaron::plot {

namespace {

// The length of the well-formed UTF-8 sequence that starts text[at], or 0
// when none does (a stray continuation byte, a Latin-1 byte, an overlong or
// surrogate form, a sequence cut short).
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    // These bounds apply to the second byte alone, whose range depends on the lead: below 0xa0
    // after 0xe0, or below 0x90 after 0xf0, the form is overlong; above 0x9f after 0xed it is a
    // surrogate; above 0x8f after 0xf4 it lies past U+10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xbf;
    if (lead < 0x80) {
        return 1;
    }
    // 0xc0 and 0xc1 could start only overlong forms of ASCII, so two-byte leads begin at 0xc2.
    if (lead >= 0xc2 && lead <= 0xdf) {
        length = 2;
    } else if (lead >= 0xe0 && lead <= 0xef) {
        length = 3;
        low = lead == 0xe0 ? 0xa0 : 0x80;
        high = lead == 0xed ? 0x9f : 0xbf;
    } else if (lead >= 0xf0 && lead <= 0xf4) {
        length = 4;
        low = lead == 0xf0 ? 0x90 : 0x80;
        high = lead == 0xf4 ? 0x8f : 0xbf;
    } else {
        return 0;
    }
    // The length test must come first: it keeps byte(at + 1) from reading past the end when the
    // text stops at a lead byte.
    if (at + length > text.size() || byte(at + 1) < low || byte(at + 1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xbf) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string escapeXml(std::string_view text) {
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const char c = text[at];
        const std::size_t length = utf8Length(text, at);
        // Only one byte is given up, so whatever follows a broken sequence is still read: e2 82 41
        // becomes two replacement characters and then A.
        if (length == 0) {
            escaped += "\xef\xbf\xbd";  // U+FFFD in place of a byte that is no UTF-8
            ++at;
            continue;
        }
        if (length > 1) {
            escaped.append(text.substr(at, length));
            at += length;
            continue;
        }
        ++at;
        // A carriage return is dropped with the other control characters, so CR LF comes out as a
        // bare newline.
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                // Control characters are not allowed in XML 1.0.
                if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') {
                    escaped += c;
                }
        }
    }
    return escaped;
}

std::string coordinate(double value) {
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%.2f", std::isfinite(value) ? value : 0.0);
    std::string result = text.data();
    // The trim stops at the decimal point, so 100.00 becomes "100." and then "100", while 12.50
    // becomes 12.5.
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.') {
        result.pop_back();
    }
    // A value such as -0.004 prints as -0.00 and is trimmed to -0, which is written as plain 0.
    return result == "-0" ? "0" : result;
}

SvgWriter::SvgWriter(double width, double height, std::string_view title) {
    const std::string w = coordinate(width);
    const std::string h = coordinate(height);
    body_ =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h +
        "\" font-family=\"sans-serif\" shape-rendering=\"geometricPrecision\">\n"
        "<title>" +
        escapeXml(title) + "</title>\n";
    // SVG has no background of its own; this one is drawn first so that it lies beneath everything
    // else.
    rect(0, 0, width, height, "#ffffff", "none");
}

void SvgWriter::rect(double x, double y, double width, double height, std::string_view fill,
                     std::string_view stroke, std::string_view extra) {
    body_ += "<rect x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" width=\"" +
             coordinate(width) + "\" height=\"" + coordinate(height) + "\" fill=\"" +
             std::string(fill) + "\" stroke=\"" + std::string(stroke) + "\"" +
             (extra.empty() ? "" : " " + std::string(extra)) + "/>\n";
}

void SvgWriter::line(double x1, double y1, double x2, double y2, std::string_view stroke,
                     double width, std::string_view dash) {
    body_ += "<line x1=\"" + coordinate(x1) + "\" y1=\"" + coordinate(y1) + "\" x2=\"" +
             coordinate(x2) + "\" y2=\"" + coordinate(y2) + "\" stroke=\"" + std::string(stroke) +
             "\" stroke-width=\"" + coordinate(width) + "\"" +
             (dash.empty() ? "" : " stroke-dasharray=\"" + std::string(dash) + "\"") + "/>\n";
}

// The points arrive already formatted as an SVG coordinate list. fill="none" is needed because SVG
// otherwise fills the area a polyline encloses with black.
void SvgWriter::polyline(std::string_view points, std::string_view stroke, double width,
                         std::string_view dash, std::string_view extra) {
    body_ += "<polyline points=\"" + std::string(points) + "\" fill=\"none\" stroke=\"" +
             std::string(stroke) + "\" stroke-width=\"" + coordinate(width) +
             "\" stroke-linejoin=\"round\"" +
             (dash.empty() ? "" : " stroke-dasharray=\"" + std::string(dash) + "\"") +
             (extra.empty() ? "" : " " + std::string(extra)) + "/>\n";
}

void SvgWriter::circle(double x, double y, double radius, std::string_view fill) {
    body_ += "<circle cx=\"" + coordinate(x) + "\" cy=\"" + coordinate(y) + "\" r=\"" +
             coordinate(radius) + "\" fill=\"" + std::string(fill) + "\"/>\n";
}

// The white fill hides whatever was drawn earlier under the ring, so call it after the line it
// marks.
void SvgWriter::ring(double x, double y, double radius, std::string_view stroke) {
    body_ += "<circle cx=\"" + coordinate(x) + "\" cy=\"" + coordinate(y) + "\" r=\"" +
             coordinate(radius) + "\" fill=\"white\" stroke=\"" + std::string(stroke) +
             "\" stroke-width=\"1.5\"/>\n";
}

void SvgWriter::text(double x, double y, std::string_view content, double size,
                     std::string_view anchor, double rotation, std::string_view weight) {
    body_ += "<text x=\"" + coordinate(x) + "\" y=\"" + coordinate(y) + "\" font-size=\"" +
             coordinate(size) + "\" text-anchor=\"" + std::string(anchor) + "\"";
    if (weight != "normal") {
        body_ += " font-weight=\"" + std::string(weight) + "\"";
    }
    // The angle is in degrees, clockwise on the page, so -90 makes the text read upwards. The
    // text's own position is given as the centre; without it the turn would be about the page
    // origin and would carry the text away.
    if (rotation != 0.0) {
        body_ += " transform=\"rotate(" + coordinate(rotation) + " " + coordinate(x) + " " +
                 coordinate(y) + ")\"";
    }
    body_ += ">" + escapeXml(content) + "</text>\n";
}

void SvgWriter::raw(std::string_view markup) {
    body_ += markup;
}

void SvgWriter::openGroup(std::string_view attributes) {
    body_ += "<g " + std::string(attributes) + ">\n";
}

void SvgWriter::closeGroup() {
    body_ += "</g>\n";
}

// body_ is left without the closing tag, so drawing can go on after a call and finish can be
// called again.
std::string SvgWriter::finish() {
    return body_ + "</svg>\n";
}

}  // namespace flaron::plot
