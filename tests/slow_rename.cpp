// A fault for the end-to-end tests, preloaded into the program under test
// only (LD_PRELOAD): every rename(2) waits FLARON_TEST_RENAME_DELAY_MS
// milliseconds first, so that a test can send a signal while a run puts
// its outputs in place. It is built with the tests and installed nowhere.
// (None of its headers declares rename, so that its names are its own.)

#include <dlfcn.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives a void*
    static const auto kNextRename = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (const char* delay = std::getenv("FLARON_TEST_RENAME_DELAY_MS")) {
        const long milliseconds = std::strtol(delay, nullptr, 10);
        timespec wait{.tv_sec = milliseconds / 1000, .tv_nsec = milliseconds % 1000 * 1'000'000};
        while (::nanosleep(&wait, &wait) != 0 && errno == EINTR) {
        }
    }
    return kNextRename(from, to);
}
