#pragma once

// A file under the system's temporary folder for a library that writes only
// to a named file: made unique, read back whole, removed when done (or by
// the program's signal handler, where it set a registry).

#include <string>

namespace flaron::cad {

class ScratchFile {
public:
    // Throws std::runtime_error when no file can be made.
    explicit ScratchFile(const std::string& suffix);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const std::string& path() const { return path_; }
    // Its bytes; throws std::runtime_error when it cannot be read.
    std::string contents() const;

private:
    std::string path_;
    int slot_ = -1;  // in the program's registry of files a signal removes
};

}  // namespace flaron::cad
