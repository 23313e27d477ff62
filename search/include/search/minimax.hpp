#pragma once

// A search for the point of a box where the least of several figures is
// largest, with constraints held: maximise t subject to t <= f_k(x) for
// every figure and c_j(x) <= 0 for every constraint, the epigraph form of
// the minimax that gradient methods for many constraints (NLopt's MMA and
// CCSAQ) solve directly. Each point's figures come with their gradients;
// the search never differentiates by itself. Deterministic: the same start,
// bounds and options take the same path.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace flaron::search {

// The figures at a point and their gradients (one row per figure, one
// entry per variable).
struct Evaluation {
    std::vector<double> terms;  // the least of them is maximised
    std::vector<std::vector<double>> termGradients;
    std::vector<double> constraints;  // each met where <= 0
    std::vector<std::vector<double>> constraintGradients;
};

// Evaluates a point; called from one thread per search (the starts of a
// multi-start search call it from several threads at once).
using Evaluate = std::function<Evaluation(std::span<const double> x)>;

enum class Algorithm { Mma, Ccsaq };

struct Box {
    std::vector<double> lower;
    std::vector<double> upper;
};

struct SearchOptions {
    Algorithm algorithm = Algorithm::Mma;
    std::size_t maxEvaluations = 200;    // per start
    double relativeStep = 1e-6;          // stop where a step moves x less, relative to the box
    std::optional<double> seconds = {};  // stop at this time (the path then depends on speed)
};

// Why a search stopped.
enum class Stop { Converged, Evaluations, Time, Failed };

struct SearchResult {
    std::vector<double> x;         // the best point met (or least violating)
    double leastTerm = 0.0;        // the least figure there
    double worstConstraint = 0.0;  // the largest constraint there (<= 0: all met)
    std::size_t evaluations = 0;
    Stop stop = Stop::Failed;
    bool met() const { return worstConstraint <= 0.0; }
};

// The search from `start` (inside the box) in the variables scaled to the
// unit box, which keeps the steps of a length and a ratio alike.
SearchResult searchFrom(const Evaluate& evaluate, std::span<const double> start, const Box& box,
                        const SearchOptions& options);

// Whether `a` is better than `b`: met before not met, then the larger least
// figure; of two that miss, the smaller violation.
inline bool better(const SearchResult& a, const SearchResult& b) {
    if (a.met() != b.met()) {
        return a.met();
    }
    if (!a.met()) {
        return a.worstConstraint < b.worstConstraint;
    }
    return a.leastTerm > b.leastTerm;
}

// `count` points spread in the box by a Sobol sequence, skipping the first
// `seed` points of the sequence: the same seed, the same points.
std::vector<std::vector<double>> sobolStarts(const Box& box, std::size_t count, std::uint64_t seed);

}  // namespace flaron::search
