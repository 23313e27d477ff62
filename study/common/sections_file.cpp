/*
 * Reads a horn's wall as pairs of radius and length, from a text file or from rows already given
 * as numbers, and returns them in millimetres. For a file, boundedFileText loads the whole text
 * under a size limit, then parseSections takes the units from the header line and converts each
 * line after it. Both ways share checkedSection and checkCount, so they accept the same values and
 * numbers of sections. Every refusal is an InputError under the caller's key, with the line or row
 * where there is one.
 */
#include "study/common/sections_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>

#include "numeric/decimal_text.hpp"
#include "study/engine/length_unit.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

// Strips spaces and tabs only. A text of nothing else returns early, since the arithmetic below
// needs a first character to count from.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The two fields of a line split at its one comma; none where it has not
// exactly one.
std::optional<std::pair<std::string_view, std::string_view>> twoFields(std::string_view line) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos || line.find(',', comma + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return std::pair{trimmed(line.substr(0, comma)), trimmed(line.substr(comma + 1))};
}

// Millimetres in one of a header's unit: "radius_mm" with quantity
// "radius".
double headerUnit(std::string_view field, std::string_view quantity, const std::string& where,
                  std::string_view key) {
    const std::string prefix = std::string(quantity) + "_";
    // The quantity's case doesn't matter, so "Radius_mm" passes. Equal sizes mean that nothing
    // follows the underscore, as in "radius_", and that is refused too.
    if (lowerCase(field.substr(0, prefix.size())) != prefix || field.size() == prefix.size()) {
        throw InputError(key, where + ": the header is " + std::string(quantity) + "_<unit>," +
                                  "... (mm, cm, in or m), not '" + printableText(field) + "'");
    }
    const std::string_view unitWord = field.substr(prefix.size());
    const std::optional<LengthUnit> unit = lengthUnitNamed(unitWord);
    if (!unit) {
        throw InputError(key, where + ": '" + printableText(unitWord) +
                                  "' is no unit of length (mm, cm, in or m)");
    }
    return millimetresPerUnit(*unit);
}

std::optional<double> numberOf(std::string_view text) {
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto read = readDecimal(text.data(), end, value);
    // The number must fill the whole field: "12mm" stops at the m, short of the end, and is
    // refused.
    if (text.empty() || read.ec != std::errc() || read.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// A section checked: the radius above 0 and the length 0 or more, both
// finite.
modes::Section checkedSection(double radiusMm, double lengthMm, const std::string& where,
                              std::string_view key) {
    // The caller converts before this test, so a number that was finite as typed but overflows in
    // millimetres is caught: 1e308 m times 1000 is infinite.
    if (!(std::isfinite(radiusMm) && radiusMm > 0.0)) {
        throw InputError(key, where + ": a radius is a finite length above 0");
    }
    if (!(std::isfinite(lengthMm) && lengthMm >= 0.0)) {
        throw InputError(key, where + ": a length is finite and 0 or more");
    }
    return {radiusMm, lengthMm};
}

void checkCount(std::size_t count, std::string_view name, std::string_view key) {
    if (count == 0) {
        throw InputError(key, std::string(name) + " holds no sections");
    }
    if (count > kMostSections) {
        throw InputError(key, std::string(name) + " holds more than " +
                                  std::to_string(kMostSections) + " sections");
    }
}

// Closes a descriptor when it goes.
class Descriptor {
public:
    // Takes over the descriptor. A negative one, from a failed open, is held too and never closed.
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    // A copy would close the same number twice, and by then it might belong to another open file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

private:
    int descriptor_;
};

[[noreturn]] void cannotRead(const std::string& name, int error, std::string_view key) {
    throw InputError(key, "cannot read " + name + ": " + std::strerror(error));
}

// What one read(2) gave: its count (0 at the end) or its error.
struct Chunk {
    std::size_t count = 0;
    int error = 0;
};

// Retries a read that a signal broke off. Other errors, EAGAIN among them, go back to the caller,
// who knows whether they matter.
Chunk readChunk(int descriptor, char* into, std::size_t room) {
    ssize_t count = -1;
    do {
        count = ::read(descriptor, into, room);
    } while (count < 0 && errno == EINTR);
    return count < 0 ? Chunk{0, errno} : Chunk{std::size_t(count), 0};
}

// The text of a file, a FIFO or a device, at most kMostSectionsFileBytes.
// It is opened without waiting: a FIFO with no writer would hold the open
// (and then read nothing) until a writer came, so it is refused; one whose
// writer is there is read to its end.
std::string boundedFileText(const std::string& path, const std::string& name,
                            std::string_view key) {
    // O_CLOEXEC keeps the descriptor from programs started meanwhile, and O_NOCTTY keeps a
    // terminal given as the path from becoming the controlling one.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        cannotRead(name, errno, key);
    }
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) {
        cannotRead(name, errno, key);
    }
    // One byte more than the bound, so that a larger file shows.
    std::string text(kMostSectionsFileBytes + 1, '\0');
    std::size_t filled = 0;
    if (S_ISFIFO(status.st_mode)) {
        // Without waiting, a FIFO reads its end only when no writer holds it.
        const Chunk first = readChunk(file.get(), text.data(), text.size());
        if (first.error == 0 && first.count == 0) {
            throw InputError(key, name + " is a FIFO with no writer: start the writer first");
        }
        // EAGAIN means that a writer holds the FIFO but has sent nothing yet, so reading goes on
        // below with nothing filled.
        if (first.error != 0 && first.error != EAGAIN) {
            cannotRead(name, first.error, key);
        }
        filled = first.count;
    }
    // Back to waiting reads: without this, a writer slower than the loop would show as EAGAIN and
    // be reported as a failure.
    const int flags = ::fcntl(file.get(), F_GETFL);
    if (flags < 0 || ::fcntl(file.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        cannotRead(name, errno, key);
    }
    // A pipe may hand over less than asked for, so only a count of 0 is the end. The loop also
    // stops when the buffer is full, which means the bound was passed.
    while (filled < text.size()) {
        const Chunk chunk = readChunk(file.get(), text.data() + filled, text.size() - filled);
        if (chunk.error != 0) {
            cannotRead(name, chunk.error, key);
        }
        if (chunk.count == 0) {
            break;
        }
        filled += chunk.count;
    }
    if (filled > kMostSectionsFileBytes) {
        throw InputError(
            key, name + " is larger than " + std::to_string(kMostSectionsFileBytes >> 20) + " MiB");
    }
    // Cuts off the zero bytes the buffer was made with, which would otherwise be parsed as text.
    text.resize(filled);
    return text;
}

}  // namespace

std::vector<modes::Section> parseSections(std::string_view text, std::string_view name,
                                          std::string_view key) {
    // A spreadsheet's UTF-8 export may begin with a byte order mark.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the header's first field and "radius" would not be
    // recognised.
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::vector<modes::Section> sections;
    std::optional<std::pair<double, double>> units;  // mm per unit of radius, of length
    std::size_t lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        // Blank and comment lines count as well, so the number in a message is the one an editor
        // shows.
        ++lineNumber;
        // Removes the carriage return of a Windows line end before trimming, which knows only
        // spaces and tabs.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = trimmed(line);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const std::string where = std::string(name) + " line " + std::to_string(lineNumber);
        const auto fields = twoFields(line);
        if (!fields) {
            throw InputError(key, where + ": a line holds two fields, radius and length");
        }
        // The first line that is neither blank nor a comment must be the header. Each column has
        // its own unit: under "radius_in,length_mm", the line "2,5" becomes 50.8 mm and 5 mm.
        if (!units) {
            units = {headerUnit(fields->first, "radius", where, key),
                     headerUnit(fields->second, "length", where, key)};
            continue;
        }
        const std::optional<double> radius = numberOf(fields->first);
        const std::optional<double> length = numberOf(fields->second);
        if (!radius || !length) {
            throw InputError(key, where + ": '" + printableText(line) + "' is not two numbers");
        }
        // Counts the section about to be added, so the list never grows past the limit and a long
        // file is refused at the first line too many.
        checkCount(sections.size() + 1, name, key);
        sections.push_back(
            checkedSection(*radius * units->first, *length * units->second, where, key));
    }
    // Catches a text without sections, such as an empty one or a header alone.
    checkCount(sections.size(), name, key);
    return sections;
}

std::vector<modes::Section> readSectionsFile(const std::string& path, std::string_view key) {
    const std::string name = "'" + printableText(path) + "'";
    // The system call takes a C string, which ends at the first NUL, so a shorter path than the
    // one given would be opened.
    if (path.find('\0') != std::string::npos) {
        throw InputError(key, "cannot read " + name + ": the name holds a NUL byte");
    }
    return parseSections(boundedFileText(path, name, key), name, key);
}

std::vector<modes::Section> sectionsOfRows(const TableGiven& rows, double millimetresPerUnit,
                                           std::string_view key) {
    if (rows.columns != 2) {
        throw InputError(key, "takes rows of two values, radius and length");
    }
    // The values lie row after row, so row i holds its radius at 2i and its length at 2i + 1: row
    // 3 reads values 6 and 7. Rows in messages count from 0.
    const std::size_t count = rows.values.size() / 2;
    checkCount(count, "the array", key);
    std::vector<modes::Section> sections;
    sections.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        sections.push_back(checkedSection(rows.values[2 * i] * millimetresPerUnit,
                                          rows.values[2 * i + 1] * millimetresPerUnit,
                                          "row " + std::to_string(i), key));
    }
    return sections;
}

}  // namespace flaron
