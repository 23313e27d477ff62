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

#include "whole_program.hpp"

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

// One whole-program case: what it prints, the command line, its target (0:
// none) and how many runs it takes the shortest of.
struct Case {
    const char* label;
    std::vector<std::string> arguments;
    double targetMs;
    int repeats;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> kCases{
        {"response (pattern), 10,001 CSV rows",
         {"response", "-a", "3", "-r", "10", "-u", "in", "-f", "8:10:0.0002", "--format", "csv",
          "-o", "response.csv"},
         0.0,
         kRepeats},
        // 10 wavelengths at 10 GHz, S = 0.4.
        {"pattern, 100 frequencies x 361 angles",
         {"pattern", "-a", "11.80285", "-r", "147.5", "-u", "in", "-f", "10:10.99:0.01", "--format",
          "csv", "-o", "pattern.csv"},
         0.0,
         kRepeats},
        {"feed --best, 11 values of S",
         {"feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s", "0:1:0.1", "--format", "csv",
          "-o", "feed.csv"},
         200.0,
         kRepeats},
        {"feed --edge-illumination, 101 S",
         {"feed", "-f", "20", "--f-over-d", "0.4", "--edge-illumination", "12", "--s", "0:1:0.01",
          "--format", "csv", "-o", "feed.csv"},
         100.0,
         kRepeats},
        {"profile, 200 slots, STEP and DXF",
         {"profile", "--band", "11:13", "-a", "40", "--length", "620", "--shape", "hyperbolic",
          "--slots", "200", "--step", "horn.step", "--dxf", "horn.dxf", "-o", "slots.csv",
          "--format", "csv"},
         2000.0,
         kRepeats},
        // The slowest accepted rows: the best feed of a 0.3 degree rim,
        // whose search ends at the 80-wavelength work bound; a real wall's
        // row at the 100-wavelength bound of its hybrid mode, with the feed
        // figures of a 90 degree rim; the slowest band feed row the check of
        // its work accepts (a 20 degree rim with the rules' slots at S = 1,
        // 21 frequencies; a 0.7 degree rim at 201 points is refused); and the
        // largest profile (25 wavelengths at FMAX) with its most slots (1500)
        // as a STEP solid.
        {"slowest feed --best row (0.3 deg rim)",
         {"feed", "-f", "10", "--edge-angle", "0.3", "--best", "--s", "0", "--format", "csv", "-o",
          "feed.csv"},
         1000.0,
         kRepeats},
        {"slowest real-wall row (100 lambda)",
         {"response", "-a", "2990", "-r", "inf", "-f", "10", "--edge-angle", "90", "--slot-depth",
          "7.5", "--format", "csv", "-o", "response.csv"},
         1000.0,
         kRepeats},
        {"slowest feed --band row (20 deg, slots)",
         {"feed", "--band", "10.7:12.75", "--edge-angle", "20", "--best", "--s", "1",
          "--slot-depth", "auto", "--format", "csv", "-o", "feed.csv"},
         1000.0,
         kRepeats},
        {"largest profile, 1500 slots, STEP",
         {"profile", "--band", "11:13", "-a", "570", "-r", "2300", "--slots", "1500", "--step",
          "horn.step", "-o", "slots.csv", "--format", "csv"},
         10000.0,
         kRepeats},
        // One feed for a band: a 1.2 m dish at f/D 0.38 over 10.7 to 12.75
        // GHz, 11 S at 21 frequencies, balanced and with the rules' slots.
        {"feed --band, 11 S x 21 frequencies",
         {"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--diameter", "1200", "--best",
          "--format", "csv", "-o", "feed.csv"},
         1000.0,
         kRepeats},
        {"the same with --slot-depth auto",
         {"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--diameter", "1200", "--best",
          "--slot-depth", "auto", "--format", "csv", "-o", "feed.csv"},
         10000.0,
         2},
        // The whole horn by mode matching: the primer's worked example (61
        // slots) over its band at 201 frequencies and 120 modes, on every
        // core; two runs, each takes seconds.
        {"analyse, worked example, N = 120, 201 f",
         {"analyse", "--band", "10.7:14.5", "-a", "46.933", "--length", "180.51", "--shape",
          "hyperbolic", "--slots", "61", "--format", "csv", "-o", "analyse.csv"},
         30000.0,
         2},
    };
    return kCases;
}

void printFigure(const char* label, double seconds, double targetMs) {
    std::printf("  %-40s %8.1f ms", label, seconds * 1e3);
    if (targetMs > 0.0) {
        std::printf("  (target %.0f ms)", targetMs);
    }
    std::printf("\n");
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
    std::printf("whole program, shortest of %d runs (%s)\n", kRepeats, program.c_str());
    printFigure("dialogue, 10,001 response rows", dialogue, 0.0);
    std::printf("  %-40s %8.1f ms  (%.2f x the dialogue)\n", "response --method tables, 10,001 CSV",
                tables * 1e3, tables / dialogue);
    for (const Case& c : cases()) {
        printFigure(c.label, shortest(program, c.arguments, folder, "", c.repeats), c.targetMs);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
