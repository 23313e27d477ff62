// Fuzz target for the report reader: any bytes, from any file a user names.
// It must return tables whose rows were read whole, or refuse the bytes as
// no report; nothing else (no crash, no hang, no other exception).

#include <cmath>
#include <string_view>

#include "cli/report_reader.hpp"
#include "fuzz_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        const flaron::cli::Report report = flaron::cli::readReport(bytes);
        if (report.tables.empty()) {
            __builtin_trap();  // a report is returned only with a row to plot
        }
        for (const auto& table : report.tables) {
            const bool empty = std::visit([](const auto& t) { return t.rows.empty(); }, table);
            if (empty) {
                __builtin_trap();
            }
        }
        if (!report.unit.empty() && report.unit != "cm" && report.unit != "in") {
            __builtin_trap();
        }
    } catch (const flaron::cli::ReportError&) {
        // refused: no report, or no row
    }
    return 0;
}
