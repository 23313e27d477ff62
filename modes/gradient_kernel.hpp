#pragma once

// The waves inside a horn that its derivatives need, as plain data in and
// out, so that it builds twice from one source as the cascade does (the
// program's portable build and the AVX2 module's). The horn is driven by
// unit waves: in each of the input guide's first modes at the input plane
// (the aperture matched), and in each of the aperture guide's first modes
// at the aperture plane (the input matched). The first input column is the
// horn's own excitation, TE11; by reciprocity the others are the adjoint
// fields of the outputs, so that every derivative is a sum over the blocks
// of the horn of (adjoint field)^T dS (TE11 field).

#include <cstddef>

#include "cascade_kernel.hpp"

namespace flaron::modes {

struct GradientWavesProblem {
    CascadeProblem cascade;
    std::size_t inputColumns;     // 1 to the input guide's mode count
    std::size_t apertureColumns;  // 0 to the aperture guide's mode count
};

// Writes S11(:, TE11) and the aperture waves as the cascade does, and
// `waves`: for each section in turn, the forward waves at its start, then
// the backward waves at its end, each modeCounts[i] x (inputColumns +
// apertureColumns), column-major, the input columns first, real and
// imaginary parts interleaved. Returns the cascade's status codes.
using GradientEntry = int (*)(const GradientWavesProblem* problem, double* reflected,
                              double* aperture, double* waves);

constexpr const char* kGradientEntryPoint = "flaronGradientWavesAvx2";

// The complex values `waves` takes: sum of modeCounts[i] times 2 times the
// columns.
std::size_t gradientWaveValues(const GradientWavesProblem& problem);

}  // namespace flaron::modes

extern "C" {
int flaronGradientWavesPortable(const flaron::modes::GradientWavesProblem* problem,
                                double* reflected, double* aperture, double* waves);
int flaronGradientWavesAvx2(const flaron::modes::GradientWavesProblem* problem, double* reflected,
                            double* aperture, double* waves);
}
