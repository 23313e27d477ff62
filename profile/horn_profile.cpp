/*
 * Works out a buildable corrugated horn from checked inputs and turns it into geometry.
 * designProfile first takes the frame from profileFrame, whose slot count fixes the real pitch,
 * then lays the slots from throat to aperture, and only then reads the finished slots for the
 * aperture depth and the outer radius. profileOutline and profileSections need nothing but that
 * finished profile, and give the same inner wall as a polygon and as a staircase of circular
 * sections. No state is kept between calls.
 */
#include "profile/horn_profile.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "numeric/physical_constants.hpp"

namespace flaron::profile {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kNarrowFoFactor = 1.02;
constexpr double kWideFoFactor = 1.10;
// The throat radius k_c a_i = 3: about 15 dB return loss at fmin.
constexpr double kThroatKa = 3.0;
constexpr double kWallWavelengths = 0.1;
constexpr double kLeastWallMm = 1.0;
// The phase-centre estimate alpha_pc = 1 - exp(-4.8 S^2) of the length.
constexpr double kPhaseCentreExponent = 4.8;

// The slant radius of a linear profile: given, or the cone's through the
// throat radius at z = 0 and the aperture radius at L, sin(alpha) = a_o / R
// with tan(alpha) = (a_o - a_i) / L.
std::optional<double> coneSlantRadius(const ProfileInputs& inputs, const ProfileFrame& frame) {
    if (inputs.slantRadiusMm) {
        return inputs.slantRadiusMm;
    }
    if (inputs.shape != Shape::Linear) {
        return std::nullopt;
    }
    // The factor sqrt(1 + tan^2) / tan is 1 / sin(alpha). With a_i = 20, a_o = 50 and L = 40 mm
    // the tangent is 0.75, the sine 0.6 and R = 50 / 0.6 = 83.3 mm.
    const double tangent = (inputs.apertureRadiusMm - frame.inputRadiusMm) / frame.lengthMm;
    return inputs.apertureRadiusMm * std::sqrt(1.0 + tangent * tangent) / tangent;
}

double lengthOf(const ProfileInputs& inputs, double inputRadiusMm) {
    // A given length wins over a slant radius. Without one the slant radius is read unchecked, so
    // the inputs must hold at least one of the two, and a slant radius used here must exceed the
    // aperture radius to keep the square root below real and non-zero.
    if (inputs.lengthMm) {
        return *inputs.lengthMm;
    }
    // The cone through the aperture rim: sin(alpha) = a_o / R, and the
    // flared part from a_i to a_o is (a_o - a_i) / tan(alpha) long.
    const double sine = inputs.apertureRadiusMm / *inputs.slantRadiusMm;
    const double tangent = sine / std::sqrt(1.0 - sine * sine);
    return (inputs.apertureRadiusMm - inputRadiusMm) / tangent;
}

ProfileSlot slotOf(const ProfileInputs& inputs, const ProfileFrame& frame, double pitchMm, int j) {
    const double z = (j - 1) * pitchMm;
    // The last slot takes the aperture radius itself instead of the shape at L, so rounding in (N
    // - 1) p' can neither move the rim nor ask the shape for a point past its end.
    const double radius =
        j == frame.slots ? inputs.apertureRadiusMm
                         : profileRadius(inputs.shape, inputs.shapeParameters, frame.inputRadiusMm,
                                         inputs.apertureRadiusMm, frame.lengthMm, z);
    const bool converter = j <= inputs.converterSlots;
    const double depth =
        converter ? converterDepthMm(inputs.converter, j, inputs.converterSlots, inputs.firstDepth,
                                     frame.wavelengthCMm, radius)
                  : hornSlotDepthMm(j, inputs.converterSlots, frame.slots, frame.wavelengthCMm,
                                    frame.wavelengthOMm, radius, inputs.apertureRadiusMm);
    const double ratio = converter ? converterSlotRatio(inputs.converter, j, inputs.converterSlots,
                                                        inputs.minSlotRatio, inputs.slotRatio)
                                   : inputs.slotRatio;
    // Slot and tooth share one pitch: at 5 mm and a ratio of 0.8 the slot is 4 mm wide and the
    // tooth 1 mm.
    return {j, converter, z, radius, depth, ratio * pitchMm, (1.0 - ratio) * pitchMm};
}

}  // namespace

double defaultFoFactor(double fMinGHz, double fMaxGHz) {
    return isNarrowBand(fMinGHz, fMaxGHz) ? kNarrowFoFactor : kWideFoFactor;
}

double defaultInputRadiusMm(double wavelengthCMm) {
    return kThroatKa * wavelengthCMm / kTwoPi;
}

double defaultWallMm(double wavelengthCMm) {
    // The floor takes over below a wavelength of 10 mm: 20 mm gives a 2 mm wall, 5 mm gives 1 mm
    // and not 0.5 mm.
    return std::max(kWallWavelengths * wavelengthCMm, kLeastWallMm);
}

double coneSlantRadiusMm(const ProfileFrame& frame, double apertureRadiusMm) {
    const double rise = apertureRadiusMm - frame.inputRadiusMm;
    // Written as a negated comparison so that a rise that is itself not a number also ends here.
    if (!(rise > 0.0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    return apertureRadiusMm * std::hypot(frame.lengthMm, rise) / rise;
}

ProfileFrame profileFrame(const ProfileInputs& inputs) {
    ProfileFrame frame{};
    frame.fcGHz = centreFrequencyGHz(inputs.fMinGHz, inputs.fMaxGHz);
    frame.foGHz =
        inputs.foFactor.value_or(defaultFoFactor(inputs.fMinGHz, inputs.fMaxGHz)) * frame.fcGHz;
    frame.wavelengthCMm = kLightMmGHz / frame.fcGHz;
    frame.wavelengthOMm = kLightMmGHz / frame.foGHz;
    frame.inputRadiusMm = inputs.inputRadiusMm.value_or(defaultInputRadiusMm(frame.wavelengthCMm));
    frame.lengthMm = lengthOf(inputs, frame.inputRadiusMm);
    frame.nominalPitchMm = frame.wavelengthCMm / inputs.pitchDivisor;
    // The nominal pitch serves only to count periods. L = 100 mm at 3.75 mm is 26.67 periods,
    // rounded to 27, hence 28 slots; designProfile then stretches or shrinks the pitch to fit,
    // here to 100 / 27 = 3.70 mm.
    frame.slots =
        inputs.slots.value_or(int(std::lround(frame.lengthMm / frame.nominalPitchMm)) + 1);
    return frame;
}

HornProfile designProfile(const ProfileInputs& inputs) {
    HornProfile profile{};
    profile.inputs = inputs;
    const ProfileFrame frame = profileFrame(inputs);
    profile.frame = frame;
    // N slots span N - 1 pitches between the throat and the last slot, so the frame must have at
    // least two slots.
    profile.pitchMm = frame.lengthMm / (frame.slots - 1);
    const double ao = inputs.apertureRadiusMm;
    profile.flareAngleDeg =
        degreesFromRadians(std::atan((ao - frame.inputRadiusMm) / frame.lengthMm));
    const double kc = kTwoPi / frame.wavelengthCMm;
    profile.throatKappa = curvatureFactor(kc * frame.inputRadiusMm);
    profile.apertureKappa = curvatureFactor(kc * ao);
    for (int j = 1; j <= frame.slots; ++j) {
        profile.slots.push_back(slotOf(inputs, frame, profile.pitchMm, j));
    }
    profile.apertureSlotDepthMm = profile.slots.back().depthMm;
    // S of the cone, its rim phase error a^2 / (2 lambda R), however the
    // cone was given; the rules' estimate a_o^2 / (2 lambda L) of any
    // profile, with a shape's phase-centre estimate at fo.
    profile.coneSlantRadiusMm = coneSlantRadius(inputs, frame);
    if (profile.coneSlantRadiusMm) {
        // For a_o = 50 mm, R = 83.3 mm and a wavelength of 30 mm, S is 2500 / (60 * 83.3) = 0.5.
        profile.sAtFc = ao * ao / (2.0 * frame.wavelengthCMm * *profile.coneSlantRadiusMm);
        profile.sAtFo = ao * ao / (2.0 * frame.wavelengthOMm * *profile.coneSlantRadiusMm);
    }
    profile.sEstimateAtFc = ao * ao / (2.0 * frame.wavelengthCMm * frame.lengthMm);
    profile.sEstimateAtFo = ao * ao / (2.0 * frame.wavelengthOMm * frame.lengthMm);
    if (inputs.shape != Shape::Linear) {
        // The share of the length runs from 0 towards 1 as S grows, so the estimate stays within
        // the horn: S = 0.4 gives 1 - exp(-0.768) = 0.54 of L.
        profile.phaseCentreMm = (1.0 - std::exp(-kPhaseCentreExponent * profile.sEstimateAtFo *
                                                profile.sEstimateAtFo)) *
                                frame.lengthMm;
    }
    profile.throatToApertureMm = profile.slots.back().zMm + profile.pitchMm;
    profile.wallMm = inputs.wallMm.value_or(defaultWallMm(frame.wavelengthCMm));
    profile.guideLengthMm = frame.wavelengthCMm / 2.0;
    // Every slot is searched because the largest radius need not be at the aperture: converter
    // slots near the throat can be much deeper than the later ones.
    double deepest = 0.0;
    for (const ProfileSlot& slot : profile.slots) {
        deepest = std::max(deepest, slot.radiusMm + slot.depthMm);
    }
    profile.outerRadiusMm = deepest + profile.wallMm;
    return profile;
}

std::vector<OutlinePoint> profileOutline(const HornProfile& profile) {
    std::vector<OutlinePoint> outline;
    const double back = -profile.guideLengthMm;
    outline.push_back({back, profile.frame.inputRadiusMm});
    double toothRadius = profile.frame.inputRadiusMm;  // the guide's wall, then each tooth's
    for (const ProfileSlot& slot : profile.slots) {
        const double bottom = slot.radiusMm + slot.depthMm;
        const double slotEnd = slot.zMm + slot.slotWidthMm;
        // Each slot adds four points: the end of the wall before it, up to the slot's bottom,
        // along the bottom, and down to its own tooth tip. The change from one tooth radius to the
        // next is thus hidden in the slot between them. N slots make 4N + 4 vertices in all.
        outline.push_back({slot.zMm, toothRadius});
        outline.push_back({slot.zMm, bottom});
        outline.push_back({slotEnd, bottom});
        outline.push_back({slotEnd, slot.radiusMm});
        toothRadius = slot.radiusMm;
    }
    const double apertureFace = profile.throatToApertureMm;
    outline.push_back({apertureFace, toothRadius});
    outline.push_back({apertureFace, profile.outerRadiusMm});
    outline.push_back({back, profile.outerRadiusMm});
    return outline;
}

std::vector<ProfileSection> profileSections(const HornProfile& profile) {
    std::vector<ProfileSection> sections{{profile.frame.inputRadiusMm, profile.guideLengthMm}};
    for (const ProfileSlot& slot : profile.slots) {
        sections.push_back({slot.radiusMm + slot.depthMm, slot.slotWidthMm});
        sections.push_back({slot.radiusMm, slot.toothWidthMm});
    }
    return sections;
}

double revolvedVolumeMm3(std::span<const OutlinePoint> outline) {
    // The integral of r over the polygon by Green's theorem: a sum over its
    // edges of the trapezoid each sweeps against the axis.
    double moment = 0.0;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        const OutlinePoint& from = outline[i];
        // The modulo joins the last vertex to the first, which is why the outline must not repeat
        // its first point.
        const OutlinePoint& to = outline[(i + 1) % outline.size()];
        moment += (from.zMm - to.zMm) * (from.rMm * from.rMm + from.rMm * to.rMm + to.rMm * to.rMm);
    }
    // The sign of the sum depends only on the direction of travel, so either direction will do. A
    // rectangle 2 long from r = 1 to r = 3 sums to 48, giving 2 pi * 48 / 6 = 16 pi, the volume of
    // that tube.
    return kTwoPi * std::abs(moment) / 6.0;
}

}  // namespace flaron::profile
