#pragma once

// The entry point of the search module: NLopt is loaded only by a run that
// searches, so that every other run starts without it. The page's program
// links the search in (FLARON_LINKED_SEARCH), as it loads no module. The
// call carries the search's own types: the module is built with the
// program, by the same compiler and library.

#include <exception>
#include <span>

#include "search/minimax.hpp"

#ifndef FLARON_SEARCH_ENTRY
#define FLARON_SEARCH_ENTRY flaronEpigraphSearch
#endif

namespace flaron::search {

struct SearchCall {
    const Evaluate* evaluate;
    std::span<const double> start;
    const Box* box;
    const SearchOptions* options;
    SearchResult* result;
    std::exception_ptr* failure;  // what the search threw (an evaluation's error), where it did
};

// 0 where the search ran, 1 where it threw (the exception in `failure`).
using SearchEntry = int(const SearchCall* call);

constexpr const char* kSearchModule = "libflaron_search.so";
constexpr const char* kSearchEntry = "flaronEpigraphSearch";

}  // namespace flaron::search

extern "C" flaron::search::SearchEntry FLARON_SEARCH_ENTRY;
