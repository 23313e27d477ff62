// The corrugation rules as every study takes them: inside a rule's range a
// run is quiet; outside it but buildable the horn is drawn (or its wall
// computed) with a warning naming the rule and the option; beyond what can
// be built it is refused, naming the options that mend it. Then the
// profile's figures that one cone must give alike however it is given: its
// S and its lengths.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "case_name.hpp"
#include "study/flaron.hpp"

namespace flaron {
namespace {

using Given = std::map<std::string, GivenValue, std::less<>>;

// A run's row count, warnings and summary.
class KeepingSink : public RunSink {
public:
    void begin(const RunHeader& /*header*/) override {}
    void row(std::span<const StudyCell> /*cells*/) override { ++rows; }
    void warning(std::string_view text) override { warnings.emplace_back(text); }
    void finish(const StudySummary& done) override { summary = done; }

    std::size_t rows = 0;
    std::vector<std::string> warnings;
    StudySummary summary;
};

Given with(Given given, const Given& more) {
    for (const auto& [key, value] : more) {
        given[key] = value;
    }
    return given;
}

// A narrowband cone (fc 11.96 GHz, lambda_c 25.07 mm), and the Ka-band
// feed's short cone whose rules' count is too few slots for its converter.
const Given kCone{{"band", "11:13"}, {"aperture", "40"}, {"slant", "160"}};
const Given kShortKaCone{{"band", "17.7:20.2"}, {"aperture", "8.7071"}, {"slant", "23.9086"}};
// A wideband cone for the variable-width converter (fo / fc 1.05 to 1.15).
const Given kWideCone{
    {"band", "8:15"}, {"aperture", "50.8"}, {"slant", "228.6"}, {"converter", "variable-width"}};
// A real wall for the studies of the model horn.
const Given kWall{{"aperture", "46.93"}, {"slant", "300"}, {"slot-depth", "6.058"}};
// A rim of f/D 0.6, whose best horn lies above TM11's cut-off: its only
// warning is the rule's.
const Given kFeedWall{{"frequency", "11.7"},
                      {"f-over-d", "0.6"},
                      {"best", true},
                      {"s", "0:0.2:0.2"},
                      {"slot-depth", "auto"}};
const Given kAnalysed{
    {"band", "11:13"}, {"aperture", "30"}, {"slant", "160"}, {"frequency", "12"}, {"modes", "12"}};

enum class Outcome { Quiet, Warned, Refused };

struct RuleCase {
    const char* study;
    Given given;
    Outcome outcome;
    std::string mention;  // in the one warning, or in the refusal
    std::string key;      // the option a refusal names
    const char* why;
    Spelling spelling = Spelling::CommandLine;
};

[[maybe_unused]] void PrintTo(const RuleCase& c, std::ostream* out) {
    *out << c.why;
}

class RuleRange : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RuleRange, IsQuietWarnedOfOrRefusedByTheOnePolicy) {
    const RuleCase& c = GetParam();
    const StudyDescription& study = *studyNamed(c.study);
    const Arguments arguments{.spelling = c.spelling, .view = {}, .given = c.given};
    KeepingSink sink;
    try {
        runStudy(study, arguments, sink);
    } catch (const InputError& error) {
        ASSERT_EQ(c.outcome, Outcome::Refused) << c.why << ": " << error.detail();
        EXPECT_EQ(error.key(), c.key) << c.why;
        const std::string message = inputErrorMessage(error, c.spelling);
        EXPECT_NE(message.find(c.mention), std::string::npos) << c.why << ": " << message;
        return;
    }
    ASSERT_NE(c.outcome, Outcome::Refused) << c.why << ": accepted";
    EXPECT_GT(sink.rows, 0U) << c.why << ": the study still gives its rows";
    if (c.outcome == Outcome::Quiet) {
        EXPECT_TRUE(sink.warnings.empty()) << c.why << ": " << sink.warnings.front();
        return;
    }
    ASSERT_EQ(sink.warnings.size(), 1U) << c.why;
    EXPECT_NE(sink.warnings[0].find(c.mention), std::string::npos)
        << c.why << ": " << sink.warnings[0];
    EXPECT_NE(sink.warnings[0].find("as asked"), std::string::npos) << c.why;
}

const std::vector<RuleCase> kRuleCases{
    // Inside the rules: nothing to say.
    {"profile", kCone, Outcome::Quiet, "", "", "the rules' defaults"},
    {"profile", with(kCone, {{"pitch-divisor", "5"}}), Outcome::Quiet, "", "", "pitch lambda_c/5"},
    {"profile", with(kCone, {{"pitch-divisor", "10"}}), Outcome::Quiet, "", "",
     "pitch lambda_c/10"},
    {"profile", with(kCone, {{"slot-ratio", "0.7"}}), Outcome::Quiet, "", "", "delta 0.7"},
    {"profile", with(kCone, {{"slot-ratio", "0.9"}}), Outcome::Quiet, "", "", "delta 0.9"},
    {"profile", with(kCone, {{"fo-factor", "1.05"}}), Outcome::Quiet, "", "",
     "a narrow band's widest fo"},
    {"profile", with(kWideCone, {{"fo-factor", "1.15"}}), Outcome::Quiet, "", "",
     "a wide band's widest fo"},
    {"profile", with(kCone, {{"first-depth", "0.5"}}), Outcome::Quiet, "", "", "sigma 0.5"},
    {"profile", with(kCone, {{"slots", "40"}}), Outcome::Quiet, "", "",
     "slots counted by hand within the rules' pitch"},
    {"response", with(kWall, {{"frequency", "12"}, {"slot-ratio", "0.75"}}), Outcome::Quiet, "", "",
     "a wall's ratio inside the rules"},
    // Outside the rules but buildable: drawn as asked, with a warning.
    {"profile", with(kCone, {{"pitch-divisor", "4"}}), Outcome::Warned,
     "--pitch-divisor 4 (a pitch of lambda_c / 4) lies outside the pitch rule's", "",
     "a pitch wider than lambda_c/5"},
    {"profile", with(kCone, {{"pitch-divisor", "12"}}), Outcome::Warned,
     "--pitch-divisor 12 (a pitch of lambda_c / 12)", "", "a pitch finer than lambda_c/10"},
    {"profile", with(kCone, {{"slots", "15"}}), Outcome::Warned,
     "--slots 15 give a pitch L / (N - 1) of lambda_c / 3.23", "",
     "slots counted by hand past the pitch rule"},
    {"profile", with(kCone, {{"slot-ratio", "0.5"}}), Outcome::Warned,
     "--slot-ratio 0.5 lies outside the slot rule's slot width over pitch of 0.7 to 0.9", "",
     "the Ka-band job's slot ratio, refused once"},
    {"profile", with(kCone, {{"slot-ratio", "0.91"}}), Outcome::Warned, "--slot-ratio 0.91", "",
     "a ratio above the rules, its teeth still machinable"},
    {"profile", with(kCone, {{"fo-factor", "1.1"}}), Outcome::Warned,
     "--fo-factor 1.1 lies outside the rule's fo / fc of 1 to 1.05 for a narrow band", "",
     "a wideband fo factor for a narrow band"},
    {"profile", with(kWideCone, {{"fo-factor", "1.02"}}), Outcome::Warned,
     "1.05 to 1.15 for a wide band", "", "a narrowband fo factor for a wide band"},
    {"profile", with(kCone, {{"first-depth", "0.3"}}), Outcome::Warned,
     "--first-depth 0.3 lies outside the converter rule's first slot depth of 0.4 to 0.5", "",
     "a shallow first converter slot"},
    {"profile", with(kCone, {{"slot-ratio", "0.5"}}), Outcome::Warned,
     "slot_ratio 0.5 lies outside the slot rule's", "", "Python's spelling of the option",
     Spelling::Python},
    {"analyse", with(kAnalysed, {{"slot-ratio", "0.5"}}), Outcome::Warned, "--slot-ratio 0.5", "",
     "the analysis of a profile takes its rules alike"},
    {"response", with(kWall, {{"frequency", "12"}, {"slot-ratio", "0.5"}}), Outcome::Warned,
     "--slot-ratio 0.5 lies outside the slot rule's", "",
     "a wall's ratio below the rules: accepted, once without a word"},
    {"pattern", with(kWall, {{"frequency", "12"}, {"theta", "0:10:5"}, {"slot-ratio", "0.95"}}),
     Outcome::Warned, "the wall is computed as asked", "", "a pattern's wall past the rules"},
    {"feed", with(kFeedWall, {{"slot-ratio", "0.5"}}), Outcome::Warned, "--slot-ratio 0.5", "",
     "the feed's slot ratio under the same policy"},
    // Beyond what can be built: refused, naming the options.
    {"profile", with(kShortKaCone, {{"slots", "7"}}), Outcome::Refused,
     "tooth would be 0.09692 mm wide, thinner than 1 % of lambda_c (0.1585 mm), which cannot be "
     "machined: give fewer --slots, a longer horn, or a smaller --slot-ratio",
     "slots", "the Ka-band job's 7 slots in 2.9 mm, once drawn without a word"},
    {"profile", with(kCone, {{"slots", "97"}}), Outcome::Refused, "fewer --slots", "slots",
     "more slots than the length holds"},
    {"profile", with(kCone, {{"slot-ratio", "0.95"}}), Outcome::Refused,
     "give a smaller --pitch-divisor (the rules take 5 to 10) or a smaller --slot-ratio",
     "pitch-divisor", "a ratio whose teeth the rules' widest pitch just holds: both mends"},
    {"profile", with(kCone, {{"pitch-divisor", "30"}}), Outcome::Refused,
     "give a smaller --pitch-divisor (the rules take 5 to 10)", "pitch-divisor",
     "teeth of lambda_c / 150"},
    {"profile", with(kCone, {{"pitch-divisor", "0"}}), Outcome::Refused, "0 is not above 0",
     "pitch-divisor", "no pitch"},
    {"profile", with(kCone, {{"slot-ratio", "1"}}), Outcome::Refused, "is outside (0, 1)",
     "slot-ratio", "no tooth at all"},
    {"profile", with(kCone, {{"slot-ratio", "0.99"}}), Outcome::Refused,
     "tooth would be 0.03102 mm wide", "slot-ratio",
     "teeth too thin at any pitch the rules allow: the ratio is named"},
    {"profile", with(kCone, {{"slot-ratio", "0.02"}}), Outcome::Refused, "a larger --slot-ratio",
     "slot-ratio", "slots too narrow to machine"},
    {"profile", with(kCone, {{"first-depth", "0"}}), Outcome::Refused,
     "slot 1 would be 0 lambda_c deep: a slot needs a depth above 0: give --first-depth nearer "
     "the rules' 0.4 to 0.5",
     "first-depth", "a first slot of no depth"},
    {"profile", with(kCone, {{"first-depth", "1e30"}}), Outcome::Refused,
     "slot 1 would be deeper than 25 wavelengths at FMAX", "first-depth",
     "a first slot too deep for the body a profile is sized for (once a failed solid)"},
    {"profile", with(kCone, {{"fo-factor", "0.001"}}), Outcome::Refused,
     "would be deeper than 25 wavelengths at FMAX (576.5 mm)", "fo-factor",
     "aperture slots a quarter wave at 12 MHz"},
    {"profile", with(kCone, {{"fo-factor", "1e-30"}}), Outcome::Refused, "an --fo-factor nearer",
     "fo-factor", "an fo whose depths are no number"},
    {"profile", with(kCone, {{"fo-factor", "0.5"}}), Outcome::Warned, "--fo-factor 0.5", "",
     "aperture slots deep, but a body one can make"},
    {"profile", with(kCone, {{"fo-factor", "0"}}), Outcome::Refused, "fo would be no frequency",
     "fo-factor", "no fo"},
    {"analyse", with(kAnalysed, {{"slot-ratio", "1"}}), Outcome::Refused, "is outside (0, 1)",
     "slot-ratio", "the analysis refuses what the profile refuses"},
    {"response", with(kWall, {{"frequency", "12"}, {"slot-ratio", "1"}}), Outcome::Refused,
     "1 is outside (0, 1): a ratio of 0 leaves no slot and one of 1 no tooth", "slot-ratio",
     "a wall of teeth of no width, once accepted"},
    {"feed", with(kFeedWall, {{"slot-ratio", "1"}}), Outcome::Refused, "is outside (0, 1)",
     "slot-ratio", "the feed's rules' wall of no teeth"},
};
INSTANTIATE_TEST_SUITE_P(EachRule, RuleRange, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

nlohmann::ordered_json profileSummary(const Given& given) {
    KeepingSink sink;
    runStudy(*studyNamed("profile"),
             {.spelling = Spelling::CommandLine, .view = {}, .given = given}, sink);
    return sink.summary.object;
}

struct ConeCase {
    Given cone;  // by its slant radius
    const char* why;
};

[[maybe_unused]] void PrintTo(const ConeCase& c, std::ostream* out) {
    *out << c.why;
}

class OneCone : public ::testing::TestWithParam<ConeCase> {};

// The cone given by its slant radius, then by the length that one drew with
// a linear shape: one S, the rim phase error a^2 / (2 lambda R) of the cone
// through the throat and the aperture, and the rules' estimate beside it.
TEST_P(OneCone, HasOneSHoweverItIsGiven) {
    const ConeCase& c = GetParam();
    const nlohmann::ordered_json bySlant = profileSummary(c.cone);
    const double length = bySlant["length_mm"].get<double>();
    Given byLength = c.cone;
    byLength.erase("slant");
    byLength["length"] = std::to_string(length);
    byLength["shape"] = "linear";
    const nlohmann::ordered_json byAxis = profileSummary(byLength);

    const double aperture = std::stod(std::get<std::string>(c.cone.at("aperture")));
    const double slant = std::stod(std::get<std::string>(c.cone.at("slant")));
    const double lambdaC = bySlant["wavelength_c_mm"].get<double>();
    const double rimError = aperture * aperture / (2.0 * lambdaC * slant);
    EXPECT_NEAR(bySlant["s_at_fc"].get<double>(), rimError, 1e-12 * rimError) << c.why;
    EXPECT_NEAR(byAxis["s_at_fc"].get<double>(), rimError, 1e-5 * rimError) << c.why;
    EXPECT_NEAR(byAxis["s_at_fo"].get<double>(), bySlant["s_at_fo"].get<double>(), 1e-5 * rimError)
        << c.why;
    // The estimate takes the axial length for R.
    const double estimate = aperture * aperture / (2.0 * lambdaC * length);
    for (const nlohmann::ordered_json& summary : {bySlant, byAxis}) {
        EXPECT_NEAR(summary["s_estimate_at_fc"].get<double>(), estimate, 1e-5 * estimate) << c.why;
    }
}

const std::vector<ConeCase> kCones{
    {{{"band", "17.7:20.2"}, {"aperture", "8.7084"}, {"slant", "229.67"}},
     "the Ka-band job's narrow cone: S 0.0104, not the estimate's 0.0797"},
    {{{"band", "11:13"}, {"aperture", "40"}, {"slant", "160"}},
     "a wide flare, where R and L part most"},
    {{{"band", "8:15"}, {"aperture", "50.8"}, {"slant", "228.6"}, {"converter", "variable-width"}},
     "a wide band's cone"},
};
INSTANTIATE_TEST_SUITE_P(EachCone, OneCone, ::testing::ValuesIn(kCones),
                         [](const ::testing::TestParamInfo<ConeCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

// A shape has no cone's S: s_at_fc and s_at_fo are blank, the estimate
// stands. --length runs from the throat to the last slot; the aperture face
// is one period further.
TEST(ProfileFigures, AShapeHasTheEstimateOnlyAndBothLengths) {
    struct Case {
        Given given;
        double length;  // mm, from the throat to the last slot
        bool cone;
        const char* why;
    };
    const std::vector<Case> cases{
        {{{"band", "10.7:14.5"},
          {"aperture", "46.933"},
          {"length", "180.51"},
          {"shape", "hyperbolic"},
          {"slots", "61"}},
         180.51,
         false,
         "the primer's worked example: 60 periods of p, then the aperture's"},
        {{{"band", "17.7:20.2"}, {"aperture", "8.7084"}, {"length", "30"}, {"shape", "linear"}},
         30.0,
         true,
         "the Ka-band job's --length 30 is 32 mm to the aperture face"},
    };
    for (const Case& c : cases) {
        const nlohmann::ordered_json summary = profileSummary(c.given);
        EXPECT_NEAR(summary["length_mm"].get<double>(), c.length, 1e-4) << c.why;
        EXPECT_NEAR(summary["throat_to_aperture_mm"].get<double>(),
                    c.length + summary["pitch_mm"].get<double>(), 1e-9)
            << c.why;
        EXPECT_EQ(summary["s_at_fc"].is_null(), !c.cone) << c.why;
        EXPECT_EQ(summary["s_at_fo"].is_null(), !c.cone) << c.why;
        EXPECT_GT(summary["s_estimate_at_fc"].get<double>(), 0.0) << c.why;
    }
}

}  // namespace
}  // namespace flaron
