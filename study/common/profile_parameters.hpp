/*
 * Declares the command options that describe a corrugated horn's profile, each as a constant with
 * its key, kind of value, help text and, where it has one, its default. The word tables translate
 * typed words to enum values and also supply the words an option lists. The constants are gathered
 * in one array, which anyProfileOption scans; profileInputsOf reads them one by one. Limits quoted
 * in the help are plain text: the bounds themselves are enforced in checkProfile, so the two have
 * to be changed together.
 */
#pragma once

// The options of a corrugated horn's profile (its band, aperture, shape and
// the design rules' choices), shared by the studies that draw a profile:
// the profile itself and the analysis of the horn it draws.

#include <array>
#include <string_view>

#include "profile/horn_profile.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/profile_checks.hpp"
#include "study/description.hpp"
#include "study/engine/reader.hpp"

namespace flaron {

// A new shape needs its entry here and a larger array size, and also its word in the help of
// kShapeParameter and in the message of readGeometry, which spell the list out by hand.
constexpr std::array<Choice<profile::Shape>, 8> kShapeChoices{{
    {"linear", profile::Shape::Linear},
    {"sinusoid", profile::Shape::Sinusoid},
    {"tangential", profile::Shape::Tangential},
    {"xpower", profile::Shape::XPower},
    {"asym-sine2", profile::Shape::AsymSine2},
    {"exponential", profile::Shape::Exponential},
    {"hyperbolic", profile::Shape::Hyperbolic},
    {"polynomial", profile::Shape::Polynomial},
}};
// Derived from the table above, so the words the option lists cannot drift from those that are
// translated.
constexpr std::array<std::string_view, 8> kShapeWords = wordsOf(kShapeChoices);
constexpr std::array<Choice<profile::ConverterKind>, 2> kConverterChoices{{
    {"variable-depth", profile::ConverterKind::VariableDepth},
    {"variable-width", profile::ConverterKind::VariableWidth},
}};
constexpr std::array<std::string_view, 2> kConverterWords = wordsOf(kConverterChoices);

// The help is a string literal and cannot follow the constant, so the build stops until both
// agree.
static_assert(kMostProfileSlots == 1'500, "the help of --slots gives the most slots");

// Required, because the wavelengths that the other defaults and limits rest on come from it. The
// variable-depth converter, which is the default, narrows the limit further to 1.8.
constexpr Parameter kBandParameter{.key = "band",
                                   .unit = "ghz",
                                   .takes = Takes::Band,
                                   .type = "RANGE",
                                   .help = "the band in GHz, FMIN:FMAX (fmax/fmin <= 2.05)",
                                   .required = true};
// Its upper limit depends on FMAX and is tested in checkGeometry: 25 wavelengths are about 750 mm
// at 10 GHz.
constexpr Parameter kProfileApertureParameter{.key = "aperture",
                                              .shortOption = "-a",
                                              .takes = Takes::Number,
                                              .type = "LENGTH",
                                              .help = "aperture radius",
                                              .required = true};
// Takes a word as well as a number so that an infinite radius can be read and then refused with an
// explanation. Neither this nor the length is marked required, since exactly one of the two must
// be given; readGeometry enforces that.
constexpr Parameter kProfileSlantParameter{
    .key = "slant",
    .shortOption = "-r",
    .takes = Takes::NumberOrWord,
    .type = "LENGTH",
    .help = "slant radius of the cone (a linear profile, as FLARON's model)",
    .words = kInfinityWords};
// N slots span N - 1 pitches over this length. With 300 mm and 81 slots the pitch is 300 / 80 =
// 3.75 mm, and the aperture face lies at 303.75 mm.
constexpr Parameter kLengthParameter{.key = "length",
                                     .takes = Takes::Number,
                                     .type = "LENGTH",
                                     .help =
                                         "axial length from the throat (the end of the input "
                                         "guide) to the last slot, whose period ends at the "
                                         "aperture face one pitch further (with {shape})"};
// Has no default, so that a length given without a shape can be told apart from a linear one and
// refused.
constexpr Parameter kShapeParameter{
    .key = "shape",
    .takes = Takes::Word,
    .type = "WORD",
    .help =
        "linear, sinusoid, tangential, xpower, asym-sine2, exponential, hyperbolic or "
        "polynomial",
    .words = kShapeWords};
// No fixed default is declared because it depends on whether the band counts as narrow or wide;
// the value stays unset when not typed.
constexpr Parameter kFoFactorParameter{
    .key = "fo-factor",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "fo / fc, where the aperture slots are a quarter wave, above 0: the rules take [1, 1.05] "
        "narrowband (default 1.02), [1.05, 1.15] wideband (default 1.10); outside them a "
        "warning"};
// For a lambda_c of 30 mm the default is 3 x 30 / 6.283, about 14.3 mm. Typed or default, the
// radius must also stay below the aperture radius.
constexpr Parameter kInputRadiusParameter{
    .key = "input-radius",
    .takes = Takes::Number,
    .type = "LENGTH",
    .help =
        "radius of the input guide (default 3 lambda_c / 2 pi; at least the TE11 cut-off "
        "at FMIN)"};
// With a lambda_c of 30 mm the default divisor gives a pitch of 30 / 8 = 3.75 mm, and the
// recommended range runs from 6 mm at 5 down to 3 mm at 10. A larger divisor means more slots for
// the same length.
constexpr Parameter kPitchDivisorParameter{.key = "pitch-divisor",
                                           .takes = Takes::Number,
                                           .type = "NUMBER",
                                           .help =
                                               "D of the nominal pitch lambda_c / D, above 0: the "
                                               "rules take 5 to 10 (outside them a warning); "
                                               "every slot and tooth at least 1 % of lambda_c",
                                           .defaultValue = "8"};
// Built on the shared slot ratio option with help for profiles, so a change to that option reaches
// this one too. At a pitch of 3.75 mm a ratio of 0.8 leaves a 3 mm slot and a 0.75 mm tooth.
constexpr Parameter kProfileSlotRatioParameter =
    withHelp(kSlotRatioParameter,
             "slot width over pitch in (0, 1): the rules take 0.7 to 0.9 (outside them a "
             "warning); every slot and tooth at least 1 % of lambda_c");
// The converter is not chosen from the band: a band wider than 1.8 with this default is refused,
// and the user has to ask for variable-width.
constexpr Parameter kConverterParameter{
    .key = "converter",
    .takes = Takes::Word,
    .type = "WORD",
    .help = "variable-depth (fmax up to 1.8 fmin) or variable-width (up to 2.05)",
    .defaultValue = "variable-depth",
    .words = kConverterWords};
// The bounds here ask for a whole number only; the range 5 to 12 is tested in checkRules. Raising
// this also raises the fewest slots the horn may have, which is this count plus two.
constexpr Parameter kConverterSlotsParameter{.key = "converter-slots",
                                             .takes = Takes::Number,
                                             .type = "NUMBER",
                                             .help = "slots of the mode converter, 5 to 12",
                                             .defaultValue = "5",
                                             .bounds = wholeNumber()};
// A fraction of a wavelength and not a length, so the user's unit does not scale it: 0.42 at a
// lambda_c of 30 mm is 12.6 mm deep.
constexpr Parameter kFirstDepthParameter{
    .key = "first-depth",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "first converter slot's depth in lambda_c: the rules take 0.4 to 0.5 (outside them a "
        "warning); every slot deeper than 0",
    .defaultValue = "0.42"};
// Its range is tested for both converters, but only with variable-width does the slot ratio cap
// it; otherwise the cap is 1.
constexpr Parameter kMinSlotRatioParameter{
    .key = "min-slot-ratio",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "first slot ratio of a variable-width converter, 0.125 to the slot ratio",
    .defaultValue = "0.125"};
// Tested against its range whatever the shape, as are rho and gamma, so a bad value is refused
// even for a linear profile.
constexpr Parameter kShapeAParameter{.key = "shape-a",
                                     .takes = Takes::Number,
                                     .type = "NUMBER",
                                     .help = "A of a shaped profile, 0 to 1",
                                     .defaultValue = "1"};
// checkRules holds rho and gamma to 0.1 to 10, a range their help does not give.
constexpr Parameter kRhoParameter{.key = "rho",
                                  .takes = Takes::Number,
                                  .type = "NUMBER",
                                  .help = "rho of a shaped profile",
                                  .defaultValue = "2"};
// The default of 1 makes the two parts equally long; at 2 the second is twice the first.
constexpr Parameter kGammaParameter{.key = "gamma",
                                    .takes = Takes::Number,
                                    .type = "NUMBER",
                                    .help = "gamma = L2 / L1 of asym-sine2",
                                    .defaultValue = "1"};
// For a length of 300 mm and a pitch of 3.75 mm the default is round(80) + 1 = 81. A typed count
// changes the pitch and not the length: 61 slots would give 300 / 60 = 5 mm.
constexpr Parameter kSlotsParameter{
    .key = "slots",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "number of slots N (default round(L / p) + 1; at least the converter's + 2, at "
        "most 1500): a pitch L / (N - 1) outside the rules' lambda_c / 10 to lambda_c / 5 is "
        "warned of, teeth or slots under 1 % of lambda_c refused",
    .bounds = wholeNumber()};
// The default is more generous than the least a typed wall may be: at a lambda_c of 30 mm it is 3
// mm, while checkGeometry accepts anything from 0.3 mm up.
constexpr Parameter kWallParameter{
    .key = "wall",
    .takes = Takes::Number,
    .type = "LENGTH",
    .help = "wall outside the deepest slot (default lambda_c / 10, at least 1 mm)"};

// The profile's geometry and design rules, in the order the studies that
// draw a profile list them.
constexpr std::array<Parameter, 18> kProfileGeometryParameters{{
    kBandParameter,
    kProfileApertureParameter,
    kProfileSlantParameter,
    kLengthParameter,
    kShapeParameter,
    kFoFactorParameter,
    kInputRadiusParameter,
    kPitchDivisorParameter,
    kProfileSlotRatioParameter,
    kConverterParameter,
    kConverterSlotsParameter,
    kFirstDepthParameter,
    kMinSlotRatioParameter,
    kShapeAParameter,
    kRhoParameter,
    kGammaParameter,
    kSlotsParameter,
    kWallParameter,
}};

// Whether any of the profile's options is given: the horn is then a profile.
bool anyProfileOption(const ArgumentReader& read);

// The profile's inputs in millimetres from its options, checked as far as
// each option alone goes (checkProfile checks them together).
profile::ProfileInputs profileInputsOf(const ArgumentReader& read, double millimetres);

}  // namespace flaron
