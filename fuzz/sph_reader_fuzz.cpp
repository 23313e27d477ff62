// Fuzz target for the .sph reader: any bytes, as from a file another
// program wrote. It must return blocks whose every |m| holds its rows whole
// and finite, or refuse the bytes; nothing else (no crash, no hang, no
// other exception, no allocation a count in the file asks for unread).

#include <cmath>
#include <string_view>

#include "cli/sph_reader.hpp"
#include "fuzz_input.hpp"

namespace {

bool finite(const flaron::cli::SphPair& pair) {
    return std::isfinite(pair[0].real()) && std::isfinite(pair[0].imag()) &&
           std::isfinite(pair[1].real()) && std::isfinite(pair[1].imag());
}

void check(const flaron::cli::SphBlock& block) {
    if (block.nMax == 0 || block.mMax > block.nMax || block.orders.size() != block.mMax + 1) {
        __builtin_trap();
    }
    for (std::size_t m = 0; m < block.orders.size(); ++m) {
        const flaron::cli::SphOrder& order = block.orders[m];
        const std::size_t rows = block.nMax + 1 - (m == 0 ? 1 : m);
        if (order.m != m || order.minus.size() != rows ||
            order.plus.size() != (m == 0 ? 0 : rows) || !std::isfinite(order.power)) {
            __builtin_trap();
        }
        for (const auto* side : {&order.minus, &order.plus}) {
            for (const flaron::cli::SphPair& pair : *side) {
                if (!finite(pair)) {
                    __builtin_trap();
                }
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        for (const flaron::cli::SphBlock& block : flaron::cli::readSph(bytes)) {
            check(block);
        }
    } catch (const flaron::cli::SphError&) {
        // refused: no Q-type file
    }
    return 0;
}
