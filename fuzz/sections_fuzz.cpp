// Fuzz target for a sections file, the outside input of an analysis: any
// text is read into sections or refused with an InputError, never anything
// else; what is read holds radii above 0 and lengths of 0 or more, all
// finite. A small horn read from it is then analysed by mode matching at a
// frequency above its input guide's cut-off with a few modes: the run
// finishes or refuses its input, and no value it shows is NaN.

#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

#include "fuzz_input.hpp"
#include "study/common/sections_file.hpp"
#include "study/flaron.hpp"

namespace {

using namespace flaron;

void check(bool promise) {
    if (!promise) {
        __builtin_trap();
    }
}

class NoNan : public RunSink {
public:
    void begin(const RunHeader& header) override { check(!header.columns.empty()); }
    void row(std::span<const StudyCell> cells) override {
        for (const StudyCell& cell : cells) {
            if (const auto* wide = std::get_if<double>(&cell)) {
                check(!std::isnan(*wide));
            }
        }
    }
    void warning(std::string_view text) override { check(!text.empty()); }
    void finish(const StudySummary& /*summary*/) override {}
};

// A horn small enough to analyse at once: a few sections of radii within a
// factor of 50 of each other.
bool smallHorn(const std::vector<modes::Section>& sections) {
    if (sections.size() > 24) {
        return false;
    }
    double narrowest = sections.front().radius;
    double widest = narrowest;
    for (const modes::Section& section : sections) {
        narrowest = std::min(narrowest, section.radius);
        widest = std::max(widest, section.radius);
    }
    return widest <= 50.0 * narrowest && narrowest > 1e-3 && widest < 1e4;
}

void analyse(const std::vector<modes::Section>& sections, std::uint8_t modes,
             std::uint8_t frequency) {
    TableGiven rows{{}, 2};
    for (const modes::Section& section : sections) {
        rows.values.push_back(section.radius);
        rows.values.push_back(section.length);
    }
    const double cutOff =
        1.8411837813406593 * 299.792458 / (2.0 * 3.141592653589793 * sections.front().radius);
    const Arguments arguments{
        .spelling = Spelling::CommandLine,
        .view = "table",
        .given = {{"sections", rows},
                  {"frequency", std::to_string(cutOff * (1.0 + frequency / 64.0))},
                  {"modes", std::to_string(1 + modes % 16)},
                  {"edge-angle", "60"}}};
    NoNan sink;
    try {
        runStudy(*studyNamed("analyse"), arguments, sink, {.threads = 1});
    } catch (const InputError&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::vector<modes::Section> sections;
    try {
        sections = parseSections(text, "'fuzz.csv'", "sections");
    } catch (const InputError&) {
        return 0;
    }
    check(!sections.empty() && sections.size() <= kMostSections);
    for (const modes::Section& section : sections) {
        check(std::isfinite(section.radius) && section.radius > 0.0);
        check(std::isfinite(section.length) && section.length >= 0.0);
    }
    if (smallHorn(sections)) {
        analyse(sections, data[0], data[1]);
    }
    return 0;
}
