/*
 * Translates the screen-size codes of a text block into rows and columns and back, with one table
 * whose packed extra word serves both directions.
 */
#include "core/DFScreenSize.h"

namespace {

// The extra word of an entry holds rows * 256 + columns.
constexpr std::uint32_t Size(std::uint32_t rows, std::uint32_t columns)
{
    // 16 rows and 40 columns give 16 * 256 + 40 = 4136.
    return rows << 8 | columns;
}

constexpr std::uint32_t kReport = 1;

constexpr EnumEntry kScreenSizes[] = {
    {kReport, "Report", 11877, Size(0, 0)},
    {7, "16x40", 11879, Size(16, 40)},
    {3, "8x20", 11880, Size(8, 20)},
    {2, "8x40", 11875, Size(8, 40)},
    {4, "4x20", 11876, Size(4, 20)},
    {5, "2x20", 11878, Size(2, 20)},
    {6, "2x16", 11881, Size(2, 16)},
};

std::uint32_t SizeOf(std::uint32_t value)
{
    for (const EnumEntry& entry : kScreenSizes)
        if (entry.value == value)
            return entry.extra;
    return 0;
}

} // namespace

DFScreenSize::DFScreenSize() : DEnumerated("ScreenSize", kScreenSizes, 2)
{
}

std::uint32_t DFScreenSize::GetRows() const
{
    return SizeOf(GetValue()) >> 8;
}

std::uint32_t DFScreenSize::GetColumns() const
{
    return SizeOf(GetValue()) & 0xFF;
}

bool DFScreenSize::SetRowsColumns(std::uint32_t rows, std::uint32_t columns)
{
    SetValue(kReport);
    // Report, set above, stands when no entry matches. Without the range check, 0 x 2088 would
    // pack to the same word as 8 x 40.
    for (const EnumEntry& entry : kScreenSizes)
        if (rows <= 0xFF && columns <= 0xFF && entry.extra == Size(rows, columns))
            SetValue(entry.value);
    return true;
}
