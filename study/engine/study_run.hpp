#pragma once

// The inside of a run: what a study's prepare gives (its header and its row
// loop), and the emitter its rows go through on their way to a front end's
// sink: each warning kind once, rows computed on threads where the study's
// rows are independent and handed on in their order, and the front end's
// interrupt checked every tenth of a second between rows.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <limits>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "numeric/row_stop.hpp"
#include "study/engine/messages.hpp"
#include "study/engine/reader.hpp"
#include "study/engine/row_bytes.hpp"
#include "study/run.hpp"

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
    // a time, the interrupt checked every tenth of a second.
    template <class Make, class Use>
    void inOrder(std::size_t count, bool parallel, Make&& make, Use&& use);

    // Rows 0 .. count - 1 as inOrder makes them where they are
    // independent, the rows a run may be made in parts of (its
    // frequencies, its samples): a run of one part (makePart) makes the
    // part's share of them alone, keeps them as bytes and ends there
    // (PartMade); a run given every part's rows (RunOptions::madeParts)
    // takes them in place of making them. Only the first such loop of a
    // run is shared out. The row type lists its fields (row_bytes.hpp).
    template <class Make, class Use>
    void inParts(std::size_t count, Make&& make, Use&& use);

    // This run makes part `part` of its rows only.
    void makePart(RunPart part) { part_ = part; }
    // What the run's parts are made of (its study, its inputs as used, its
    // files and view): a part of another run is refused.
    void setRunKey(std::string key) { runKey_ = std::move(key); }
    // The part's rows as bytes, once the run has ended with PartMade.
    const std::string& partBytes() const { return partBytes_; }

    // At most `rows` rows made at once: a study whose rows each hold much
    // memory bounds its peak so.
    void limitRowsInFlight(unsigned rows) { rowsInFlight_ = std::max(rows, 1U); }

private:
    // When the front end's interrupt was last asked: it is asked again a
    // tenth of a second on, between rows or while threads make them.
    class InterruptClock {
    public:
        static constexpr std::chrono::milliseconds kPeriod{100};
        bool due() const { return std::chrono::steady_clock::now() - last_ >= kPeriod; }
        void checked() { last_ = std::chrono::steady_clock::now(); }

    private:
        std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
    };
#ifndef FLARON_NO_THREADS
    // Rows 0 .. rows - 1 of a block made by makeOne(k) on up to `threads`
    // threads while this one watches for the interrupt.
    template <class MakeOne>
    void makeOnThreads(std::size_t rows, unsigned threads, InterruptClock& clock,
                       MakeOne&& makeOne);
#endif

    // Rows done of `count`; a part's of the whole run's rows, so that the
    // parts' progress adds up to the run's.
    void tellProgress(std::size_t done, std::size_t count) {
        sink_.progress(done, partOfCount_ == 0 ? count : partOfCount_);
    }

    RunSink& sink_;
    RunOptions options_;
    std::size_t partOfCount_ = 0;  // the whole run's rows, while a part makes its own
    std::optional<RunPart> part_;
    bool partsTaken_ = false;  // the run's rows were shared out (or taken from parts)
    std::string partBytes_;
    std::string runKey_;
    std::vector<Column> columns_;
    const StudyDescription* study_;
    Spelling spelling_;
    unsigned threads_;
    unsigned rowsInFlight_ = std::numeric_limits<unsigned>::max();
    std::set<std::string> kinds_;
};

// A run of one part has made its rows: it ends here, before its summary.
struct PartMade {};

// The rows of part `part` of `count`: every parts-th row from its index on,
// so that each part holds rows from across the sweep, whose cost changes
// along it (an analysis's rows take longer at some frequencies).
struct PartRows {
    std::size_t first;
    std::size_t stride;
    std::size_t count;
    std::size_t at(std::size_t k) const { return first + k * stride; }
};
PartRows partRows(std::size_t count, RunPart part);
// The bytes of a part: the run's key, which of its `total` rows it holds,
// and those rows.
std::string partOfRows(const std::string& runKey, const PartRows& which, std::size_t total,
                       const std::vector<std::string>& rows);
// Every row of a run of `total` rows from its parts' bytes; throws
// std::invalid_argument where the parts are not those of this run (of
// another key, a row missing or given twice, another number of rows,
// bytes cut short).
std::vector<std::string> rowsOfParts(std::span<const std::string> parts, const std::string& runKey,
                                     std::size_t total);

template <class Make, class Use>
void RowEmitter::inParts(std::size_t count, Make&& make, Use&& use) {
    using Row = decltype(make(std::size_t{0}));
    if (partsTaken_ || (!part_ && options_.madeParts.empty())) {
        inOrder(count, true, std::forward<Make>(make), std::forward<Use>(use));
        return;
    }
    partsTaken_ = true;
    if (part_) {
        const PartRows which = partRows(count, *part_);
        std::vector<std::string> rows;
        rows.reserve(which.count);
        partOfCount_ = count;
        inOrder(
            which.count, true, [&](std::size_t k) { return make(which.at(k)); },
            [&](const Row& row) { rows.push_back(bytesOfRow(row)); });
        partBytes_ = partOfRows(runKey_, which, count, rows);
        throw PartMade{};
    }
    const std::vector<std::string> rows = rowsOfParts(options_.madeParts, runKey_, count);
    inOrder(
        count, false, [&](std::size_t i) { return rowOfBytes<Row>(rows[i]); },
        std::forward<Use>(use));
}

template <class Make, class Use>
void RowEmitter::inOrder(std::size_t count, bool parallel, Make&& make, Use&& use) {
    using Row = decltype(make(std::size_t{0}));
    const unsigned threads = parallel ? std::max(1U, std::min(threads_, rowsInFlight_)) : 1U;
#ifdef FLARON_NO_THREADS
    // A build without threads (the browser page's): each row is handed on,
    // and its progress told, as soon as it is made.
    const bool onThreads = false;
#else
    // Even on one thread, a row is made on a thread of its own while this
    // one watches for the interrupt, which stops a long row part way.
    const bool onThreads = parallel;
#endif
    // A block is long enough that starting its threads costs little beside
    // its rows, and short enough that rows stream out as they come.
    const std::size_t block = onThreads ? std::size_t{16} * threads : std::size_t{256};
    std::vector<std::optional<Row>> made(onThreads ? std::min(block, count) : 0);
    InterruptClock clock;
    for (std::size_t first = 0; first < count; first += block) {
        checkInterrupt();
        clock.checked();
        const std::size_t rows = std::min(block, count - first);
        if (!onThreads) {
            for (std::size_t k = 0; k < rows; ++k) {
                use(make(first + k));
                tellProgress(first + k + 1, count);
                if (clock.due()) {
                    checkInterrupt();
                    clock.checked();
                }
            }
            continue;
        }
#ifndef FLARON_NO_THREADS
        makeOnThreads(rows, threads, clock,
                      [&](std::size_t k) { made[k].emplace(make(first + k)); });
#endif
        for (std::size_t k = 0; k < rows; ++k) {
            use(std::move(*made[k]));
            made[k].reset();
            tellProgress(first + k + 1, count);
        }
    }
}

#ifndef FLARON_NO_THREADS
template <class MakeOne>
void RowEmitter::makeOnThreads(std::size_t rows, unsigned threads, InterruptClock& clock,
                               MakeOne&& makeOne) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    std::mutex state;
    std::condition_variable changed;
    std::size_t working = 0;
    const auto work = [&] {
        const RowStopScope told(&stopped);
        for (std::size_t k = next++; k < rows && !stopped; k = next++) {
            try {
                makeOne(k);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(state);
                if (!failure) {
                    failure = std::current_exception();
                }
                stopped = true;
            }
        }
        const std::lock_guard<std::mutex> lock(state);
        --working;
        changed.notify_all();
    };
    std::vector<std::jthread> pool;
    for (unsigned t = 0; t < std::min<std::size_t>(threads, rows); ++t) {
        // Where the system gives no more threads (an address-space limit, a
        // process cap), the rows go to those already started.
        try {
            const std::lock_guard<std::mutex> lock(state);
            pool.emplace_back(work);
            ++working;
        } catch (const std::system_error&) {
            break;
        }
    }
    if (pool.empty()) {
        working = 1;
        work();
    }
    // This thread watches for the front end's interrupt while the rows are
    // made, so that Ctrl-C lands within a tenth of a second of the rows
    // under way: they finish, and no new one starts.
    std::exception_ptr interrupted;
    std::unique_lock<std::mutex> lock(state);
    const auto allDone = [&working] { return working == 0; };
    while (!changed.wait_for(lock, InterruptClock::kPeriod, allDone)) {
        if (interrupted || !clock.due()) {
            continue;
        }
        lock.unlock();
        try {
            checkInterrupt();
        } catch (...) {
            interrupted = std::current_exception();
            stopped = true;
        }
        clock.checked();
        lock.lock();
    }
    lock.unlock();
    pool.clear();
    if (interrupted) {
        std::rethrow_exception(interrupted);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
}
#endif

}  // namespace flaron
