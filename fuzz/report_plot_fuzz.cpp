// Fuzz target from a report's bytes through its figures to the SVG
// document: whatever the report holds (huge numbers, text that is no UTF-8),
// the document must be well-formed XML in valid UTF-8, with no NaN or
// infinity in it.

#include <string>
#include <string_view>
#include <vector>

#include "cli/report_reader.hpp"
#include "fuzz_input.hpp"
#include "plot/figure.hpp"
#include "xml_check.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    flaron::cli::Report report;
    try {
        report = flaron::cli::readReport(bytes);
    } catch (const flaron::cli::ReportError&) {
        return 0;  // refused: no report, or no row
    }
    const std::vector<flaron::plot::Figure> figures = flaron::cli::reportFigures(report);
    // The document's title is the report's name, which may be any bytes:
    // here a name that is no UTF-8.
    const std::string svg = flaron::plot::renderSvg(figures, "flaron plot of r\xe9port.txt");
    if (!flaron::fuzz::wellFormedXml(svg) || flaron::fuzz::holdsNonFiniteWord(svg)) {
        __builtin_trap();
    }
    return 0;
}
