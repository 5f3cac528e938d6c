// The reference block's geometry, its objects and letters, and the normal form of its fixed text.
#include "tests/fuzz/ReferenceBlock.h"

#include "platform/TextConversion.h"

#include <algorithm>
#include <utility>

namespace {

// An empty text counts as blank too, so a language without letters is treated like one that has
// only blanks.
bool IsBlank(std::u16string_view text)
{
    return text.find_first_not_of(kRefBlank) == std::u16string_view::npos;
}

// A text of blanks only gives its whole size, here and in Trailing: three blanks count as 3 at
// either end.
std::size_t Leading(std::u16string_view text)
{
    const std::size_t first = text.find_first_not_of(kRefBlank);
    return first == std::u16string_view::npos ? text.size() : first;
}

std::size_t Trailing(std::u16string_view text)
{
    const std::size_t last = text.find_last_not_of(kRefBlank);
    return last == std::u16string_view::npos ? text.size() : text.size() - last - 1;
}

// A text of blanks only becomes empty.
std::u16string TrimmedRight(std::u16string text)
{
    text.erase(text.size() - Trailing(text));
    return text;
}

// The half-open range from..to, cut to the text. The start is clamped first, so that the lower
// bound of the second clamp cannot exceed the upper one; 5..2 of eight units becomes 5..5, an
// empty text.
std::u16string Part(std::u16string_view text, std::size_t from, std::size_t to)
{
    from = std::min(from, text.size());
    to = std::clamp(to, from, text.size());
    return std::u16string(text.substr(from, to - from));
}

// The index of the n-th line end (from 0) of a text; npos when it has fewer.
std::size_t NthLineEnd(std::u16string_view text, std::size_t n)
{
    std::size_t at = 0;
    // Each search starts one past the line end found before. With | for a line end, n = 1 in
    // "a|b|c" finds 1, goes on from 2 and returns 3.
    for (std::size_t i = 0;; ++i, ++at) {
        at = text.find(kRefLineEnd, at);
        if (at == std::u16string_view::npos || i == n)
            return at;
    }
}

// Takes a signed 64-bit sum so that a move before the first row or column is seen as negative: -3
// gives 0, and 70000 gives 65535.
std::uint32_t Clamped(std::int64_t value)
{
    return std::uint32_t(std::clamp<std::int64_t>(value, 0, 65535));
}

} // namespace

// One wide language is enough to put the whole block under the Unicode rules.
bool RefLanguages::Unicode() const
{
    return std::find(wide.begin(), wide.end(), true) != wide.end();
}

// A language that is not wide holds one OEM byte in each unit, so going between the two forms
// passes through the ANSI code page. Letters the code page lacks need not survive the way there
// and back.
std::u16string ConvertLetters(std::u16string_view text, bool fromWide, bool toWide)
{
    if (fromWide == toWide)
        return std::u16string(text);
    if (fromWide) {
        std::u16string units;
        // Without the unsigned step a byte from 0x80 up could be sign-extended into a unit of
        // 0xFF80 or more.
        for (char c : AnsiToOem(Utf16ToAnsi(text)))
            units.push_back(char16_t(static_cast<unsigned char>(c)));
        return units;
    }
    std::string oem;
    for (char16_t unit : text)
        oem.push_back(char(unit));
    return AnsiToUtf16(OemToAnsi(oem));
}

// ---- Geometry ----

std::int64_t ReferenceBlock::Linear(RefCell cell) const
{
    // Widened before the multiplication, so that the product is taken in 64 bits. In rows of 10,
    // row 2 and column 3 give 23.
    return std::int64_t(cell.row) * m_width + cell.col;
}

// Needs a fixed width, since it divides by it. An index before the block gives its first cell; 23
// in rows of 10 gives row 2, column 3.
RefCell ReferenceBlock::FromLinear(std::int64_t index) const
{
    index = std::max<std::int64_t>(index, 0);
    return {std::uint32_t(index / m_width), std::uint32_t(index % m_width)};
}

// A column past a fixed row runs on into the rows below: row 1, column 12 in rows of 10 becomes
// row 2, column 2. Rows of free length keep the cell as given.
RefCell ReferenceBlock::Normalized(RefCell cell) const
{
    return m_width > 0 && cell.col >= m_width ? FromLinear(Linear(cell)) : cell;
}

// Fixed rows just count cells, whatever the text holds. In free rows a line end moves one row
// down, but the column returns to 0 only if BreaksRows. With | for a line end, "ab|c" from row 0,
// column 4 and index 4 gives row 1, column 1 when it does, and row 1, column 8 when it does not.
// An index past the text counts on as if letters followed.
RefCell ReferenceBlock::CellOf(std::u16string_view text, RefCell start, std::size_t index) const
{
    if (m_width > 0)
        return FromLinear(Linear(start) + std::int64_t(index));
    const std::size_t counted = std::min(index, text.size());
    if (!BreaksRows())
        return {start.row + std::uint32_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(counted), kRefLineEnd)),
                start.col + std::uint32_t(index)};
    RefCell cell = start;
    for (std::size_t i = 0; i < index; ++i)
        cell = i < text.size() && text[i] == kRefLineEnd ? RefCell{cell.row + 1, 0} : RefCell{cell.row, cell.col + 1};
    return cell;
}

// Has no value when the target lies before the start or, in free rows, on another row, because no
// number of blanks would lead there.
std::optional<std::size_t> ReferenceBlock::Distance(RefCell from, RefCell to) const
{
    if (m_width > 0)
        return Linear(to) >= Linear(from) ? std::optional<std::size_t>(std::size_t(Linear(to) - Linear(from))) : std::nullopt;
    if (from.row != to.row || to.col < from.col)
        return std::nullopt;
    return std::size_t(to.col - from.col);
}

// In fixed rows only the width ends a row; a line end takes one cell like a letter.
RefCell ReferenceBlock::NextCell(RefCell cell, bool lineEnd) const
{
    if ((m_width > 0 && cell.col + 1 >= m_width) || (m_width == 0 && lineEnd))
        return {cell.row + 1, 0};
    return {cell.row, cell.col + 1};
}

// Forward steps in free rows stay on their row, which has no last column. Back from column 0 goes
// to the last column of a fixed row, or to the cell after the last character of a free one. The
// first cell of the block is not left.
RefCell ReferenceBlock::Step(RefCell cell, int n) const
{
    for (int i = 0; i < n; ++i)
        cell = m_width > 0 && cell.col + 1 >= m_width ? RefCell{cell.row + 1, 0} : RefCell{cell.row, cell.col + 1};
    for (int i = 0; i < -n; ++i) {
        if (cell.col > 0)
            --cell.col;
        else if (cell.row > 0)
            cell = {cell.row - 1, m_width > 0 ? m_width - 1 : RowLength(cell.row - 1)};
    }
    return cell;
}

// ---- Objects and their letters ----

std::u16string ReferenceBlock::LetterOf(std::size_t language, std::u16string_view units) const
{
    return ConvertLetters(units, Languages().wide[Edited()], Languages().wide[language]);
}

// While an item is typed, only the edited language's text is kept up to date; the others are
// converted from it on each request.
std::u16string ReferenceBlock::Text(const Item& item, std::size_t language) const
{
    return item.typed && language != Edited() ? LetterOf(language, TypedText(item)) : item.texts[language];
}

// The typed text in the form that is not wide, which the code searches for line ends and blanks.
std::u16string ReferenceBlock::Shown(const Item& item) const
{
    return ConvertLetters(TypedText(item), Languages().wide[Edited()], false);
}

// A text that is not being typed takes as many cells as its longest language, so "ab" beside
// "abcd" covers 4.
std::size_t ReferenceBlock::Cells(const Item& item) const
{
    if (item.typed)
        return TypedText(item).size();
    std::size_t cells = 0;
    for (const std::u16string& text : item.texts)
        cells = std::max(cells, text.size());
    return cells;
}

std::uint32_t ReferenceBlock::Length(const Item& item) const
{
    switch (item.kind) {
    case Kind::Dynamic: return item.length;
    case Kind::String: return std::uint32_t(Cells(item));
    // A character the typing has grown into a text covers its letters until the text is laid out.
    case Kind::Char: return std::uint32_t(std::max<std::size_t>(1, Cells(item)));
    default: return 1;
    }
}

// The cell after the item. In free rows a Char that is a line end in one language at least ends at
// the start of the next row.
RefCell ReferenceBlock::End(const Item& item) const
{
    if (item.kind != Kind::String) {
        if (m_width > 0)
            return FromLinear(Linear(item.at) + Length(item));
        if (item.kind == Kind::Char && IsLineEndInAnyLanguage(item))
            return {item.at.row + 1, 0};
        return {item.at.row, item.at.col + Length(item)};
    }
    if (m_width > 0)
        return FromLinear(Linear(item.at) + std::int64_t(Cells(item)));
    // The rows of the typed language, then the text ends where its language of most rows ends.
    const std::u16string shown = Shown(item);
    const std::uint32_t length = std::uint32_t(Cells(item));
    const auto lineEnds = length == 0 ? 0 : std::uint32_t(std::count(shown.begin(), shown.end(), kRefLineEnd));
    RefCell end{item.at.row + lineEnds, item.at.col + length};
    // After a line end the column counts only what follows the last one. With | for a line end,
    // "ab|c" at column 4 has 4 units and the last line end at 2, so the end column is 4 - 2 - 1 =
    // 1, not 8.
    if (const std::size_t last = shown.rfind(kRefLineEnd); !Languages().Unicode() && last != std::u16string::npos)
        end.col = std::uint32_t(shown.size() - last - 1);
    // A language with more line ends than the typed one can end on a lower row, so the farthest
    // end wins.
    for (std::size_t language = 0; language < item.texts.size(); ++language)
        end = std::max(end, CellAfter(Text(item, language), item.at));
    return end;
}

// The earliest end among the languages, where End gives the latest. RemoveOverlaps compares with
// this one, so an object that only a longer language reaches into is not taken out.
RefCell ReferenceBlock::EndInEveryLanguage(const Item& item) const
{
    RefCell end = End(item);
    if (item.kind == Kind::Dynamic || item.kind == Kind::Marker || !Languages().library)
        return end;
    for (std::size_t language = 0; language < item.texts.size(); ++language)
        end = std::min(end, CellAfter(Text(item, language), item.at));
    return end;
}

// For a typed item the other languages' stored texts say nothing yet, so only the typed text is
// looked at.
bool ReferenceBlock::IsBlankEverywhere(const Item& item) const
{
    if (item.typed)
        return IsBlank(TypedText(item));
    return std::all_of(item.texts.begin(), item.texts.end(), [](const std::u16string& text) { return IsBlank(text); });
}

// Only the first unit counts, so a Char that typing has made longer still passes if it starts with
// a line end.
bool ReferenceBlock::IsLineEndChar(const Item& item) const
{
    if (item.kind != Kind::Char)
        return false;
    const std::u16string shown = Shown(item);
    return !shown.empty() && shown[0] == kRefLineEnd;
}

// Unlike IsLineEndChar, the other languages are compared as whole texts: a line end followed by a
// letter does not match there.
bool ReferenceBlock::IsLineEndInAnyLanguage(const Item& item) const
{
    if (IsLineEndChar(item))
        return true;
    if (item.kind != Kind::Char || !Languages().library)
        return false;
    for (std::size_t language = 0; language < item.texts.size(); ++language)
        if (Text(item, language) == std::u16string(1, kRefLineEnd))
            return true;
    return false;
}

bool ReferenceBlock::IsLineEndOnly(const Item& item) const
{
    if (item.kind != Kind::Char)
        return false;
    if (!Languages().library)
        return IsLineEndChar(item);
    for (std::size_t language = 0; language < item.texts.size(); ++language) {
        const std::u16string text = Text(item, language);
        // An empty language does not speak against a line end, so with a library an item that is
        // empty in every language also passes.
        if (!text.empty() && text != std::u16string(1, kRefLineEnd))
            return false;
    }
    return true;
}

// The index equal to the length is a valid answer: it names the cell just past the item, where
// text can be added.
std::optional<std::size_t> ReferenceBlock::IndexOf(const Item& item, RefCell cell) const
{
    if (cell < item.at)
        return std::nullopt;
    const std::size_t length = Length(item);
    // The test above has ruled out cells before the item, so the difference does not turn into a
    // huge unsigned number.
    if (m_width > 0) {
        const auto index = std::size_t(Linear(cell) - Linear(item.at));
        return index <= length ? std::optional<std::size_t>(index) : std::nullopt;
    }
    const std::u16string shown = Shown(item);
    RefCell at = item.at;
    // Walks the item's cells one by one. A cell to the right of a line end matches no step, so it
    // has no index although it lies between the item's first and last rows.
    for (std::size_t i = 0; i <= length; ++i) {
        if (at == cell)
            return i;
        at = i < shown.size() && shown[i] == kRefLineEnd ? RefCell{at.row + 1, 0} : RefCell{at.row, at.col + 1};
    }
    return std::nullopt;
}

// The reverse of IndexOf, with the same limits: the index equal to the length still has a cell, a
// larger one has none.
std::optional<RefCell> ReferenceBlock::CellOfIndex(const Item& item, std::size_t index) const
{
    if (index > Length(item))
        return std::nullopt;
    if (m_width > 0)
        return FromLinear(Linear(item.at) + std::int64_t(index));
    const std::u16string shown = Shown(item);
    RefCell at = item.at;
    for (std::size_t i = 0; i < index; ++i)
        at = i < shown.size() && shown[i] == kRefLineEnd ? RefCell{at.row + 1, 0} : RefCell{at.row, at.col + 1};
    return at;
}

// Gives an index even where IndexOf has none. A cell before the item gives 0, one to the right of
// a line end gives the first letter of the next row, and one past the item gives the length.
std::size_t ReferenceBlock::IndexAtOrAfter(const Item& item, RefCell cell) const
{
    if (const std::optional<std::size_t> index = IndexOf(item, cell))
        return *index;
    const std::size_t length = Length(item);
    for (std::size_t index = 0; index < length; ++index)
        if (*CellOfIndex(item, index) >= cell)
            return index;
    return length;
}

// ---- Finding and moving ----

std::size_t ReferenceBlock::FindAtOrAfter(RefCell cell) const
{
    std::size_t i = 0;
    // Relies on the items standing in cell order. The result may cover the cell or start after it;
    // the item count means that all end at or before it.
    while (i < m_items.size() && End(m_items[i]) <= cell)
        ++i;
    return i;
}

// Only an item that starts at or before the cell covers it; the search may also have stopped at a
// later one.
std::optional<std::size_t> ReferenceBlock::ObjectAt(RefCell cell) const
{
    const std::size_t i = FindAtOrAfter(cell);
    return i < m_items.size() && !(m_items[i].at > cell) ? std::optional<std::size_t>(i) : std::nullopt;
}

// The result is a column, the one after the row's last letter, and not a number of letters. In a
// Unicode block the whole string is measured on the row it starts on.
std::optional<std::uint32_t> ReferenceBlock::StringRowLength(const Item& string, std::uint32_t row) const
{
    if (Languages().Unicode())
        return string.at.row == row ? std::optional<std::uint32_t>(string.at.col + std::uint32_t(Cells(string))) : std::nullopt;
    if (row < string.at.row)
        return std::nullopt;
    // The typed language's text, as long as its longest language, from the row on.
    std::u16string text = Shown(string);
    text.resize(std::max(text.size(), Cells(string)), kRefBlank);
    std::size_t from = 0;
    if (row > string.at.row && m_width > 0) {
        // Skips the letters on the rows above. In rows of 10 a string from column 7 has 3 letters
        // on its first row, so the next row starts at index 3 and the one below at 13.
        from = std::size_t(std::int64_t(row - string.at.row) * m_width - string.at.col);
        if (from > text.size())
            return std::nullopt;
    } else if (row > string.at.row) {
        // Line ends are numbered from 0, so the first row below the start follows number 0.
        const std::size_t lineEnd = NthLineEnd(text, row - string.at.row - 1);
        if (lineEnd == std::u16string::npos)
            return std::nullopt;
        from = lineEnd + 1;
    }
    const std::u16string_view rest = std::u16string_view(text).substr(from);
    if (rest.empty())
        return std::nullopt;
    const std::size_t lineEnd = rest.find(kRefLineEnd);
    // The string's own column counts only on its first row; later rows start at column 0.
    return (row == string.at.row ? string.at.col : 0) +
           std::uint32_t(lineEnd == std::u16string_view::npos ? rest.size() : lineEnd);
}

// The column after the last character of a row: a line end not counted, a string's row measured in
// the language typed in (its last row as long as its longest language).
std::uint32_t ReferenceBlock::RowLength(std::uint32_t row) const
{
    std::uint32_t used = 0;
    for (std::size_t i = FindAtOrAfter({row, 0}); i < m_items.size() && m_items[i].at.row <= row; ++i) {
        const Item& item = m_items[i];
        if (item.kind == Kind::String) {
            used = std::max(used, StringRowLength(item, row).value_or(0));
        } else if (IsLineEndChar(item)) {
            // A line end that starts on an earlier row adds nothing here.
            if (item.at.row == row)
                used = std::max(used, item.at.col);
        } else {
            const RefCell end = End(item);
            if (end.row == row)
                used = std::max(used, end.col);
            else if (end.row > row)
                used = std::max(used, m_width > 0 ? m_width : end.col);
        }
    }
    return used;
}

// Moves this item and all after it. In fixed rows every item moves by the same number of cells. In
// free rows the column change is only for the leading items on the given row, the row change for
// all: from row 2, one row down and 4 columns back takes (2,4), (2,9), (3,0) to (3,0), (3,5),
// (4,0).
void ReferenceBlock::ShiftFrom(std::size_t first, std::uint32_t row, int rows, int cols)
{
    if (m_width > 0) {
        const std::int64_t by = cols + std::int64_t(m_width) * rows;
        for (std::size_t i = first; i < m_items.size(); ++i)
            m_items[i].at = FromLinear(Linear(m_items[i].at) + by);
        return;
    }
    if (rows == 0 && cols == 0)
        return;
    bool sameRow = true;
    for (std::size_t i = first; i < m_items.size(); ++i) {
        RefCell& at = m_items[i].at;
        // Compared before this item's row is changed. Once an item on another row is met, no later
        // one has its column moved.
        sameRow = sameRow && at.row == row;
        if (sameRow)
            at.col = Clamped(std::int64_t(at.col) + cols);
        at.row = Clamped(std::int64_t(at.row) + rows);
    }
}

// Moves every object from the first one that starts at the cell or after it.
bool ReferenceBlock::ShiftObjects(RefCell cell, int rows, int cols)
{
    cell = Normalized(cell);
    std::size_t i = FindAtOrAfter(cell);
    // An object that covers the cell but starts before it stays where it is.
    if (i < m_items.size() && m_items[i].at < cell)
        ++i;
    if (i >= m_items.size())
        return false;
    ShiftFrom(i, cell.row, rows, cols);
    return true;
}

void ReferenceBlock::Sort()
{
    // Stable, so objects that share a cell keep their order.
    std::stable_sort(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return a.at < b.at; });
}

// Objects that a text reaches into move on past its cells, from the object before the cell on.
void ReferenceBlock::KeepApart(RefCell from)
{
    if (std::adjacent_find(m_items.begin(), m_items.end(), [](const Item& a, const Item& b) { return b.at < a.at; }) !=
        m_items.end()) {
        Sort();
        // Sorting may have moved items anywhere, so the check must start from the first cell.
        from = {};
    }
    const std::size_t found = FindAtOrAfter(from);
    if (found >= m_items.size())
        return;
    // Starts one item later than the search found, or at the second one, because each step
    // compares an item with the one before it.
    for (std::size_t i = found > 0 ? found : 1; i < m_items.size(); ++i) {
        const RefCell end = End(m_items[i - 1]);
        // The rest of the block moves along, so distances on the same row are kept. If the text
        // ends at (1,3) and the next object is at (0,5), the move is 1 row down and 2 columns
        // back, to (1,3).
        if (m_items[i].at < end)
            ShiftFrom(i, m_items[i].at.row, int(end.row) - int(m_items[i].at.row),
                      int(end.col) - int(m_items[i].at.col));
    }
}

// A free cell or the first cell of an object is open to insertion, as nothing is cut. Inside an
// object only fixed text can be parted, and with a wide edited language only static text may go
// in.
bool ReferenceBlock::CanInsertAt(RefCell cell, bool staticText) const
{
    const std::optional<std::size_t> at = ObjectAt(cell);
    if (!at || m_items[*at].at == cell)
        return true;
    const Item& item = m_items[*at];
    const bool wideCurrent = Languages().library && Languages().wide[Edited()];
    return (item.kind == Kind::Char || item.kind == Kind::String) && (staticText || !wideCurrent);
}

// Stricter than insertion: the first cell of an object that is not fixed text is refused as well,
// since overwriting would hit the object itself.
bool ReferenceBlock::CanOverwriteAt(RefCell cell) const
{
    const std::optional<std::size_t> at = ObjectAt(cell);
    return !at || m_items[*at].kind == Kind::Char || m_items[*at].kind == Kind::String;
}

// In rows of free length a cell past a row's text is reached: a line end moves on to it, a string
// is padded with blanks up to it, and rows below the block get their line ends.
bool ReferenceBlock::PrepareCell(RefCell cell)
{
    if (m_width > 0)
        return true;
    const bool unicode = Languages().Unicode();
    const std::size_t i = FindAtOrAfter(cell);
    if (i < m_items.size()) {
        Item& item = m_items[i];
        if (!Covers(item, cell) || (item.at.row == cell.row && item.at.col >= cell.col))
            return true;
        if (item.kind == Kind::Char) {
            // A Char can only be moved along its own row, and in a Unicode block not at all.
            if (item.at.row != cell.row || (unicode && item.at.col != cell.col))
                return false;
            item.at.col = cell.col;
        } else if (item.kind == Kind::String) {
            const std::optional<std::uint32_t> used = StringRowLength(item, cell.row);
            // The string has no letters on this row, so there is no end to pad from.
            if (!used)
                return unicode;
            // If the row ends at column 3 and column 7 is wanted, 4 blanks go in at the index of
            // column 3, ahead of a line end that stands there.
            if (*used < cell.col)
                if (const std::optional<std::size_t> index = IndexOf(item, {cell.row, *used}))
                    InsertAt(item, *index, std::u16string(cell.col - *used, kRefBlank));
        }
        return true;
    }
    // Adds one line end for each missing row. With the block's end at (1,5) and row 3 wanted, they
    // go to (1,5) and (2,0). They are appended, which keeps the cell order.
    if (!unicode)
        for (RefCell end = BlockEnd(); end.row < cell.row; end = {end.row + 1, 0})
            m_items.push_back(MakeText(Kind::Char, end, std::u16string(1, kRefLineEnd)));
    return true;
}

// ---- Fixed text in every language ----

ReferenceBlock::Item ReferenceBlock::MakeText(Kind kind, RefCell at, std::u16string typed) const
{
    Item item;
    item.at = at;
    item.kind = kind;
    const std::size_t count = Languages().Count();
    item.texts.assign(count, {});
    item.alike.assign(count, true);
    // During typing the other languages stay empty here; Text converts them when asked and
    // EndTyping stores the result. Otherwise each language gets its own letters at once.
    if (m_typing) {
        item.typed = true;
        item.touched = true;
        item.texts[Edited()] = std::move(typed);
    } else {
        for (std::size_t language = 0; language < count; ++language)
            item.texts[language] = LetterOf(language, typed);
    }
    return item;
}

// Put into each language as it is and not marked as typed, so it stands in all of them even while
// typing goes on.
ReferenceBlock::Item ReferenceBlock::MakeLineEnd(RefCell at) const
{
    Item item;
    item.at = at;
    item.kind = Kind::Char;
    item.texts.assign(Languages().Count(), std::u16string(1, kRefLineEnd));
    item.alike.assign(Languages().Count(), true);
    return item;
}

// EndTyping looks only at touched strings for blank ends, so each change to a text must pass
// through here.
void ReferenceBlock::Touch(Item& item)
{
    if (m_typing && item.kind != Kind::Dynamic && item.kind != Kind::Marker)
        item.touched = true;
}

// The comparison is made in the typed language's form. SplitAtBlanks reads these flags to decide
// whether a language may be split like the typed text.
std::vector<bool> ReferenceBlock::AlikeNow(const Item& item) const
{
    std::vector<bool> alike;
    for (std::size_t language = 0; language < item.texts.size(); ++language)
        alike.push_back(ConvertLetters(item.texts[language], Languages().wide[language], Languages().wide[Edited()]) ==
                        TypedText(item));
    return alike;
}

// Where a line end put into the typed language goes into another language's text: the same row
// there, padded with line ends and blanks to reach it.
std::size_t ReferenceBlock::LineEndPlace(const Item& item, std::u16string& other, std::size_t index) const
{
    // Without row breaks the same index serves in each language. The other text is padded up to
    // it, since inserting past its end is not allowed.
    if (!BreaksRows()) {
        if (other.size() < index)
            other.resize(index, kRefBlank);
        return index;
    }
    // With | for a line end, index 4 of "ab|cd" at (0,0) is cell (1,1). Another language's "x"
    // first gets a line end, then one blank, and the result is 3, the end of "x| ".
    const RefCell cell = CellOf(TypedText(item), item.at, index);
    std::uint32_t row = item.at.row;
    std::uint32_t col = item.at.col;
    std::size_t i = 0;
    for (; i < other.size() && row < cell.row; ++i)
        other[i] == kRefLineEnd ? (++row, col = 0) : ++col;
    for (; row < cell.row; ++row, col = 0)
        other.insert(i++, 1, kRefLineEnd);
    // Stops at the row's own line end, so that missing columns are padded on this row and not
    // taken from the next.
    for (; i < other.size() && other[i] != kRefLineEnd && col < cell.col; ++i)
        ++col;
    if (col < cell.col) {
        other.insert(i, cell.col - col, kRefBlank);
        i += cell.col - col;
    }
    return i;
}

// A line end typed or overwritten in rows of free length breaks or joins the rows of every language.
void ReferenceBlock::OverwriteAt(Item& item, std::size_t index, char16_t unit)
{
    Touch(item);
    std::u16string& text = item.texts[Edited()];
    if (text.size() < index)
        text.resize(index, kRefBlank);
    const bool wasLineEnd = index < text.size() && text[index] == kRefLineEnd;
    // Only a change to or from a line end alters the rows. A typed item needs none of this, as its
    // other languages are converted from it.
    if (!item.typed && m_width == 0 && (unit == kRefLineEnd) != wasLineEnd) {
        // The number of line ends before the index is also the number of the one to remove. This
        // and LineEndPlace read the typed text, so the other languages are changed before it is.
        const auto row = std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(index), kRefLineEnd));
        for (std::size_t language = 0; language < item.texts.size(); ++language) {
            if (language == Edited())
                continue;
            std::u16string& other = item.texts[language];
            if (unit == kRefLineEnd)
                other.insert(LineEndPlace(item, other, index), 1, kRefLineEnd);
            else if (const std::size_t at = NthLineEnd(other, row); at != std::u16string::npos)
                other.erase(at, 1);
        }
    }
    if (index < text.size())
        text[index] = unit;
    else
        text.push_back(unit);
}

void ReferenceBlock::InsertAt(Item& item, std::size_t index, std::u16string_view units)
{
    Touch(item);
    std::u16string& text = item.texts[Edited()];
    if (text.size() < index)
        text.resize(index, kRefBlank);
    // One unit at a time, because LineEndPlace finds the cell from the typed text and must see the
    // units already put in before this one.
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i] == kRefLineEnd && !item.typed && m_width == 0)
            for (std::size_t language = 0; language < item.texts.size(); ++language)
                if (language != Edited())
                    item.texts[language].insert(LineEndPlace(item, item.texts[language], index + i), 1, kRefLineEnd);
        text.insert(index + i, 1, units[i]);
    }
}

bool ReferenceBlock::EraseAt(Item& item, std::size_t index, std::size_t count)
{
    Touch(item);
    std::u16string& text = item.texts[Edited()];
    if (index >= text.size())
        return false;
    // A count that runs past the text is cut to what is left.
    count = std::min(count, text.size() - index);
    if (!item.typed && m_width == 0)
        for (std::size_t i = index + count; i-- > index;) {
            if (text[i] != kRefLineEnd)
                continue;
            const auto row = std::size_t(std::count(text.begin(), text.begin() + std::ptrdiff_t(i), kRefLineEnd));
            for (std::size_t language = 0; language < item.texts.size(); ++language)
                if (language != Edited())
                    if (const std::size_t at = NthLineEnd(item.texts[language], row); at != std::u16string::npos)
                        item.texts[language].erase(at, 1);
        }
    text.erase(index, count);
    return true;
}

// ---- The normal form ----

bool ReferenceBlock::CanMerge(const Item& first, const Item& next) const
{
    if (!IsText(first) || !IsText(next))
        return false;
    const RefCell end = End(first);
    // In free rows only the columns are subtracted; that both cells are on the same row is checked
    // at the end. A negative gap means the texts overlap.
    const std::int64_t gap = m_width > 0 ? Linear(next.at) - Linear(end) : std::int64_t(next.at.col) - end.col;
    if (gap < 0 || gap > std::int64_t(kMaxGap) || Length(first) + gap >= std::int64_t(kLongest))
        return false;
    const bool oneRow = first.at.row == next.at.row && (m_width > 0 || End(next).row == next.at.row);
    // In a Unicode block texts join only if both lie on one row.
    if (Languages().Unicode() && !oneRow)
        return false;
    return m_width > 0 || end.row == next.at.row;
}

// Two pieces become one text in which each language's second piece keeps its cells. A piece typed
// now that touches the other is a change of it: the other languages have blanks in its place.
bool ReferenceBlock::Join(std::size_t first)
{
    Item& a = m_items[first];
    Item& b = m_items[first + 1];
    Touch(b);
    // The result counts as typed only if both pieces were; otherwise the other languages have
    // letters of their own that must be kept.
    const bool typed = a.typed && b.typed;
    const std::u16string& aTyped = TypedText(a);
    const bool touching = Distance(CellAfter(aTyped, a.at), b.at) == std::size_t(0) &&
                          (aTyped.empty() || aTyped.back() != kRefLineEnd);
    // Blanks replace only the letters of a typed piece that touches the other. Its line ends stay,
    // so the rows of the other languages still match.
    const auto piece = [&](const Item& item, std::size_t language) {
        if (!item.typed || !touching || language == Edited())
            return Text(item, language);
        std::u16string blanks = TypedText(item);
        for (char16_t& unit : blanks)
            unit = unit == kRefLineEnd ? kRefLineEnd : kRefBlank;
        return blanks;
    };
    std::vector<std::u16string> joined(a.texts.size());
    std::vector<bool> alike = a.alike;
    for (std::size_t language = 0; language < a.texts.size(); ++language) {
        // Left empty, since Text will convert this language from the joined typed text.
        if (typed && language != Edited())
            continue;
        const std::u16string head = piece(a, language);
        const std::u16string tail = piece(b, language);
        alike[language] = a.alike[language] && b.alike[language];
        const bool other = language != Edited();
        // A blank second piece adds nothing in another language, so no blanks are hung on its
        // text.
        if (other && IsBlank(tail)) {
            joined[language] = head;
            continue;
        }
        const std::optional<std::size_t> blanks = Distance(CellAfter(head, a.at), b.at);
        // In this language the first piece reaches past the second one's cell or ends on another
        // row. The joined texts are built aside, so giving up here leaves both pieces standing.
        if (!blanks)
            return false;
        // A longer run of blanks would be split again by SplitAtBlanks, and MergeRun would join
        // and split without end. With a limit of 8, 2 blanks at the end, a gap of 5 and 2 leading
        // blanks make 9 and are refused.
        if (!(other && IsBlank(head)) &&
            (head.size() + *blanks >= kLongest || Trailing(head) + *blanks + Leading(tail) > kMaxGap))
            return false;
        joined[language] = head + std::u16string(*blanks, kRefBlank) + tail;
    }
    a.kind = Kind::String;
    a.texts = std::move(joined);
    a.typed = typed;
    a.alike = std::move(alike);
    Touch(a);
    // Comes last, as b refers to the item that goes; a stands before it and stays valid.
    m_items.erase(m_items.begin() + std::ptrdiff_t(first) + 1);
    return true;
}

// Leading blanks go where every language has them, trailing blanks in every language.
ReferenceBlock::BlankEnds ReferenceBlock::EndsOf(const Item& string) const
{
    BlankEnds ends;
    std::optional<std::size_t> lead;
    for (std::size_t language = 0; language < string.texts.size(); ++language)
        if ((!string.typed || language == Edited()) && !IsBlank(string.texts[language]))
            lead = std::min(lead.value_or(SIZE_MAX), Leading(string.texts[language]));
    ends.lead = lead.value_or(0);
    for (std::size_t language = 0; language < string.texts.size(); ++language) {
        const std::u16string text = Text(string, language);
        ends.trailing = ends.trailing || (!text.empty() && text.back() == kRefBlank);
    }
    return ends;
}

bool ReferenceBlock::Trim(Item& string)
{
    const BlankEnds ends = EndsOf(string);
    if (!ends.Any())
        return false;
    // Taken before the texts are cut, because the cell is worked out from them. The string moves
    // on by the blanks taken off, so its letters stay at their cells.
    const RefCell cell = CellOfIndex(string, ends.lead).value_or(string.at);
    for (std::u16string& text : string.texts) {
        text.erase(0, std::min(ends.lead, text.size()));
        text = TrimmedRight(std::move(text));
    }
    string.at = cell;
    return true;
}

// Nine blanks in the typed language split a string: a language that held the typed text splits the
// same way; any other keeps its whole text in the head, and the tail holds the typed language's
// tail in it. A language whose text reaches the tail's cell keeps the string whole.
bool ReferenceBlock::SplitAtBlanks(std::size_t position)
{
    Item& string = m_items[position];
    const std::u16string shown = Shown(string);
    // Looks for one blank more than CanMerge and Join allow, so a split pair is not joined again.
    const std::size_t run = shown.find(std::u16string(kMaxGap + 1, kRefBlank));
    const std::size_t tailStart = run == std::u16string::npos ? run : shown.find_first_not_of(kRefBlank, run);
    // Without letters after the run there is no tail; Trim deals with blanks at the end.
    if (tailStart == std::u16string::npos)
        return false;
    const RefCell tailCell = CellOfIndex(string, tailStart).value_or(string.at);
    const std::u16string& typed = TypedText(string);
    // Both parts are copies, so each refusal below leaves the string as it was.
    Item tail = string;
    tail.at = tailCell;
    Item head = string;
    if (m_layingOut) {
        // Laid out again, each language keeps its letters at their cells: it must have blanks only
        // from the head's end to the tail's cell, and its head must end before the tail's cell.
        const RefCell headEnd = CellOfIndex(string, run).value_or(string.at);
        for (std::size_t language = 0; language < string.texts.size(); ++language) {
            const std::u16string text = Text(string, language);
            const auto indexAt = [&](RefCell cell) {
                std::size_t index = 0;
                while (index < text.size() && CellOf(text, string.at, index) < cell)
                    ++index;
                return index;
            };
            const std::size_t blanks = indexAt(headEnd);
            const std::size_t from = indexAt(tailCell);
            if (!IsBlank(Part(text, blanks, from)) || (from < text.size() && CellOf(text, string.at, from) != tailCell))
                return false;
            head.texts[language] = TrimmedRight(Part(text, 0, blanks));
            tail.texts[language] = Part(text, from, text.size());
            // A line end of this language that ends the row before the tail keeps the string whole.
            if (tailCell < CellAfter(head.texts[language], string.at))
                return false;
        }
        head.typed = tail.typed = false;
        // The texts were cut by cell and not by index, so whether they match the typed one has to
        // be found anew for each part.
        head.alike = AlikeNow(head);
        tail.alike = AlikeNow(tail);
        head.touched = tail.touched = m_typing;
        m_items[position] = std::move(head);
        // The insertion can move the items in memory, so the reference to the string must not be
        // used after it.
        m_items.insert(m_items.begin() + std::ptrdiff_t(position) + 1, std::move(tail));
        return true;
    }
    for (std::size_t language = 0; language < string.texts.size(); ++language) {
        if (string.typed && language != Edited())
            continue;
        tail.texts[language] = LetterOf(language, Part(typed, tailStart, typed.size()));
        // A language that held the typed text is cut at the same index, with its letters converted
        // again from the typed part.
        if (language == Edited() || string.alike[language]) {
            head.texts[language] = LetterOf(language, Part(typed, 0, run));
            continue;
        }
        std::u16string whole = TrimmedRight(string.texts[language]);
        // The whole text stays in the head here, so it must end at or before the tail's cell.
        if (tailCell < CellAfter(whole, string.at))
            return false;
        head.texts[language] = std::move(whole);
        head.alike[language] = false;
        // The tail was converted from the typed letters, so it matches them from the start.
        tail.alike[language] = true;
    }
    head.touched = tail.touched = m_typing;
    m_items[position] = std::move(head);
    m_items.insert(m_items.begin() + std::ptrdiff_t(position) + 1, std::move(tail));
    return true;
}

// The run of fixed text from a position laid out anew: blank texts go, pieces join over short gaps,
// strings are trimmed and split at long runs of blanks and at the longest string.
void ReferenceBlock::MergeRun(std::size_t position)
{
    // Each change goes back to the same position, as it may allow another; the position moves on
    // only when no rule applies.
    while (position < m_items.size() && IsText(m_items[position])) {
        Item& item = m_items[position];
        Touch(item);
        const bool string = item.kind == Kind::String;
        const bool hasNext = position + 1 < m_items.size();
        if (IsBlankEverywhere(item)) {
            m_items.erase(m_items.begin() + std::ptrdiff_t(position));
            continue;
        }
        // A text that touches the string is joined before trimming, which would otherwise take
        // away the blanks between them.
        if (string && hasNext && m_items[position + 1].at == End(item) && CanMerge(item, m_items[position + 1]) &&
            Join(position))
            continue;
        if (string && (Trim(item) || SplitAtBlanks(position)))
            continue;
        if (hasNext && CanMerge(m_items[position], m_items[position + 1]) && Join(position))
            continue;
        Item& now = m_items[position];
        // A string of one unit in each language becomes a Char again, though not in a Unicode
        // block.
        if (string && !Languages().Unicode() &&
            (now.typed ? TypedText(now).size() == 1
                       : std::all_of(now.texts.begin(), now.texts.end(), [](const std::u16string& t) { return t.size() == 1; }))) {
            now.kind = Kind::Char;
            continue;
        }
        if (string && Cells(now) > kLongest) {
            Item tail = now;
            // The tail's cell is found while the text still has its full length. The head is then
            // full, and CanMerge refuses to add to it, so the cut is not undone.
            tail.at = CellOfIndex(now, kLongest).value_or(now.at);
            for (std::size_t language = 0; language < now.texts.size(); ++language) {
                tail.texts[language] = Part(now.texts[language], kLongest, now.texts[language].size());
                now.texts[language] = Part(now.texts[language], 0, kLongest);
            }
            m_items.insert(m_items.begin() + std::ptrdiff_t(position) + 1, std::move(tail));
            continue;
        }
        ++position;
    }
}

void ReferenceBlock::NormalizeAt(RefCell cell)
{
    const std::optional<std::size_t> at = ObjectAt(cell);
    // Starts at the text before, if there is one, since the change may have brought the two close
    // enough to join.
    if (at && IsText(m_items[*at]))
        MergeRun(*at > 0 && IsText(m_items[*at - 1]) ? *at - 1 : *at);
    // Laying out can change where texts end, so overlaps are dealt with last, even if the cell
    // holds no object.
    KeepApart(cell);
}

// An object that starts before the end of the one before it in every language is taken out; in a
// Unicode block one on the same row moves on instead.
void ReferenceBlock::RemoveOverlaps()
{
    for (std::size_t i = 1, previous = 0; i < m_items.size();) {
        const RefCell end = EndInEveryLanguage(m_items[previous]);
        // Compared with the last object that was kept, not with one already taken out.
        if (m_items[i].at >= end) {
            previous = i++;
            continue;
        }
        if (Languages().Unicode() && m_items[i].at.row == m_items[previous].at.row && end.row == m_items[i].at.row) {
            // The objects after it move too, those on the same row by the same columns.
            ShiftObjects(m_items[i].at, 0, int(end.col) - int(m_items[i].at.col));
            previous = i++;
            continue;
        }
        // The next object slides into this place, so the index stays and the same earlier object
        // is compared again.
        m_items.erase(m_items.begin() + std::ptrdiff_t(i));
    }
}

void ReferenceBlock::AdjustAllText(bool merge)
{
    // Every text is laid out again, none is being typed: a text split at blanks keeps each
    // language's letters (SplitAtBlanks).
    struct Restore
    {
        bool& flag;
        bool old;
        // Puts the old value back however the function is left, and keeps an outer layout's flag
        // set.
        ~Restore() { flag = old; }
    } const layingOut{m_layingOut, std::exchange(m_layingOut, true)};
    RemoveOverlaps();
    for (std::size_t i = 0; i < m_items.size();) {
        if (!IsText(m_items[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < m_items.size() && IsText(m_items[end]))
            ++end;
        const std::size_t before = m_items.size();
        merge ? MergeRun(i) : BreakRows(i);
        // The run's end follows the items added or removed: a run ending at 5 in a block that goes
        // from 9 items to 8 now ends at 4. Adding before subtracting keeps the unsigned sum from
        // passing below zero.
        end = end + m_items.size() - before;
        i = end;
    }
}

// ---- Typing session ----

void ReferenceBlock::BeginTyping()
{
    // Without a library there is no session, and a second call must not reset the marks of one
    // that is running.
    if (!Languages().library || m_typing)
        return;
    m_typing = true;
    for (Item& item : m_items)
        if (item.kind == Kind::Char || item.kind == Kind::String) {
            // Compared now, before a key changes the typed text and hides which languages were the
            // same.
            item.alike = AlikeNow(item);
            item.touched = false;
            item.typed = false;
        }
}

void ReferenceBlock::EndTyping()
{
    if (!m_typing)
        return;
    // A blank typed after a text stood while the typing went on; now the text's normal form takes
    // the blanks at its ends off (from the last text on, so that the cells before stay).
    std::vector<RefCell> blankEnded;
    // Cells are kept and not indexes, because normalizing adds and removes items.
    for (const Item& item : m_items)
        if (item.kind == Kind::String && item.touched && EndsOf(item).Any())
            blankEnded.push_back(item.at);
    for (auto cell = blankEnded.rbegin(); cell != blankEnded.rend(); ++cell)
        NormalizeAt(*cell);
    for (Item& item : m_items) {
        // The converted texts are stored before the mark is cleared, since Text converts only
        // while the item counts as typed.
        if (item.typed)
            for (std::size_t language = 0; language < item.texts.size(); ++language)
                item.texts[language] = Text(item, language);
        item.typed = false;
        item.touched = false;
    }
    // Cleared last: Touch and SplitAtBlanks read it while the strings above are normalized.
    m_typing = false;
}
