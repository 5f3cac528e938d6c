/*
 * Linear searches over small constant tables that model classes pass in as spans, plus two helpers
 * that place a key and copy a symbol table. Each search returns the first matching row, so row
 * order matters if a table holds duplicates. A miss comes back as nullopt, which lets a caller
 * tell "not listed" from a listed null or from index 0.
 */
#include "terminals/ModelTables.h"

#include "core/Validation.h"

#include <algorithm>
#include <cctype>

std::optional<const char*> FindAdapterVariant(std::span<const AdapterVariantRow> rows, AdapterKind kind)
{
    // A row whose variant is null still yields an engaged optional, so a caller's value_or keeps
    // the null and does not fall back to its parent.
    for (const AdapterVariantRow& row : rows)
        if (row.kind == kind)
            return row.variant;
    return std::nullopt;
}

std::optional<std::uint32_t> FindTagType(std::span<const TagRow> rows, std::string_view tag)
{
    for (const TagRow& row : rows)
        if (row.tag == tag)
            return row.type;
    return std::nullopt;
}

std::optional<std::uint32_t> FindTagTypeIgnoringCase(std::span<const TagRow> rows, std::string_view tag)
{
    // The parameters are unsigned char because toupper is undefined for negative char values.
    const auto sameLetters = [](unsigned char a, unsigned char b) { return std::toupper(a) == std::toupper(b); };
    for (const TagRow& row : rows)
        if (std::ranges::equal(row.tag, tag, sameLetters))
            return row.type;
    return std::nullopt;
}

std::optional<int> FindFontCell(std::span<const FontCell> cells, int width, int height)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].width == width && cells[i].height == height)
            return static_cast<int>(i);
    return std::nullopt;
}

int ValidateFontCell(std::span<const FontCell> cells, const FontSize& font)
{
    // Tests whether an index was found, not its value, so the cell at index 0 is valid.
    return FindFontCell(cells, font.width, font.height) ? kValid : kErrFont;
}

std::string FontCellName(std::span<const FontCell> cells, int index)
{
    // The negative test must come before the cast, which would turn -1 into a huge unsigned
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= cells.size())
        return {};
    return cells[index].name;
}

std::optional<int> FindFontCellName(std::span<const FontCell> cells, std::string_view name)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].name == name)
            return static_cast<int>(i);
    return std::nullopt;
}

bool PlaceTopEdgeKey(const TopEdgeKeyLayout& layout, int pixelWidth, int key, ScreenRect& rect, int& group)
{
    if (key < 1 || key > layout.lastKey)
        return false;
    if (key >= layout.firstTop && key <= layout.lastTop) {
        // Integer division drops the remainder: with divisor 3 and a width of 128, keys are 42
        // wide, the third starts at 84 and 2 pixels stay free on the right. The divisor must not
        // be zero when a layout has top keys.
        const int width = pixelWidth / layout.divisor;
        rect = {(key - layout.firstTop) * width, 0, width, 1};
        group = 4;
    } else {
        rect = {};
        group = 0;
    }
    return true;
}

namespace {

struct ScreenSizeRow
{
    int value;
    int rows;
    int columns;
};

// The text-screen sizes of text blocks; value 1 ("Report") has no grid.
constexpr std::array<ScreenSizeRow, 6> kScreenSizes = {{{7, 16, 40}, {3, 8, 20}, {2, 8, 40}, {4, 4, 20}, {5, 2, 20},
                                                        {6, 2, 16}}};
constexpr int kScreenSizeReport = 1;

} // namespace

int ScreenSizeValueOf(int rows, int columns)
{
    // Rows and columns must both match: 4 by 20 gives 4, while 5 by 20 matches no row and gives 1.
    for (const ScreenSizeRow& row : kScreenSizes)
        if (row.rows == rows && row.columns == columns)
            return row.value;
    return kScreenSizeReport;
}

std::vector<BuiltInSymbol> WithLogo(std::span<const BuiltInSymbol> symbols, const BuiltInSymbol& logo)
{
    std::vector<BuiltInSymbol> table(symbols.begin(), symbols.end());
    // back() is undefined on an empty vector, so an empty table stays empty and the logo is not
    // added.
    if (!table.empty())
        table.back() = logo;
    return table;
}
