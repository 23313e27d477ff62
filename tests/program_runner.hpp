#pragma once

// Runs the built flaron program on scripted input in a scratch folder.

#include <filesystem>
#include <string>

namespace flaron::testing {

struct RunResult {
    std::string console;  // standard output
    std::string errors;   // standard error
    int exitStatus = -1;  // -1 when killed by a signal
    int signal = 0;
    bool timedOut = false;
};

enum class Stdin { Script, Closed };

// A fresh empty folder, removed when the object goes.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Runs flaron with `input` as its standard input, in `folder`.
RunResult runFlaron(const std::string& input, const std::filesystem::path& folder,
                    Stdin stdinMode = Stdin::Script, int timeoutSeconds = 120);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);
std::string testData(const std::string& name);

}  // namespace flaron::testing
