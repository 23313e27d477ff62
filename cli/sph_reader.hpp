#pragma once

// A reader of Q-type spherical-wave files (.sph) as reflector codes and
// other programs write them: blocks of two text lines, an optional
// "Frequency" line, NTHE NPHI NMAX MMAX (a fifth integer is taken and
// ignored), five dummy lines, then per |m| = 0 ... MMAX a line "|m| POWERM"
// and for n = max(1, |m|) ... NMAX one row (m = 0) or two (-|m|, then +|m|)
// of Re Q'1 Im Q'1 Re Q'2 Im Q'2. LF or CR LF line ends; blank lines after
// the last block. The tests read back what the program writes with it.

#include <array>
#include <complex>
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace flaron::cli {

using SphPair = std::array<std::complex<double>, 2>;  // Q'1, Q'2

struct SphOrder {
    std::size_t m = 0;  // |m|
    double power = 0.0;
    std::vector<SphPair> minus;  // -|m| (m = 0's rows), n = max(1, |m|) ... NMAX
    std::vector<SphPair> plus;   // +|m|; empty for m = 0
};

struct SphBlock {
    std::array<std::string, 2> text{};
    std::optional<double> frequency{};  // as a "Frequency" line gives it
    std::size_t thetaPoints = 0;
    std::size_t phiPoints = 0;
    std::size_t nMax = 0;
    std::size_t mMax = 0;
    std::vector<SphOrder> orders;  // |m| = 0 ... MMAX
};

// A file that is no Q-type file: the message names the line.
class SphError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Every block of the bytes; throws SphError on a malformed number, a
// truncated block or a count out of its range.
std::vector<SphBlock> readSph(std::string_view bytes);

}  // namespace flaron::cli
