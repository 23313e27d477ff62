/*
 * Declares, as compile-time constants, the options an optimisation accepts, with the form, default
 * and bounds of each. Options shared with other studies are taken over through `withHelp`, which
 * puts this study's wording on them. The last array joins the profile's geometry options, those
 * declared here and those of the geometry header into one list.
 */
#pragma once

// The optimiser's parameters: the start horn's (the profile's geometry and
// rules), its goals, and the search's own.

#include <array>
#include <string_view>

#include "study/common/common_parameters.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/common/rim.hpp"
#include "study/description.hpp"
#include "study/engine/reader.hpp"
#include "study/optimise/optimise_geometry.hpp"

namespace flaron {

inline constexpr std::array<Choice<bool>, 2> kOptimiseCriterionChoices{
    {{"worst", false}, {"mean", true}}};  // whether the mean is sought
// Taken from the choices above, so that the words accepted and the values they stand for can't
// drift apart.
inline constexpr std::array<std::string_view, 2> kOptimiseCriterionWords =
    wordsOf(kOptimiseCriterionChoices);

inline constexpr Parameter kCriterionOfDishParameter{
    .key = "criterion",
    .takes = Takes::Word,
    .type = "WORD",
    .help = "with a dish: worst (the band's lowest aperture efficiency, the default) or mean",
    .defaultValue = "worst",
    .words = kOptimiseCriterionWords};
// The check at ceil(4N/3) makes the verification larger than N suggests: the default 120 is
// checked at 160 modes, and the upper bound of 750 at 1,000.
inline constexpr Parameter kOptimiseModesParameter{
    .key = "modes",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "modes in the widest section, of the search and of the verification (which checks "
        "at ceil(4N/3) too)",
    .defaultValue = "120",
    .bounds = wholeBetween(1, 750)};
inline constexpr Parameter kOptimiseReturnLossParameter =
    withHelp(kReturnLossLimitParameter, "the return loss in dB the horn holds at every frequency");
inline constexpr Parameter kOptimiseCrossPolarParameter =
    withHelp(kCrossPolarLimitParameter,
             "the cross-polar peak in dB the horn stays below at every frequency");
inline constexpr Parameter kStartsSeedParameter =
    withHelp(kSeedParameter, "where the Sobol sequence of the starts begins");
// Both ends of the band count, so 2 is the least possible, and the default 41 points make 40
// intervals.
inline constexpr Parameter kPointsParameter{
    .key = "points",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "frequencies of the search's grid, the band's ends included (2 to 201)",
    .defaultValue = "41",
    .bounds = wholeBetween(2, 201)};
// These come on top of the search from the start horn: 0 still leaves one search, and 64 makes 65.
inline constexpr Parameter kStartsParameter{
    .key = "starts",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "searches besides the one from the start horn, from points spread in the bounds by "
        "a Sobol sequence (0 to 64)",
    .defaultValue = "0",
    .bounds = wholeBetween(0, 64)};
// Counts frequencies, not horns: at 41 points a horn, the default 4,000 pays for about 97 full
// grids. The lower bound of 2 is one grid of the fewest points.
inline constexpr Parameter kMaxAnalysesParameter{
    .key = "max-analyses",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "the most frequencies the searches solve, all starts together (the verification "
        "apart): a bound that keeps a run deterministic",
    .defaultValue = "4000",
    .bounds = wholeBetween(2, 1e7)};
// It has no default, so a run is bounded by its analyses alone unless this is given.
inline constexpr Parameter kTimeLimitParameter{
    .key = "time-limit",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "seconds the searches may take in all (the verification apart): the search then ends "
        "and the best horn found by then is verified and reported, saying so; the path then "
        "depends on the machine's speed",
    .bounds = above(0)};

// A list has neither one range nor one set of words, so this declaration carries no bounds; the
// ranges in the help are text only.
inline constexpr Parameter kVaryParameter{
    .key = "vary",
    .takes = Takes::NumberOrWord,
    .type = "LIST",
    .help =
        "the options the search varies, comma-separated (default all of the start's): "
        "aperture (within 20 %), length or slant (30 %), fo-factor (0.95 to 1.2), first-depth "
        "(0.3 to 0.6), slot-ratio (0.5 to 0.95), min-slot-ratio (0.1 to the slot ratio), the "
        "shape's shape-a (0 to 1), rho (0.5 to 5) and gamma (0.2 to 5); converter-slots adds "
        "one fewer and one more converter slots to the counts tried"};
inline constexpr Parameter kMaxLengthParameter{
    .key = "max-length",
    .takes = Takes::Number,
    .type = "LENGTH",
    .help = "the longest body, back face to aperture face, the horn may have",
    .bounds = above(0)};
inline constexpr Parameter kMaxDiameterParameter{
    .key = "max-diameter",
    .takes = Takes::Number,
    .type = "LENGTH",
    .help = "the widest outer body, a diameter, the horn may have",
    .bounds = above(0)};
// The default is named only in the help: it is a share of lambda_c, which depends on the band, so
// no fixed text could go in `defaultValue`.
inline constexpr Parameter kMinToothParameter{
    .key = "min-tooth",
    .takes = Takes::Number,
    .type = "LENGTH",
    .help = "the thinnest tooth one can machine (default 1 % of lambda_c)",
    .bounds = above(0)};

// The profile's options are made optional because a sections start gives only the band among them.
// The sizes are written by hand: 16 here and 5 from the geometry header leave 18 for the
// profile's, 39 in all. A new parameter needs its own array's count and the total raised together.
inline constexpr std::array<Parameter, 39> kOptimiseParameters = joined(
    joined(allOptional(kProfileGeometryParameters),
           std::array<Parameter, 16>{
               kFOverDParameter, kEdgeAngleParameter, kCriterionOfDishParameter,
               kOptimiseReturnLossParameter, kOptimiseCrossPolarParameter, kVaryParameter,
               kMaxLengthParameter, kMaxDiameterParameter, kMinToothParameter,
               kOptimiseModesParameter, kPointsParameter, kStartsParameter, kStartsSeedParameter,
               kMaxAnalysesParameter, kTimeLimitParameter, kUnitParameter}),
    kOptimiseGeometryParameters);

}  // namespace flaron
