/*
 * Picks an output format from a file name and hands an SVG document to a C entry point found at
 * run time. Both the early check and the rendering read one cached load result, which holds the
 * entry or the reason it is absent.
 */
#include "plot/raster.hpp"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "modules/module_loader.hpp"
#include "raster_module.hpp"

namespace flaron::plot {
namespace {

// Copies, because the module's buffer is a local that dies when the entry returns; the explicit
// size keeps zero bytes in PNG and PDF data.
void deliverInto(void* context, const char* bytes, std::size_t size) {
    static_cast<std::string*>(context)->assign(bytes, size);
}

}  // namespace

std::optional<DocumentFormat> documentFormatOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    // A dot before the last slash belongs to a directory: "out.d/plot" has its dot at 3 and slash
    // at 5, so no format.
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) {
        return std::nullopt;
    }
    std::string extension(path.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "svg") {
        return DocumentFormat::Svg;
    }
    if (extension == "png") {
        return DocumentFormat::Png;
    }
    if (extension == "pdf") {
        return DocumentFormat::Pdf;
    }
    return std::nullopt;
}

namespace {

const modules::LoadedEntry& rasterModule() {
    static std::once_flag once;
    static modules::LoadedEntry module;
    // A failure returned here is kept too, so later calls report it without another attempt.
    std::call_once(once,
                   [] { module = modules::loadModuleEntry(kRasterModuleName, kRasterEntryPoint); });
    return module;
}

}  // namespace

void loadRenderer() {
    if (rasterModule().entry == nullptr) {
        throw RenderError("cannot load the PNG and PDF renderer: " + rasterModule().failure);
    }
}

std::string renderDocument(const std::string& svg, DocumentFormat format,
                           const std::vector<double>& pageBreaks) {
    if (format == DocumentFormat::Svg) {
        return svg;
    }
    loadRenderer();
    const auto entry = reinterpret_cast<decltype(&flaronRenderDocument)>(rasterModule().entry);
    std::string delivered;
    // The same string receives the document on 0 and the error message otherwise.
    if (entry(svg.data(), svg.size(), format == DocumentFormat::Png ? kRasterPng : kRasterPdf,
              pageBreaks.data(), pageBreaks.size(), deliverInto, &delivered) != 0) {
        throw RenderError(delivered);
    }
    return delivered;
}

}  // namespace flaron::plot
