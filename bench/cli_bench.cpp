// The command line at work, whole program: a 10,001-row frequency response
// by the tables method to CSV beside the dialogue's session of the same
// 10,001 rows, the same response by the pattern method (four levels solved
// per row), the pattern of a 10-wavelength horn at 361 angles and 100
// frequencies, and the feed for an f/D 0.4 dish at 20 GHz: the best
// aperture efficiency at 11 values of S (target 200 ms) and a 12 dB edge
// illumination at 101 (target 100 ms); and the profile of a 200-slot horn
// with its STEP solid and DXF drawing (target 2 s); and the slowest row
// each study accepts, the band feed's too (target 1 s; the largest
// profile's STEP 10 s); and
// the whole horn of the primer's worked example by mode matching over its
// band (201 frequencies, 120 modes; target 30 s); one feed for a band, 11 S
// at 21 frequencies (target 1 s, 10 s with the rules' slots). Every figure
// is the shortest of five runs (of two for the longest).
//
// Usage: flaron_cli_bench [path-to-flaron]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/whole_program.hpp"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRepeats = 5;

double shortest(const std::string& program, const std::vector<std::string>& arguments,
                const std::filesystem::path& folder, const std::string& input = "",
                int repeats = kRepeats) {
    double best = 1e9;
    for (int i = 0; i < repeats; ++i) {
        best = std::min(best, flaron::bench::timeRun(program, arguments, folder, input));
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string program = argc > 1 ? argv[1] : FLARON_BINARY;
    char pattern[] = "/tmp/flaron-cli-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        return 1;
    }
    const std::filesystem::path folder = pattern;
    const std::filesystem::path answers = folder / "answers.txt";
    // The dialogue's 10,001 rows: 8 to 10 GHz by 0.2 MHz of a 3 x 10 in horn.
    std::ofstream(answers)
        << "report.txt\n2\n9 30\n10\n0 0 1\n3 10\n8 10 0.0002\n0 0\n0 0 0\n0 0\n";

    const double dialogue = shortest(program, {}, folder, answers.string());
    const double tables =
        shortest(program,
                 {"response", "-a", "3", "-r", "10", "-u", "in", "-f", "8:10:0.0002", "--method",
                  "tables", "--format", "csv", "-o", "response.csv"},
                 folder);
    const double solved = shortest(program,
                                   {"response", "-a", "3", "-r", "10", "-u", "in", "-f",
                                    "8:10:0.0002", "--format", "csv", "-o", "response.csv"},
                                   folder);
    // 10 wavelengths at 10 GHz, S = 0.4.
    const double patterns = shortest(program,
                                     {"pattern", "-a", "11.80285", "-r", "147.5", "-u", "in", "-f",
                                      "10:10.99:0.01", "--format", "csv", "-o", "pattern.csv"},
                                     folder);
    const double feedBest = shortest(program,
                                     {"feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s",
                                      "0:1:0.1", "--format", "csv", "-o", "feed.csv"},
                                     folder);
    const double feedIllumination =
        shortest(program,
                 {"feed", "-f", "20", "--f-over-d", "0.4", "--edge-illumination", "12", "--s",
                  "0:1:0.01", "--format", "csv", "-o", "feed.csv"},
                 folder);
    const double profileStep =
        shortest(program,
                 {"profile", "--band", "11:13", "-a", "40", "--length", "620", "--shape",
                  "hyperbolic", "--slots", "200", "--step", "horn.step", "--dxf", "horn.dxf", "-o",
                  "slots.csv", "--format", "csv"},
                 folder);
    // The slowest accepted rows: the best feed of a 0.3 degree rim, whose
    // search ends at the 80-wavelength work bound; a real wall's row at
    // the 100-wavelength bound of its hybrid mode, with the feed figures of
    // a 90 degree rim; and the largest profile (25 wavelengths at FMAX)
    // with its most slots (1500) as a STEP solid.
    const double feedSlowest = shortest(program,
                                        {"feed", "-f", "10", "--edge-angle", "0.3", "--best", "--s",
                                         "0", "--format", "csv", "-o", "feed.csv"},
                                        folder);
    const double hybridSlowest =
        shortest(program,
                 {"response", "-a", "2990", "-r", "inf", "-f", "10", "--edge-angle", "90",
                  "--slot-depth", "7.5", "--format", "csv", "-o", "response.csv"},
                 folder);
    const double profileSlowest =
        shortest(program,
                 {"profile", "--band", "11:13", "-a", "570", "-r", "2300", "--slots", "1500",
                  "--step", "horn.step", "-o", "slots.csv", "--format", "csv"},
                 folder);
    // The slowest band feed row the check of its work accepts: a 20 degree
    // rim with the rules' slots at S = 1, 21 frequencies (the 95 s row of a
    // 0.7 degree rim at 201 points is refused).
    const double bandFeedSlowest =
        shortest(program,
                 {"feed", "--band", "10.7:12.75", "--edge-angle", "20", "--best", "--s", "1",
                  "--slot-depth", "auto", "--format", "csv", "-o", "feed.csv"},
                 folder);
    // One feed for a band: a 1.2 m dish at f/D 0.38 over 10.7 to 12.75
    // GHz, 11 S at 21 frequencies, balanced and with the rules' slots.
    const double bandFeed =
        shortest(program,
                 {"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--diameter", "1200",
                  "--best", "--format", "csv", "-o", "feed.csv"},
                 folder);
    const double bandFeedSlots =
        shortest(program,
                 {"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--diameter", "1200",
                  "--best", "--slot-depth", "auto", "--format", "csv", "-o", "feed.csv"},
                 folder, "", 2);
    // The whole horn by mode matching: the primer's worked example (61
    // slots) over its band at 201 frequencies and 120 modes, on every core;
    // two runs, each takes seconds.
    const double analyseBand =
        shortest(program,
                 {"analyse", "--band", "10.7:14.5", "-a", "46.933", "--length", "180.51", "--shape",
                  "hyperbolic", "--slots", "61", "--format", "csv", "-o", "analyse.csv"},
                 folder, "", 2);
    std::filesystem::remove_all(folder);

    std::printf("whole program, shortest of %d runs (%s)\n", kRepeats, program.c_str());
    std::printf("  dialogue, 10,001 response rows        %8.1f ms\n", dialogue * 1e3);
    std::printf("  response --method tables, 10,001 CSV  %8.1f ms  (%.2f x the dialogue)\n",
                tables * 1e3, tables / dialogue);
    std::printf("  response (pattern), 10,001 CSV rows   %8.1f ms\n", solved * 1e3);
    std::printf("  pattern, 100 frequencies x 361 angles %8.1f ms\n", patterns * 1e3);
    std::printf("  feed --best, 11 values of S           %8.1f ms  (target 200 ms)\n",
                feedBest * 1e3);
    std::printf("  feed --edge-illumination, 101 S       %8.1f ms  (target 100 ms)\n",
                feedIllumination * 1e3);
    std::printf("  profile, 200 slots, STEP and DXF      %8.1f ms  (target 2000 ms)\n",
                profileStep * 1e3);
    std::printf("  slowest feed --best row (0.3 deg rim) %8.1f ms  (target 1000 ms)\n",
                feedSlowest * 1e3);
    std::printf("  slowest real-wall row (100 lambda)    %8.1f ms  (target 1000 ms)\n",
                hybridSlowest * 1e3);
    std::printf("  slowest feed --band row (20 deg, slots) %6.1f ms  (target 1000 ms)\n",
                bandFeedSlowest * 1e3);
    std::printf("  largest profile, 1500 slots, STEP     %8.1f ms  (target 10000 ms)\n",
                profileSlowest * 1e3);
    std::printf("  feed --band, 11 S x 21 frequencies    %8.1f ms  (target 1000 ms)\n",
                bandFeed * 1e3);
    std::printf("  the same with --slot-depth auto       %8.1f ms  (target 10000 ms)\n",
                bandFeedSlots * 1e3);
    std::printf("  analyse, worked example, N = 120, 201 f %8.1f ms  (target 30000 ms)\n",
                analyseBand * 1e3);
    return 0;
}
