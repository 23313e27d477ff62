// The STEP writer as the program calls it: the STEP module loaded once, on
// the first STEP file of a run, from beside the program's installed files
// or its build.

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/half_section.hpp"
#include "step_module.hpp"

namespace flaron::cad {
namespace {

using EntryPoint = decltype(&flaronStepDocument);

// The folder of the running program.
std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Where the module may be: installed, relative to the installed program
// (bin/../lib/.../flaron); beside the program; and where the build made it.
std::vector<std::filesystem::path> moduleCandidates() {
    const std::filesystem::path folder = programFolder();
    std::vector<std::filesystem::path> candidates;
    if (!folder.empty()) {
        candidates.push_back(folder / FLARON_STEP_MODULE_FROM_BINDIR / kStepModuleName);
        candidates.push_back(folder / kStepModuleName);
    }
    candidates.emplace_back(FLARON_STEP_MODULE_BUILT);
    return candidates;
}

struct LoadedModule {
    EntryPoint entry = nullptr;
    std::string failure;
};

LoadedModule loadModule() {
    LoadedModule loaded;
    for (const std::filesystem::path& candidate : moduleCandidates()) {
        if (!std::filesystem::exists(candidate)) {
            continue;
        }
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            loaded.failure = ::dlerror();
            continue;
        }
        // The module stays loaded for the rest of the run.
        loaded.entry = reinterpret_cast<EntryPoint>(::dlsym(handle, kStepEntryPoint));
        if (loaded.entry != nullptr) {
            return loaded;
        }
        loaded.failure = candidate.string() + " has no STEP writer";
    }
    if (loaded.failure.empty()) {
        loaded.failure = std::string(kStepModuleName) + " is not installed beside the program";
    }
    return loaded;
}

void deliverInto(void* context, const char* bytes, std::size_t size) {
    static_cast<std::string*>(context)->assign(bytes, size);
}

}  // namespace

std::string stepDocument(const HalfSection& section) {
    static std::once_flag once;
    static LoadedModule module;
    std::call_once(once, [] { module = loadModule(); });
    if (module.entry == nullptr) {
        throw std::runtime_error("cannot load the STEP writer: " + module.failure);
    }
    std::vector<double> z;
    std::vector<double> r;
    for (const SectionPoint& point : section.points) {
        z.push_back(point.z);
        r.push_back(point.r);
    }
    const std::string unit(section.unit);
    std::string delivered;
    if (module.entry(z.data(), r.data(), z.size(), unit.c_str(), deliverInto, &delivered) != 0) {
        throw std::runtime_error(delivered);
    }
    return delivered;
}

}  // namespace flaron::cad
