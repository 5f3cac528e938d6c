#pragma once

#include "model/DTextBlock.h"
#include "model/DTxStaticText.h"
#include "model/StaticTextEdit.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The rows of a text block as one language reads them: the letters of its fixed texts at their
// cells, "|" for a line end (in rows of free length of 8-bit texts only when asked: there it ends
// the row anyway), up to the last row with a letter, trailing blanks cut. A cell that the letters of
// two texts take reads "#", so that an overlap in any language shows.
inline std::vector<std::u16string> ReadRows(const DTextBlock& block,
                                            const std::function<std::u16string(DTxStaticText&)>& lettersOf,
                                            bool markRowEnds)
{
    std::vector<std::u16string> rows;
    std::vector<std::vector<bool>> taken;
    const TextGeometry geometry = block.GetGeometry();
    for (const auto& child : block.Children()) {
        auto* text = dynamic_cast<DTxStaticText*>(child.get());
        if (!text)
            continue;
        const std::u16string letters = lettersOf(*text);
        for (std::size_t i = 0; i < letters.size(); ++i) {
            const bool lineEnd = letters[i] == u'\r';
            if (lineEnd && geometry.BreaksRows() && !markRowEnds)
                continue;
            const TxCell cell = geometry.CellOf(letters, text->GetCell(), i);
            rows.resize(std::max<std::size_t>(rows.size(), cell.row + 1));
            taken.resize(rows.size());
            std::u16string& row = rows[cell.row];
            row.resize(std::max<std::size_t>(row.size(), cell.col + 1), u' ');
            taken[cell.row].resize(row.size());
            const bool twice = taken[cell.row][cell.col] && letters[i] != u' ';
            if (letters[i] != u' ')
                row[cell.col] = twice ? u'#' : lineEnd ? u'|' : letters[i];
            taken[cell.row][cell.col] = taken[cell.row][cell.col] || letters[i] != u' ';
        }
    }
    for (std::u16string& row : rows)
        row.erase(row.find_last_not_of(u' ') + 1);
    while (!rows.empty() && rows.back().empty())
        rows.pop_back();
    return rows;
}
