#pragma once

// The inside of a run: what a study's prepare gives (its header and its row
// loop), and the emitter its rows go through on their way to a front end's
// sink: each warning kind once, rows computed on threads where the study's
// rows are independent and handed on in their order, and the front end's
// interrupt checked between blocks of rows.

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "reader.hpp"
#include "study/run.hpp"
#include "warnings.hpp"

namespace flaron {

class RowEmitter;

class StudyRun {
public:
    virtual ~StudyRun() = default;
    virtual RunHeader header() const = 0;
    virtual void run(RowEmitter& out) = 0;
};

class RowEmitter {
public:
    // A warning's {key} names a parameter of `study`, written in `spelling`
    // (the command line's option, Python's keyword).
    RowEmitter(RunSink& sink, const RunOptions& options, std::vector<Column> columns = {},
               const StudyDescription* study = nullptr, Spelling spelling = Spelling::CommandLine);

    RunSink& sink() { return sink_; }
    // A row, where a value the model's arithmetic gives as not a number (an
    // extrapolated table, a fit with nothing to fit) is shown as no value,
    // with a warning naming its column.
    void row(std::span<const StudyCell> cells);
    // Warnings, each kind once in the run.
    void warn(const std::vector<StudyWarning>& warnings);
    void warn(const std::string& kind, const std::string& text);
    void checkInterrupt() const;
    // A sweep whose STOP is not on the grid of its START and STEP: where it
    // really ends.
    void warnOffGrid(const SweepRead& sweep);

    // Rows 0 .. count - 1, each made by make(i) and handed to use(row) in
    // their order; made on the run's threads where `parallel`, a block at
    // a time, the interrupt checked between blocks.
    template <class Make, class Use>
    void inOrder(std::size_t count, bool parallel, Make&& make, Use&& use);

private:
    RunSink& sink_;
    RunOptions options_;
    std::vector<Column> columns_;
    const StudyDescription* study_;
    Spelling spelling_;
    unsigned threads_;
    std::set<std::string> kinds_;
};

template <class Make, class Use>
void RowEmitter::inOrder(std::size_t count, bool parallel, Make&& make, Use&& use) {
    using Row = decltype(make(std::size_t{0}));
    const unsigned threads = parallel ? threads_ : 1U;
    // A block is long enough that starting its threads costs little beside
    // its rows, and short enough that rows stream out as they come.
    const std::size_t block = threads > 1 ? std::size_t{16} * threads : std::size_t{256};
    std::vector<std::optional<Row>> made(std::min(block, count));
    for (std::size_t first = 0; first < count; first += block) {
        checkInterrupt();
        const std::size_t rows = std::min(block, count - first);
        if (threads <= 1) {
            for (std::size_t k = 0; k < rows; ++k) {
                use(make(first + k));
                sink_.progress(first + k + 1, count);
            }
            continue;
        }
#ifndef FLARON_NO_THREADS
        std::atomic<std::size_t> next{0};
        std::exception_ptr failure;
        std::atomic<bool> failed{false};
        const auto work = [&] {
            for (std::size_t k = next++; k < rows && !failed; k = next++) {
                try {
                    made[k].emplace(make(first + k));
                } catch (...) {
                    if (!failed.exchange(true)) {
                        failure = std::current_exception();
                    }
                }
            }
        };
        {
            std::vector<std::jthread> pool;
            for (unsigned t = 1; t < std::min<std::size_t>(threads, rows); ++t) {
                // Where the system gives no more threads (an address-space
                // limit, a process cap), the rows go to those already started.
                try {
                    pool.emplace_back(work);
                } catch (const std::system_error&) {
                    break;
                }
            }
            work();
        }
        if (failure) {
            std::rethrow_exception(failure);
        }
        for (std::size_t k = 0; k < rows; ++k) {
            use(std::move(*made[k]));
            made[k].reset();
            sink_.progress(first + k + 1, count);
        }
#endif
    }
}

}  // namespace flaron
