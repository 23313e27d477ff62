#include "numeric/counter_draws.hpp"

#include <boost/math/distributions/normal.hpp>

namespace flaron {
namespace {

// Double precision all the way: Boost.Math promotes a double to long double
// by default, which is 80 bits on x86-64, 128 on AArch64 and WebAssembly,
// and would make a sample's errors depend on the build.
using DoubleOnly = boost::math::policies::policy<boost::math::policies::promote_double<false>,
                                                 boost::math::policies::promote_float<false>>;

constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;

}  // namespace

double counterUniform(const DrawCounter& counter) {
    const std::uint64_t odd = (counterBits(counter) >> 11U) | 1U;
    return double(odd) * kTwoToMinus53;
}

double standardNormalQuantile(double p) {
    return boost::math::quantile(boost::math::normal_distribution<double, DoubleOnly>(), p);
}

double counterNormal(const DrawCounter& counter) {
    return standardNormalQuantile(counterUniform(counter));
}

}  // namespace flaron
