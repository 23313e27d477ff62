#pragma once

// The modules the program loads on demand, each for the one option that
// needs it (the STEP writer's OpenCASCADE, PNG and PDF's librsvg and
// cairo), so that no other run loads, relocates and starts their
// libraries. A module is looked for beside the program only: in the lib
// folder of its installed prefix, or in the program's own folder (where the
// build puts both), and for a library that loads one (Python's module) in
// that library's own folder; never at a fixed path, where another library
// could be planted for a copied program to load.

#include <string>
#include <string_view>

namespace flaron::modules {

struct LoadedEntry {
    void* entry = nullptr;  // the module's entry point; none where it did not load
    std::string failure;    // each place tried, and why it did not load
};

// The entry point `entryName` of the module `fileName`, loaded once for
// the rest of the run.
LoadedEntry loadModuleEntry(std::string_view fileName, const char* entryName);

// A module's entry point linked into the program instead (the browser
// page's, which loads no module): found by loadModuleEntry before any file.
void registerLinkedModule(std::string_view fileName, const char* entryName, void* entry);

}  // namespace flaron::modules
