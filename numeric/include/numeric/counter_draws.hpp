#pragma once

// Random draws that are a pure function of their counter: the seed of a
// run, the sample, the attempt at that sample and the index of the error
// drawn. Nothing is carried from one draw to the next, so any subset of
// samples, drawn in any order, on any number of threads or machines, draws
// the same numbers. The bits are SplitMix64's finaliser chained over the
// four counters; a uniform takes 52 of them, and a normal is the inverse of
// the standard normal distribution at that uniform (Boost.Math's quantile,
// evaluated in double precision throughout, so that no build's wider long
// double enters). std::normal_distribution is not used: its algorithm
// differs between C++ libraries.

#include <cstdint>

namespace flaron {

struct DrawCounter {
    std::uint64_t seed = 0;
    std::uint64_t sample = 0;
    std::uint64_t attempt = 0;
    std::uint64_t error = 0;
};

// SplitMix64's output for the state x before its step: x plus the golden
// gamma 0x9E3779B97F4A7C15, then the two xor-shift-multiplies and a final
// xor-shift. Its first output from state 0 is 0xE220A8397B1DCDAF.
constexpr std::uint64_t splitMix64(std::uint64_t x) {
    std::uint64_t z = x + 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30U)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27U)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31U);
}

// The 64 bits of a counter: h = splitMix64(seed), then h = splitMix64(h xor
// c) for the sample, the attempt and the error in turn.
constexpr std::uint64_t counterBits(const DrawCounter& counter) {
    std::uint64_t h = splitMix64(counter.seed);
    h = splitMix64(h ^ counter.sample);
    h = splitMix64(h ^ counter.attempt);
    return splitMix64(h ^ counter.error);
}

// A uniform in the open interval (0, 1): the odd multiple of 2^-53 that
// the top 52 bits give, from 2^-53 to 1 - 2^-53, exact in a double and
// never 0 or 1, so that its normal is finite.
double counterUniform(const DrawCounter& counter);

// A standard normal: the quantile of N(0, 1) at counterUniform, within
// about 8.3 of 0.
double counterNormal(const DrawCounter& counter);

// The quantile of N(0, 1) at p in (0, 1), as counterNormal takes it.
double standardNormalQuantile(double p);

}  // namespace flaron
