/*
 * Gives a library that writes by name an empty file to overwrite, whose lifetime is that of the
 * ScratchFile object. The registry is one global, so setScratchRegistry must run before a file is
 * made for its path to be registered.
 */
#include "scratch_file.hpp"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "cad/scratch_registry.hpp"

namespace flaron::cad {
namespace {
ScratchRegistry current;
}  // namespace

void setScratchRegistry(ScratchRegistry registry) {
    current = registry;
}

ScratchFile::ScratchFile(const std::string& suffix) {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                          "/flaron-cad-XXXXXX" + suffix;
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    // The X's are replaced in place, hence the writable, terminated copy; the suffix length, 5 for
    // ".step", locates them.
    const int descriptor = ::mkstemps(name.data(), static_cast<int>(suffix.size()));
    if (descriptor < 0) {
        throw std::runtime_error("cannot make a temporary file for the drawing");
    }
    ::close(descriptor);
    path_ = name.data();
    if (current.add != nullptr) {
        slot_ = current.add(path_.c_str());
    }
}

// Unlinks before releasing the slot, so a signal in between still finds the path registered.
ScratchFile::~ScratchFile() {
    ::unlink(path_.c_str());
    if (current.release != nullptr) {
        current.release(slot_);
    }
}

std::string ScratchFile::contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file passes: inserting no characters sets failbit on bytes, not on in.
    if (!in) {
        throw std::runtime_error("cannot read back the temporary file of the drawing");
    }
    return bytes.str();
}

}  // namespace flaron::cad
