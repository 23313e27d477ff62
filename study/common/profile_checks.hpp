#pragma once

// The horn a profile draws, checked alike by the profile and the analysis
// studies (and by the feed study, which draws its horns through the
// profile's options): the rules' bounds and what a profile refuses.

#include <cstddef>

#include "profile/corrugation_rules.hpp"
#include "profile/horn_profile.hpp"

namespace flaron {

using profile::ConverterKind;
using profile::HornProfile;
using profile::OutlinePoint;
using profile::ProfileInputs;
using profile::ProfileSlot;
using profile::Shape;

// The band's widest ratio the converters serve.
constexpr double kWidestProfileBand = profile::kVariableWidthLargestRatio;
// The largest aperture of a profile, in wavelengths at fmax: its band is the
// hybrid mode at 201 frequencies, and at this size the run takes about a
// second.
constexpr double kLargestProfileApertureWavelengths = 25.0;
// The thinnest wall outside the deepest slot: 1 % of lambda_c, and at
// least 0.01 mm.
constexpr double kThinnestWallWavelengths = 0.01;
constexpr double kThinnestWallMm = 0.01;
// Most slots a profile takes: its STEP solid of this many writes in about
// 4 s and 200 MiB (the solid's faces grow with the slots, its making faster
// than linearly).
constexpr int kMostProfileSlots = 1'500;

// Refuses (InputError naming the argument) a profile the rules cannot
// draw: a band (fmin < fmax, ratio at most 2.05) beyond its converter, a
// rule option outside its range, an input radius below the TE11 cut-off at
// fmin or not below the aperture, a slant radius not above the aperture
// or infinite (a linear profile needs a flare), fewer than N_MC + 2 slots,
// or a wall not above 0. The geometry is the slant radius or the length.
void checkProfile(const ProfileInputs& inputs);

// The frequencies from fmin to fmax at which the band of the horn a profile
// draws is found (its single hybrid mode's).
constexpr std::size_t kProfileBandFrequencies = 201;

}  // namespace flaron
