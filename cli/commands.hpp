#pragma once

// The studies of the command line over the horn model, each as typed
// options already checked, writing rows through a format's writer.

#include <optional>
#include <string>
#include <vector>

#include "values.hpp"
#include "writers.hpp"

namespace flaron::cli {

using flaron::Method;

struct CommonOptions {
    LengthUnit unit;
    Format format = Format::Table;
    std::string outputPath;  // empty: standard output
    std::string plotPath;    // an SVG of the study beside the output; empty: none
    std::optional<float> edgeAngleDegrees;
    std::vector<std::string> columns;  // --columns: names in their order; empty: the default
    nlohmann::ordered_json given = nlohmann::ordered_json::object();  // options as typed
};

struct DesignStudy {
    float frequencyGHz;
    float beamwidthDegrees;
    float levelDb;
    Range phaseDeviations;
    Method method;
};

// The radii of a horn as given (in the unit) and in inches, converted as
// the dialogue converts them; the slant radius may be infinite.
using flaron::HornRadii;

struct ResponseStudy {
    HornRadii radii;
    Range frequencies;
    std::vector<float> levelsDb;
    Method method;
    std::optional<FeedFocus> focus;  // a feed fixed across the band
    float typedFocus = 0.0f;         // its frequency, or its offset in the unit, as given
    std::optional<SlotWall> slots;   // a real wall: the hybrid mode too
    float typedSlotDepth = 0.0f;     // in the unit, as given
};

struct PatternStudy {
    HornRadii radii;
    std::vector<float> frequenciesGHz;
    std::optional<Range> frequencyRange;  // when the frequencies were given as a range
    Range theta;
    std::vector<float> phiDegrees;
    bool aboutPhaseCentre;            // the .cut phase reference
    std::optional<SlotWall> slots{};  // a real wall: the hybrid mode too
    float typedSlotDepth = 0.0f;
};

struct FeedStudy {
    FeedInputs inputs;
    Range phaseDeviations;
    std::optional<float> fOverD;  // when the rim was given by f/D
};

struct ProfileStudy {
    ProfileInputs inputs;
    std::string dxfPath;   // the half-section as a DXF drawing; empty: none
    std::string stepPath;  // the body as a STEP solid; empty: none
};

// Each runs the study to its output; warnings go to standard error as they
// first arise, once per kind, and into the JSON.
void runDesign(const DesignStudy& study, const CommonOptions& common);
void runResponse(const ResponseStudy& study, const CommonOptions& common);
void runPattern(const PatternStudy& study, const CommonOptions& common);
void runFeed(const FeedStudy& study, const CommonOptions& common);
void runProfile(const ProfileStudy& study, const CommonOptions& common);

// Plots every table of a dialogue's report file into an SVG document at
// `plotPath` (by default the report's name with .svg for its extension).
// Throws UsageError for a report that cannot be read or is none, and for an
// output that is the report itself.
void plotReport(const std::string& reportPath, std::string plotPath);

}  // namespace flaron::cli
