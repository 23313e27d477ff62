// Fuzz target for the parsing of the values the command line types:
// numbers, infinities, lists, ranges, units and formats, from any option
// text. Each must give a value that keeps its promises or refuse the text
// with an InputError; nothing else (no crash, no hang, no other exception).

#include <cmath>
#include <string>
#include <string_view>

#include "cli/writers.hpp"
#include "fuzz_input.hpp"
#include "study/engine/columns.hpp"
#include "study/engine/values.hpp"

namespace {

using namespace flaron;

void check(bool promise) {
    if (!promise) {
        __builtin_trap();
    }
}

void parseAs(unsigned char kind, std::string_view text) {
    switch (kind % 7) {
        case 0:
            check(std::isfinite(parseNumber(text, "x")));
            break;
        case 1:
            check(!std::isnan(parseNumberOrInfinity(text, "x")));
            break;
        case 2:
            for (const float value : parseList(text, "x")) {
                check(std::isfinite(value));
            }
            break;
        case 3: {
            const Sweep range = parseRange(text, "x");
            check(range.step != 0.0f);
            const std::size_t rows = range.count();
            check(rows >= 1);
            if (rows <= 1000) {
                // The last row passes STOP by at most a thousandth of a step.
                const double beyond = (double(range.at(rows - 1)) - range.stop) / range.step;
                check(!(beyond > 0.0011));
            }
            break;
        }
        case 4: {
            const LengthUnit unit = parseUnit(text);
            check(unit.name == "mm" || unit.name == "cm" || unit.name == "in" || unit.name == "m");
            break;
        }
        case 5:
            static_cast<void>(cli::formatNamed(text));
            break;
        default:
            check(levelName(parseNumber(text, "x")).find('.') == std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        parseAs(data[0], text);
    } catch (const InputError&) {
        // refused, with a message naming the parameter
    }
    return 0;
}
