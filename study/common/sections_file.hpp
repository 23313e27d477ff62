#pragma once

// A horn's inner wall as a staircase of uniform circular sections, as an
// engineer gives it for a horn FLARON did not draw (a measured one, one from
// CAD): a CSV file with the header radius_<unit>,length_<unit> (mm, cm, in
// or m, the file's own, each column its own), then one row per section from
// the input guide (first) to the aperture guide (last); or, from Python, an
// N x 2 array of (radius, length) in the run's unit. The names and units
// of the header are read in any case, and the units in every spelling a
// run's unit takes (radius_MM, length_inches); a byte order mark before it
// is skipped. Blank lines and lines starting with # are skipped; a line may
// end in CR LF.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "modes/staircase.hpp"
#include "study/arguments.hpp"

namespace flaron {

// Most sections a horn takes: a profile of the most slots has 3001, and the
// work of each row is bounded by the mode count as well.
constexpr std::size_t kMostSections = 10'000;
// Largest sections file read: 10,000 rows of two numbers fit in far less.
constexpr std::size_t kMostSectionsFileBytes = 4 << 20;

// The sections in millimetres from the file's text; throws InputError naming
// `key` and the line for a file with no rows, a header without a unit or
// with a unit that is no length, a row that is not two numbers, a radius
// not above 0, a length below 0 or not finite, more than kMostSections
// rows. `name` says which file in the messages.
std::vector<modes::Section> parseSections(std::string_view text, std::string_view name,
                                          std::string_view key);

// The same from the file at `path`: a file, a device or a FIFO whose writer
// is there, read to its end. Refused where it cannot be read, its name holds
// a NUL byte, it is a FIFO with no writer (opened without waiting for one),
// or it is larger than kMostSectionsFileBytes.
std::vector<modes::Section> readSectionsFile(const std::string& path, std::string_view key);

// The sections of Python's rows of (radius, length) in a unit of
// `millimetresPerUnit`, checked as a file's rows are.
std::vector<modes::Section> sectionsOfRows(const TableGiven& rows, double millimetresPerUnit,
                                           std::string_view key);

}  // namespace flaron
