// Fuzz target of the free-form reader: arbitrary bytes as the console input,
// read through the same descriptor line source as the program's standard
// input, by reads that ask for every mix of real and integer items the
// dialogue uses (and some it does not).
//
// Input: one byte choosing the reads, then the console bytes.
// Every read must either fill its items or end in one of the three stops of
// the console input; a real item never takes a NaN or an infinity.

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "dialogue/answers.hpp"
#include "dialogue/error_stop.hpp"
#include "dialogue/layouts.hpp"
#include "dialogue/posix_io.hpp"
#include "fuzz_input.hpp"

namespace {

// The console input as a descriptor holding exactly the fuzz bytes.
int consoleDescriptor(const std::uint8_t* data, std::size_t size) {
    static const int kDescriptor = ::memfd_create("flaron-console", 0);
    if (kDescriptor < 0 || ::ftruncate(kDescriptor, 0) != 0) {
        std::abort();
    }
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count =
            ::pwrite(kDescriptor, data + done, size - done, static_cast<off_t>(done));
        if (count <= 0) {
            std::abort();
        }
        done += static_cast<std::size_t>(count);
    }
    if (::lseek(kDescriptor, 0, SEEK_SET) != 0) {
        std::abort();
    }
    return kDescriptor;
}

void check(bool condition) {
    if (!condition) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    // Bits 0-1: items per read (1 to 4); bits 2-5: which of them are
    // integers; bit 6: the first read is the file name.
    const std::uint8_t shape = data[0];
    const std::size_t itemCount = 1U + (shape & 3U);
    const bool fileNameFirst = (shape & 0x40U) != 0;

    const float untouched = std::numeric_limits<float>::lowest();
    std::array<float, 4> reals{};
    std::array<int, 4> integers{};
    std::vector<flaron::AnswerItem> items;
    for (std::size_t i = 0; i < itemCount; ++i) {
        if (((shape >> (2U + i)) & 1U) != 0) {
            items.emplace_back(&integers[i]);
        } else {
            items.emplace_back(&reals[i]);
        }
    }

    flaron::DescriptorLineSource console(consoleDescriptor(data + 1, size - 1));
    flaron::AnswerReader reader(console);
    try {
        if (fileNameFirst) {
            check(reader.readFileName().size() == static_cast<std::size_t>(flaron::kFileNameWidth));
        }
        // Every read takes at least one line, so the input runs out.
        for (;;) {
            reals.fill(untouched);
            reader.readNumbers(items);
            for (const float value : reals) {
                check(value == untouched || std::isfinite(value));
            }
        }
    } catch (const flaron::ErrorStop& stop) {
        check(stop.kind() == flaron::StopKind::Syntax ||
              stop.kind() == flaron::StopKind::Conversion ||
              stop.kind() == flaron::StopKind::EndOfFile);
    }
    return 0;
}
