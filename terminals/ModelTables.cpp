#include "terminals/ModelTables.h"

#include "core/Validation.h"

std::optional<const char*> FindAdapterVariant(std::span<const AdapterVariantRow> rows, AdapterKind kind)
{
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

std::optional<int> FindFontCell(std::span<const FontCell> cells, int width, int height)
{
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].width == width && cells[i].height == height)
            return static_cast<int>(i);
    return std::nullopt;
}

int ValidateFontCell(std::span<const FontCell> cells, const FontSize& font)
{
    return FindFontCell(cells, font.width, font.height) ? kValid : kErrFont;
}

std::string FontCellName(std::span<const FontCell> cells, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= cells.size())
        return {};
    return cells[index].name;
}
