// `flaron plot REPORT`: every table of a dialogue's report file as a figure.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "output.hpp"
#include "plot/raster.hpp"
#include "report_reader.hpp"
#include "study_command.hpp"
#include "study_plots.hpp"
#include "thinning.hpp"

namespace flaron::cli {
namespace {

// Six significant digits by %g, so 12.5 stays "12.5" and 0.1234567 becomes "0.123457". A value the
// report did not give (NaN) or an infinity shows as "?" in a title.
std::string number(double value) {
    if (!std::isfinite(value)) {
        return "?";
    }
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", value);
    return text.data();
}

// Keeps the rows' order and count, so that index i means the same row in every column taken from
// one table.
template <class Row, class Take>
std::vector<double> columnOf(const std::vector<Row>& rows, Take take) {
    std::vector<double> values;
    values.reserve(rows.size());
    for (const Row& row : rows) {
        values.push_back(take(row));
    }
    return values;
}

// A report file read in blocks and parsed line by line, its tables thinned
// for a file of many rows, so that a report of any size takes bounded
// memory. The first block tells a binary file (or a device such as
// /dev/zero) at once, before anything more is read.
Report readReportFile(const std::string& path) {
    // The error_code overloads keep the filesystem calls from throwing their own exception type. A
    // directory is refused here because opening one as a stream can succeed and fail only at the
    // first read.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        throw ReportError("cannot read '" + path + "': " + std::strerror(EISDIR));
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ReportError("cannot read '" + path + "': " + std::strerror(errno));
    }
    // A row of a report is about 60 bytes; a stream is not thinned.
    constexpr std::uintmax_t kBytesPerRow = 50;
    // A size of 0 stands for a stream. A file of 5,000,000 bytes counts as 100,000 rows; dividing
    // by slightly less than a row's usual length errs towards too many rows. When file_size fails
    // it returns a huge value, hence the test of `error` on the next line.
    const std::uintmax_t size =
        std::filesystem::is_regular_file(path, error) ? std::filesystem::file_size(path, error) : 0;
    ReportParser parser(bucketRowsFor(error ? 0 : static_cast<std::size_t>(size / kBytesPerRow)));
    constexpr std::size_t kBlock = 1 << 16;
    // A line longer than this is no line of a report; it is passed over.
    constexpr std::size_t kLongestLine = 1 << 16;
    std::vector<char> block(kBlock);
    std::string pending;
    bool first = true;
    bool overlong = false;
    // The last, short read fails the stream, but its bytes still go through the body before the
    // condition is tested again. Only the first block may be empty-checked: a file of exactly
    // 65536 bytes ends with a read of 0 bytes, which is harmless.
    while (in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto count = static_cast<std::size_t>(in.gcount());
        const std::string_view bytes(block.data(), count);
        if (first && (count == 0 || looksBinary(bytes))) {
            throw ReportError("'" + path + "': not a report of flaron (empty or binary)");
        }
        first = false;
        std::size_t start = 0;
        // `pending` carries the start of a line over from the block before, so a line split
        // between two blocks reaches the parser whole.
        for (std::size_t end = bytes.find('\n'); end != std::string_view::npos;
             end = bytes.find('\n', start)) {
            // This newline may end an overlong line: its tail is dropped, and the flag is cleared
            // so that the next line is parsed again.
            if (!overlong) {
                pending.append(bytes.substr(start, end - start));
                parser.line(pending);
            }
            pending.clear();
            overlong = false;
            start = end + 1;
        }
        if (!overlong) {
            pending.append(bytes.substr(start));
        }
        // Tested only on the unfinished tail, after each block. At most 65536 bytes are carried
        // over and one block added, so `pending` never exceeds two blocks, even in a file without
        // newlines.
        if (pending.size() > kLongestLine) {
            pending.clear();
            overlong = true;
        }
    }
    // End of file also ends the loop; only badbit means that a read failed.
    if (in.bad()) {
        throw ReportError("cannot read '" + path + "': " + std::strerror(errno));
    }
    // The last line may lack its newline.
    if (!pending.empty() && !overlong) {
        parser.line(pending);
    }
    // The parser's message is given the file's name here.
    try {
        return parser.finish();
    } catch (const ReportError& failure) {
        throw ReportError("'" + path + "': " + failure.what());
    }
}

std::string designTitle(const DesignTable& design) {
    if (!std::isfinite(design.beamwidthDegrees) || !std::isfinite(design.levelDb) ||
        !std::isfinite(design.frequencyGHz)) {
        return "Horn design (the report names no design inputs)";
    }
    return "Horns designed for " + number(design.beamwidthDegrees) + " deg at " +
           number(design.levelDb) + " dB, " + number(design.frequencyGHz) + " GHz";
}

// A radius missing from the report prints as "?", while the rest of the title stands.
std::string responseTitle(const ResponseTable& response, const std::string& unit) {
    std::string title = "Horn of aperture radius ";
    title += number(response.apertureRadius);
    title += " " + unit + ", slant radius ";
    title += number(response.slantRadius);
    title += " " + unit + ": frequency response";
    return title;
}

}  // namespace

// One figure per table, in the report's order.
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
            // The two empty lists, level names and beamwidths, are filled in step by the loop
            // below.
            ResponseCurves curves{
                responseTitle(response, unit),
                unit,
                columnOf(response.rows, [](const Row& r) { return r.frequencyGHz; }),
                {},
                {},
                columnOf(response.rows, [](const Row& r) { return r.gain; }),
                columnOf(response.rows, [](const Row& r) { return r.phaseCentre; })};
            // Levels of -3 and -10 give curves named "-3 dB" and "-10 dB". Each row must hold a
            // beamwidth for every level, as the index is not checked.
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

// Whatever can be refused by the names alone is refused before the report is read, which may take
// long. The output is opened only once the report has been parsed, so a bad report creates no
// file.
void plotReport(const std::string& reportPath, std::string plotPath) {
    if (plotPath.empty()) {
        // Beside the report, unless the report is a stream (/dev/stdin, a
        // FIFO): no document belongs in /dev or /proc.
        std::error_code kind;
        // The folder is judged by its text, without following links: /dev/stdin redirected from a
        // regular file would pass the file-type tests below. A directory is let through, for
        // readReportFile to refuse with its own message.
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
        // Only the last extension changes: run.v2.txt gives run.v2.svg. A report itself named .svg
        // gives its own name, which the next test refuses.
        plotPath = std::filesystem::path(reportPath).replace_extension(".svg").string();
    }
    if (reachSameFile(reportPath, plotPath)) {
        throw ReportError("the plot would overwrite the report '" + reportPath +
                          "': name another file with -o");
    }
    const std::optional<plot::DocumentFormat> format = plot::documentFormatOf(plotPath);
    if (!format) {
        throw ReportError("-o: '" + plotPath + "' names none of .svg, .png or .pdf");
    }
    if (*format != plot::DocumentFormat::Svg) {
        try {
            plot::loadRenderer();  // before the report is read
        } catch (const plot::RenderError& failure) {
            throw ReportError("-o: cannot write '" + plotPath + "': " + failure.what());
        }
    }
    const Report report = readReportFile(reportPath);
    const std::vector<plot::Figure> figures = reportFigures(report);
    Output output(plotPath, "-o");
    std::string title = "flaron plot of " + reportPath;
    // With 60 tables read and 50 kept, the title ends "(the first 50 of its 60 tables drawn)".
    if (report.tablesRead > report.tables.size()) {
        title += " (the first " + std::to_string(report.tables.size()) + " of its " +
                 std::to_string(report.tablesRead) + " tables drawn)";
    }
    // Filled by renderSvg, so it must run before renderDocument uses the breaks.
    std::vector<double> pageBreaks;
    const std::string svg = plot::renderSvg(figures, title, &pageBreaks);
    output.write(plot::renderDocument(svg, *plot::documentFormatOf(plotPath), pageBreaks));
    // Without this call the destructor would discard the finished document; the message below is
    // therefore printed only once the file is in place.
    output.commit();
    const std::string wrote = "flaron: wrote " + plotPath + "\n";
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, wrote.data(), wrote.size());
}

}  // namespace flaron::cli
