#pragma once

// The whole horn as the studies that solve it by mode matching take it: a
// staircase of sections from a file or Python's rows ({sections}), or the
// profile that the profile's options draw; its frequencies (as given, or the
// profile's band at 201 points); and the mode count in the widest section,
// checked against what the horn needs and what a row's work allows.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/horn_analysis.hpp"
#include "modes/staircase.hpp"
#include "profile/horn_profile.hpp"
#include "study/arguments.hpp"
#include "study/common/common_parameters.hpp"
#include "study/description.hpp"
#include "study/engine/length_unit.hpp"
#include "study/engine/reader.hpp"

namespace flaron {

constexpr Parameter kSectionsParameter{
    .key = "sections",
    .takes = Takes::Table,
    .type = "FILE",
    .help =
        "the horn as uniform circular sections: a CSV file with the header "
        "radius_<unit>,length_<unit> (mm, cm, in or m), input guide first, aperture guide "
        "last; in place of the profile's options",
    .tableRow = "(radius, length)"};
constexpr Parameter kWholeHornFrequenciesParameter =
    withHelp(optionalParameter(kFrequenciesParameter),
             "frequencies in GHz: F0:F1:DF, F1,F2,... or one value (default with a profile: "
             "its band at 201 points)");
constexpr Parameter kModesParameter{
    .key = "modes",
    .takes = Takes::Number,
    .type = "NUMBER",
    .help =
        "modes (TE1n and TM1n by cut-off) in the widest section; every section keeps those "
        "below the same cut-off",
    .defaultValue = "120",
    .bounds = wholeBetween(1, double(kMostAnalysisModes))};

struct WholeHorn {
    std::vector<modes::Section> sections{};         // mm, the input guide first
    std::optional<profile::HornProfile> profile{};  // where the horn is a profile's
    std::string sectionsShown{};                    // a file's path, "N rows" or "profile"
    SweepRead frequencies{};
    std::size_t modes = 0;  // in the widest section
};

// The sections of {sections}: a file's (its path in `shown`) or Python's
// rows ("N rows"), in mm.
std::vector<modes::Section> givenSections(const ArgumentReader& read, const LengthUnit& unit,
                                          std::string& shown);

// The horn (exactly one of the sections and the profile's options), its
// frequencies and its mode count, each read and checked as far as it goes
// alone: the horn within 1000 wavelengths at the highest frequency.
WholeHorn readWholeHorn(const ArgumentReader& read, const LengthUnit& unit);

// The mode count leaves every section its TE11 mode (at 3/4 of it too where
// the convergence is checked), keeps a row's work bounded and keeps every
// mode that propagates at the highest frequency; where no count does all
// three, the refusal says so.
void checkModeCount(const WholeHorn& horn, bool checkConvergence);

// Some frequency above the input guide's TE11 cut-off; rising frequencies
// where a file needs them (Touchstone).
void checkFrequenciesOfHorn(const WholeHorn& horn, bool risingFrequencies);

}  // namespace flaron
