#pragma once

#include "core/DEnumerated.h"

#include <cstdint>

// The text-screen size of a text block: "Report" (no fixed size) or rows x columns.
class DFScreenSize : public DEnumerated
{
public:
    DFScreenSize();

    // The rows and columns of the value; 0 for "Report" and for a value outside the table.
    std::uint32_t GetRows() const;
    std::uint32_t GetColumns() const;
    // Chooses the size with these rows and columns, "Report" when there is none; true.
    bool SetRowsColumns(std::uint32_t rows, std::uint32_t columns);

    bool IsKindOf(int kind) const override { return kind == kKindScreenSize || DEnumerated::IsKindOf(kind); }
};
