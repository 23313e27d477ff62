/*
 * Runs a search through an entry point that is either linked in or loaded from a module on first
 * use, and spreads start points over a box. searchFrom passes its arguments by pointer in one call
 * record. The entry fills in the result, or stores an exception that searchFrom throws again.
 */
#include "search/minimax.hpp"

#include <boost/random/sobol.hpp>
#include <exception>
#include <stdexcept>
#include <string>

#include "modules/module_loader.hpp"
#include "search_entry.hpp"

namespace flaron::search {
namespace {

// The search module's entry point, loaded on the first search of a run.
SearchEntry* searchEntry() {
    // Set once even when several threads ask together. A failed load throws and leaves it unset,
    // so the next search runs the load again.
    static SearchEntry* const kEntry = [] {
#ifdef FLARON_LINKED_SEARCH
        return &FLARON_SEARCH_ENTRY;
#else
        const modules::LoadedEntry module = modules::loadModuleEntry(kSearchModule, kSearchEntry);
        if (module.entry == nullptr) {
            throw std::runtime_error("the search module did not load: " + module.failure);
        }
        return reinterpret_cast<SearchEntry*>(module.entry);
#endif
    }();
    return kEntry;
}

}  // namespace

SearchResult searchFrom(const Evaluate& evaluate, std::span<const double> start, const Box& box,
                        const SearchOptions& options) {
    SearchResult result;
    std::exception_ptr failure;
    const SearchCall call{&evaluate, start, &box, &options, &result, &failure};
    if (searchEntry()(&call) != 0) {
        std::rethrow_exception(failure);
    }
    return result;
}

std::vector<std::vector<double>> sobolStarts(const Box& box, std::size_t count,
                                             std::uint64_t seed) {
    const std::size_t n = box.lower.size();
    std::vector<std::vector<double>> starts;
    if (n == 0) {
        return starts;
    }
    boost::random::sobol sequence(n);
    sequence.seed(static_cast<boost::random::sobol::result_type>(seed + 1));  // skip the corner
    // Brings the sequence's integers to the unit interval, which the bounds then stretch: 0.25
    // between 2 and 6 gives 3.
    const double scale = 1.0 / (double(boost::random::sobol::max()) + 1.0);
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<double> x(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double u = double(sequence()) * scale;
            x[i] = box.lower[i] + u * (box.upper[i] - box.lower[i]);
        }
        starts.push_back(std::move(x));
    }
    return starts;
}

}  // namespace flaron::search
