#pragma once

// An SVG document of the figures rendered as PNG or PDF, through librsvg
// and cairo, so that every format shows the same drawing.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace flaron::plot {

enum class DocumentFormat { Svg, Png, Pdf };

// The format that a file name's extension asks for (.svg, .png, .pdf, in
// any case); none for any other name.
std::optional<DocumentFormat> documentFormatOf(std::string_view path);

// A rendering that failed: librsvg's or cairo's reason.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The SVG document's bytes in `format` (SVG: unchanged). PNG at the
// document's own size in pixels, on a white ground; PDF at one point per
// user unit.
std::string renderDocument(const std::string& svg, DocumentFormat format);

}  // namespace flaron::plot
