#pragma once

// The STEP module's one entry point, loaded at run time: the half-section's
// `count` vertices (z[i], r[i]) in `unit` revolved into a solid and written
// as a STEP file. It hands the file's bytes (on success, returning 0) or
// the error's message (returning 1) to deliver(context, bytes, size).

#include <cstddef>

namespace flaron::cad {

using StepDelivery = void (*)(void* context, const char* bytes, std::size_t size);

// The module's file name, and the name of its entry point.
constexpr const char* kStepModuleName = "libflaron_step.so";
constexpr const char* kStepEntryPoint = "flaronStepDocument";

}  // namespace flaron::cad

extern "C" int flaronStepDocument(const double* z, const double* r, std::size_t count,
                                  const char* unit, flaron::cad::StepDelivery deliver,
                                  void* context);
