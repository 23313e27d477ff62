#pragma once

// The corrugated horn one can build, in millimetres: from a band, an
// aperture and a profile (the cone of a designed horn, or a shape and a
// length), its slots period by period and the closed half-section of its
// metal body, the polygon that the drawing, the DXF and the STEP solid are
// made from.
//
// Geometry. N slots fill the profile with a whole number of periods: the
// actual pitch is p' = L / (N - 1). Period j (1..N) starts at
// z_j = (j - 1) p' from the end of the input guide (the throat, z = 0): a
// slot of width delta_j p', cut normal to the axis to radius a_j + d_j, then
// a tooth whose tip is the cylinder of radius a_j = a(z_j). The last period
// starts at L (its tooth tip is the aperture radius) and the aperture face
// ends it at L + p': the profile's length L runs from the throat to the
// last slot, the horn one pitch further. An input guide of radius a_i and length lambda_c / 2 comes
// before z = 0, where the back face closes the body; the outer surface is one cylinder of radius
// max(a_j + d_j) + wall.

#include <optional>
#include <span>
#include <vector>

#include "profile/corrugation_rules.hpp"
#include "profile/profile_shape.hpp"

namespace flaron::profile {

// What a profile is designed from; the options of the rules at their
// defaults. The inputs are taken as checked (horn/profile_study.hpp).
struct ProfileInputs {
    double fMinGHz = 0.0;
    double fMaxGHz = 0.0;
    double apertureRadiusMm = 0.0;
    std::optional<double> slantRadiusMm;  // a linear profile: the cone's
    std::optional<double> lengthMm;       // any shape
    Shape shape = Shape::Linear;
    ShapeParameters shapeParameters{};
    std::optional<double> foFactor;       // fo / fc; 1.02 narrow, 1.10 wide
    std::optional<double> inputRadiusMm;  // 3 lambda_c / (2 pi)
    double pitchDivisor = 8.0;            // p = lambda_c / D
    double slotRatio = 0.8;               // delta
    ConverterKind converter = ConverterKind::VariableDepth;
    int converterSlots = 5;
    double firstDepth = 0.42;      // sigma: the first slot's depth in lambda_c
    double minSlotRatio = 0.125;   // delta_min of a variable-width converter
    std::optional<int> slots;      // N; round(L / p) + 1
    std::optional<double> wallMm;  // lambda_c / 10, at least 1 mm
};

// The frequencies, radii and length of a profile before its slots.
struct ProfileFrame {
    double fcGHz;
    double foGHz;
    double wavelengthCMm;
    double wavelengthOMm;
    double inputRadiusMm;
    double lengthMm;
    double nominalPitchMm;
    int slots;
};
// Throws nothing; a frame of checked inputs.
ProfileFrame profileFrame(const ProfileInputs& inputs);
double defaultFoFactor(double fMinGHz, double fMaxGHz);
double defaultInputRadiusMm(double wavelengthCMm);
double defaultWallMm(double wavelengthCMm);
// The slant radius (apex to rim, mm) of the cone a linear profile of this
// frame draws through an aperture of apertureRadiusMm: its flare rises
// from a_i to a_o over L, so sin(alpha) = a_o / R with
// tan(alpha) = (a_o - a_i) / L. Not a number where a_o <= a_i.
double coneSlantRadiusMm(const ProfileFrame& frame, double apertureRadiusMm);

// The thinnest slot or tooth one can machine, in lambda_c.
constexpr double kThinnestCorrugationWavelengths = 0.01;

struct ProfileSlot {
    int j;
    bool converter;
    double zMm;
    double radiusMm;  // the tooth tip
    double depthMm;
    double slotWidthMm;
    double toothWidthMm;
};

struct HornProfile {
    ProfileInputs inputs;
    ProfileFrame frame;
    double pitchMm;        // p' = L / (N - 1)
    double flareAngleDeg;  // atan((a_o - a_i) / L): the cone's half-angle
    double apertureSlotDepthMm;
    double throatKappa;    // kappa(k_c a_i)
    double apertureKappa;  // kappa(k_c a_o)
    // A linear profile's slant radius: the one given, or that of the cone
    // through a_i at the throat and a_o at L. None for a shape.
    std::optional<double> coneSlantRadiusMm;
    // The cone's rim phase error a_o^2 / (2 lambda R) (none for a shape),
    // and the rules' estimate a_o^2 / (2 lambda L) for any profile.
    std::optional<double> sAtFc;
    std::optional<double> sAtFo;
    double sEstimateAtFc;
    double sEstimateAtFo;
    std::optional<double> phaseCentreMm;  // behind the aperture at fo, for a shape
    double throatToApertureMm;            // L + p': the throat to the aperture face
    double wallMm;
    double guideLengthMm;  // lambda_c / 2
    double outerRadiusMm;
    std::vector<ProfileSlot> slots;
};

HornProfile designProfile(const ProfileInputs& inputs);

struct OutlinePoint {
    double zMm;
    double rMm;
};
// The closed half-section of the metal body, counter-clockwise in (z, r):
// the inner wall from the back face to the aperture, the aperture face,
// the outer wall and the back face; the first vertex is not repeated.
std::vector<OutlinePoint> profileOutline(const HornProfile& profile);

// The inner wall as a staircase of uniform circular sections, from the
// input guide (radius a_i, length lambda_c / 2) to the aperture: each
// period's slot (radius a_j + d_j, its width) and tooth (radius a_j, its
// width), the last tooth ending at the aperture face.
struct ProfileSection {
    double radiusMm;
    double lengthMm;
};
std::vector<ProfileSection> profileSections(const HornProfile& profile);

// The volume (mm^3) of the solid the polygon sweeps about the axis
// (Pappus: 2 pi times the integral of r over its area).
double revolvedVolumeMm3(std::span<const OutlinePoint> outline);

}  // namespace flaron::profile
