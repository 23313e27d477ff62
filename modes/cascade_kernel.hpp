#pragma once

// The cascade of one frequency as plain data in and out, so that it builds
// twice from one source: into the program for any x86-64 processor, and
// into the module libflaron_cascade.so with AVX2 and FMA, which the program
// loads where the processor has them. The two give the same figures to
// rounding (FMA rounds a product and a sum once).

#include <atomic>
#include <cstddef>

namespace flaron::modes {

// A staircase at one frequency; lengths in mm, the wavenumber in 1/mm.
struct CascadeProblem {
    std::size_t sections;
    const std::size_t* modeCounts;            // per section
    const double* radii;                      // per section
    const double* lengths;                    // per section
    const double* cutOffs;                    // chi of each mode, sorted
    const unsigned char* transverseElectric;  // 1 for a TE mode
    const double* const* couplings;           // per junction: narrow x wide, column-major
    double wavenumber;
    const std::atomic<bool>* stop;  // raised: end early (none: never)
};

// Writes S11(:, TE11) of the horn (modeCounts[0] complex values, real and
// imaginary parts interleaved) to `reflected` and the waves at the
// aperture plane (modeCounts[sections - 1]) to `aperture`. Returns
// kCascadeSolved, kCascadeOutOfMemory where the junctions' matrices did
// not fit, or kCascadeStopped where `stop` was raised: no exception
// crosses the boundary of the loaded module, whose frames the program's
// unwinder cannot pass.
using CascadeEntry = int (*)(const CascadeProblem* problem, double* reflected, double* aperture);
constexpr int kCascadeSolved = 0;
constexpr int kCascadeOutOfMemory = 1;
constexpr int kCascadeStopped = 2;

constexpr const char* kCascadeModuleName = "libflaron_cascade.so";
constexpr const char* kCascadeEntryPoint = "flaronCascadeAvx2";

}  // namespace flaron::modes

extern "C" {
// The portable build of the cascade, in the program.
int flaronCascadePortable(const flaron::modes::CascadeProblem* problem, double* reflected,
                          double* aperture);
// The module's build, for processors with AVX2 and FMA.
int flaronCascadeAvx2(const flaron::modes::CascadeProblem* problem, double* reflected,
                      double* aperture);
}
