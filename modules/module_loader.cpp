#include "modules/module_loader.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <vector>

namespace flaron::modules {
namespace {

// The folder of the running program.
std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// Where a module may be: installed, relative to the installed program
// (bin/../lib/.../flaron), and beside the program.
std::vector<std::filesystem::path> candidates(std::string_view fileName) {
    const std::filesystem::path folder = programFolder();
    if (folder.empty()) {
        return {};
    }
    return {folder / FLARON_MODULES_FROM_BINDIR / fileName, folder / fileName};
}

}  // namespace

LoadedEntry loadModuleEntry(std::string_view fileName, const char* entryName) {
    LoadedEntry loaded;
    std::string tried;
    const auto failed = [&](const std::filesystem::path& candidate, const std::string& why) {
        tried += (tried.empty() ? "" : "; ") + candidate.lexically_normal().string() + ": " + why;
    };
    for (const std::filesystem::path& candidate : candidates(fileName)) {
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
        loaded.entry = ::dlsym(handle, entryName);
        if (loaded.entry != nullptr) {
            return loaded;
        }
        failed(candidate, std::string("it has no ") + entryName);
    }
    loaded.failure = tried.empty() ? "the program's own folder is not known" : tried;
    return loaded;
}

}  // namespace flaron::modules
