/*
 * Describes every option of the feed study as a compile-time Parameter; kFeedParameters gathers
 * them into the list that feedStudy hands to its StudyDescription. Some are built here, others are
 * shared parameters given the feed's own help or made optional. The study's readers and its header
 * echo name the same constants, so a changed key reaches both. Rules between options, such as
 * exactly one target, are not expressed here: prepareFeed and its helpers enforce them. A word in
 * braces in a help text stands for another option by its key.
 */
#pragma once

// The feed study's parameters, which its reading and its checks name.

#include <array>
#include <string_view>

#include "model/band_feed.hpp"
#include "study/common/common_parameters.hpp"
#include "study/common/profile_parameters.hpp"
#include "study/description.hpp"

namespace flaron {

// The most frequencies a band's criterion samples.
constexpr std::size_t kMostBandPoints = 201;

// One table serves both directions: its words are what the option accepts, and wordOf turns the
// enum back into a word for the run's echoed inputs.
constexpr std::array<Choice<BandCriterion>, 2> kCriterionChoices{
    {{"worst", BandCriterion::Worst}, {"mean", BandCriterion::Mean}}};
constexpr std::array<std::string_view, 2> kCriterionWords = wordsOf(kCriterionChoices);
constexpr std::array<std::string_view, 1> kAutoWords{"auto"};

// Optional because a band can take its place; readFrequencyOrBand then insists on exactly one of
// the two.
constexpr Parameter kFeedFrequencyParameter =
    optionalParameter(withHelp(kFrequencyParameter, "frequency in GHz (or {band})"));
// Carries no bounds, unlike the taper below: the feed taper it leaves depends on the rim's space
// loss, so prepareFeed checks the target only after reading the rim.
constexpr Parameter kEdgeIlluminationParameter{
    .key = "edge-illumination",
    .unit = "db",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "the dish's illumination at the rim in dB below the centre: the feed's taper plus "
        "the space loss"};
constexpr Parameter kEdgeTaperParameter{
    .key = "edge-taper",
    .unit = "db",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "the feed's own taper at the rim in dB below its axis (0, 40]",
    .bounds = overTo(0, 40, "dB")};
constexpr Parameter kBestParameter{
    .key = "best",
    .takes = Takes::Flag,
    .type = "",
    .help =
        "the aperture radius of the largest aperture efficiency at each S (with {band}: "
        "the radius and focus of the best band criterion)"};
// readLengths refuses it beside a sweep of S, and without both a band and the best target.
constexpr Parameter kFeedLengthParameter{
    .key = "length",
    .takes = Takes::Sweep,
    .type = "RANGE|LIST",
    .help =
        "the horn's axial length as flaron profile measures it, in place of {s} (with "
        "{band} and {best}): each row the cone of that length through its best aperture, "
        "its S the cone's at fc"};
constexpr Parameter kFeedBandParameter = optionalParameter(
    withHelp(kBandParameter,
             "one horn and one focus for the band FMIN:FMAX in GHz, in place of {frequency} "
             "(with {best}); S is taken at fc = sqrt(fmin fmax)"));
// Typing this, the criterion or the focus with a single frequency is refused rather than ignored.
constexpr Parameter kPointsParameter{
    .key = "points",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help = "frequencies of the band the criterion samples, its ends included (2 to 201)",
    .defaultValue = "21",
    .bounds = wholeBetween(2, double(kMostBandPoints))};
constexpr Parameter kCriterionParameter{
    .key = "criterion",
    .takes = Takes::Word,
    .type = "WORD",
    .help = "worst (the band's lowest aperture efficiency) or mean",
    .defaultValue = "worst",
    .words = kCriterionWords};
constexpr Parameter kFeedFocusParameter =
    withHelp(kFocusParameter,
             "free (the focus sought with the radius), phase-centre (the horn's phase centre at "
             "fc at the focus), phase-centre@GHZ (its phase centre at that frequency) or a "
             "length behind the aperture");
constexpr Parameter kFeedSlotDepthParameter{
    .key = "slot-depth",
    .takes = Takes::NumberOrWord,
    .type = "LENGTH|auto",
    .help =
        "a real wall's slots: every figure from their single hybrid mode's pattern; auto: "
        "the depth the profile rules give each aperture",
    .words = kAutoWords};

// The size must follow the entries: one too many does not compile, but one too few leaves a blank
// Parameter at the end.
constexpr std::array<Parameter, 16> kFeedParameters{{
    kFeedFrequencyParameter,
    kFOverDParameter,
    kEdgeIlluminationParameter,
    kEdgeTaperParameter,
    kBestParameter,
    kPhaseDeviationParameter,
    kFeedLengthParameter,
    kUnitParameter,
    withHelp(kEdgeAngleParameter,
             "the rim's half-angle seen from the focus in degrees (0, 90], in place of "
             "{f-over-d}"),
    kFeedBandParameter,
    kPointsParameter,
    kCriterionParameter,
    kFeedFocusParameter,
    kFeedSlotDepthParameter,
    kSlotRatioParameter,
    withHelp(kDiameterParameter,
             "the dish's diameter: its focal length, directivity and the feed's blockage"),
}};

}  // namespace flaron
