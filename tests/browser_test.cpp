// The SVG documents of every kind as a real browser shows them: headless
// Chromium parses each as XML and measures every text's box (getBBox)
// for overlaps, then takes a screenshot, and the PNG must show each curve
// in its colour where its data put it inside its plot area. The
// screenshots stay in the build folder for a person to look at.

#include <gtest/gtest.h>
#include <zlib.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "program_runner.hpp"

namespace flaron::testing {
namespace {

// Runs flaron for each document of a table and judges the SVG it writes in two ways.
// browserVerdict embeds the SVG in a harness page whose script reports parse errors and badly
// placed texts, and reads that report back from the dumped DOM. Then a screenshot goes through
// decodePng, and checkPixels looks for curve vertices, read from the SVG's own markup, among its
// pixels. The second way needs the window opened at the SVG's own size, so that one user unit is
// one pixel. Everything the browser reads or writes lies under kShots, which must exist first.
const std::filesystem::path kShots = FLARON_BROWSER_SHOTS;

// Runs a shell command and returns its standard output.
std::string capture(const std::string& command) {
    std::string output;
    FILE* pipe = ::popen(command.c_str(), "r");
    // A shell that cannot be started looks like a command that printed nothing; browserVerdict
    // turns that into NO RESULT.
    if (pipe == nullptr) {
        return output;
    }
    std::array<char, 4096> buffer{};
    std::size_t count = 0;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        // The buffer has no terminating zero, so the count from fread sets how much is appended.
        output.append(buffer.data(), count);
    }
    ::pclose(pipe);
    return output;
}

// The command ends without a space, so callers begin their own options with one. The browser's
// profile is kept under kShots, apart from that of whoever runs the tests.
std::string chromium() {
    return std::string(FLARON_CHROMIUM) +
           " --headless --no-sandbox --disable-gpu --hide-scrollbars --no-first-run"
           " --disable-dev-shm-usage --user-data-dir=" +
           (kShots / "profile").string();
}

// An RGBA image decoded from a PNG (8 bits, RGB or RGBA, not interlaced).
struct Image {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    // Four bytes a pixel, row by row from the top left.
    std::vector<std::uint8_t> rgba;
    // Leaves out the alpha byte and checks no bounds: the caller must keep x and y inside the
    // image, as checkPixels does.
    std::array<int, 3> at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
};

// Each byte goes through uint8_t first because char may be signed: 0x89 would otherwise widen to
// 0xFFFFFF89 and overwrite the higher bytes.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    return (std::uint32_t(std::uint8_t(bytes[at])) << 24U) |
           (std::uint32_t(std::uint8_t(bytes[at + 1])) << 16U) |
           (std::uint32_t(std::uint8_t(bytes[at + 2])) << 8U) |
           std::uint32_t(std::uint8_t(bytes[at + 3]));
}

// Walks the chunks, inflates the joined IDAT data and undoes the row filters; checksums are not
// compared. A format it does not handle, or data that does not inflate, gives an empty image,
// whose width of 0 fails the size check in the test.
Image decodePng(const std::string& png) {
    Image image;
    std::string compressed;
    std::size_t channels = 0;
    // The first 8 bytes are the PNG signature. The condition guarantees that a chunk's length and
    // type can be read.
    for (std::size_t at = 8; at + 8 <= png.size();) {
        const std::uint32_t length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        if (type == "IHDR") {
            // A chunk's data starts 8 bytes in, after its length and type. In IHDR that puts the
            // width at 8, the height at 12, the bit depth at 16, the colour type at 17 and the
            // interlace method at 20.
            image.width = bigEndian(png, at + 8);
            image.height = bigEndian(png, at + 12);
            const int depth = std::uint8_t(png[at + 16]);
            const int colour = std::uint8_t(png[at + 17]);
            const int interlace = std::uint8_t(png[at + 20]);
            // Colour type 2 is RGB and 6 is RGBA. Palette, grey and interlaced images would need a
            // different unpacking below.
            if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0) {
                return {};
            }
            channels = colour == 6 ? 4U : 3U;
        } else if (type == "IDAT") {
            // The IDAT chunks are slices of a single zlib stream, so they must be joined in order
            // before inflating.
            compressed += png.substr(at + 8, length);
        }
        // The 12 bytes are the length, the type and the checksum that surround the data.
        at += 12 + length;
    }
    const std::size_t stride = image.width * channels;
    // Every row carries one filter byte ahead of its pixels: 800 RGB pixels make a stride of 2400
    // and a raw row of 2401 bytes.
    std::vector<std::uint8_t> raw((stride + 1) * image.height);
    uLongf size = raw.size();
    // Zero channels means no IHDR was found, which is settled before any inflating is tried.
    if (channels == 0 ||
        ::uncompress(raw.data(), &size, reinterpret_cast<const Bytef*>(compressed.data()),
                     compressed.size()) != Z_OK) {
        return {};
    }
    std::vector<std::uint8_t> pixels(stride * image.height);
    for (std::size_t y = 0; y < image.height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        for (std::size_t x = 0; x < stride; ++x) {
            // The neighbours to the left, above, and above left are taken from pixels already
            // restored, not from raw, so rows must go top down and bytes left to right. Beyond the
            // edge they count as 0. Left means one whole pixel back, so red is predicted from red.
            const int a = x >= channels ? pixels[y * stride + x - channels] : 0;
            const int b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const int c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            int predictor = 0;
            switch (filter) {
                case 1:
                    predictor = a;
                    break;
                case 2:
                    predictor = b;
                    break;
                case 3:
                    predictor = (a + b) / 2;
                    break;
                case 4: {
                    // The Paeth predictor picks the neighbour closest to a + b - c. With a = 100,
                    // b = 110 and c = 105, p is 105 and c wins at distance 0. Ties go to a, then
                    // b, and that order is part of the format.
                    const int p = a + b - c;
                    const int pa = std::abs(p - a);
                    const int pb = std::abs(p - b);
                    const int pc = std::abs(p - c);
                    predictor = pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
                    break;
                }
                default:
                    break;
            }
            // The sum wraps modulo 256, as the filters require: 200 + 100 gives 44.
            pixels[y * stride + x] = std::uint8_t(raw[y * (stride + 1) + 1 + x] + predictor);
        }
    }
    image.rgba.resize(std::size_t(image.width) * image.height * 4);
    for (std::size_t i = 0; i < std::size_t(image.width) * image.height; ++i) {
        for (std::size_t k = 0; k < 3; ++k) {
            image.rgba[i * 4 + k] = pixels[i * channels + k];
        }
        // Set opaque whatever the source held, since only the colours are compared.
        image.rgba[i * 4 + 3] = 255;
    }
    return image;
}

struct Area {
    double x, y, width, height;
    bool holds(double px, double py) const {
        // Allows 1.5 units beyond each side, so a vertex lying on the frame still counts as
        // inside: an area from 50 to 450 accepts 48.5 to 451.5.
        return px >= x - 1.5 && px <= x + width + 1.5 && py >= y - 1.5 && py <= y + height + 1.5;
    }
};

// Expects the form #rrggbb: "#ff8000" gives 255, 128, 0. The pattern in checkPixels lets through
// only six hexadecimal digits, so stoi has something to read in each pair.
std::array<int, 3> rgb(const std::string& hex) {
    return {std::stoi(hex.substr(1, 2), nullptr, 16), std::stoi(hex.substr(3, 2), nullptr, 16),
            std::stoi(hex.substr(5, 2), nullptr, 16)};
}

// What the browser says of the document: parse errors, the number of texts
// and every pair of texts whose boxes overlap.
std::string browserVerdict(const std::string& svg, const std::string& name) {
    // A JSON string is also a valid JavaScript literal, so the dump takes care of quotes and line
    // breaks.
    std::string literal = nlohmann::json(svg).dump();
    // An HTML parser would end the script at a closing script tag inside the literal. JavaScript
    // reads the escaped slash as a plain one, so the SVG text is unchanged.
    for (std::size_t at = literal.find("</"); at != std::string::npos;
         at = literal.find("</", at)) {
        literal.replace(at, 2, "<\\/");
    }
    // PENDING stays in place if the script fails before its last line. Overlaps of up to half a
    // unit are forgiven: for a box ending at 10, a neighbour starting at 9.6 passes and one at 9.4
    // is reported. The TEXTS line is put in front once the counts are known.
    const std::string page = R"(<!doctype html><html><body style="margin:0"><div id="host"></div>
<pre id="result">PENDING</pre><script>
const text = )" + literal + R"(;
const parsed = new DOMParser().parseFromString(text, "image/svg+xml");
const out = [];
const errors = parsed.getElementsByTagName("parsererror");
if (errors.length > 0) {
  out.push("XML-ERROR " + errors[0].textContent);
} else {
  const svg = document.importNode(parsed.documentElement, true);
  document.getElementById("host").appendChild(svg);
  const texts = [...svg.querySelectorAll("text")];
  // Each text's box from getBBox, carried through its transform into the
  // document's user units.
  const boxes = texts.map(t => {
    const b = t.getBBox();
    const m = svg.getScreenCTM().inverse().multiply(t.getScreenCTM());
    const corners = [[b.x, b.y], [b.x + b.width, b.y], [b.x, b.y + b.height],
                     [b.x + b.width, b.y + b.height]].map(([x, y]) => {
      const p = svg.createSVGPoint(); p.x = x; p.y = y; return p.matrixTransform(m); });
    return {left: Math.min(...corners.map(p => p.x)), right: Math.max(...corners.map(p => p.x)),
            top: Math.min(...corners.map(p => p.y)), bottom: Math.max(...corners.map(p => p.y))};
  });
  const view = svg.viewBox.baseVal;
  let overlaps = 0, outside = 0;
  for (let i = 0; i < boxes.length; ++i) {
    const a = boxes[i];
    if (a.left < -0.5 || a.top < -0.5 || a.right > view.width + 0.5 || a.bottom > view.height + 0.5) {
      ++outside; out.push("OUTSIDE " + texts[i].textContent);
    }
    for (let j = i + 1; j < boxes.length; ++j) {
      const b = boxes[j];
      if (a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 &&
          b.top < a.bottom - 0.5) {
        ++overlaps; out.push("OVERLAP '" + texts[i].textContent + "' '" + texts[j].textContent + "'");
      }
    }
  }
  out.unshift("TEXTS " + texts.length + " OVERLAPS " + overlaps + " OUTSIDE " + outside);
}
document.getElementById("result").textContent = out.join("\n");
</script></body></html>)";
    const std::filesystem::path harness = kShots / (name + ".html");
    writeFile(harness, page);
    const std::string dom =
        capture(chromium() + " --dump-dom 'file://" + harness.string() + "' 2>/dev/null");
    // The script writes through textContent, so any angle bracket in a label is escaped in the
    // dump and the first closing tag after the start is the real end.
    const std::size_t start = dom.find("<pre id=\"result\">");
    const std::size_t end = dom.find("</pre>", start);
    if (start == std::string::npos || end == std::string::npos) {
        return "NO RESULT";
    }
    // 17 is the length of the opening pre tag searched for above.
    return dom.substr(start + 17, end - start - 17);
}

// The share of the curves' vertices that the screenshot shows in the
// curve's own colour, each inside a plot area.
struct PixelCheck {
    // Counts only the sampled vertices. Shown and outsideAreas are judged separately, so one
    // vertex can add to both.
    std::size_t vertices = 0;
    std::size_t shown = 0;
    std::size_t outsideAreas = 0;
};

PixelCheck checkPixels(const std::string& svg, const Image& image) {
    PixelCheck check;
    std::vector<Area> areas;
    // Matches the attributes in exactly this order and spelling. If the SVG writer changes them,
    // no area is found and every sampled vertex counts as outside.
    const std::regex areaPattern(
        R"re(<rect x="([-0-9.]+)" y="([-0-9.]+)" width="([-0-9.]+)" height="([-0-9.]+)" fill="none" stroke="#333333" class="plot-area"/>)re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), areaPattern), end; it != end; ++it) {
        areas.push_back(
            {std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    }
    // The lazy [^]*? also crosses line breaks and stops at the first closing g, so a series group
    // must not contain another group.
    const std::regex groupPattern(
        R"re(<g class="series" data-colour="(#[0-9a-f]{6})">\n([^]*?)</g>)re");
    const std::regex pointPattern(R"re(([-0-9.]+),([-0-9.]+))re");
    for (std::sregex_iterator it(svg.begin(), svg.end(), groupPattern), end; it != end; ++it) {
        const std::array<int, 3> colour = rgb((*it)[1]);
        const std::string body = (*it)[2];
        // Only the first points attribute of a group is read; a series without one adds no
        // vertices.
        const std::size_t pointsAt = body.find("points=\"");
        if (pointsAt == std::string::npos) {
            continue;
        }
        const std::string points =
            body.substr(pointsAt + 8, body.find('"', pointsAt + 8) - pointsAt - 8);
        std::size_t index = 0;
        for (std::sregex_iterator p(points.begin(), points.end(), pointPattern), pend; p != pend;
             ++p, ++index) {
            // The index restarts with each series, so its first vertex is always sampled: 101
            // points give 21 samples, and a single point still gives one.
            if (index % 5 != 0) {
                continue;  // every fifth vertex is enough
            }
            const double x = std::stod((*p)[1]);
            const double y = std::stod((*p)[2]);
            ++check.vertices;
            if (std::none_of(areas.begin(), areas.end(),
                             [&](const Area& a) { return a.holds(x, y); })) {
                ++check.outsideAreas;
            }
            bool found = false;
            // Searches the 5 by 5 pixels around the rounded vertex, since a thin smoothed line
            // need not fill the exact pixel. Pixels beyond the image are skipped before at() is
            // called.
            for (int dy = -2; dy <= 2 && !found; ++dy) {
                for (int dx = -2; dx <= 2 && !found; ++dx) {
                    const int px = static_cast<int>(std::lround(x)) + dx;
                    const int py = static_cast<int>(std::lround(y)) + dy;
                    if (px < 0 || py < 0 || px >= int(image.width) || py >= int(image.height)) {
                        continue;
                    }
                    const std::array<int, 3> seen = image.at(px, py);
                    const int distance = std::abs(seen[0] - colour[0]) +
                                         std::abs(seen[1] - colour[1]) +
                                         std::abs(seen[2] - colour[2]);
                    // The limit is on the sum over the three channels. Pure blue mixed with 15%
                    // white, 38, 38, 255, lies 76 away and matches; with 20%, 51, 51, 255, it lies
                    // 102 away and does not.
                    found = distance < 90;
                }
            }
            check.shown += found ? 1U : 0U;
        }
    }
    return check;
}

// Leaving arguments empty selects the report. The name must agree with the file given to --plot,
// since the test reads the SVG back under that name.
struct Document {
    std::string name;
    std::vector<std::string> arguments;  // a flaron command that writes <name>.svg
    std::string report;                  // or a report file to plot
    double leastShown;                   // share of vertices the PNG must show
};

TEST(Browser, EverySvgParsesHasNoOverlappingTextAndShowsItsCurves) {
    // Must come before the first write to this folder and the first start of the browser.
    std::filesystem::create_directories(kShots);
    // Puts strain on the axis labels: wide numbers that differ only in their last digits, mixed
    // with Infinity, NaN and a field of asterisks.
    const std::string longLabels =
        "\r\n     FLARON \r\n\r\n Conical Corrugated Horn Designed to Beamwidth\r\n"
        "   S    Aperture Radius  Slant Radius     Gain  Phase CTR.\r\n\r\n"
        " 0.000  123456.7890       Infinity   -12345.67    0.000\r\n"
        " 0.500  123456.7891    9999999.999   -12345.66  123.456\r\n"
        " 1.000  123456.7892       ********   -12345.65      NaN\r\n";
    // One row in the first table and two identical rows in the second leave the axes without any
    // spread of values. Its least share is 0, so only the texts and the plot areas are judged.
    const std::string oneRow =
        "\r\n Conical Corrugated Horn Designed to Beamwidth\r\n"
        "   S    Aperture Radius  Slant Radius     Gain  Phase CTR.\r\n"
        " 0.300        3.1120        12.3078      21.06    3.489\r\n"
        " Frequency   3. dB   6. dB  10. dB  20. dB   Gain  Phase CTR.\r\n"
        "   9.0000    17.3    24.5    32.1  -180.0    20.50    3.637\r\n"
        "   9.0000    17.3    24.5    32.1  -180.0    20.50    3.637\r\n";
    const std::vector<Document> documents{
        {"design", {"design", "-f", "9", "-b", "30", "--plot", "design.svg"}, "", 0.9},
        {"response",
         {"response", "-a", "3", "-r", "10", "-u", "in", "-f", "6:12:0.1", "--plot",
          "response.svg"},
         "",
         0.8},
        {"pattern",
         {"pattern", "-a", "3", "-r", "10", "-u", "in", "-f", "8:12:1", "--edge-angle", "30",
          "--plot", "pattern.svg"},
         "",
         0.6},
        {"pattern-100",
         {"pattern", "-a", "3", "-r", "10", "-u", "in", "-f", "8:11.96:0.04", "--theta", "0:90:1",
          "--plot", "pattern-100.svg"},
         "",
         0.3},
        {"feed",
         {"feed", "-f", "20", "--f-over-d", "0.4", "--best", "--s", "0:0.6:0.05", "--plot",
          "feed.svg"},
         "",
         0.8},
        {"band",
         {"response", "-a", "46.93", "-r", "inf", "-f", "8:26:0.1", "--slot-depth", "6.058",
          "--plot", "band.svg"},
         "",
         0.8},
        {"hybrid-pattern",
         {"pattern", "-a", "46.93", "-r", "inf", "-f", "10.7,12.456", "--theta", "0:60:0.25",
          "--slot-depth", "6.058", "--plot", "hybrid-pattern.svg"},
         "",
         0.6},
        {"profile",
         {"profile", "--band", "11:13", "-a", "73.9759", "-r", "365.0815", "--plot", "profile.svg"},
         "",
         0.8},
        {"analyse",
         {"analyse", "--band", "11:13", "-a", "40", "-r", "160", "-f", "11:13:0.1", "--modes", "30",
          "--plot", "analyse.svg"},
         "",
         0.6},
        {"feed-band",
         {"feed", "--band", "10.7:12.75", "--f-over-d", "0.38", "--best", "--s", "0:0.4:0.1",
          "--points", "9", "--slot-depth", "auto", "--diameter", "1200", "--plot", "feed-band.svg"},
         "",
         0.6},
        {"analyse-feed",
         {"analyse", "--band", "11:13", "-a", "40", "-r", "160", "-f", "11:13:0.1", "--modes", "30",
          "--f-over-d", "0.4", "--diameter", "600", "--plot", "analyse-feed.svg"},
         "",
         0.6},
        {"report", {}, testData("levels_prompt_centimetres.report"), 0.9},
        {"long-labels", {}, longLabels, 0.9},
        {"one-row", {}, oneRow, 0.0},
    };
    // One folder serves all the documents, so their names must differ.
    ScratchFolder folder;
    for (const Document& document : documents) {
        RunOptions options;
        if (document.arguments.empty()) {
            writeFile(folder.path() / (document.name + ".txt"), document.report);
            options.arguments = {"plot", document.name + ".txt"};
        } else {
            options.arguments = document.arguments;
        }
        const RunResult run = runFlaron("", folder.path(), options);
        ASSERT_EQ(run.exitStatus, 0) << document.name << ": " << run.errors;
        const std::string svg = readFile(folder.path() / (document.name + ".svg"));
        // The screenshot is taken from this copy, which also outlives the scratch folder.
        writeFile(kShots / (document.name + ".svg"), svg);

        const std::string verdict = browserVerdict(svg, document.name);
        // PENDING, NO RESULT and XML-ERROR all fail here, as none starts with TEXTS.
        EXPECT_TRUE(verdict.starts_with("TEXTS ")) << document.name << ": " << verdict;
        EXPECT_NE(verdict.find(" OVERLAPS 0 OUTSIDE 0"), std::string::npos)
            << document.name << ":\n"
            << verdict;

        std::smatch size;
        // The first pair of whole-number sizes in the text is taken as the document's own and sets
        // the browser window.
        ASSERT_TRUE(
            std::regex_search(svg, size, std::regex(R"re(width="(\d+)" height="(\d+)")re")));
        const std::filesystem::path png = kShots / (document.name + ".png");
        // A picture left by an earlier run would otherwise pass for this one if the browser failed
        // to write its own.
        std::filesystem::remove(png);
        capture(chromium() + " --window-size=" + size[1].str() + "," + size[2].str() +
                " --screenshot='" + png.string() + "' 'file://" +
                (kShots / (document.name + ".svg")).string() + "' >/dev/null 2>&1");
        const Image image = decodePng(readFile(png));
        // Also catches a screenshot that could not be decoded, and stops before checkPixels
        // compares against a picture of the wrong scale.
        ASSERT_EQ(image.width, static_cast<std::uint32_t>(std::stoi(size[1].str())))
            << document.name;
        const PixelCheck pixels = checkPixels(svg, image);
        EXPECT_EQ(pixels.outsideAreas, 0U) << document.name << ": a vertex off its plot area";
        if (document.leastShown > 0.0) {
            // Without this, a document with no sampled vertices would pass the share check as 0
            // against 0.
            ASSERT_GT(pixels.vertices, 0U) << document.name;
            EXPECT_GE(double(pixels.shown), document.leastShown * double(pixels.vertices))
                << document.name << ": " << pixels.shown << " of " << pixels.vertices
                << " vertices shown in their colour";
        }
    }
}

}  // namespace
}  // namespace flaron::testing
