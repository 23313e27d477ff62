#pragma once

// The modes of a circular guide that a TE11 source excites: those of
// azimuthal order 1, TE1n (cut-off chi'_1n / a, the zeros of J1') and TM1n
// (chi_1n / a, the zeros of J1), sorted by cut-off: TE11, TM11, TE12, TM12,
// TE13, ... Each carries the factor that normalises its transverse field
// to unit power over the guide's disc (x-polarised orientation):
//     TE1n: e = N_h [r J1(kc r)/r cos(phi) - phi kc J1'(kc r) sin(phi)],
//           N_h = 1 / (J1(chi') sqrt(pi (chi'^2 - 1) / 2))
//     TM1n: e = N_e [r kc J1'(kc r) cos(phi) - phi J1(kc r)/r sin(phi)],
//           N_e = 1 / (chi J1'(chi) sqrt(pi / 2))
// Both factors are independent of the radius.

#include <cstddef>
#include <string>
#include <vector>

namespace flaron::modes {

enum class ModeKind { TE, TM };

struct CircularMode {
    ModeKind kind;
    int index;           // n of TE1n or TM1n
    double chi;          // cut-off wavenumber times radius
    double norm;         // N_h or N_e
    double besselAtChi;  // J1(chi') of a TE mode, J1'(chi) of a TM mode
};

// The modes with chi below `limit`, sorted by chi.
std::vector<CircularMode> circularModesBelow(double limit);
// The first `count` modes, sorted by chi.
std::vector<CircularMode> firstCircularModes(std::size_t count);

// "TE11", "TM12".
std::string modeLabel(const CircularMode& mode);

// J1'(x) = J0(x) - J1(x) / x, with J1'(0) = 1/2.
double besselJ1Prime(double x);

}  // namespace flaron::modes
