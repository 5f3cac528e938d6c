/*
 * Keeps a grid's texts column by column, each cell holding the start and size of its text in the
 * column's buffer. Reset sets the columns and AddRow adds a cell to each; only then can Place or
 * Set fill that cell and Get read it.
 */
#include "views/LanguageCellTexts.h"

#include <algorithm>

void LanguageCellTexts::Reset(std::size_t columns)
{
    m_columns.resize(columns);
    for (Column& column : m_columns) {
        column.units.clear();
        column.cells.clear();
    }
    m_rows = 0;
}

void LanguageCellTexts::AddRow()
{
    for (Column& column : m_columns)
        column.cells.emplace_back();
    ++m_rows;
}

char16_t* LanguageCellTexts::Place(std::size_t column, std::size_t row, std::size_t size)
{
    if (column >= m_columns.size() || row >= m_rows)
        return nullptr;
    Column& texts = m_columns[column];
    const std::size_t start = texts.units.size();
    texts.units.resize(start + size);
    // With 5 units in the buffer, a text of 3 gets start 5 and size 3. Units of an earlier text
    // stay in the buffer, no longer referred to, until Reset.
    texts.cells[row] = {std::uint32_t(start), std::uint32_t(size), true};
    return texts.units.data() + start;
}

void LanguageCellTexts::Set(std::size_t column, std::size_t row, std::u16string_view text)
{
    if (char16_t* place = Place(column, row, text.size()))
        std::copy(text.begin(), text.end(), place);
}

std::u16string_view LanguageCellTexts::Get(std::size_t column, std::size_t row) const
{
    if (column >= m_columns.size() || row >= m_rows)
        return {};
    const Column& texts = m_columns[column];
    const Cell cell = texts.cells[row];
    return std::u16string_view(texts.units).substr(cell.start, cell.size);
}

bool LanguageCellTexts::Has(std::size_t column, std::size_t row) const
{
    return column < m_columns.size() && row < m_rows && m_columns[column].cells[row].given;
}
