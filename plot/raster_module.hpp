#pragma once

// The raster module's one entry point, loaded at run time: an SVG document
// rendered by librsvg and cairo as PNG (format 1) or PDF (format 2), with
// the heights where a PDF page may break (between panels). It hands the
// document's bytes (returning 0) or the error's message (returning 1) to
// deliver(context, bytes, size).

#include <cstddef>

namespace flaron::plot {

using RasterDelivery = void (*)(void* context, const char* bytes, std::size_t size);

constexpr const char* kRasterModuleName = "libflaron_raster.so";
constexpr const char* kRasterEntryPoint = "flaronRenderDocument";
constexpr int kRasterPng = 1;
constexpr int kRasterPdf = 2;

}  // namespace flaron::plot

extern "C" int flaronRenderDocument(const char* svg, std::size_t size, int format,
                                    const double* breaks, std::size_t breakCount,
                                    flaron::plot::RasterDelivery deliver, void* context);
