// `flaron plot REPORT`: every table of a dialogue's report file as a figure.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "cli/commands.hpp"
#include "cli/report_reader.hpp"
#include "cli/study_parts.hpp"
#include "cli/study_plots.hpp"
#include "plot/raster.hpp"

namespace flaron::cli {
namespace {

std::string number(double value) {
    if (!std::isfinite(value)) {
        return "?";
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", value);
    return text.data();
}

template <class Row, class Take>
std::vector<double> columnOf(const std::vector<Row>& rows, Take take) {
    std::vector<double> values;
    values.reserve(rows.size());
    for (const Row& row : rows) {
        values.push_back(take(row));
    }
    return values;
}

// The report's bytes, read in blocks: the first block tells a binary file
// (or a device such as /dev/zero) at once, before anything more is read.
std::string readWhole(const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw ReportError("cannot read '" + path + "': " + std::strerror(EISDIR));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ReportError("cannot read '" + path + "': " + std::strerror(errno));
    }
    constexpr std::size_t kBlock = 1 << 16;
    std::string bytes;
    std::vector<char> block(kBlock);
    bool first = true;
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<std::size_t>(in.gcount());
        if (first && count > 0 && looksBinary(std::string_view(block.data(), count))) {
            throw ReportError("'" + path + "': not a report of flaron (empty or binary)");
        }
        first = false;
        bytes.append(block.data(), count);
    }
    if (in.bad()) {
        throw ReportError("cannot read '" + path + "': " + std::strerror(errno));
    }
    return bytes;
}

std::string designTitle(const DesignTable& design) {
    if (!std::isfinite(design.beamwidthDegrees) || !std::isfinite(design.levelDb) ||
        !std::isfinite(design.frequencyGHz)) {
        return "Horn design (the report names no design inputs)";
    }
    return "Horns designed for " + number(design.beamwidthDegrees) + " deg at " +
           number(design.levelDb) + " dB, " + number(design.frequencyGHz) + " GHz";
}

std::string responseTitle(const ResponseTable& response, const std::string& unit) {
    std::string title = "Horn of aperture radius ";
    title += number(response.apertureRadius);
    title += " " + unit + ", slant radius ";
    title += number(response.slantRadius);
    title += " " + unit + ": frequency response";
    return title;
}

}  // namespace

std::vector<plot::Figure> reportFigures(const Report& report) {
    const std::string unit = report.unit.empty() ? "report unit" : std::string(report.unit);

    std::vector<plot::Figure> figures;
    for (const auto& table : report.tables) {
        if (const auto* design = std::get_if<DesignTable>(&table)) {
            using Row = DesignTable::Row;
            figures.push_back(
                designFigure({designTitle(*design), unit,
                              columnOf(design->rows, [](const Row& r) { return r.s; }),
                              columnOf(design->rows, [](const Row& r) { return r.apertureRadius; }),
                              columnOf(design->rows, [](const Row& r) { return r.slantRadius; }),
                              columnOf(design->rows, [](const Row& r) { return r.gain; }),
                              columnOf(design->rows, [](const Row& r) { return r.phaseCentre; })}));
        } else {
            const auto& response = std::get<ResponseTable>(table);
            using Row = ResponseTable::Row;
            ResponseCurves curves{
                responseTitle(response, unit),
                unit,
                columnOf(response.rows, [](const Row& r) { return r.frequencyGHz; }),
                {},
                {},
                columnOf(response.rows, [](const Row& r) { return r.gain; }),
                columnOf(response.rows, [](const Row& r) { return r.phaseCentre; })};
            for (std::size_t level = 0; level < response.levelsDb.size(); ++level) {
                curves.levelNames.push_back(number(response.levelsDb[level]) + " dB");
                curves.beamwidths.push_back(
                    columnOf(response.rows, [level](const Row& r) { return r.beamwidths[level]; }));
            }
            figures.push_back(responseFigure(curves));
        }
    }
    return figures;
}

void plotReport(const std::string& reportPath, std::string plotPath) {
    if (plotPath.empty()) {
        // Beside the report, unless the report is a stream (/dev/stdin, a
        // FIFO): no document belongs in /dev or /proc.
        std::error_code kind;
        const std::string folder =
            std::filesystem::absolute(reportPath, kind).lexically_normal().parent_path().string();
        const bool stream = (std::filesystem::exists(reportPath, kind) &&
                             !std::filesystem::is_regular_file(reportPath, kind) &&
                             !std::filesystem::is_directory(reportPath, kind)) ||
                            folder == "/dev" || folder.starts_with("/dev/") ||
                            folder.starts_with("/proc");
        if (stream) {
            throw ReportError("'" + reportPath + "' is no report file: name the document with -o");
        }
        plotPath = std::filesystem::path(reportPath).replace_extension(".svg").string();
    }
    std::error_code error;
    const bool same = std::filesystem::weakly_canonical(reportPath, error) ==
                          std::filesystem::weakly_canonical(plotPath, error) ||
                      std::filesystem::equivalent(reportPath, plotPath, error);
    if (same) {
        throw ReportError("the plot would overwrite the report '" + reportPath +
                          "': name another file with -o");
    }
    if (!plot::documentFormatOf(plotPath)) {
        throw ReportError("-o: '" + plotPath + "' names none of .svg, .png or .pdf");
    }
    const std::string bytes = readWhole(reportPath);
    Report report;
    try {
        report = readReport(bytes);
    } catch (const ReportError& failure) {
        throw ReportError("'" + reportPath + "': " + failure.what());
    }
    const std::vector<plot::Figure> figures = reportFigures(report);
    Output output(plotPath);
    output.write(plotBytes(plotPath, {figures, "flaron plot of " + reportPath}));
    output.commit();
    const std::string wrote = "flaron: wrote " + plotPath + "\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, wrote.data(), wrote.size());
}

}  // namespace flaron::cli
