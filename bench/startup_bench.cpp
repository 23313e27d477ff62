// What a run costs before it does any work: `flaron --version` and a
// one-row dialogue against a C++ program that prints one line, in processor
// time (user and system) of the process, the least of many runs. A library
// that comes back into every start-up (the raster renderer, the CAD
// writers, Python) shows as a gap of milliseconds; the target is at most
// 2 ms over the one-line program for --version.
//
// Usage: flaron_startup_bench [path-to-flaron [path-to-one-line-program]]

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "whole_program.hpp"

namespace {

constexpr int kRuns = 200;
constexpr double kMilli = 1e3;
constexpr double kVersionTargetMs = 2.0;

// The least processor and wall time of kRuns runs, in milliseconds: this
// machine's noise only ever adds time.
flaron::bench::RunTimes least(const std::string& program, const std::vector<std::string>& arguments,
                              const std::filesystem::path& folder, const std::string& input = "") {
    flaron::bench::RunTimes best{1e9, 1e9};
    for (int i = 0; i < kRuns; ++i) {
        const flaron::bench::RunTimes run =
            flaron::bench::timeRunFully(program, arguments, folder, input);
        best.wallSeconds = std::min(best.wallSeconds, run.wallSeconds);
        best.processorSeconds = std::min(best.processorSeconds, run.processorSeconds);
    }
    return {best.wallSeconds * kMilli, best.processorSeconds * kMilli};
}

void show(const char* what, const flaron::bench::RunTimes& times,
          const flaron::bench::RunTimes& yardstick) {
    std::printf("%-26s %7.3f ms processor (%+.3f)  %7.3f ms wall (%+.3f)\n", what,
                times.processorSeconds, times.processorSeconds - yardstick.processorSeconds,
                times.wallSeconds, times.wallSeconds - yardstick.wallSeconds);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : FLARON_BINARY;
    const std::string oneLine = argc > 2 ? argv[2] : ONE_LINE_BINARY;
    char pattern[] = "/tmp/flaron-startup-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path answers = folder / "answers.txt";
    // One row: a 3 x 10 in horn at 8 GHz only.
    std::ofstream(answers) << "report.txt\n2\n9 30\n10\n0 0 1\n3 10\n8 8 1\n0 0\n0 0 0\n0 0\n";

    const flaron::bench::RunTimes yardstick = least(oneLine, {}, folder);
    const flaron::bench::RunTimes version = least(program, {"--version"}, folder);
    const flaron::bench::RunTimes oneRow = least(program, {}, folder, answers.string());
    std::filesystem::remove_all(folder);

    std::printf("least of %d runs each\n", kRuns);
    show("one-line C++ program", yardstick, yardstick);
    show("flaron --version", version, yardstick);
    show("flaron, one-row dialogue", oneRow, yardstick);
    const double over = version.processorSeconds - yardstick.processorSeconds;
    std::printf("--version over the one-line program: %.3f ms (target at most %.1f ms): %s\n", over,
                kVersionTargetMs, over <= kVersionTargetMs ? "met" : "MISSED");
    return over <= kVersionTargetMs ? 0 : 1;
}
