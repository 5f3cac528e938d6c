#pragma once

#include "terminals/AdapterKind.h"
#include "terminals/TerminalTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Row types and lookups of the tables that model classes declare for their own level.

// The adapter variant a model creates for a kind; a null variant takes the kind away.
struct AdapterVariantRow
{
    AdapterKind kind;
    const char* variant;
};

// The row's variant when the table lists the kind; nullopt when the parent decides.
std::optional<const char*> FindAdapterVariant(std::span<const AdapterVariantRow> rows, AdapterKind kind);

// A record tag and the object type it stands for; tags compare exactly.
struct TagRow
{
    std::string_view tag;
    std::uint32_t type;
};

std::optional<std::uint32_t> FindTagType(std::span<const TagRow> rows, std::string_view tag);
// The same lookup with letter case ignored.
std::optional<std::uint32_t> FindTagTypeIgnoringCase(std::span<const TagRow> rows, std::string_view tag);

// A copy of a built-in symbol table with its last entry, the model's logo, replaced.
std::vector<BuiltInSymbol> WithLogo(std::span<const BuiltInSymbol> symbols, const BuiltInSymbol& logo);

// A fixed font size: character cell and size name. The row index is the terminal's font index.
struct FontCell
{
    int width;
    int height;
    const char* name;
};

// The six cell sizes of the early graphic models.
inline constexpr std::array<FontCell, 6> kFontCells6 = {{
    {5, 5, "5x5"}, {8, 8, "8x8"}, {8, 16, "8x16"}, {16, 8, "16x8"}, {16, 16, "16x16"}, {32, 32, "32x32"}}};

// The seven fixed sizes of the J700 line and every later model with fixed fonts.
inline constexpr std::array<FontCell, 7> kFontCells7 = {{
    {5, 5, "5x5"}, {6, 8, "6x8"}, {8, 8, "8x8"}, {8, 16, "8x16"}, {16, 8, "16x8"}, {16, 16, "16x16"},
    {32, 32, "32x32"}}};

// The eight fixed sizes of the text line: the J700 sizes and 12x16.
inline constexpr std::array<FontCell, 8> kFontCells8 = {{
    {5, 5, "5x5"}, {6, 8, "6x8"}, {8, 8, "8x8"}, {8, 16, "8x16"}, {16, 8, "16x8"}, {12, 16, "12x16"},
    {16, 16, "16x16"}, {32, 32, "32x32"}}};

// The index of a cell in the table; nullopt when it has none.
std::optional<int> FindFontCell(std::span<const FontCell> cells, int width, int height);
// 0 for a cell of the table, else 1037.
int ValidateFontCell(std::span<const FontCell> cells, const FontSize& font);
// The name of a font index; empty for an index outside the table.
std::string FontCellName(std::span<const FontCell> cells, int index);

// The size names of a cell table; nullopt when the text is none of them (exact comparison).
std::optional<int> FindFontCellName(std::span<const FontCell> cells, std::string_view name);

// Block function keys of the text models: keys 1 to lastKey exist; firstTop to lastTop sit side by
// side along the top edge of the screen, each pixel width / divisor wide (group 4); the other keys
// have no place on screen (group 0, empty rectangle).
struct TopEdgeKeyLayout
{
    int lastKey;
    int firstTop;
    int lastTop;
    int divisor;
};

// Whether the key exists; rect and group are left alone when it does not.
bool PlaceTopEdgeKey(const TopEdgeKeyLayout& layout, int pixelWidth, int key, ScreenRect& rect, int& group);

// The value of the text-block screen size of a character grid: the size whose rows and columns
// match, "Report" (1) for any other grid.
int ScreenSizeValueOf(int rows, int columns);
