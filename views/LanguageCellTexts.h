#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The 16-bit texts of a grid of columns and rows, as Find compares them. A column's texts lie one
// after another in one buffer: filling a grid makes no string per cell, a Find reads each column in
// order, and a refill keeps the room of the last one. A cell given a new text has it added at the end
// of its column's buffer.
class LanguageCellTexts
{
public:
    // No rows in columns columns.
    void Reset(std::size_t columns);
    // A row of empty cells.
    void AddRow();
    std::size_t ColumnCount() const { return m_columns.size(); }
    std::size_t RowCount() const { return m_rows; }

    // Room for a cell's text of size units, for the caller to write at once (any later change of
    // the column moves it). Null for a cell out of range.
    char16_t* Place(std::size_t column, std::size_t row, std::size_t size);
    void Set(std::size_t column, std::size_t row, std::u16string_view text);
    // Empty for a cell out of range.
    std::u16string_view Get(std::size_t column, std::size_t row) const;
    // Whether the cell was given a text, an empty one too.
    bool Has(std::size_t column, std::size_t row) const;

private:
    struct Cell
    {
        std::uint32_t start = 0;
        std::uint32_t size = 0;
        bool given = false;
    };
    struct Column
    {
        std::u16string units;
        std::vector<Cell> cells;
    };

    std::vector<Column> m_columns;
    std::size_t m_rows = 0;
};
