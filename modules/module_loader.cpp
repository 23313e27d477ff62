#include "modules/module_loader.hpp"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace flaron::modules {
namespace {

// The folder of the running program.
std::filesystem::path programFolder() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// The folder of the shared object this loader is linked into, where that
// is not the program (Python's extension module); empty otherwise.
std::filesystem::path libraryFolder() {
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&programFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        return {};
    }
    std::error_code error;
    const std::filesystem::path library = std::filesystem::canonical(info.dli_fname, error);
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || library == program) {
        return {};
    }
    return library.parent_path();
}

// Where a module may be: installed, relative to the installed program
// (bin/../lib/.../flaron), beside the program, and beside the library that
// asks for it (Python's module, with which its own modules are installed).
std::vector<std::filesystem::path> candidates(std::string_view fileName) {
    std::vector<std::filesystem::path> places;
    const std::filesystem::path folder = programFolder();
    if (!folder.empty()) {
        places = {folder / FLARON_MODULES_FROM_BINDIR / fileName, folder / fileName};
    }
    const std::filesystem::path library = libraryFolder();
    if (!library.empty()) {
        places.push_back(library / fileName);
    }
    return places;
}

// The entry points linked into the program, by module and entry name.
std::map<std::pair<std::string, std::string>, void*>& linkedModules() {
    static std::map<std::pair<std::string, std::string>, void*> linked;
    return linked;
}
std::mutex& linkedModulesLock() {
    static std::mutex lock;
    return lock;
}

}  // namespace

void registerLinkedModule(std::string_view fileName, const char* entryName, void* entry) {
    const std::lock_guard guard(linkedModulesLock());
    linkedModules()[{std::string(fileName), std::string(entryName)}] = entry;
}

LoadedEntry loadModuleEntry(std::string_view fileName, const char* entryName) {
    LoadedEntry loaded;
    {
        const std::lock_guard guard(linkedModulesLock());
        const auto found = linkedModules().find({std::string(fileName), std::string(entryName)});
        if (found != linkedModules().end()) {
            loaded.entry = found->second;
            return loaded;
        }
    }
#ifdef __EMSCRIPTEN__
    // The browser page loads no module: what one writes is the program's.
    loaded.failure = "the browser page has no " + std::string(fileName) +
                     " (PNG, PDF and STEP files are the installed program's)";
    return loaded;
#endif
    std::string tried;
    const auto failed = [&](const std::filesystem::path& candidate, const std::string& why) {
        // Appended piece by piece: GCC 12 sees a false overflow in the
        // temporaries of one long sum.
        if (!tried.empty()) {
            tried.append("; ");
        }
        tried.append(candidate.lexically_normal().string()).append(": ").append(why);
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
