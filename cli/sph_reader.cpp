/*
 * Turns the bytes of a spherical-wave file into blocks in one forward pass. The parsing functions
 * share one line cursor and each takes just the lines it owns, so their order of calls is the
 * grammar of the file. The counts of a block are read before its coefficients because they decide
 * how many rows follow. Any mismatch throws SphError with a line number, so a caller gets every
 * block or none.
 */
#include "sph_reader.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "numeric/decimal_text.hpp"

namespace flaron::cli {
namespace {

// The most modes a block may claim: far more than any antenna needs, and
// few enough that the counts of a hostile file stay small numbers.
constexpr std::size_t kMostModes = 100'000;
// Their content is not looked at, but they must be there: a file that ends among them is refused.
constexpr std::size_t kDummyLines = 5;

// A cursor over bytes it does not own. The lines it hands out are views into those bytes, which
// must outlive them; blockOf copies the text lines it keeps.
class Lines {
public:
    explicit Lines(std::string_view bytes) : bytes_(bytes) {}

    bool atEnd() const { return position_ >= bytes_.size(); }
    // Whether only blank lines are left.
    bool onlyBlankLeft() const {
        return std::all_of(bytes_.begin() + std::ptrdiff_t(position_), bytes_.end(),
                           [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
    }
    // The next line without its line end; a truncated block where there is none.
    std::string_view next(const char* what) {
        if (atEnd()) {
            throw SphError("line " + std::to_string(number_ + 1) + ": the file ends where " + what +
                           " should be");
        }
        // Without a further line end find gives npos, and the minimum makes that the end of the
        // bytes, so a last line without one is read whole.
        const std::size_t end = std::min(bytes_.find('\n', position_), bytes_.size());
        std::string_view line = bytes_.substr(position_, end - position_);
        position_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        return line;
    }
    // The next line only if it starts with `word` (in any case).
    std::optional<std::string_view> nextIfStarts(std::string_view word) {
        // A line that does not match must stay for the next reader, so both the position and the
        // line number are put back: without the number, later messages would be one line off.
        const std::size_t saved = position_;
        const std::size_t savedNumber = number_;
        if (atEnd()) {
            return std::nullopt;
        }
        const std::string_view line = next("");
        // Blanks before the word are passed over, and only the start is compared: "  FREQUENCY:
        // 10" matches "frequency" and gives back ": 10".
        const std::size_t start = line.find_first_not_of(" \t");
        if (start != std::string_view::npos && line.size() - start >= word.size() &&
            std::equal(word.begin(), word.end(), line.begin() + std::ptrdiff_t(start),
                       [](char a, char b) {
                           return std::tolower(static_cast<unsigned char>(a)) ==
                                  std::tolower(static_cast<unsigned char>(b));
                       })) {
            return line.substr(start + word.size());
        }
        position_ = saved;
        number_ = savedNumber;
        return std::nullopt;
    }
    // Names the line last taken, so call it before taking another one.
    [[noreturn]] void fail(const std::string& what) const {
        throw SphError("line " + std::to_string(number_) + ": " + what);
    }

private:
    std::string_view bytes_;
    std::size_t position_ = 0;
    std::size_t number_ = 0;
};

// Runs of spaces and tabs count as one separator, so columns may be padded freely; a blank line
// gives no words.
std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t start = line.find_first_not_of(" \t");
    while (start != std::string_view::npos) {
        const std::size_t end = std::min(line.find_first_of(" \t", start), line.size());
        words.push_back(line.substr(start, end - start));
        start = line.find_first_not_of(" \t", end);
    }
    return words;
}

// The whole word must be a number: "1.5x" is refused for the rest it leaves unread, and infinities
// and NaN are refused too.
double realOf(std::string_view word, const Lines& lines) {
    double value = 0.0;
    const auto [end, error] = readDecimal(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || !std::isfinite(value)) {
        lines.fail("'" + std::string(word) + "' is not a number");
    }
    return value;
}

// Reading into an unsigned type lets from_chars take no sign, so "-1" fails, as does "12.0" for
// its unread ".0". A number too large for the type comes back as an error, not wrapped.
std::size_t countOf(std::string_view word, const Lines& lines) {
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size() || value > kMostModes) {
        lines.fail("'" + std::string(word) + "' is not a count of 0 to " +
                   std::to_string(kMostModes));
    }
    return value;
}

// A row of four reals: Re Q'1 Im Q'1 Re Q'2 Im Q'2.
SphPair pairOf(Lines& lines) {
    const std::vector<std::string_view> words = wordsOf(lines.next("a row of coefficients"));
    if (words.size() != 4) {
        lines.fail("a row of coefficients takes 4 numbers, not " + std::to_string(words.size()));
    }
    return {std::complex<double>{realOf(words[0], lines), realOf(words[1], lines)},
            std::complex<double>{realOf(words[2], lines), realOf(words[3], lines)}};
}

void readCounts(Lines& lines, SphBlock& block) {
    const std::vector<std::string_view> words = wordsOf(lines.next("NTHE NPHI NMAX MMAX"));
    if (words.size() != 4 && words.size() != 5) {
        lines.fail("NTHE NPHI NMAX MMAX takes 4 integers (or 5), not " +
                   std::to_string(words.size()));
    }
    block.thetaPoints = countOf(words[0], lines);
    block.phiPoints = countOf(words[1], lines);
    block.nMax = countOf(words[2], lines);
    block.mMax = countOf(words[3], lines);
    if (words.size() == 5) {
        // The fifth word is dropped but still has to be a count, so stray text in its place is
        // refused.
        static_cast<void>(countOf(words[4], lines));
    }
    // With MMAX at most NMAX every order has at least one row, as n starts at max(1, |m|).
    if (block.nMax == 0 || block.mMax > block.nMax) {
        lines.fail("NMAX must be 1 or more and MMAX at most NMAX");
    }
}

// Entry i of minus and plus belongs to n = max(1, m) + i. For m = 2 and nMax = 3 four rows are
// taken: n = 2 minus, plus, then n = 3 minus, plus. For m = 0 the three rows n = 1, 2, 3 all go to
// minus.
SphOrder orderOf(Lines& lines, std::size_t m, std::size_t nMax) {
    const std::vector<std::string_view> words = wordsOf(lines.next("the line |m| POWERM"));
    if (words.size() != 2) {
        lines.fail("the line |m| POWERM takes 2 numbers, not " + std::to_string(words.size()));
    }
    SphOrder order{countOf(words[0], lines), realOf(words[1], lines), {}, {}};
    // The orders must come as 0, 1, 2 and so on; a row too many or too few in the order before
    // often shows here.
    if (order.m != m) {
        lines.fail("|m| is " + std::string(words[0]) + " where " + std::to_string(m) +
                   " should be");
    }
    for (std::size_t n = std::max<std::size_t>(1, m); n <= nMax; ++n) {
        order.minus.push_back(pairOf(lines));
        if (m > 0) {
            order.plus.push_back(pairOf(lines));
        }
    }
    return order;
}

SphBlock blockOf(Lines& lines) {
    SphBlock block;
    block.text[0] = std::string(lines.next("the first text line"));
    block.text[1] = std::string(lines.next("the second text line"));
    if (const std::optional<std::string_view> rest = lines.nextIfStarts("frequency")) {
        // The first word that reads as a number wins: of "= 10.5 GHz" the "=" is passed over and
        // 10.5 kept, its unit unread. A line without a number is still taken and leaves the
        // frequency unset.
        for (const std::string_view word : wordsOf(*rest)) {
            double value = 0.0;
            const auto [end, error] = readDecimal(word.data(), word.data() + word.size(), value);
            if (error == std::errc{} && end == word.data() + word.size()) {
                block.frequency = value;
                break;
            }
        }
    }
    readCounts(lines, block);
    for (std::size_t i = 0; i < kDummyLines; ++i) {
        static_cast<void>(lines.next("a dummy line"));
    }
    for (std::size_t m = 0; m <= block.mMax; ++m) {
        block.orders.push_back(orderOf(lines, m, block.nMax));
    }
    return block;
}

}  // namespace

std::vector<SphBlock> readSph(std::string_view bytes) {
    Lines lines(bytes);
    std::vector<SphBlock> blocks;
    while (!lines.onlyBlankLeft()) {
        blocks.push_back(blockOf(lines));
    }
    // Reached with an empty file or one of blank lines alone, where the loop never ran.
    if (blocks.empty()) {
        throw SphError("line 1: no block of coefficients");
    }
    return blocks;
}

}  // namespace flaron::cli
