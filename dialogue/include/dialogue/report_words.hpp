#pragma once

// What a report file of the dialogue holds that a reader of it looks for:
// the banner, the design's heading, and the beamwidth printed where the
// pattern never falls to a level.

#include <string_view>

namespace flaron {

constexpr std::string_view kReportBanner = "FLARON";
constexpr std::string_view kDesignHeading = "Conical Corrugated Horn Designed to Beamwidth";
// The table method's kNoBeamwidth, as the report prints it.
constexpr double kNoBeamwidthPrinted = -180.0;

}  // namespace flaron
