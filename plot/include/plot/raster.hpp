#pragma once

// An SVG document of the figures rendered as PNG or PDF, through librsvg
// and cairo in the raster module, which the program loads only for a PNG
// or PDF, so that every format shows the same drawing.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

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

// Loads the raster module now, once a run, so that a run that cannot draw
// its PNG or PDF is told before it computes anything. Throws RenderError
// naming every place the module was looked for.
void loadRenderer();

// The SVG document's bytes in `format` (SVG: unchanged). PNG at the
// document's own size in pixels (smaller where that would pass 8 million
// pixels), on a white ground; PDF on A4 pages, as many as it needs, each
// broken at the last of `pageBreaks` (heights between panels) that fits.
// Throws RenderError where the module cannot be loaded or renders nothing.
std::string renderDocument(const std::string& svg, DocumentFormat format,
                           const std::vector<double>& pageBreaks = {});

}  // namespace flaron::plot
