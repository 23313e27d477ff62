#pragma once

// A staircase at one frequency as the cascade's plain data: the vectors
// that its CascadeProblem points into, owned together.

#include <cstddef>
#include <vector>

#include "cascade_kernel.hpp"
#include "modes/staircase.hpp"

namespace flaron::modes {

class StaircaseProblem {
public:
    StaircaseProblem(const Staircase& horn, double wavenumber, const std::atomic<bool>* stop);
    StaircaseProblem(const StaircaseProblem&) = delete;
    StaircaseProblem& operator=(const StaircaseProblem&) = delete;

    const CascadeProblem& problem() const { return problem_; }
    const std::vector<std::size_t>& counts() const { return counts_; }

private:
    std::vector<std::size_t> counts_;
    std::vector<double> radii_;
    std::vector<double> lengths_;
    std::vector<double> cutOffs_;
    std::vector<unsigned char> transverseElectric_;
    std::vector<const double*> couplings_;
    CascadeProblem problem_{};
};

// The entry point of the cascade module built for AVX2 and FMA, where the
// processor has them and the module loads; none otherwise.
void* avx2ModuleEntry(const char* entryPoint);

}  // namespace flaron::modes
