#pragma once

// A row under way told to stop: the runner sets, on each thread that makes
// rows, the flag it raises when the front end is interrupted (or another
// row failed), and a long computation inside a row (a cascade of thousands
// of junctions) looks at it now and then and ends by throwing RowStopped.

#include <atomic>

namespace flaron {

// Thrown by a row that stopped because it was told to.
struct RowStopped {};

// The flag of the rows this thread makes; none outside a run's threads.
inline thread_local const std::atomic<bool>* rowStopFlag = nullptr;

// Sets the thread's flag for its lifetime.
class RowStopScope {
public:
    explicit RowStopScope(const std::atomic<bool>* flag) : previous_(rowStopFlag) {
        rowStopFlag = flag;
    }
    ~RowStopScope() { rowStopFlag = previous_; }
    RowStopScope(const RowStopScope&) = delete;
    RowStopScope& operator=(const RowStopScope&) = delete;

private:
    const std::atomic<bool>* previous_;
};

}  // namespace flaron
