#pragma once

// The parameters several studies share, each written once: the length
// unit, the reflector rim, the tables-or-pattern method and a real wall's
// slots.

#include <array>
#include <string_view>

#include "study/common/rows.hpp"
#include "study/description.hpp"
#include "study/engine/length_unit.hpp"

namespace flaron {

// The sweep of the phase deviation S that a design and a feed take.
constexpr Parameter kPhaseDeviationParameter{
    .key = "s",
    .takes = Takes::Sweep,
    .type = "RANGE|LIST",
    .help = "phase deviation S in cycles: S0:S1:DS, S1,S2,... or one value",
    .defaultValue = "0:1:0.1"};

constexpr Parameter kEdgeAngleParameter{
    .key = "edge-angle",
    .unit = "deg",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "reflector half-angle in degrees (0, 90]: adds the feed figures; from a "
        "paraboloid's f/D, 2 atan(1 / (4 f/D))",
    .bounds = overTo(0, 90)};

// A paraboloid's f/D, in place of the rim's half-angle.
constexpr Parameter kFOverDParameter{
    .key = "f-over-d",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "the paraboloid's f/D, at least 0.25: its rim half-angle is 2 atan(1 / (4 f/D))",
    .bounds = above(0)};

// One frequency in GHz, and the level of a beamwidth in dB.
constexpr Parameter kFrequencyParameter{.key = "frequency",
                                        .unit = "ghz",
                                        .shortOption = "-f",
                                        .takes = Takes::Number,
                                        .type = "NUMBER",
                                        .help = "frequency in GHz",
                                        .required = true,
                                        .bounds = above(0)};
constexpr Parameter kLevelParameter{.key = "level",
                                    .unit = "db",
                                    .shortOption = "-l",
                                    .takes = Takes::Number,
                                    .type = "NUMBER",
                                    .help = "level of the beamwidth in dB (0, 40]",
                                    .defaultValue = "10",
                                    .bounds = overTo(0, 40, "dB")};

// A sweep of frequencies, and of beamwidth levels.
constexpr Parameter kFrequenciesParameter{
    .key = "frequency",
    .unit = "ghz",
    .shortOption = "-f",
    .takes = Takes::Sweep,
    .type = "RANGE|LIST",
    .help = "frequencies in GHz: F0:F1:DF, F1,F2,... or one value",
    .required = true};
constexpr Parameter kLevelsParameter{
    .key = "levels",
    .unit = "db",
    .takes = Takes::Sweep,
    .type = "LIST|RANGE",
    .help = "beamwidth levels in dB: L1,L2,..., L0:L1:DL or one value",
    .defaultValue = "3,6,10,20"};

// A shared parameter as one study takes it: not required, with its own
// help or default.
constexpr Parameter optionalParameter(Parameter parameter) {
    parameter.required = false;
    return parameter;
}
constexpr Parameter withHelp(Parameter parameter, std::string_view help) {
    parameter.help = help;
    return parameter;
}
constexpr Parameter withDefault(Parameter parameter, std::string_view defaultValue) {
    parameter.defaultValue = defaultValue;
    return parameter;
}

// The parameters of two lists, one after the other.
template <std::size_t N, std::size_t M>
constexpr std::array<Parameter, N + M> joined(const std::array<Parameter, N>& first,
                                              const std::array<Parameter, M>& second) {
    std::array<Parameter, N + M> both{};
    for (std::size_t i = 0; i < N; ++i) {
        both[i] = first[i];
    }
    for (std::size_t i = 0; i < M; ++i) {
        both[N + i] = second[i];
    }
    return both;
}

// A list of shared parameters, none of them required.
template <std::size_t N>
constexpr std::array<Parameter, N> allOptional(std::array<Parameter, N> parameters) {
    for (Parameter& parameter : parameters) {
        parameter.required = false;
    }
    return parameters;
}

// Words of help and messages may name another parameter as {key}: each
// front end writes it in its own spelling.

constexpr std::array<Choice<Method>, 2> kMethodChoices{
    {{"pattern", Method::Pattern}, {"tables", Method::Tables}}};
constexpr std::array<std::string_view, 2> kMethodWords = wordsOf(kMethodChoices);
constexpr Parameter kMethodParameter{
    .key = "method",
    .takes = Takes::Word,
    .type = "METHOD",
    .help =
        "pattern (solved from the far field at each level) or tables (the universal "
        "tables: their 3 and 6 dB are the half-power and half-field levels 10 log10 2 = "
        "3.0103 and 20 log10 2 = 6.0206 dB)",
    .defaultValue = "pattern",
    .words = kMethodWords};

constexpr Parameter kApertureParameter{.key = "aperture",
                                       .shortOption = "-a",
                                       .takes = Takes::Number,
                                       .type = "NUMBER",
                                       .help = "aperture radius",
                                       .required = true,
                                       .bounds = above(0)};

constexpr std::array<std::string_view, 1> kInfinityWords{"inf"};
constexpr Parameter kSlantParameter{.key = "slant",
                                    .shortOption = "-r",
                                    .takes = Takes::NumberOrWord,
                                    .type = "NUMBER",
                                    .help = "slant radius, or inf",
                                    .words = kInfinityWords,
                                    .required = true};

// The slot width over the pitch of a real wall, with its depth.
constexpr Parameter kSlotRatioParameter{.key = "slot-ratio",
                                        .takes = Takes::Number,
                                        .type = "NUMBER",
                                        .help =
                                            "slot width over pitch in (0, 1), the rules 0.7 to "
                                            "0.9 (outside them a warning); with {slot-depth}",
                                        .defaultValue = "0.8"};

// The depth of a real wall's slots, in the run's unit: each study says what
// it adds.
constexpr Parameter kSlotDepthParameter{
    .key = "slot-depth", .takes = Takes::Number, .type = "LENGTH", .help = "the slots' depth"};

// The limits a whole horn is held to at every frequency (an optimiser's
// goals, a tolerance study's yield), and the seed of a run's draws or
// starts; each study says what they are for.
constexpr Parameter kReturnLossLimitParameter{
    .key = "return-loss",
    .unit = "db",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "the return loss in dB held at every frequency",
    .defaultValue = "20",
    .bounds = overTo(0, 100, "dB")};
constexpr Parameter kCrossPolarLimitParameter{
    .key = "xpol",
    .unit = "db",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "the cross-polar peak in dB stayed below at every frequency",
    .defaultValue = "-30",
    .bounds = openBetween(-200, 0)};
constexpr Parameter kSeedParameter{.key = "seed",
                                   .takes = Takes::Number,
                                   .type = "NUMBER",
                                   .help = "the seed: the same seed, the same run",
                                   .defaultValue = "1",
                                   .bounds = wholeBetween(0, 1e9)};

// A dish's diameter, in the run's unit.
constexpr Parameter kDiameterParameter{.key = "diameter",
                                       .takes = Takes::Number,
                                       .type = "LENGTH",
                                       .help = "the dish's diameter",
                                       .bounds = above(0)};

// Where a dish's feed sits, one place for every frequency: sought (free),
// the horn's phase centre at the band's centre or at a frequency named, or
// a length behind the aperture in the run's unit.
constexpr std::array<std::string_view, 2> kFocusWords{"free", "phase-centre"};
constexpr std::array<std::string_view, 1> kFocusAliases{"phase-center:phase-centre"};
constexpr Parameter kFocusParameter{
    .key = "focus",
    .takes = Takes::NumberOrWord,
    .type = "free|phase-centre[@GHZ]|LENGTH",
    .help =
        "the dish's one focus: free (sought for the band's criterion), phase-centre (the "
        "horn's phase centre at the band's centre), phase-centre@GHZ (at that frequency) or "
        "a length behind the aperture",
    .defaultValue = "free",
    .words = kFocusWords,
    .aliases = kFocusAliases};

}  // namespace flaron
