#pragma once

// The CAD modules' entry points, loaded at run time: the half-section's
// `count` vertices (z[i], r[i]) in `unit` written to `path` (the program's
// scratch file, which it reads back and removes) as a DXF drawing by the
// DXF module (dxflib), or revolved into a solid and written as a STEP file
// by the STEP module (OpenCASCADE). Each returns 0 on success, or 1 with
// the error's message handed to deliver(context, bytes, size).

#include <cstddef>

namespace flaron::cad {

using CadDelivery = void (*)(void* context, const char* bytes, std::size_t size);

// The modules' file names, and the names of their entry points.
constexpr const char* kDxfModuleName = "libflaron_dxf.so";
constexpr const char* kDxfEntryPoint = "flaronDxfDocument";
constexpr const char* kStepModuleName = "libflaron_step.so";
constexpr const char* kStepEntryPoint = "flaronStepDocument";

}  // namespace flaron::cad

extern "C" int flaronDxfDocument(const double* z, const double* r, std::size_t count,
                                 const char* unit, const char* path,
                                 flaron::cad::CadDelivery deliver, void* context);
extern "C" int flaronStepDocument(const double* z, const double* r, std::size_t count,
                                  const char* unit, const char* path,
                                  flaron::cad::CadDelivery deliver, void* context);
