#pragma once

// The STEP module's one entry point, loaded at run time: the half-section's
// `count` vertices (z[i], r[i]) in `unit` revolved into a solid and written
// as a STEP file to `path` (the program's scratch file, which it reads back
// and removes). It returns 0 on success, or 1 with the error's message
// handed to deliver(context, bytes, size).

#include <cstddef>

namespace flaron::cad {

using StepDelivery = void (*)(void* context, const char* bytes, std::size_t size);

// The module's file name, and the name of its entry point.
constexpr const char* kStepModuleName = "libflaron_step.so";
constexpr const char* kStepEntryPoint = "flaronStepDocument";

}  // namespace flaron::cad

extern "C" int flaronStepDocument(const double* z, const double* r, std::size_t count,
                                  const char* unit, const char* path,
                                  flaron::cad::StepDelivery deliver, void* context);
