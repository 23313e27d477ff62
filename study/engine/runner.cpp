/*
 * Drives a study's run and words its messages. A run is prepared from the arguments, its header
 * goes to the sink, and its rows then pass through a RowEmitter, which empties cells that are not
 * numbers and drops repeated warnings. A run may also be made in parts: each part's rows are
 * packed with a key of the run, and merging accepts them when key, total and row numbers fit and
 * no row is doubled or missing. The lookups further down serve the wording, which turns {key} into
 * the front end's name for a parameter and escapes what cannot be printed.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>

#include "study/engine/study_run.hpp"
#include "study/run.hpp"

namespace flaron {
namespace {

#ifndef FLARON_NO_THREADS
// The machine's cores, or fewer where FLARON_THREADS (a whole number from 1)
// caps them, as a shared machine or a batch queue may want.
unsigned machineThreads() {
    // hardware_concurrency may return 0 where the count is unknown; the run still needs one
    // thread.
    const unsigned cores = std::max(std::thread::hardware_concurrency(), 1U);
    const char* cap = std::getenv("FLARON_THREADS");  // NOLINT(concurrency-mt-unsafe): read only
    if (cap == nullptr || *cap == '\0') {
        return cores;
    }
    char* end = nullptr;
    const unsigned long wanted = std::strtoul(cap, &end, 10);
    // Anything but a whole number is ignored rather than refused. On 8 cores "4" gives 4, "16"
    // gives 8, and "4x" or "0" leaves all 8.
    if (*end != '\0' || wanted == 0) {
        return cores;
    }
    return static_cast<unsigned>(std::min<unsigned long>(wanted, cores));
}
#endif

// Threads for a run: every core of the machine (a study's rows are
// independent), unless the caller or FLARON_THREADS says fewer.
unsigned threadsFor(const RunOptions& options) {
#ifdef FLARON_NO_THREADS
    // A build without threads (the browser page's, loaded from a file):
    // every row on the one thread there is.
    static_cast<void>(options);
    return 1U;
#else
    // The caller's count is taken as it stands: neither FLARON_THREADS nor the number of cores
    // limits it.
    if (options.threads != 0) {
        return options.threads;
    }
    return machineThreads();
#endif
}

}  // namespace

RowEmitter::RowEmitter(RunSink& sink, const RunOptions& options, std::vector<Column> columns,
                       const StudyDescription* study, Spelling spelling)
    : sink_(sink),
      options_(options),
      columns_(std::move(columns)),
      study_(study),
      spelling_(spelling),
      threads_(threadsFor(options)) {}

namespace {
// get_if is null for a cell of another kind, so text and empty cells pass as they are, and so does
// an infinity.
bool isNotANumber(const StudyCell& cell) {
    const auto* single = std::get_if<float>(&cell);
    const auto* wide = std::get_if<double>(&cell);
    return (single != nullptr && std::isnan(*single)) || (wide != nullptr && std::isnan(*wide));
}
}  // namespace

void RowEmitter::row(std::span<const StudyCell> cells) {
    // The usual row goes on uncopied; a copy is made just for a row that needs a cell emptied.
    if (std::none_of(cells.begin(), cells.end(), isNotANumber)) {
        sink_.row(cells);
        return;
    }
    std::vector<StudyCell> shown(cells.begin(), cells.end());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (isNotANumber(shown[i])) {
            shown[i] = std::monostate{};
            const std::string name = i < columns_.size() ? columns_[i].name : "a column";
            // The column's name is part of the kind, so each named column warns once however many
            // rows it is empty in. The warning reaches the sink before the row that caused it.
            warn("no number " + name, name +
                                          " is empty at some rows: the model's arithmetic gives "
                                          "no number there (not a number)");
        }
    }
    sink_.row(shown);
}

void RowEmitter::warn(const std::vector<StudyWarning>& warnings) {
    for (const StudyWarning& warning : warnings) {
        warn(warning.kind, warning.text);
    }
}

void RowEmitter::warn(const std::string& kind, const std::string& text) {
    // insert tells whether the kind is new. A later warning of the same kind is dropped even if
    // its text differs, so whatever should be told apart belongs in the kind. Without a study the
    // text keeps its {key} marks.
    if (kinds_.insert(kind).second) {
        sink_.warning(study_ == nullptr ? text : spelledText(text, *study_, spelling_));
    }
}

void RowEmitter::warnOffGrid(const SweepRead& sweep) {
    // A list has no STOP to miss, so it never warns here.
    if (!sweep.range || sweep.range->endsOnStop()) {
        return;
    }
    // The value named is the last one the sweep really takes, not the STOP typed.
    warn("off grid " + sweep.shown, "the sweep " + sweep.shown + " ends at " +
                                        shownOf(sweep.at(sweep.count() - 1)) +
                                        ": its STOP is not on the grid of its START and STEP");
}

void RowEmitter::checkInterrupt() const {
    if (options_.checkInterrupt) {
        options_.checkInterrupt();
    }
}

namespace {
// What a run's rows are made of: its study, the inputs as it uses them, the
// files asked for (a cut needs every row's far field) and the view.
std::string runKeyOf(const StudyDescription& study, const Arguments& arguments,
                     const RunHeader& header) {
    // Parts are matched by comparing this text whole. The files enter in the order they were asked
    // for, so the same files in another order make another key.
    std::string key = std::string(study.name) + "\n" + header.used.dump() + "\n" + arguments.view;
    for (const FileKind kind : arguments.files) {
        key += " " + std::to_string(static_cast<int>(kind));
    }
    return key;
}
// The study's run of the arguments; a refusal names the study it is of.
std::unique_ptr<StudyRun> preparedRun(const StudyDescription& study, const Arguments& arguments) {
    try {
        return study.prepare(arguments);
    } catch (InputError& error) {
        // Caught by reference and rethrown with a bare throw, the same error carries the study
        // onwards. inputErrorMessage needs it to spell the parameter's name; without it the bare
        // key is shown.
        error.setStudy(study);
        throw;
    }
}

}  // namespace

void runStudy(const StudyDescription& study, const Arguments& arguments, RunSink& sink,
              const RunOptions& options) {
    std::unique_ptr<StudyRun> run = preparedRun(study, arguments);
    RunHeader header = run->header();
    // The sink must have the header before any row, and before its columns are moved into the
    // emitter below.
    sink.begin(header);
    // Without made parts to match, the work of building the key is spared.
    const std::string key = options.madeParts.empty() ? "" : runKeyOf(study, arguments, header);
    RowEmitter emitter(sink, options, std::move(header.columns), &study, arguments.spelling);
    emitter.setRunKey(key);
    run->run(emitter);
}

std::optional<std::string> runStudyPart(const StudyDescription& study, const Arguments& arguments,
                                        RunPart part, RunSink& sink, const RunOptions& options) {
    // Parts count from 0: of 3 parts the indexes are 0, 1 and 2. Zero parts would make partRows
    // divide by zero.
    if (part.parts == 0 || part.index >= part.parts) {
        throw std::invalid_argument("part " + std::to_string(part.index) + " of " +
                                    std::to_string(part.parts) + " is no part of a run");
    }
    std::unique_ptr<StudyRun> run = preparedRun(study, arguments);
    RunHeader header = run->header();
    sink.begin(header);
    const std::string key = runKeyOf(study, arguments, header);
    // A copy, so that the caller's options keep their parts.
    RunOptions alone = options;
    alone.madeParts = {};  // a part makes its rows
    RowEmitter emitter(sink, alone, std::move(header.columns), &study, arguments.spelling);
    emitter.makePart(part);
    emitter.setRunKey(key);
    // PartMade is a signal, not a failure: it leaves the run once the emitter holds the part's
    // bytes. A run that returns without it yields none, though the sink has had its header either
    // way.
    try {
        run->run(emitter);
    } catch (const PartMade&) {
        return emitter.partBytes();
    }
    return std::nullopt;
}

PartRows partRows(std::size_t count, RunPart part) {
    const std::size_t stride = part.parts;
    const std::size_t first = part.index;
    // Rows are dealt out in turn, the division rounding up. Of 10 rows in 3 parts, part 1 has (10
    // - 1 + 2) / 3 = 3 rows (1, 4, 7) and part 0 has 4. The test of first keeps the unsigned
    // subtraction from wrapping where there are more parts than rows; such a part has 0.
    return {first, stride, first < count ? (count - first + stride - 1) / stride : 0};
}

std::string partOfRows(const std::string& runKey, const PartRows& which, std::size_t total,
                       const std::vector<std::string>& rows) {
    RowBytesWriter writer;
    // rowsOfParts reads these fields in this order and at these widths; change both together.
    writer(runKey, std::uint64_t(which.first), std::uint64_t(which.stride), std::uint64_t(total),
           rows);
    return writer.bytes();
}

namespace {
// A part's rows put in their places among the run's.
void placeRows(std::vector<std::string>& partRows, const PartRows& which,
               std::vector<std::string>& rows, std::vector<bool>& given) {
    for (std::size_t k = 0; k < partRows.size(); ++k) {
        // The caller has checked that the last row lies within the run, so the indexing here needs
        // no check of its own.
        const std::size_t row = which.at(k);
        if (given[row]) {
            throw std::invalid_argument("row " + std::to_string(row) +
                                        " is in two of the parts given");
        }
        given[row] = true;
        rows[row] = std::move(partRows[k]);
    }
}
}  // namespace

std::vector<std::string> rowsOfParts(std::span<const std::string> parts, const std::string& runKey,
                                     std::size_t total) {
    std::vector<std::string> rows(total);
    std::vector<bool> given(total, false);
    for (const std::string& part : parts) {
        RowBytesReader reader(part);
        std::string partKey;
        std::uint64_t first = 0;
        std::uint64_t stride = 0;
        std::uint64_t partTotal = 0;
        std::vector<std::string> partRows;
        // Throws by itself where the bytes end short of the fields.
        reader(partKey, first, stride, partTotal, partRows);
        if (partKey != runKey) {
            throw std::invalid_argument(
                "a part given is of another run (other inputs, files or format)");
        }
        // The last row, first + (n - 1) * stride, must lie below total; it is put as a division so
        // that large numbers read from the bytes cannot overflow. With total 10, first 1 and
        // stride 3, (10 - 1 - 1) / 3 = 2 admits 3 rows and refuses 4. A part without rows fits at
        // any first, as partRows makes one when parts outnumber rows.
        const bool fits =
            stride > 0 && (partRows.empty() || (first < total && (partRows.size() - 1) <=
                                                                     (total - 1 - first) / stride));
        if (!reader.atEnd() || partTotal != total || !fits) {
            throw std::invalid_argument("a part given is not one of this run's " +
                                        std::to_string(total) + " rows");
        }
        const PartRows which{std::size_t(first), std::size_t(stride), partRows.size()};
        placeRows(partRows, which, rows, given);
    }
    // Doubled rows were refused while placing, so with no gap left each row has come from exactly
    // one part.
    const auto missing = std::find(given.begin(), given.end(), false);
    if (missing != given.end()) {
        throw std::invalid_argument("row " + std::to_string(missing - given.begin()) +
                                    " is in none of the parts given");
    }
    return rows;
}

std::optional<std::size_t> columnPlace(std::span<const Column> columns, std::string_view quantity,
                                       std::optional<std::size_t> level) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // Levels compare as optionals: a search without a level finds just a column that has none.
        if (columns[i].quantity == quantity && columns[i].level == level) {
            return i;
        }
    }
    return std::nullopt;
}

// The pointer leads into the study's own parameters; it is null for an unknown key, which callers
// must test.
const Parameter* parameterOf(const StudyDescription& study, std::string_view key) {
    for (const Parameter& parameter : study.parameters) {
        if (parameter.key == key) {
            return &parameter;
        }
    }
    return nullptr;
}

std::string optionOf(const Parameter& parameter) {
    return "--" + std::string(parameter.key);
}

// A keyword of its own is used whole, with no unit added. Otherwise a key "slot-width" in "mm"
// becomes "slot_width_mm".
std::string keywordOf(const Parameter& parameter) {
    if (!parameter.keyword.empty()) {
        return std::string(parameter.keyword);
    }
    std::string keyword(parameter.key);
    std::replace(keyword.begin(), keyword.end(), '-', '_');
    return parameter.unit.empty() ? keyword : keyword + "_" + std::string(parameter.unit);
}

const StudyDescription* studyNamed(std::string_view name) {
    for (const StudyDescription* study : studyDescriptions()) {
        if (study->name == name) {
            return study;
        }
    }
    return nullptr;
}

std::string spelledText(std::string_view text, const StudyDescription& study, Spelling spelling) {
    std::string spelled;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // With a parameter "width", "{width} is small" becomes "--width is small" on the command
        // line. A brace that is unclosed or names no parameter is copied as one character and the
        // scan goes on right after it, so "{a {width}" still has its second mark spelled.
        const std::size_t close = text[i] == '{' ? text.find('}', i) : std::string_view::npos;
        const Parameter* named = close == std::string_view::npos
                                     ? nullptr
                                     : parameterOf(study, text.substr(i + 1, close - i - 1));
        if (named != nullptr) {
            spelled += spelling == Spelling::CommandLine ? optionOf(*named) : keywordOf(*named);
            // The loop's own increment then steps past the closing brace.
            i = close;
        } else {
            spelled += text[i];
        }
    }
    return spelled;
}

std::string inputErrorMessage(const InputError& error, Spelling spelling) {
    const auto named = [&](std::string_view key) -> const Parameter* {
        return error.study() == nullptr ? nullptr : parameterOf(*error.study(), key);
    };
    const auto spelled = [&](std::string_view key) -> std::string {
        const Parameter* parameter = named(key);
        if (parameter == nullptr) {
            return std::string(key);
        }
        return spelling == Spelling::CommandLine ? optionOf(*parameter) : keywordOf(*parameter);
    };
    // {key} in the detail names another parameter.
    const std::string detail = error.study() == nullptr
                                   ? error.detail()
                                   : spelledText(error.detail(), *error.study(), spelling);
    // An error of no one parameter is its detail alone.
    if (error.key().empty()) {
        return printableText(detail);
    }
    std::string name = spelled(error.key());
    if (!error.qualifier().empty()) {
        name += " " + std::string(error.qualifier());
    }
    // Escaped last, so that name, qualifier and detail are all covered.
    return printableText(name + ": " + detail);
}

namespace {
// The length of the UTF-8 sequence of a printable character at `at` (a C1
// control, an overlong form, a surrogate or a byte of no UTF-8: 0).
std::size_t printableSequence(std::string_view text, std::size_t at) {
    // char may be signed, which would make bytes from 0x80 up negative and fail the comparisons
    // below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead >= 0x20 && lead < 0x7f) {
        return 1;
    }
    // The leads left out cannot start a character: 0x80 to 0xbf continue one, 0xc0 and 0xc1 would
    // be overlong, and 0xf5 up lies beyond U+10FFFF.
    const std::size_t length = lead >= 0xc2 && lead <= 0xdf   ? 2
                               : lead >= 0xe0 && lead <= 0xef ? 3
                               : lead >= 0xf0 && lead <= 0xf4 ? 4
                                                              : 0;
    if (length == 0 || at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) {
            return 0;
        }
    }
    // The second byte decides these cases, and the length check has made sure it exists. For
    // example c2 85 is the control U+0085, e0 9f would encode a value below U+0800, ed a0 starts a
    // surrogate, and f4 90 passes U+10FFFF.
    const bool c1 = lead == 0xc2 && byte(at + 1) < 0xa0;
    const bool overlong =
        (lead == 0xe0 && byte(at + 1) < 0xa0) || (lead == 0xf0 && byte(at + 1) < 0x90);
    const bool surrogate = lead == 0xed && byte(at + 1) >= 0xa0;
    const bool beyond = lead == 0xf4 && byte(at + 1) >= 0x90;
    return c1 || overlong || surrogate || beyond ? 0 : length;
}
}  // namespace

// Keeps printable characters and escapes the rest, so the result is one line. A refused sequence
// is escaped by its first byte and the scan resumes at the next, so c2 85 comes out as \xc2\x85
// and a good character after a stray byte survives. A backslash in the text is not doubled, so the
// escapes cannot be reversed with certainty.
std::string printableText(std::string_view text) {
    std::string line;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = printableSequence(text, i);
        if (length > 0) {
            line.append(text.substr(i, length));
            i += length;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            line += "\\n";
        } else if (byte == '\t') {
            line += "\\t";
        } else {
            constexpr std::string_view kHex = "0123456789abcdef";
            line += "\\x";
            line += kHex[byte >> 4U];
            line += kHex[byte & 0xfU];
        }
        ++i;
    }
    return line;
}

}  // namespace flaron
