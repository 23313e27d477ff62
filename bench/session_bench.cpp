// The whole program at work: a scripted session with a frequency sweep of
// 10,000 rows piped into the built flaron, its report written to a file and
// its console to another. Reports rows per second and splits the time per
// row into computation, record formatting, report writes and the rest, the
// first three measured in-process on the same rows. Every figure is the
// shortest of five timings: this machine's noise only ever adds time.
//
// Usage: flaron_session_bench [path-to-flaron]

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "whole_program.hpp"
#include "classic/table_method.hpp"
#include "dialogue/dialogue.hpp"
#include "dialogue/layouts.hpp"
#include "dialogue/records.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// A 3 in. aperture, 10 in. slant radius horn designed for 30 degrees at
// 10 dB, swept from 8 GHz by 0.2 MHz steps.
constexpr float kStart = 8.0f;
constexpr float kStop = 9.9998f;
constexpr float kStep = 0.0002f;
constexpr float kAperture = 3.0f;
constexpr float kSlant = 10.0f;
constexpr int kLevelIndex = 3;
constexpr int kRepeats = 5;

std::string session(float stop) {
    char sweep[64];
    std::snprintf(sweep, sizeof sweep, "%g %.7g %g\n", static_cast<double>(kStart),
                  static_cast<double>(stop), static_cast<double>(kStep));
    return std::string("report.txt\n2\n9 30\n10\n0 0 1\n3 10\n") + sweep + "0 0\n0 0 0\n0 0\n";
}

struct Run {
    double wallSeconds;
    std::uintmax_t reportBytes;
};

Run runSession(const std::string& program, const std::filesystem::path& folder,
               const std::string& answers) {
    const std::filesystem::path input = folder / "answers.txt";
    std::ofstream(input, std::ios::binary) << answers;
    const double wall = flaron::bench::timeRun(program, {}, folder, input.string());
    return {wall, std::filesystem::file_size(folder / "report.txt")};
}

Run shortestRun(const std::string& program, const std::filesystem::path& folder,
                const std::string& answers) {
    std::vector<Run> runs;
    runs.reserve(kRepeats);
    for (int i = 0; i < kRepeats; ++i) {
        runs.push_back(runSession(program, folder, answers));
    }
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.wallSeconds < b.wallSeconds; });
    return runs.front();
}

// The shortest of a few timings of `work`, in seconds.
template <typename Work>
double shortest(Work&& work) {
    double best = 1e9;
    for (int i = 0; i < kRepeats; ++i) {
        const auto started = Clock::now();
        work();
        const std::chrono::duration<double> taken = Clock::now() - started;
        best = std::min(best, taken.count());
    }
    return best;
}

std::vector<flaron::HornResponse> computeRows(int rows) {
    const flaron::DerivedLevels levels = flaron::kTableLevels;
    std::vector<flaron::HornResponse> computed;
    computed.reserve(static_cast<std::size_t>(rows));
    for (int row = 1; row <= rows; ++row) {
        const float frequency = flaron::sweepValue(kStart, kStep, row);
        computed.push_back(flaron::hornResponse(frequency, kAperture, kSlant, kLevelIndex, levels));
    }
    return computed;
}

std::vector<std::string> formatRows(const std::vector<flaron::HornResponse>& computed) {
    std::vector<std::string> records;
    records.reserve(computed.size());
    int row = 1;
    for (const flaron::HornResponse& horn : computed) {
        const flaron::Records record = flaron::render(
            flaron::layouts::kResponseRow,
            {flaron::sweepValue(kStart, kStep, row++), horn.beamwidths[0], horn.beamwidths[1],
             horn.beamwidths[2], horn.beamwidths[3], horn.gain, horn.phaseCentre});
        records.push_back(record.lines.front() + "\r\n");
    }
    return records;
}

void writeRecords(const std::vector<std::string>& records, const std::filesystem::path& file) {
    const int report = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    for (const std::string& record : records) {
        if (::write(report, record.data(), record.size()) != static_cast<ssize_t>(record.size())) {
            std::exit(1);
        }
    }
    ::close(report);
}

struct PerRow {
    double compute;  // seconds per row
    double format;
    double write;
};

// Seconds per row to compute the rows in-process, to format them, and to
// write each as one record to a report file in `folder`.
PerRow inProcessPerRow(int rows, const std::filesystem::path& folder) {
    std::vector<flaron::HornResponse> computed;
    const double compute = shortest([&] { computed = computeRows(rows); });
    std::vector<std::string> records;
    const double format = shortest([&] { records = formatRows(computed); });
    const double write = shortest([&] { writeRecords(records, folder / "in-process.txt"); });
    return {compute / rows, format / rows, write / rows};
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : FLARON_BINARY;
    const int rows = flaron::sweepCount(kStart, kStop, kStep);
    char pattern[] = "/tmp/flaron-session-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const std::filesystem::path folder = pattern;

    // The same session with an empty sweep: start-up, dialogue and headings.
    const Run empty = shortestRun(program, folder, session(kStart - 1.0f));
    const Run full = shortestRun(program, folder, session(kStop));
    const PerRow inProcess = inProcessPerRow(rows, folder);
    std::filesystem::remove_all(folder);

    const double perRow = (full.wallSeconds - empty.wallSeconds) / rows;
    const double rest = perRow - inProcess.compute - inProcess.format - inProcess.write;
    std::printf("session of %d frequency-response rows, shortest of %d runs (%s)\n", rows, kRepeats,
                program.c_str());
    std::printf("  whole run          %8.1f ms wall\n", full.wallSeconds * 1e3);
    std::printf("  without the rows   %8.1f ms wall\n", empty.wallSeconds * 1e3);
    std::printf("  per row            %8.2f us  (%.0f rows/s), report %ju bytes\n", perRow * 1e6,
                1.0 / perRow, full.reportBytes);
    std::printf("    computation      %8.2f us  (in-process, same rows)\n",
                inProcess.compute * 1e6);
    std::printf("    formatting       %8.2f us  (in-process, same rows)\n", inProcess.format * 1e6);
    std::printf("    report write     %8.2f us  (in-process, one write per record)\n",
                inProcess.write * 1e6);
    std::printf("    the rest         %8.2f us  (console, dialogue)\n", rest * 1e6);
    return 0;
}
