#include "plot/raster.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>

namespace flaron::plot {
namespace {

struct HandleRelease {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
struct SurfaceRelease {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
struct ContextRelease {
    void operator()(cairo_t* context) const { cairo_destroy(context); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleRelease>;
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;
using Context = std::unique_ptr<cairo_t, ContextRelease>;

// cairo's stream writer: appends to a string.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

Handle parse(const std::string& svg) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (handle == nullptr) {
        const std::string reason = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw RenderError("the drawing cannot be rendered: " + reason);
    }
    return Handle(handle);
}

void render(RsvgHandle* handle, cairo_surface_t* surface, double width, double height,
            bool whiteGround) {
    const Context context(cairo_create(surface));
    if (whiteGround) {
        cairo_set_source_rgb(context.get(), 1.0, 1.0, 1.0);
        cairo_paint(context.get());
    }
    const RsvgRectangle viewport{0.0, 0.0, width, height};
    GError* error = nullptr;
    if (rsvg_handle_render_document(handle, context.get(), &viewport, &error) == FALSE) {
        const std::string reason = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw RenderError("the drawing cannot be rendered: " + reason);
    }
}

}  // namespace

std::optional<DocumentFormat> documentFormatOf(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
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

std::string renderDocument(const std::string& svg, DocumentFormat format) {
    if (format == DocumentFormat::Svg) {
        return svg;
    }
    const Handle handle = parse(svg);
    double width = 0.0;
    double height = 0.0;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) == FALSE) {
        throw RenderError("the drawing has no size");
    }
    std::string bytes;
    if (format == DocumentFormat::Png) {
        const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                         static_cast<int>(std::ceil(width)),
                                                         static_cast<int>(std::ceil(height))));
        render(handle.get(), surface.get(), width, height, true);
        if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) !=
            CAIRO_STATUS_SUCCESS) {
            throw RenderError("the PNG cannot be written");
        }
        return bytes;
    }
    {
        const Surface surface(
            cairo_pdf_surface_create_for_stream(appendBytes, &bytes, width, height));
        render(handle.get(), surface.get(), width, height, false);
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            throw RenderError("the PDF cannot be written");
        }
    }
    return bytes;
}

}  // namespace flaron::plot
