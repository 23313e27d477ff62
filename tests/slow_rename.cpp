// A fault for the end-to-end tests, preloaded into the program under test
// only (LD_PRELOAD): every rename(2) waits FLARON_TEST_RENAME_DELAY_MS
// milliseconds first, so that a test can send a signal while a run puts
// its outputs in place. It is built with the tests and installed nowhere.

#include <dlfcn.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern "C" int rename(const char* from, const char* to) {
    using Rename = int (*)(const char*, const char*);
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): dlsym gives a void*
    static const auto next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
    if (const char* delay = std::getenv("FLARON_TEST_RENAME_DELAY_MS")) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(delay)));
    }
    return next(from, to);
}
