#pragma once

// How the coupling of a step changes with its radii. The coupling integral
// I of mode m of the narrow guide (radius a1, cut-off chi_m / a1) with mode
// n of the wide one (a2, chi_n / a2) depends on the radii only through
// x = chi_n a1 / a2, the wide mode's cut-off wavenumber times the narrow
// radius:
//     TE-TE  I = J1(chi_m) chi_m^2 x J1'(x) / (chi_m^2 - x^2)
//     TM-TM  I = chi_m J1'(chi_m) x^2 J1(x) / (x^2 - chi_m^2)
//     TE-TM  I = J1(chi_m) J1(x),   TM-TE  I = 0,
// so that dX/da1 = pi N_m N_n (dI/dx) chi_n / a2 and dX/da2 = -(a1 / a2)
// dX/da1. Where the two cut-offs meet (x = chi_m) the closed forms are
// 0 / 0; there dI/dx is taken from I on either side.

#include <Eigen/Dense>
#include <cstddef>
#include <span>

#include "modes/circular_modes.hpp"

namespace flaron::modes {

// dX/d(narrow radius) of stepCoupling(modes, narrow, narrowCount, wide,
// wideCount), narrowCount x wideCount, in 1/mm.
Eigen::MatrixXd stepCouplingSlope(std::span<const CircularMode> modes, double narrow,
                                  std::size_t narrowCount, double wide, std::size_t wideCount);

}  // namespace flaron::modes
