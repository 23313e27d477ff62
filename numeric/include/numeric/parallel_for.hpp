#pragma once

// Work items 0 .. count - 1 on up to `threads` threads (0: as many as the
// machine has), each thread taking the next item not yet taken, the calling
// thread among them; the first failure is raised once every thread has
// stopped, and no item starts after it. The page's build (FLARON_NO_THREADS)
// runs them in order on its one thread. Results written to item i's own
// place do not depend on the thread count.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace flaron {

template <class Work>
void parallelFor(std::size_t count, unsigned threads, Work&& work) {
#ifdef FLARON_NO_THREADS
    static_cast<void>(threads);
    const unsigned used = 1;
#else
    const unsigned wanted =
        threads == 0 ? std::max(1U, std::thread::hardware_concurrency()) : threads;
    const auto used = unsigned(std::min<std::size_t>(wanted, count));
#endif
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto worker = [&] {
        for (std::size_t i = next++; i < count; i = next++) {
            try {
                work(i);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failureLock);
                failure = failure ? failure : std::current_exception();
                next = count;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < used; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}

}  // namespace flaron
