// The STEP writer as the program calls it: the STEP module loaded once, on
// the first STEP file of a run, from beside the program only: its installed
// lib folder, or the program's own folder (where the build puts both).
// Never from a fixed path of the build, where another library could be
// planted for a copied program to load.

#include <dlfcn.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/half_section.hpp"
#include "scratch_file.hpp"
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
// (bin/../lib/.../flaron), and beside the program.
std::vector<std::filesystem::path> moduleCandidates() {
    const std::filesystem::path folder = programFolder();
    std::vector<std::filesystem::path> candidates;
    if (!folder.empty()) {
        candidates.push_back(folder / FLARON_STEP_MODULE_FROM_BINDIR / kStepModuleName);
        candidates.push_back(folder / kStepModuleName);
    }
    return candidates;
}

struct LoadedModule {
    EntryPoint entry = nullptr;
    std::string failure;
};

// The first candidate that loads; else each one tried and why it did not.
LoadedModule loadModule() {
    LoadedModule loaded;
    std::string tried;
    const auto failed = [&](const std::filesystem::path& candidate, const std::string& why) {
        tried += (tried.empty() ? "" : "; ") + candidate.lexically_normal().string() + ": " + why;
    };
    for (const std::filesystem::path& candidate : moduleCandidates()) {
        if (!std::filesystem::exists(candidate)) {
            failed(candidate, "not there");
            continue;
        }
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            failed(candidate, ::dlerror());
            continue;
        }
        // The module stays loaded for the rest of the run.
        loaded.entry = reinterpret_cast<EntryPoint>(::dlsym(handle, kStepEntryPoint));
        if (loaded.entry != nullptr) {
            return loaded;
        }
        failed(candidate, "it has no STEP writer");
    }
    loaded.failure = tried.empty() ? "the program's own folder is not known" : tried;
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
    const ScratchFile file(".step");
    std::string failure;
    if (module.entry(z.data(), r.data(), z.size(), unit.c_str(), file.path().c_str(), deliverInto,
                     &failure) != 0) {
        throw std::runtime_error(failure);
    }
    return file.contents();
}

}  // namespace flaron::cad
