#pragma once

// The seventeen record layouts of FLARON's prompts, report lines and file-name
// input, held as data and rendered by the engine in records.hpp.

#include <cstdint>
#include <span>
#include <string_view>

namespace flaron {

enum class ItemKind : std::uint8_t {
    Literal,    // text at the current position
    Skip,       // move `width` columns right; the columns passed over are blank
    Fixed,      // one real in `width` columns with `decimals` digits after the point
    Character,  // one text value in `width` columns
    Group,      // the next `span` items, `width` times over
    Break,      // end the record, start a new empty one at column 1
    Prompt,     // the record the layout ends with is a prompt (no line end)
};

struct Item {
    ItemKind kind;
    std::string_view text{};
    int width = 0;
    int decimals = 0;
    int span = 0;
};

constexpr Item literal(std::string_view text) {
    return {ItemKind::Literal, text};
}
constexpr Item skip(int columns) {
    return {ItemKind::Skip, {}, columns};
}
constexpr Item fixed(int width, int decimals) {
    return {ItemKind::Fixed, {}, width, decimals};
}
constexpr Item character(int width) {
    return {ItemKind::Character, {}, width};
}
constexpr Item group(int times, int span) {
    return {ItemKind::Group, {}, times, 0, span};
}
constexpr Item recordBreak() {
    return {ItemKind::Break};
}
constexpr Item promptMark() {
    return {ItemKind::Prompt};
}

struct Layout {
    std::string_view name;
    std::span<const Item> items;
};

namespace layouts {
extern const Layout kTitleLine;
extern const Layout kOutputFilePrompt;
extern const Layout kUnitsPrompt;
extern const Layout kDesignPrompt;
extern const Layout kPatternLevelPrompt;
extern const Layout kBannerLine;
extern const Layout kPhaseDeviationPrompt;
extern const Layout kPhaseDeviationHeading;
extern const Layout kHornSizePrompt;
extern const Layout kFrequencySweepPrompt;
extern const Layout kDesignHeading;
extern const Layout kLevelsPrompt;
extern const Layout kPhaseDeviationRow;
extern const Layout kResponseHeading;
extern const Layout kBeamwidthHeading;
extern const Layout kResponseRow;
// Read only: the width of the output-file name.
extern const Layout kFileNameInput;
}  // namespace layouts

// Width of the one character field of the file-name input layout.
constexpr int kFileNameWidth = 70;

}  // namespace flaron
