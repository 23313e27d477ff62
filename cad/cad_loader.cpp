// The CAD writers as the program calls them: each module loaded once, on the
// first drawing of its kind in a run, from beside the program; the drawing
// written to a scratch file and read back.

#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/half_section.hpp"
#include "cad_module.hpp"
#include "modules/module_loader.hpp"
#include "scratch_file.hpp"

namespace flaron::cad {
namespace {

void deliverInto(void* context, const char* bytes, std::size_t size) {
    static_cast<std::string*>(context)->assign(bytes, size);
}

// The drawing by the loaded module's entry point, through a scratch file
// with the suffix.
std::string drawing(const modules::LoadedEntry& module, const HalfSection& section,
                    const std::string& suffix) {
    std::vector<double> z;
    std::vector<double> r;
    for (const SectionPoint& point : section.points) {
        z.push_back(point.z);
        r.push_back(point.r);
    }
    const std::string unit(section.unit);
    const ScratchFile file(suffix);
    std::string failure;
    const auto entry = reinterpret_cast<CadEntryPoint*>(module.entry);
    if (entry(z.data(), r.data(), z.size(), unit.c_str(), file.path().c_str(), deliverInto,
              &failure) != 0) {
        throw std::runtime_error(failure);
    }
    return file.contents();
}

}  // namespace

namespace {

// The module, loaded on the first call of a run.
template <const CadModule& Module>
const modules::LoadedEntry& loaded() {
    static std::once_flag once;
    static modules::LoadedEntry module;
    std::call_once(once,
                   [] { module = modules::loadModuleEntry(Module.fileName, Module.entryPoint); });
    return module;
}

// The module, loaded; throws where it cannot be.
template <const CadModule& Module>
const modules::LoadedEntry& required() {
    const modules::LoadedEntry& module = loaded<Module>();
    if (module.entry == nullptr) {
        throw std::runtime_error(std::string("cannot load the ") + Module.kind +
                                 " writer: " + module.failure);
    }
    return module;
}

}  // namespace

void loadDxfWriter() {
    required<kDxfModule>();
}

void loadStepWriter() {
    required<kStepModule>();
}

std::string dxfDocument(const HalfSection& section) {
    return drawing(required<kDxfModule>(), section, ".dxf");
}

std::string stepDocument(const HalfSection& section) {
    return drawing(required<kStepModule>(), section, ".step");
}

}  // namespace flaron::cad
