#pragma once

// The zeros of the Bessel functions the horn models stand on, to double
// precision, each held once.

namespace flaron {

// The first zero of J0: the balanced hybrid mode's aperture field
// J0(2.4048 rho / a) vanishes at the rim, and the mode is cut off below
// k a = 2.4048.
constexpr double kJ0FirstZero = 2.4048255576957728;
// The first zero of J1': the TE11 mode of a smooth circular guide.
constexpr double kJ1PrimeFirstZero = 1.8411837813406593;
// The first zero of J1: the TM11 mode.
constexpr double kJ1FirstZero = 3.8317059702075125;

}  // namespace flaron
