// PNG and PDF of an SVG document, through librsvg and cairo: the one
// function of the raster module (libflaron_raster.so), which the program
// loads only for a PNG or PDF plot, so that librsvg, cairo, pango, glib and
// their dozens of libraries cost nothing to every other run.

#include "raster_module.hpp"

#include <cairo-pdf.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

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

// The largest image a PNG holds, in pixels: a taller figure is drawn
// smaller, never refused (cairo's images stop at 32767 pixels a side), and
// its image stays within about 32 MiB.
constexpr double kMostPixels = 8.0e6;
constexpr double kLongestSide = 32000.0;

// A PDF page: A4 portrait, in points, with a margin all round.
constexpr double kPageWidth = 595.2756;
constexpr double kPageHeight = 841.8898;
constexpr double kPageMargin = 28.35;  // 1 cm

// cairo's stream writer: appends to a string.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

Handle parse(const char* svg, std::size_t size) {
    GError* error = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg), size, &error);
    if (handle == nullptr) {
        const std::string reason = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("the drawing cannot be rendered: " + reason);
    }
    return Handle(handle);
}

void render(RsvgHandle* handle, cairo_t* context, const RsvgRectangle& viewport) {
    GError* error = nullptr;
    if (rsvg_handle_render_document(handle, context, &viewport, &error) == FALSE) {
        const std::string reason = error != nullptr ? error->message : "unknown error";
        g_clear_error(&error);
        throw std::runtime_error("the drawing cannot be rendered: " + reason);
    }
}

std::string png(RsvgHandle* handle, double width, double height) {
    const double scale = std::min({1.0, std::sqrt(kMostPixels / (width * height)),
                                   kLongestSide / width, kLongestSide / height});
    const Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32,
                                                     static_cast<int>(std::ceil(width * scale)),
                                                     static_cast<int>(std::ceil(height * scale))));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("the PNG cannot be made: out of memory");
    }
    const Context context(cairo_create(surface.get()));
    cairo_set_source_rgb(context.get(), 1.0, 1.0, 1.0);
    cairo_paint(context.get());
    cairo_scale(context.get(), scale, scale);
    render(handle, context.get(), {0.0, 0.0, width, height});
    std::string bytes;
    if (cairo_surface_write_to_png_stream(surface.get(), appendBytes, &bytes) !=
        CAIRO_STATUS_SUCCESS) {
        throw std::runtime_error("the PNG cannot be written");
    }
    return bytes;
}

// The heights where the pages of a document of this height start: each page
// as full as it goes, broken between panels where one fits, else where the
// page ends.
std::vector<double> pageStarts(double height, double pageSpan, std::span<const double> breaks) {
    std::vector<double> starts{0.0};
    while (height - starts.back() > pageSpan) {
        const double start = starts.back();
        double next = start + pageSpan;
        for (const double at : breaks) {
            if (at > start + 0.25 * pageSpan && at <= start + pageSpan) {
                next = at;  // the last break that fits
            }
        }
        starts.push_back(next);
    }
    return starts;
}

std::string pdf(RsvgHandle* handle, double width, double height, std::span<const double> breaks) {
    std::string bytes;
    {
        const Surface surface(
            cairo_pdf_surface_create_for_stream(appendBytes, &bytes, kPageWidth, kPageHeight));
        const double scale = (kPageWidth - 2.0 * kPageMargin) / width;
        const double pageSpan = (kPageHeight - 2.0 * kPageMargin) / scale;
        const std::vector<double> starts = pageStarts(height, pageSpan, breaks);
        const Context context(cairo_create(surface.get()));
        for (std::size_t page = 0; page < starts.size(); ++page) {
            const double end = page + 1 < starts.size() ? starts[page + 1] : height;
            cairo_save(context.get());
            cairo_translate(context.get(), kPageMargin, kPageMargin);
            cairo_scale(context.get(), scale, scale);
            cairo_rectangle(context.get(), 0.0, 0.0, width, end - starts[page]);
            cairo_clip(context.get());
            render(handle, context.get(), {0.0, -starts[page], width, height});
            cairo_restore(context.get());
            cairo_show_page(context.get());
        }
        cairo_surface_finish(surface.get());
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
            throw std::runtime_error("the PDF cannot be written");
        }
    }
    return bytes;
}

}  // namespace
}  // namespace flaron::plot

extern "C" int flaronRenderDocument(const char* svg, std::size_t size, int format,
                                    const double* breaks, std::size_t breakCount,
                                    flaron::plot::RasterDelivery deliver, void* context) {
    using namespace flaron::plot;
    try {
        const Handle handle = parse(svg, size);
        double width = 0.0;
        double height = 0.0;
        if (rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &width, &height) == FALSE ||
            !(width > 0.0 && height > 0.0)) {
            throw std::runtime_error("the drawing has no size");
        }
        const std::string bytes = format == kRasterPng
                                      ? png(handle.get(), width, height)
                                      : pdf(handle.get(), width, height, {breaks, breakCount});
        deliver(context, bytes.data(), bytes.size());
        return 0;
    } catch (const std::exception& error) {
        const std::string message = error.what();
        deliver(context, message.data(), message.size());
        return 1;
    }
}
