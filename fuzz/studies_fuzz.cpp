// Fuzz target for the studies' options and geometry from any words: a feed
// for a dish (f/D, rim, targets, S), a profile with its rules and its CAD
// drawings, and a response with a real wall's slots and a fixed feed's
// focus. Each run must finish or refuse its input with an InputError; a
// profile's half-section must draw as DXF (and, now and then, STEP) or be
// refused by the writer; nothing else (no crash, no hang, no other
// exception).

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cad/half_section.hpp"
#include "fuzz_input.hpp"
#include "study/flaron.hpp"

namespace {

using namespace flaron;

void check(bool promise) {
    if (!promise) {
        __builtin_trap();
    }
}

// Keeps the outline of a profile, and checks that every value is a number,
// none or a word (never a NaN shown as a value).
class Keeper : public RunSink {
public:
    void begin(const RunHeader& header) override { check(!header.columns.empty()); }
    void row(std::span<const StudyCell> cells) override {
        for (const StudyCell& cell : cells) {
            if (const auto* wide = std::get_if<double>(&cell)) {
                check(!std::isnan(*wide));
            }
            if (const auto* single = std::get_if<float>(&cell)) {
                check(!std::isnan(*single));
            }
        }
    }
    void warning(std::string_view text) override { check(!text.empty()); }
    void tableRow(std::string_view name, std::span<const StudyCell> cells) override {
        if (name == "outline") {
            section.points.push_back({decimalValue(cells[0]), decimalValue(cells[1])});
        }
    }
    void finish(const StudySummary& /*summary*/) override {}
    cad::HalfSection section{{}, "mm"};
};

// A sweeping value of one number only: a feed's best over many S, or a
// response's hybrid mode over a band, takes up to a second a row.
std::string oneValue(std::string_view text) {
    const std::size_t cut = text.find_first_of(":,");
    return std::string(text.substr(0, cut));
}

void run(const std::uint8_t* data, std::size_t size) {
    constexpr std::array<std::string_view, 3> kStudies{"feed", "profile", "response"};
    const StudyDescription& study = *studyNamed(kStudies[data[0] % kStudies.size()]);
    const bool step = data[0] >= 0xf0;  // a STEP file now and then: it takes its time
    Arguments arguments{.spelling = Spelling::CommandLine, .view = "table", .given = {}};
    // Lines of the rest: the first byte of each picks a parameter, the rest
    // is its value as typed.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        const Parameter& parameter =
            study.parameters[static_cast<unsigned char>(line[0]) % study.parameters.size()];
        const std::string_view value = line.substr(1);
        if (parameter.takes == Takes::Flag) {
            arguments.given[std::string(parameter.key)] = true;
        } else if (parameter.takes == Takes::Sweep) {
            arguments.given[std::string(parameter.key)] = oneValue(value);
        } else {
            arguments.given[std::string(parameter.key)] = std::string(value);
        }
    }
    Keeper keeper;
    try {
        runStudy(study, arguments, keeper, {.threads = 1});
    } catch (const InputError&) {
        return;  // refused, naming the parameter
    }
    if (keeper.section.points.empty()) {
        return;
    }
    try {
        check(!cad::dxfDocument(keeper.section).empty());
        // A STEP solid of up to the most slots takes seconds in a release
        // build (benchmarked there) and many times that under the
        // sanitizers: the fuzzer draws those of a few hundred slots.
        constexpr std::size_t kMostStepVertices = 1'200;
        if (step && keeper.section.points.size() <= kMostStepVertices) {
            check(!cad::stepDocument(keeper.section).empty());
        }
    } catch (const std::runtime_error&) {
        // a drawing the writer refuses, with its reason
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size >= 1) {
        run(data, size);
    }
    return 0;
}
