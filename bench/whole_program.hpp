#pragma once

// Times the built program as a whole process, for the whole-program
// benchmarks.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace flaron::bench {

// Wall seconds and the processor seconds (user and system) the process
// took, of one run.
struct RunTimes {
    double wallSeconds = 0.0;
    double processorSeconds = 0.0;
};

// Times one run of `program` with the arguments, in `folder`, standard
// input from the file `input` (or /dev/null), standard output to
// console.txt there. A run that fails ends the benchmark.
inline RunTimes timeRunFully(const std::string& program, const std::vector<std::string>& arguments,
                             const std::filesystem::path& folder, const std::string& input = "") {
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
        const int out =
            ::open((folder / "console.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || ::chdir(folder.c_str()) != 0 || ::dup2(in, 0) < 0 ||
            ::dup2(out, 1) < 0) {
            ::_exit(127);
        }
        std::vector<char*> argv{const_cast<char*>("flaron")};  // NOLINT: execv takes char*
        for (const std::string& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));  // NOLINT
        }
        argv.push_back(nullptr);
        ::execv(program.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - started;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program.c_str(), status);
        std::exit(1);
    }
    constexpr double kMicro = 1e-6;
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) * kMicro;
    };
    return {wall.count(), seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// Wall seconds of one run, as timeRunFully.
inline double timeRun(const std::string& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const std::string& input = "") {
    return timeRunFully(program, arguments, folder, input).wallSeconds;
}

}  // namespace flaron::bench
