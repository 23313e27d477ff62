// The search by NLopt, built as a module that the program loads only for a
// run that searches (see search_entry.hpp).

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlopt.hpp>
#include <stdexcept>

#include "search/minimax.hpp"
#include "search_entry.hpp"

namespace flaron::search {
namespace {

// The search as NLopt sees it: the scaled variables u in [0, 1] and the
// epigraph's t last; it keeps the best point it was shown.
struct Epigraph {
    // Held by reference: the caller's function and box must outlive the search.
    const Evaluate& evaluate;
    const Box& box;
    std::size_t variables;
    SearchResult best{};
    std::size_t evaluations = 0;

    // Reads only the first `variables` entries, so a whole y may be passed and its t is left
    // alone. With bounds 2 and 6, a scaled 0.25 gives 3.
    std::vector<double> pointOf(const double* scaled) const {
        std::vector<double> x(variables);
        for (std::size_t i = 0; i < variables; ++i) {
            x[i] = box.lower[i] + scaled[i] * (box.upper[i] - box.lower[i]);
        }
        return x;
    }

    // Every constraint of the epigraph at y = (u, t): t - f_k(x) and c_j(x),
    // with their gradients in the scaled variables.
    void constraintsAt(unsigned count, double* values, unsigned dimension, const double* y,
                       double* gradients) {
        const std::vector<double> x = pointOf(y);
        const Evaluation at = evaluate(x);
        ++evaluations;
        // Each point evaluated is offered here, so the result is the best one met even where NLopt
        // ends on a worse point.
        remember(x, at);
        const double t = y[variables];
        const std::size_t terms = at.terms.size();
        // NLopt sized its arrays for the count of the first point, so a different number would
        // write outside them or leave entries unset.
        if (terms + at.constraints.size() != count) {
            throw std::logic_error("a point's figures changed in number during a search");
        }
        for (std::size_t k = 0; k < count; ++k) {
            const bool term = k < terms;
            // NLopt takes a constraint as met where it is <= 0. With t = 5 and a figure of 7 the
            // value is -2: met.
            values[k] = term ? t - at.terms[k] : at.constraints[k - terms];
            if (gradients == nullptr) {
                continue;
            }
            const std::vector<double>& gradient =
                term ? at.termGradients[k] : at.constraintGradients[k - terms];
            double* row = gradients + k * dimension;
            for (std::size_t i = 0; i < variables; ++i) {
                // The gradients come in x; by the chain rule the span turns them into gradients in
                // u. A slope of 3 over a span of 4 is 12, and -12 for a term, which enters with a
                // minus.
                const double scale = box.upper[i] - box.lower[i];
                row[i] = (term ? -gradient[i] : gradient[i]) * scale;
            }
            row[variables] = term ? 1.0 : 0.0;
        }
    }

    void remember(const std::vector<double>& x, const Evaluation& at) {
        SearchResult seen;
        seen.x = x;
        // Needs at least one term. Having no constraints gives minus infinity below, so that met()
        // holds.
        seen.leastTerm = *std::min_element(at.terms.begin(), at.terms.end());
        seen.worstConstraint = at.constraints.empty() ? -std::numeric_limits<double>::infinity()
                                                      : *std::max_element(at.constraints.begin(),
                                                                          at.constraints.end());
        if (best.x.empty() || better(seen, best)) {
            best = std::move(seen);
        }
    }
};

// NLopt minimises: -t, whose gradient is -1 along t alone.
double minusT(unsigned dimension, const double* y, double* gradient, void*) {
    if (gradient != nullptr) {
        std::fill(gradient, gradient + dimension, 0.0);
        gradient[dimension - 1] = -1.0;
    }
    return -y[dimension - 1];
}

void epigraphConstraints(unsigned count, double* values, unsigned dimension, const double* y,
                         double* gradients, void* data) {
    static_cast<Epigraph*>(data)->constraintsAt(count, values, dimension, y, gradients);
}

Stop stopOf(nlopt::result result) {
    switch (result) {
        case nlopt::MAXEVAL_REACHED:
            return Stop::Evaluations;
        case nlopt::MAXTIME_REACHED:
            return Stop::Time;
        case nlopt::SUCCESS:
        case nlopt::STOPVAL_REACHED:
        case nlopt::FTOL_REACHED:
        case nlopt::XTOL_REACHED:
            return Stop::Converged;
        default:
            return Stop::Failed;
    }
}

SearchResult epigraphSearch(const Evaluate& evaluate, std::span<const double> start, const Box& box,
                            const SearchOptions& options) {
    const std::size_t n = start.size();
    Epigraph problem{evaluate, box, n};
    std::vector<double> y(n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const double span = box.upper[i] - box.lower[i];
        // A variable whose bounds coincide has no span to divide by; 0 puts it at its lower bound.
        y[i] = span > 0.0 ? std::clamp((start[i] - box.lower[i]) / span, 0.0, 1.0) : 0.0;
    }
    const Evaluation first = evaluate(problem.pointOf(y.data()));
    ++problem.evaluations;
    problem.remember(problem.pointOf(y.data()), first);
    const std::size_t count = first.terms.size() + first.constraints.size();
    double largest = 1.0;
    for (const double term : first.terms) {
        largest = std::max(largest, std::fabs(term));
    }
    // Starting t at the least figure makes every t - f_k <= 0 from the outset. Its bounds lie
    // twice the largest magnitude away, which counts as 1 at least: figures 3 and -8 start t at
    // -8, between -24 and 8.
    y[n] = problem.best.leastTerm;
    std::vector<double> lower(n + 1, 0.0);
    std::vector<double> upper(n + 1, 1.0);
    lower[n] = y[n] - 2.0 * largest;
    upper[n] = y[n] + 2.0 * largest;

    nlopt::opt opt(options.algorithm == Algorithm::Mma ? nlopt::LD_MMA : nlopt::LD_CCSAQ,
                   unsigned(n + 1));
    opt.set_lower_bounds(lower);
    opt.set_upper_bounds(upper);
    opt.set_min_objective(minusT, &problem);
    opt.add_inequality_mconstraint(epigraphConstraints, &problem, std::vector<double>(count, 1e-9));
    // The evaluation above counts towards the limit: 200 leaves NLopt 199. The floor of 2 keeps
    // the value at 1 or more, as NLopt takes 0 for no limit.
    opt.set_maxeval(int(std::max<std::size_t>(options.maxEvaluations, 2) - 1));
    opt.set_xtol_rel(options.relativeStep);
    if (options.seconds) {
        opt.set_maxtime(*options.seconds);
    }
    Stop stop = Stop::Failed;
    // The NLopt exceptions derive from std::runtime_error, so they must be caught before it.
    // Others, such as std::invalid_argument, pass on to the entry point's handler.
    try {
        double value = 0.0;
        stop = stopOf(opt.optimize(y, value));
    } catch (const nlopt::roundoff_limited&) {
        stop = Stop::Converged;  // as close as the arithmetic takes it
    } catch (const nlopt::forced_stop&) {
        stop = Stop::Time;
    } catch (const std::runtime_error&) {
        stop = Stop::Failed;
    }
    SearchResult result = problem.best;
    result.evaluations = problem.evaluations;
    result.stop = stop;
    return result;
}

}  // namespace

}  // namespace flaron::search

// No exception crosses the C boundary: it is stored in failure and announced by a 1, and
// searchFrom throws it again on its side.
extern "C" __attribute__((visibility("default"))) int FLARON_SEARCH_ENTRY(
    const flaron::search::SearchCall* call) {
    try {
        *call->result = flaron::search::epigraphSearch(*call->evaluate, call->start, *call->box,
                                                       *call->options);
        return 0;
    } catch (...) {
        *call->failure = std::current_exception();
        return 1;
    }
}
