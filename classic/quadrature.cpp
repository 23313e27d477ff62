#include "classic/quadrature.hpp"

#include <array>
#include <cstddef>

#include "numeric/single.hpp"

namespace flaron {
namespace {

// Where one rule's data start in the two shared tables below.
struct RuleIndex {
    int order;
    int firstNode;    // 1-based position in kNodes
    int firstWeight;  // 1-based position in kWeights
};

// The eleven rules, in the order in which their data are held.
constexpr std::array<RuleIndex, 11> kRules{{
    {3, 1, 1},
    {4, 2, 3},
    {5, 4, 5},
    {6, 6, 8},
    {7, 9, 11},
    {8, 12, 15},
    {9, 16, 19},
    {10, 20, 24},
    {12, 25, 29},
    {16, 31, 35},
    {32, 39, 43},
}};

// Positive abscissas of the n-point Gauss-Legendre rules on [-1, 1] (the
// zeros of the Legendre polynomial P_n), n/2 of them per rule, increasing,
// to about seven significant digits. The 16-point rule, the one the aperture
// integral uses, is kept exactly as the program has always held it.
constexpr std::array<float, 54> kNodes{
    0.7745967f,                                                   // 3
    0.3399810f,  0.8611363f,                                      // 4
    0.5384693f,  0.9061798f,                                      // 5
    0.2386192f,  0.6612094f, 0.9324695f,                          // 6
    0.4058452f,  0.7415312f, 0.9491079f,                          // 7
    0.1834346f,  0.5255324f, 0.7966665f, 0.9602899f,              // 8
    0.3242534f,  0.6133714f, 0.8360311f, 0.9681602f,              // 9
    0.1488743f,  0.4333954f, 0.6794096f, 0.8650634f, 0.9739065f,  // 10
    0.1252334f,  0.3678315f, 0.5873180f, 0.7699027f, 0.9041173f,  // 12
    0.9815606f,                                                   //
    0.0950125f,  0.2816035f, 0.4580168f, 0.6178762f, 0.7554044f,  // 16
    0.8656312f,  0.9445750f, 0.9894009f,                          //
    0.04830767f, 0.1444720f, 0.2392874f, 0.3318686f, 0.4213513f,  // 32
    0.5068999f,  0.5877158f, 0.6630443f, 0.7321821f, 0.7944838f,  //
    0.8493676f,  0.8963212f, 0.9349061f, 0.9647623f, 0.9856115f,  //
    0.9972639f,                                                   //
};

// Weights 2 / ((1 - x^2) P_n'(x)^2) of the same rules: for odd n the weight of
// the centre abscissa 0 first, then those of the positive abscissas in the
// order of kNodes. A negative abscissa has the weight of its mirror image.
constexpr std::array<float, 58> kWeights{
    0.8888889f,   0.5555556f,                                          // 3
    0.6521452f,   0.3478548f,                                          // 4
    0.5688889f,   0.4786287f,  0.2369269f,                             // 5
    0.4679139f,   0.3607616f,  0.1713245f,                             // 6
    0.4179592f,   0.3818301f,  0.2797054f,  0.1294850f,                // 7
    0.3626838f,   0.3137066f,  0.2223810f,  0.1012285f,                // 8
    0.3302394f,   0.3123471f,  0.2606107f,  0.1806482f,  0.08127439f,  // 9
    0.2955242f,   0.2692667f,  0.2190864f,  0.1494513f,  0.06667134f,  // 10
    0.2491470f,   0.2334925f,  0.2031674f,  0.1600783f,  0.1069393f,   // 12
    0.04717534f,                                                       //
    0.1894506f,   0.1826034f,  0.1691565f,  0.1495960f,  0.1246290f,   // 16
    0.09515851f,  0.06225352f, 0.02715246f,                            //
    0.09654009f,  0.09563872f, 0.09384440f, 0.09117388f, 0.08765209f,  // 32
    0.08331192f,  0.07819390f, 0.07234579f, 0.06582222f, 0.05868409f,  //
    0.05099806f,  0.04283590f, 0.03427386f, 0.02539207f, 0.01627439f,  //
    0.007018610f,                                                      //
};

const RuleIndex* findRule(int order) {
    for (const RuleIndex& rule : kRules) {
        if (rule.order == order) {
            return &rule;
        }
    }
    return nullptr;
}

}  // namespace

GaussLegendreSchedule gaussLegendreSchedule(const float& A, const float& B, const int& N) {
    GaussLegendreSchedule schedule;
    const RuleIndex* rule = findRule(N);
    if (rule == nullptr) {
        return schedule;
    }
    const int order = rule->order;
    const bool odd = (order % 2) != 0;
    const auto node0 = static_cast<std::size_t>(rule->firstNode - 1);
    // For odd orders the centre weight comes first; the pair weights follow.
    const auto centreWeight = static_cast<std::size_t>(rule->firstWeight - 1);
    const std::size_t pairWeight0 = centreWeight + (odd ? 1U : 0U);

    schedule.halfWidth = single((double(B) - A) / 2.0);
    const float centre = single((double(B) + A) / 2.0);
    std::size_t point = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(order / 2); ++i) {
        const float node = kNodes[node0 + i];
        const float weight = kWeights[pairWeight0 + i];
        schedule.abscissas[point] = single(double(centre) - double(schedule.halfWidth) * node);
        schedule.weights[point++] = weight;
        schedule.abscissas[point] = single(double(schedule.halfWidth) * node + centre);
        schedule.weights[point++] = weight;
    }
    if (odd) {
        schedule.abscissas[point] = centre;
        schedule.weights[point++] = kWeights[centreWeight];
    }
    schedule.count = static_cast<int>(point);
    return schedule;
}

void GLINT(const float& A, const float& B, float& X, Integrand F, const int& N, float& RESULT) {
    const GaussLegendreSchedule schedule = gaussLegendreSchedule(A, B, N);
    if (schedule.count == 0) {
        RESULT = 0.0f;
        return;
    }
    RESULT = sumGaussLegendre(schedule, [&](int i) {
        X = schedule.abscissas[static_cast<std::size_t>(i)];
        return F(X);
    });
}

}  // namespace flaron
