#pragma once

// The CAD modules' entry points, loaded at run time: the half-section's
// `count` vertices (z[i], r[i]) in `unit` written to `path` (the program's
// scratch file, which it reads back and removes) as a DXF drawing by the
// DXF module (dxflib), or revolved into a solid and written as a STEP file
// by the STEP module (OpenCASCADE). Each returns 0 on success, or 1 with
// the error's message handed to deliver(context, bytes, size).

#include <cstddef>
#include <exception>
#include <string>

#include "cad/half_section.hpp"

namespace flaron::cad {

using CadDelivery = void (*)(void* context, const char* bytes, std::size_t size);

// The entry points' one signature.
using CadEntryPoint = int(const double* z, const double* r, std::size_t count, const char* unit,
                          const char* path, CadDelivery deliver, void* context);

// A module, as the program loads it: its file name, the name of its entry
// point, and the kind of file it writes.
struct CadModule {
    const char* fileName;
    const char* entryPoint;
    const char* kind;
};

constexpr CadModule kDxfModule{"libflaron_dxf.so", "flaronDxfDocument", "DXF"};
constexpr CadModule kStepModule{"libflaron_step.so", "flaronStepDocument", "STEP"};

// What every entry point does: the half-section made from the vertices and
// written to `path` by the module's writer, which throws on failure; the
// failure's message delivered.
inline int writeThroughEntry(void (*write)(const HalfSection&, const char*), const double* z,
                             const double* r, std::size_t count, const char* unit, const char* path,
                             CadDelivery deliver, void* context) {
    try {
        HalfSection section{{}, unit};
        for (std::size_t i = 0; i < count; ++i) {
            section.points.push_back({z[i], r[i]});
        }
        write(section, path);
        return 0;
    } catch (const std::exception& error) {
        const std::string message = error.what();
        deliver(context, message.data(), message.size());
        return 1;
    }
}

}  // namespace flaron::cad

extern "C" flaron::cad::CadEntryPoint flaronDxfDocument;
extern "C" flaron::cad::CadEntryPoint flaronStepDocument;

// Defines a module's entry point `name`, writing by `write`.
#define FLARON_CAD_ENTRY_POINT(name, write)                                                        \
    extern "C" int name(const double* z, const double* r, std::size_t count, const char* unit,     \
                        const char* path, flaron::cad::CadDelivery deliver, void* context) {       \
        return flaron::cad::writeThroughEntry((write), z, r, count, unit, path, deliver, context); \
    }
