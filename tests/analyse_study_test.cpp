// The analysis study: the sections an engineer gives (a file's text or
// Python's rows) read strictly, and its runs against the model: a profile's
// horn and the same horn as sections give one row, the band's default
// frequencies, the rows it flags and the bounds of its mode count; the
// dish's one focus (its grammar, the free focus the best worst aperture
// efficiency, the phase centre's focus that row's phase centre), the dish's
// figures by their formulas, and a cross-polar peak on the search's bound.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "case_name.hpp"
#include "model/horn_analysis.hpp"
#include "study/common/sections_file.hpp"
#include "study/flaron.hpp"

namespace flaron {
namespace {

// An empty list can stand for a refusal because a text without sections is itself refused, so no
// accepted text needs one as its expected result.
struct SectionsCase {
    std::string text;
    std::vector<modes::Section> expected;  // empty: refused
    std::string mention;                   // in the refusal
    const char* why;
};

// GoogleTest finds this by the argument's namespace and prints the reason in place of the struct's
// bytes; nothing here calls it by name, hence maybe_unused.
[[maybe_unused]] void PrintTo(const SectionsCase& c, std::ostream* out) {
    *out << c.why;
}

class SectionsText : public ::testing::TestWithParam<SectionsCase> {};

// A case takes one of two ways: a refusal has to carry the key passed in and the expected words,
// and an accepted text has to give the same sections in the same order.
TEST_P(SectionsText, AreReadInTheFilesUnitsOrRefusedNamingTheLine) {
    const SectionsCase& c = GetParam();
    if (c.expected.empty()) {
        try {
            parseSections(c.text, "'h.csv'", "sections");
            ADD_FAILURE() << c.why << ": accepted";
        } catch (const InputError& error) {
            // The key is the third argument of parseSections, the parameter at fault, and is kept
            // apart from the detail, which says what is wrong in the text.
            EXPECT_EQ(error.key(), "sections") << c.why;
            EXPECT_NE(error.detail().find(c.mention), std::string::npos)
                << c.why << ": " << error.detail();
        }
        return;
    }
    const std::vector<modes::Section> read = parseSections(c.text, "'h.csv'", "sections");
    // ASSERT rather than EXPECT, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(read.size(), c.expected.size()) << c.why;
    for (std::size_t i = 0; i < read.size(); ++i) {
        EXPECT_DOUBLE_EQ(read[i].radius, c.expected[i].radius) << c.why << ", row " << i;
        EXPECT_DOUBLE_EQ(read[i].length, c.expected[i].length) << c.why << ", row " << i;
    }
}

const std::vector<SectionsCase> kSectionsCases{
    {"radius_mm,length_mm\n11.5,12\n20,2.4\n", {{11.5, 12.0}, {20.0, 2.4}}, "", "millimetres"},
    {"radius_in,length_cm\r\n1,2\r\n", {{25.4, 20.0}}, "", "each column its unit, CR LF"},
    {"# measured\n\n radius_m , length_m \n0.01,0\n", {{10.0, 0.0}}, "", "comments, blanks, m"},
    {"radius_mm,length_mm\n", {}, "holds no sections", "a header and no rows"},
    {"", {}, "holds no sections", "an empty file"},
    {"radius,length\n1,1\n", {}, "line 1: the header is radius_<unit>", "a header without a unit"},
    {"radius_deg,length_mm\n1,1\n", {}, "'deg' is no unit of length", "a unit that is no length"},
    {"length_mm,radius_mm\n1,1\n", {}, "the header is radius_<unit>", "the columns swapped"},
    {"radius_mm,length_mm\n0,1\n", {}, "line 2: a radius is a finite length above 0", "radius 0"},
    {"radius_mm,length_mm\n-3,1\n", {}, "a radius is a finite length above 0", "radius below 0"},
    {"radius_mm,length_mm\n3,-1\n", {}, "a length is finite and 0 or more", "length below 0"},
    {"radius_mm,length_mm\n3,inf\n", {}, "a length is finite", "an infinite length"},
    {"radius_mm,length_mm\nnan,1\n", {}, "a radius is a finite length", "a radius not a number"},
    {"radius_mm,length_mm\n3,1,2\n", {}, "line 2: a line holds two fields", "three fields"},
    {"radius_mm,length_mm\n3;1\n", {}, "a line holds two fields", "no comma"},
    {"radius_mm,length_mm\n3x,1\n", {}, "'3x,1' is not two numbers", "a malformed number"},
    {"radius_mm,length_mm\n1e400,1\n", {}, "not two numbers", "out of range"},
    {"\xEF\xBB\xBFradius_mm,length_mm\n1,2\n", {{1.0, 2.0}}, "", "a byte order mark first"},
    {"RADIUS_MM,Length_In\n1,1\n", {{1.0, 25.4}}, "", "names and units in any case"},
    {"radius_Millimetres,length_CM\n1,1\n", {{1.0, 10.0}}, "", "units spelt as --unit takes them"},
    {"radius_mm,length_mm\n\xEF\xBB\xBF"
     "1,1\n",
     {},
     "not two numbers",
     "a mark inside is no digit"},
    {"radii_mm,length_mm\n1,1\n", {}, "the header is radius_<unit>", "another name"},
};
// Each case's test name is built from its index and its reason, so a failure points to the row of
// the table.
INSTANTIATE_TEST_SUITE_P(EachText, SectionsText, ::testing::ValuesIn(kSectionsCases),
                         [](const ::testing::TestParamInfo<SectionsCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

TEST(SectionsText, ManySectionsAndPythonsRowsAreBounded) {
    std::string text = "radius_mm,length_mm\n";
    // The <= writes kMostSections + 1 rows, one more than is allowed, each of them valid, so that
    // the count alone is at fault.
    for (std::size_t i = 0; i <= kMostSections; ++i) {
        text += "1,1\n";
    }
    EXPECT_THROW(parseSections(text, "'h.csv'", "sections"), InputError);
    // A TableGiven is a flat list of values and the number of columns they fill: here one row of
    // three columns, then no rows at all, then a row whose length is negative.
    EXPECT_THROW(sectionsOfRows({{1.0, 2.0, 3.0}, 3}, 1.0, "sections"), InputError);
    EXPECT_THROW(sectionsOfRows({{}, 2}, 1.0, "sections"), InputError);
    EXPECT_THROW(sectionsOfRows({{1.0, -2.0}, 2}, 1.0, "sections"), InputError);
    // The second argument is the millimetres in one unit: a row of 1 and 2 with 25.4 gives a
    // radius of 25.4 and a length of 50.8.
    const std::vector<modes::Section> inches = sectionsOfRows({{1.0, 2.0}, 2}, 25.4, "sections");
    EXPECT_DOUBLE_EQ(inches.front().radius, 25.4);
    EXPECT_DOUBLE_EQ(inches.front().length, 50.8);
    // A path that does not exist and one that is a directory both come back as an InputError, the
    // same type a malformed text gives.
    EXPECT_THROW(readSectionsFile("/nonexistent/h.csv", "sections"), InputError);
    EXPECT_THROW(readSectionsFile("/", "sections"), InputError);
}

// A scratch folder holding a horn's sections file and a FIFO, removed when
// the object goes.
class SectionsFolder {
public:
    SectionsFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "flaron-sections-XXXXXX").string();
        // mkdtemp writes the name it chose over the X's in place, so the pattern must be a
        // writable string and is the folder's path afterwards.
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path_ = pattern;
        // The stream is a temporary, closed at the end of the statement, so the text is in the
        // file before a test reads it.
        std::ofstream(path_ / "h.csv") << kHorn;
        if (::mkfifo((path_ / "fifo").c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo failed");
        }
    }
    ~SectionsFolder() {
        // The overload taking an error code does not report a failed removal by throwing, which
        // from a destructor would end the process.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // The object owns its folder: a copy's destructor would remove it while the other still uses
    // it.
    SectionsFolder(const SectionsFolder&) = delete;
    SectionsFolder& operator=(const SectionsFolder&) = delete;
    std::string file(const char* name) const { return (path_ / name).string(); }

    // Two sections, with radii 8 and 14 mm. The FIFO test sends this same text, so both ways of
    // reading can be held to one horn.
    static constexpr std::string_view kHorn = "radius_mm,length_mm\n8,10\n14,20\n";

private:
    std::filesystem::path path_;
};

// The read of a FIFO, which a test ends where it still waits after ten
// seconds (by opening the FIFO for writing), so that a read that would hang
// fails instead.
std::future<std::vector<modes::Section>> readWithin(const std::string& fifo) {
    // The launch policy forces a thread of its own; a deferred read would not start until get(),
    // and the timed wait below could not see it finish.
    auto reading =
        std::async(std::launch::async, [fifo] { return readSectionsFile(fifo, "sections"); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "the read of " << fifo << " waits";
        // Opening to write lets the waiting reader's open return, and closing then gives it the
        // end of the file. Without that the future's destructor, which joins the thread, would
        // hang the test. O_NONBLOCK makes this open fail rather than wait should the reader have
        // gone in the meantime.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        ::close(writer);
    }
    return reading;
}

// A sections file's name with a NUL byte is refused, not cut short at it;
// a FIFO whose writer is there is read to its end, and one with no writer
// is refused at once rather than waited on.
TEST(SectionsFile, IsReadWhereItCanBeAndRefusedWithoutWaitingWhereNot) {
    const SectionsFolder folder;
    // The plain file comes first, so that the refusal of the longer name below is due to the NUL
    // byte and not to a missing file.
    EXPECT_EQ(readSectionsFile(folder.file("h.csv"), "sections").size(), 2U);
    try {
        // The length is given because a string built from the bare literal would end at its first
        // byte, the NUL, and add nothing to the name.
        readSectionsFile(folder.file("h.csv") + std::string("\0x", 2), "sections");
        ADD_FAILURE() << "a name with a NUL byte read";
    } catch (const InputError& error) {
        EXPECT_NE(error.detail().find("NUL byte"), std::string::npos) << error.detail();
    }

    try {
        // get() throws the reader thread's exception again in this thread, where the catch can see
        // it.
        readWithin(folder.file("fifo")).get();
        ADD_FAILURE() << "a FIFO with no writer read";
    } catch (const InputError& error) {
        EXPECT_NE(error.detail().find("a FIFO with no writer"), std::string::npos)
            << error.detail();
    }

    // A writer that holds the FIFO open (read and write, so that the open
    // does not wait) while the reader takes its text, then lets go.
    const int writer = ::open(folder.file("fifo").c_str(), O_RDWR);
    ASSERT_GE(writer, 0);
    // The text fits in the pipe's buffer, so the write returns before there is a reader; the count
    // is checked so that a partial write does not pass for a short horn.
    ASSERT_EQ(::write(writer, SectionsFolder::kHorn.data(), SectionsFolder::kHorn.size()),
              ssize_t(SectionsFolder::kHorn.size()));
    auto reading = std::async(std::launch::async,
                              [&] { return readSectionsFile(folder.file("fifo"), "sections"); });
    // FIONREAD gives the bytes still in the pipe. Starting at 1 makes the loop ask at least once,
    // and it ends when the reader has taken the text or after 5000 waits of 2 ms, some ten
    // seconds. Closing earlier could drop the text: a pipe with no end open loses what it holds.
    int unread = 1;
    for (int wait = 0; wait < 5000 && unread > 0; ++wait) {
        ::ioctl(writer, FIONREAD, &unread);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ::close(writer);
    // With the writer closed the reader meets the end of the file and can return, so a read still
    // waiting here is a failure.
    ASSERT_EQ(reading.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    const std::vector<modes::Section> read = reading.get();
    ASSERT_EQ(read.size(), 2U);
    EXPECT_DOUBLE_EQ(read.back().radius, 14.0);
}

// A run's rows as text, its warnings, and its tables by name.
class KeepingSink : public RunSink {
public:
    // The columns are kept because cell() finds a figure by its column's name, which leaves the
    // tests independent of the order of the columns.
    void begin(const RunHeader& header) override { columns = header.columns; }
    // Cells are kept as text, so flags, empty cells and numbers compare alike; tests that need a
    // number turn it back with std::stod.
    void row(std::span<const StudyCell> cells) override {
        std::vector<std::string> row;
        for (const StudyCell& cell : cells) {
            row.push_back(shortestDecimal(cell));
        }
        rows.push_back(row);
    }
    // The text arrives as a view, so a string of its own is stored for reading after the run.
    void warning(std::string_view text) override { warnings.emplace_back(text); }
    // Side tables are counted by name and their cells dropped. A table without rows gets no entry,
    // and at() on its name throws.
    void tableRow(std::string_view name, std::span<const StudyCell> /*cells*/) override {
        ++tableRows[std::string(name)];
    }
    void finish(const StudySummary& done) override { summary = done; }

    // An unknown name gives "no column", which fails a comparison of text with both strings in
    // view and makes std::stod throw. A row beyond the last throws as well.
    std::string cell(std::size_t row, std::string_view name) const {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i].name == name) {
                return rows.at(row).at(i);
            }
        }
        return "no column";
    }

    std::vector<Column> columns;
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> warnings;
    std::map<std::string, std::size_t> tableRows;
    StudySummary summary;
};

// Runs the study as the command line would, into a fresh sink, so no run sees another's rows. A
// refusal leaves as an InputError for the caller to catch; the sink is then lost with whatever it
// had received.
KeepingSink analyse(std::map<std::string, GivenValue, std::less<>> given) {
    KeepingSink sink;
    runStudy(*studyNamed("analyse"),
             {.spelling = Spelling::CommandLine, .view = "table", .given = std::move(given)}, sink);
    return sink;
}

// The shared horn, its values as text in the command line's manner. Tests copy it and change or
// add entries, so whatever is not named in a test is as given here.
const std::map<std::string, GivenValue, std::less<>> kSmallProfile{
    {"band", "11:13"}, {"aperture", "30"}, {"slant", "160"}, {"modes", "24"}};

TEST(AnalyseStudy, AProfilesHornAndItsSectionsGiveOneRow) {
    auto byProfile = kSmallProfile;
    // Frequencies given here take the place of the band's default ones, so the run has two rows;
    // the band still shapes the profile.
    byProfile["frequency"] = "11.5,12.5";
    const KeepingSink profiled = analyse(byProfile);
    // The same horn as sections of its profile, in inches.
    KeepingSink drawn;
    runStudy(*studyNamed("profile"),
             {.spelling = Spelling::CommandLine,
              .view = "sections",
              .given = {{"band", "11:13"}, {"aperture", "30"}, {"slant", "160"}}},
             drawn);
    // Two columns, radius then length, filled row after row; the list has to grow by pairs.
    TableGiven rows{{}, 2};
    // The drawn sections are in millimetres and are divided by 25.4, which the unit "in" undoes on
    // reading. Both steps round, so the two runs are compared within 1e-9 rather than for
    // equality.
    for (const std::vector<std::string>& row : drawn.rows) {
        rows.values.push_back(std::stod(row[0]) / 25.4);
        rows.values.push_back(std::stod(row[1]) / 25.4);
    }
    const KeepingSink sectioned =
        analyse({{"sections", rows}, {"unit", "in"}, {"frequency", "11.5,12.5"}, {"modes", "24"}});
    // The loop below reads rows 0 and 1, so a run with another number of rows stops the test here.
    ASSERT_EQ(profiled.rows.size(), 2U);
    for (std::size_t row = 0; row < 2; ++row) {
        for (const char* name : {"return_loss_db", "directivity_dbi", "te11_power"}) {
            EXPECT_NEAR(std::stod(sectioned.cell(row, name)), std::stod(profiled.cell(row, name)),
                        1e-9)
                << name;
        }
    }
    // With two frequencies, the touchstone table holds one row for each and the patterns table 361
    // for each.
    EXPECT_EQ(profiled.tableRows.at("touchstone"), 2U);
    EXPECT_EQ(profiled.tableRows.at("patterns"), 2U * 361U) << "both ends and the centre";
}

TEST(AnalyseStudy, AProfileWithoutFrequenciesRunsItsBandAndFlagsWhatTheModelCannot) {
    auto given = kSmallProfile;
    given["modes"] = "12";
    const KeepingSink band = analyse(given);
    // From 11 to 13 GHz with both ends included, 201 rows are 200 steps of 0.01 GHz, so row 100 is
    // at 11 + 100 x 0.01 = 12 GHz.
    ASSERT_EQ(band.rows.size(), 201U);
    EXPECT_EQ(band.cell(0, "frequency_ghz"), "11");
    EXPECT_EQ(band.cell(100, "frequency_ghz"), "12");
    EXPECT_EQ(band.cell(200, "frequency_ghz"), "13");
    EXPECT_TRUE(band.summary.object.contains("return_loss_band"));
    // Below the input guide's cut-off: the row is flagged and empty, with
    // its warning; the convergence check adds its column.
    auto low = kSmallProfile;
    low["frequency"] = "5,12";
    // A flag is given as a bool, where the other parameters here are text.
    low["check-convergence"] = true;
    const KeepingSink flagged = analyse(low);
    // The row at 5 GHz stays in its place with its figures empty, so the rows still match the
    // frequencies given and 12 GHz is row 1.
    EXPECT_EQ(flagged.cell(0, "input_cut_off"), "true");
    EXPECT_EQ(flagged.cell(0, "return_loss_db"), "");
    EXPECT_EQ(flagged.cell(1, "input_cut_off"), "false");
    EXPECT_NE(flagged.cell(1, "converged"), "");
    // Stops the test before warnings[0] is read from an empty list.
    ASSERT_FALSE(flagged.warnings.empty());
    EXPECT_NE(flagged.warnings[0].find("at F = 5 GHz the input guide is below the cut-off"),
              std::string::npos)
        << flagged.warnings[0];
}

TEST(AnalyseStudy, TheModeCountIsBoundedByTheHornAndTheWork) {
    // Gives a refusal as "key: detail", so that a test can check which parameter is blamed along
    // with the reason. An accepted run gives a word that none of the expected texts occurs in, and
    // so fails the test.
    const auto refusal = [](std::map<std::string, GivenValue, std::less<>> given) {
        try {
            analyse(std::move(given));
        } catch (const InputError& error) {
            return std::string(error.key()) + ": " + error.detail();
        }
        return std::string("accepted");
    };
    // One frequency inside the band and too few modes; the copies made from it below change or add
    // one entry each.
    auto few = kSmallProfile;
    few["frequency"] = "12";
    few["modes"] = "2";
    EXPECT_NE(refusal(few).find("modes: 2 modes leave the narrowest section without its TE11 "
                                "mode: give at least"),
              std::string::npos)
        << refusal(few);
    // The opposite end: here the work of a row bounds the count, and the advice turns from "at
    // least" to "at most".
    auto many = few;
    many["modes"] = "1000";
    EXPECT_NE(refusal(many).find("make more work a frequency than a row may take: give at most"),
              std::string::npos)
        << refusal(many);
    // The input guide has a radius of 50 mm. At 1000 GHz its circumference is about 1048
    // wavelengths, so far more than ten modes propagate; at 1 GHz it is about 1.05, under the
    // 1.841 at which TE11 begins, so no wave enters.
    const TableGiven wide{{50.0, 10.0}, 2};
    EXPECT_NE(refusal({{"sections", wide}, {"frequency", "1000"}, {"modes", "10"}})
                  .find("modes: 10 modes leave out modes that propagate at 1000 GHz"),
              std::string::npos);
    EXPECT_NE(refusal({{"sections", wide}, {"frequency", "1"}}).find("below"), std::string::npos)
        << "an input guide below cut-off at every frequency";
    // Sections bring no band with them, so there is nothing to take default frequencies from, as a
    // profile's run does.
    EXPECT_NE(refusal({{"sections", wide}}).find("frequency: is required with"), std::string::npos);
    // A profile's parameters and sections together describe two horns, and neither is preferred
    // over the other.
    auto both = few;
    both["sections"] = wide;
    EXPECT_NE(refusal(both).find("give the horn one way"), std::string::npos);
}

// A run's refusal as "key: detail", or "accepted".
std::string refusalOf(std::map<std::string, GivenValue, std::less<>> given) {
    try {
        // The run's result is dropped: what counts here is whether it throws.
        analyse(std::move(given));
    } catch (const InputError& error) {
        return std::string(error.key()) + ": " + error.detail();
    }
    return "accepted";
}

// The mode count is text, as typed, and counts the modes of the widest section; the expected words
// are a part of the refusal, since each case here is refused.
struct ModeCountCase {
    TableGiven sections;
    std::string frequency;
    std::string modes;
    bool checkConvergence;
    std::string mention;  // in the refusal
    const char* why;
};

[[maybe_unused]] void PrintTo(const ModeCountCase& c, std::ostream* out) {
    *out << c.why;
}

class ModeCountAdvice : public ::testing::TestWithParam<ModeCountCase> {};

// Where no mode count fits a horn, every count given is told so, never
// sent to one that fails another bound.
TEST_P(ModeCountAdvice, NamesACountThatFitsOrSaysThereIsNone) {
    const ModeCountCase& c = GetParam();
    std::map<std::string, GivenValue, std::less<>> given{
        {"sections", c.sections}, {"frequency", c.frequency}, {"modes", c.modes}};
    if (c.checkConvergence) {
        // The flag is added just where a case asks for it, so the other cases run as if it had not
        // been named.
        given["check-convergence"] = true;
    }
    const std::string refusal = refusalOf(given);
    EXPECT_NE(refusal.find(c.mention), std::string::npos) << c.why << ": " << refusal;
}

// A 0.01 mm section beside a 1000 mm one keeps its TE11 mode only with
// tens of thousands of modes; a 1 mm one beside 512 mm needs 600, which a
// row's work allows alone (at most 736) but not with the convergence
// check's second solve (at most 655, and 800 needed for 3/4 of them).
const TableGiven kNeedle{{0.01, 1.0, 1000.0, 10.0}, 2};
// With the check, 700 modes are refused because 3/4 of them are 525, fewer than the 600 this horn
// needs; 800 would keep 600 but exceed the 655 allowed. Without it any count from 600 to 736 meets
// both bounds, so the advice can name 600.
const TableGiven kWire{{1.0, 1.0, 512.0, 10.0}, 2};
const std::vector<ModeCountCase> kModeCountCases{
    {kNeedle, "12", "736", false,
     "modes: no mode count fits these 2 sections (modes counted in the widest): the narrowest "
     "section keeps its TE11 mode only with more than 1000, while a row's work allows at most 736",
     "too few for the TE11 mode, where the work bounds the count below what it needs"},
    {kNeedle, "12", "1000", false, "no mode count fits",
     "the most modes, whose work is beyond the bound"},
    {kNeedle, "12", "120", false, "no mode count fits", "the default count"},
    {kWire, "0.3", "500", false,
     "modes: 500 modes leave the narrowest section without its TE11 mode: give at least 600",
     "a count fits: the advice names it"},
    {kWire, "0.3", "700", true, "only with at least 800, while a row's work allows at most 655",
     "the convergence check's 3/4 of the modes push the fewest past the work"},
};
INSTANTIATE_TEST_SUITE_P(EachHorn, ModeCountAdvice, ::testing::ValuesIn(kModeCountCases),
                         [](const ::testing::TestParamInfo<ModeCountCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

// TM12 within |beta|/k = 0.05 of its cut-off at the aperture: the row is
// flagged, with its warning; a row far from every cut-off is not.
TEST(AnalyseStudy, ARowWithAnApertureModeAtItsCutOffIsFlagged) {
    // The wavenumber at 12 GHz in radians per millimetre, with the speed of light as 299.792458 mm
    // GHz.
    const double k = 2.0 * 3.14159265358979323846 * 12.0 / 299.792458;
    // The second positive zero of the Bessel function J1: TM12 is at its cut-off where k times the
    // radius equals it.
    const double tm12 = 7.0155866698156188;
    // The aperture's radius, about 27.9 mm, makes the square of cut-off over k equal to 1 - 0.001.
    // What is left is (beta/k)^2 = 0.001, so |beta|/k is about 0.032, inside 0.05 and on the
    // propagating side. At 13 GHz the same mode has about 0.39, well clear of it.
    const TableGiven horn{{10.0, 20.0, tm12 / (k * std::sqrt(1.0 - 0.001)), 60.0}, 2};
    const KeepingSink near = analyse({{"sections", horn}, {"frequency", "12,13"}, {"modes", "60"}});
    EXPECT_EQ(near.cell(0, "near_cut_off"), "true");
    EXPECT_EQ(near.cell(1, "near_cut_off"), "false");
    bool warned = false;
    // The whole list is searched, so the test does not depend on which warning comes first.
    for (const std::string& warning : near.warnings) {
        warned = warned || warning.starts_with(
                               "at F = 12 GHz a mode at the aperture lies within "
                               "|beta|/k = 0.05 of its cut-off");
    }
    EXPECT_TRUE(warned);
}

// A horn is at most 1000 wavelengths long at the run's highest frequency
// (24982.7 mm at 12 GHz), as the other studies bound a horn's size.
TEST(AnalyseStudy, TheHornsLengthIsBoundedInWavelengthsAtTheHighestFrequency) {
    // The outcome is looked for as a part of the text, so one field serves both the accepted cases
    // and the refusals.
    struct Case {
        double lengthMm;
        std::string frequency;
        std::string outcome;  // "accepted", or a part of the refusal
        const char* why;
    };
    // The limit moves with the wavelength: at 12 GHz it lies between the first two lengths, and at
    // 11 GHz it is about 27254 mm, which lets 24990 through. In the third case 11:12:1 holds both
    // frequencies, and the shorter wavelength decides. The last length shows that a huge but
    // finite number meets the same bound.
    const std::vector<Case> cases{
        {24970.0, "12", "accepted", "just within"},
        {24990.0, "12", "sections: the horn is 24990 mm long, more than 1000 wavelengths at 12 GHz",
         "just beyond"},
        {24990.0, "11:12:1", "at 12 GHz", "the highest of the frequencies bounds it"},
        {24990.0, "11", "accepted", "a lower frequency allows more"},
        {1e300, "12", "the horn is 1e+300 mm long", "a length of no horn"},
    };
    for (const Case& c : cases) {
        // The first section takes 10 mm and the second the rest, so the two add up to the length
        // under test.
        const TableGiven rows{{8.0, 10.0, 16.0, c.lengthMm - 10.0}, 2};
        std::string outcome = "accepted";
        try {
            analyse({{"sections", rows}, {"frequency", c.frequency}, {"modes", "60"}});
        } catch (const InputError& error) {
            outcome = std::string(error.key()) + ": " + error.detail();
        }
        EXPECT_NE(outcome.find(c.outcome), std::string::npos) << c.why << ": " << outcome;
    }
}

// The small profile at a few frequencies with a dish of f/D 0.4.
std::map<std::string, GivenValue, std::less<>> withDish(std::string frequencies) {
    // The profile's band stays at 11 to 13 GHz whatever frequencies are given: they choose the
    // rows, not the horn. No focus is set, so a caller gets the default unless it adds one.
    auto given = kSmallProfile;
    given["frequency"] = std::move(frequencies);
    given["f-over-d"] = "0.4";
    return given;
}

// Without the rim the case has no dish, and the focus is then refused however well it is written.
struct FocusCase {
    std::string focus;
    bool rim;
    std::string expected;  // the focus as the summary gives it, or a part of the refusal
    const char* why;
};

[[maybe_unused]] void PrintTo(const FocusCase& c, std::ostream* out) {
    *out << c.why;
}

class FocusGrammar : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusGrammar, IsReadOneWayOrRefusedSayingWhy) {
    const FocusCase& c = GetParam();
    auto given = c.rim ? withDish("12") : kSmallProfile;
    given["frequency"] = "12";
    given["focus"] = c.focus;
    // An accepted focus is run twice, once to learn that it is accepted and once for the summary;
    // a refused one ends at the check of its reason.
    const std::string refusal = refusalOf(given);
    if (refusal != "accepted") {
        EXPECT_NE(refusal.find(c.expected), std::string::npos) << refusal;
        return;
    }
    const KeepingSink run = analyse(given);
    // The summary holds a named focus as a word and a length as a number. Both become text here,
    // so one expected string serves either kind.
    const nlohmann::ordered_json& focus = run.summary.object.at("focus");
    EXPECT_EQ(focus.is_string() ? focus.get<std::string>() : shortestDecimal(focus.get<double>()),
              c.expected);
}

// Words come back in one spelling, so "Phase-Center" is expected as "phase-centre". A frequency
// after the @ need not be one the run has a row for: the run is at 12 GHz and 11.5 is accepted. It
// does have to be one the horn can be analysed at, with its TE11 mode propagating and no
// propagating mode left out of the count.
const std::vector<FocusCase> kFocusCases{
    {"free", true, "free", "the focus sought"},
    {"Phase-Center", true, "phase-centre", "either spelling, any case"},
    {"phase-centre@11.5", true, "phase-centre@11.5", "the phase centre at a frequency named"},
    {"12.5", true, "12.5", "a length behind the aperture"},
    {"-2", true, "-2", "a focus in front of the aperture is a length too"},
    {"bogus", true, "focus: 'bogus' is none of free, phase-centre", "a word of no meaning"},
    {"12x", true, "is none of free", "a length with a stray letter"},
    {"inf", true, "is none of free", "no dish has its focus at infinity"},
    {"phase-centre@0", true, "focus: 0 is not above 0", "a frequency the sweeps refuse"},
    {"phase-centre@abc", true, "'abc' is not a number", "no frequency at all"},
    {"phase-centre@5", true, "below its TE11 cut-off", "no wave enters the horn there"},
    {"phase-centre@60", true, "24 modes leave out modes that propagate at 60 GHz",
     "more modes propagate there than the run keeps"},
    {"free", false, "focus: goes with {f-over-d} or {edge-angle}", "a focus needs a dish"},
};

INSTANTIATE_TEST_SUITE_P(EachFocus, FocusGrammar, ::testing::ValuesIn(kFocusCases),
                         [](const ::testing::TestParamInfo<FocusCase>& param) {
                             return testing::caseName(param.index, param.param.why);
                         });

// The lowest aperture efficiency over the rows, which is what the free focus maximises. Starting
// from 1 is right as an efficiency is no higher than that; a run without rows would give 1.
double worstApertureEfficiency(const KeepingSink& run) {
    double worst = 1.0;
    for (std::size_t row = 0; row < run.rows.size(); ++row) {
        worst = std::min(worst, std::stod(run.cell(row, "aperture_eff")));
    }
    return worst;
}

// The focus in millimetres as a number, there for the named ways as well, where the summary's
// "focus" holds a word.
double focusOf(const KeepingSink& run) {
    return run.summary.object.at("focus_offset_mm").get<double>();
}

KeepingSink focusedAt(const std::string& frequencies, const std::string& focus) {
    auto given = withDish(frequencies);
    given["focus"] = focus;
    return analyse(given);
}

TEST(AnalyseStudy, TheFreeFocusIsOneForTheBandAndGivesItsBestWorstEfficiency) {
    const std::string band = "11:13:0.5";
    // No focus is named, so this run seeks it: one length for the five frequencies 11, 11.5, 12,
    // 12.5 and 13 GHz.
    const KeepingSink free = analyse(withDish(band));
    const double focus = focusOf(free);
    const double worst = worstApertureEfficiency(free);
    // The same focus given as a length gives every row's figures again.
    const KeepingSink fixed = focusedAt(band, shortestDecimal(focus));
    for (std::size_t row = 0; row < free.rows.size(); ++row) {
        EXPECT_NEAR(std::stod(fixed.cell(row, "aperture_eff")),
                    std::stod(free.cell(row, "aperture_eff")), 1e-9);
    }
    // Nowhere near it, and at no phase centre, does the band do better.
    const double wavelength = 299.792458 / std::sqrt(11.0 * 13.0);
    // The steps are fractions of the wavelength at the band's centre, about 25.1 mm: a near pair
    // of 0.25 mm either way and a far pair of 2.5 mm, so that a search stopped beside the optimum
    // and one caught on a lesser peak can both show.
    for (const double step : {-0.1, -0.01, 0.01, 0.1}) {
        const KeepingSink moved = focusedAt(band, shortestDecimal(focus + step * wavelength));
        // A moved focus may equal the best one but not beat it; the 1e-9 leaves room for rounding
        // in either run.
        EXPECT_LE(worstApertureEfficiency(moved), worst + 1e-9) << step;
    }
    // The phase centres at the band's centre and at its two ends are the obvious other choices,
    // and none of them may do better either.
    for (const std::string placement : {"phase-centre", "phase-centre@11", "phase-centre@13"}) {
        EXPECT_LE(worstApertureEfficiency(focusedAt(band, placement)), worst + 1e-9) << placement;
    }
}

TEST(AnalyseStudy, APhaseCentreFocusIsThatFrequencysPhaseCentre) {
    // 12 GHz is row 1 of this run, so the focus can be held against the phase centre the same run
    // reports there.
    const KeepingSink atRow = focusedAt("11.5,12,12.5", "phase-centre@12");
    EXPECT_DOUBLE_EQ(focusOf(atRow), std::stod(atRow.cell(1, "phase_centre_mm")));
    // Without a frequency named: the band's centre, sqrt(fmin fmax).
    const KeepingSink atCentre = focusedAt("11.5,12.5", "phase-centre");
    // The centre is that of the profile's band, sqrt(11 x 13) = 11.958 GHz, and not of the two
    // frequencies given, whose own would be 11.990. A run at that one frequency gives the phase
    // centre to compare with; its own focus plays no part.
    const KeepingSink centreRow = focusedAt(shortestDecimal(std::sqrt(11.0 * 13.0)), "free");
    EXPECT_NEAR(focusOf(atCentre), std::stod(centreRow.cell(0, "phase_centre_mm")), 1e-6);
    // One focus for every row: the rows' own phase centres differ.
    EXPECT_NE(atRow.cell(0, "phase_centre_mm"), atRow.cell(2, "phase_centre_mm"));
}

TEST(AnalyseStudy, TheDishsDirectivityAndBlockageFollowTheirFormulas) {
    auto given = withDish("11,12.5");
    // In millimetres, like the aperture. The diameter is what turns the efficiency into a
    // directivity and brings in the blockage.
    given["diameter"] = "600";
    const KeepingSink run = analyse(given);
    constexpr double kLightMmGHz = 299.792458;
    const double diameter = 600.0;
    for (const auto& [row, frequency] : {std::pair{0U, 11.0}, std::pair{1U, 12.5}}) {
        // The dish's circumference in wavelengths, about 69.2 at 11 GHz. The directivity is the
        // aperture efficiency times its square, so a perfect dish would have about 36.8 dBi there.
        const double circumference = std::numbers::pi * diameter * frequency / kLightMmGHz;
        EXPECT_NEAR(std::stod(run.cell(row, "dish_directivity_dbi")),
                    10.0 * std::log10(std::stod(run.cell(row, "aperture_eff")) * circumference *
                                      circumference),
                    1e-5);
    }
    // The body the rules draw about the 30 mm aperture for 11 to 13 GHz:
    // a quarter wave at fo = 1.02 fc deepened by the curvature factor, and
    // the wall.
    const double fc = std::sqrt(11.0 * 13.0);
    // fo is 1.02 times the band's centre, so this wavelength is about 24.58 mm against 25.07 at
    // the centre itself; the wall below is taken from the latter.
    const double wavelengthO = kLightMmGHz / (1.02 * fc);
    const double ka = 2.0 * std::numbers::pi * 30.0 / wavelengthO;
    // The quarter wave of 6.14 mm grows by a factor of about 1.048, for ka near 7.67, to a depth
    // of about 6.44 mm.
    const double depth = wavelengthO / 4.0 * std::exp(1.0 / (2.114 * std::pow(ka, 1.134)));
    // A tenth of the centre's wavelength but no less than 1 mm; here about 2.51 mm, so the lower
    // limit does not act.
    const double wall = std::max(kLightMmGHz / fc / 10.0, 1.0);
    // Aperture, depth and wall make a radius of about 38.9 mm, so the horn covers 0.130 of the
    // dish's diameter and the blockage efficiency is (1 - 0.130^2)^2, about 0.967.
    const double ratio = 2.0 * (30.0 + depth + wall) / diameter;
    EXPECT_NEAR(run.summary.object.at("blockage_ratio").get<double>(), ratio, 1e-6);
    EXPECT_NEAR(run.summary.object.at("blockage_eff").get<double>(),
                std::pow(1.0 - ratio * ratio, 2.0), 1e-6);
    // A dish of 50 mm is smaller than the 60 mm aperture alone, before the horn's depth and wall
    // are added.
    given["diameter"] = "50";
    EXPECT_NE(refusalOf(given).find("diameter: 50 is no larger than the horn"), std::string::npos);
    // The same diameter without f/D: there is no dish for it to belong to, so the run is refused
    // rather than the value ignored.
    auto noRim = kSmallProfile;
    noRim["frequency"] = "12";
    noRim["diameter"] = "600";
    EXPECT_NE(refusalOf(noRim).find("diameter: goes with"), std::string::npos);
}

// An open guide's cross-polar level rises to 90 degrees near its cut-off:
// the peak found there is flagged and still counts as the band's peak.
TEST(AnalyseStudy, ACrossPolarPeakOnTheSearchsBoundIsFlaggedAndCounted) {
    // A plain guide of 11 mm radius has its TE11 cut-off near 7.99 GHz: 8.5 GHz lies just above
    // it, so the row has figures, and 12 GHz well above.
    const TableGiven guide{{11.0, 20.0}, 2};
    const KeepingSink run =
        analyse({{"sections", guide}, {"frequency", "8.5,12"}, {"modes", "10"}});
    ASSERT_EQ(run.rows.size(), 2U);
    EXPECT_EQ(run.cell(0, "xpol_peak_theta_deg"), "90");
    EXPECT_EQ(run.cell(0, "xpol_peak_at_bound"), "true");
    EXPECT_EQ(run.cell(1, "xpol_peak_at_bound"), "false") << "a peak inside the search";
    // Held to 89 and not just below 90, so that a peak a hair inside the bound does not pass for
    // one found within the search.
    EXPECT_LT(std::stod(run.cell(1, "xpol_peak_theta_deg")), 89.0);
    const auto flagged = std::find_if(run.warnings.begin(), run.warnings.end(), [](const auto& w) {
        return w.find("at F = 8.5 GHz the cross-polar peak lies on the search's bound") !=
               std::string::npos;
    });
    EXPECT_NE(flagged, run.warnings.end());
    // The summary's worst peak has to be the very figure of row 0, compared as text, which shows
    // that a flagged peak is not left out of the band's worst.
    const double worst = run.summary.object.at("worst_xpol_peak").at("db").get<double>();
    EXPECT_EQ(shortestDecimal(worst), run.cell(0, "xpol_peak_db")) << "the bound's peak counts";
}

}  // namespace
}  // namespace flaron

namespace flaron {
namespace {

// The gradient side table's rows, by parameter name.
class GradientSink : public RunSink {
public:
    // Rows, warnings and the summary are let go: the gradient comes as a side table, and the tests
    // using this sink read nothing else.
    void begin(const RunHeader& /*header*/) override {}
    void row(std::span<const StudyCell> /*cells*/) override {}
    void warning(std::string_view /*text*/) override {}
    // Called when a table starts, before its rows; other tables pass by, so empty columns mean
    // that no gradient table was begun.
    void tableBegin(std::string_view name, const std::vector<Column>& table) override {
        if (name == "gradient") {
            columns = table;
        }
    }
    // Cell 1 holds the parameter's name and becomes the key. The cells are copied because a span
    // does not own what it shows. Two rows of one name would count once, so the number of entries
    // is also that of distinct parameters.
    void tableRow(std::string_view name, std::span<const StudyCell> cells) override {
        if (name == "gradient") {
            rows[std::string(std::get<StudyWord>(cells[1]))] =
                std::vector<StudyCell>(cells.begin(), cells.end());
        }
    }
    void finish(const StudySummary& /*done*/) override {}

    std::vector<Column> columns;
    std::map<std::string, std::vector<StudyCell>> rows;
};

// The section counts from 0, as the names do: radius_2 is the third section's radius, the
// aperture's.
struct GradientCase {
    std::string parameter;
    std::size_t section;
    bool radius;
    const char* why;
};

class AnalyseGradient : public ::testing::TestWithParam<GradientCase> {};

TEST_P(AnalyseGradient, IsTheAnalysisCentralDifferencePerUnitOfTheRun) {
    const GradientCase& c = GetParam();
    // Three sections in millimetres, the base from which each difference is taken and the horn
    // handed to the study.
    const std::vector<modes::Section> horn{{8.0, 10.0}, {12.0, 5.0}, {15.0, 4.0}};
    constexpr double kFrequencyGHz = 14.0;
    constexpr std::size_t kModes = 12;
    // The return loss by the model, with one radius or length moved.
    const auto returnLoss = [&](double step) {
        // A fresh copy for each call, so the steps up and down both start from the same horn.
        std::vector<modes::Section> moved = horn;
        (c.radius ? moved[c.section].radius : moved[c.section].length) += step;
        return HornAnalysis(moved, kModes, {}).at(kFrequencyGHz, false).figures->returnLossDb;
    };
    constexpr double kStepMm = 1e-5;
    // Stepping both ways cancels the error of first order in the step, which a one-sided
    // difference would keep.
    const double perMm = (returnLoss(kStepMm) - returnLoss(-kStepMm)) / (2.0 * kStepMm);
    // The same horn is given in both units with its numbers divided by the millimetres in one. The
    // slope is per unit given, so in centimetres it is ten times the slope per millimetre,
    // although the horn has not changed.
    for (const auto& [unit, perUnit] : {std::pair{"mm", 1.0}, std::pair{"cm", 10.0}}) {
        TableGiven rows{{}, 2};
        for (const modes::Section& section : horn) {
            rows.values.push_back(section.radius / perUnit);
            rows.values.push_back(section.length / perUnit);
        }
        GradientSink sink;
        // Given as Python would: the frequency and the mode count are numbers rather than text,
        // and the gradient is asked for by a bool.
        runStudy(*studyNamed("analyse"),
                 {.spelling = Spelling::Python,
                  .view = "table",
                  .given = {{"sections", rows},
                            {"frequency", 14.0},
                            {"modes", 12.0},
                            {"unit", std::string(unit)},
                            {"gradient", true}}},
                 sink);
        ASSERT_EQ(sink.columns.size(), 5U) << c.why;
        EXPECT_EQ(sink.columns[2].name, "d_return_loss_db");
        // Three sections with a radius and a length each make six parameters, each with a row of
        // its own.
        ASSERT_EQ(sink.rows.size(), 6U) << c.why;
        const double slope = std::get<double>(sink.rows.at(c.parameter).at(2));
        // One part in 1e5 allows for the rounding of a difference over so small a step; the fixed
        // 1e-7 keeps the bound from vanishing where the slope is near zero.
        EXPECT_NEAR(slope, perMm * perUnit, 1e-5 * std::abs(perMm * perUnit) + 1e-7)
            << c.why << " in " << unit;
    }
}

// One parameter of each kind: a step between two sections, the aperture whose radius also acts
// through its radiation, and a length between steps.
INSTANTIATE_TEST_SUITE_P(
    Rows, AnalyseGradient,
    ::testing::Values(GradientCase{"radius_1", 1, true, "a step's radius"},
                      GradientCase{"radius_2", 2, true, "the aperture's radius, radiating"},
                      GradientCase{"length_1", 1, false, "a section's length"}));

TEST(AnalyseGradient, IsNotGivenUnlessAskedFor) {
    GradientSink sink;
    runStudy(*studyNamed("analyse"),
             {.spelling = Spelling::Python,
              .view = "table",
              .given = {{"sections", TableGiven{{8.0, 10.0, 12.0, 5.0}, 2}},
                        {"frequency", 14.0},
                        {"modes", 12.0}}},
             sink);
    // Empty columns say more than empty rows: the table was not begun at all, rather than begun
    // and left without rows.
    EXPECT_TRUE(sink.columns.empty());
    EXPECT_TRUE(sink.rows.empty());
}

}  // namespace
}  // namespace flaron
