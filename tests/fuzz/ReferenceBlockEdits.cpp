// The reference block's layout operations: typing, deleting, copying, pasting and width changes.
#include "tests/fuzz/ReferenceBlock.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Both bounds are forced into the text, so a language whose text is shorter than the cut yields a
// short or empty part and substr cannot throw. Part("abc", 2, 9) gives "c", and Part("abc", 5, 1)
// gives an empty text, since both bounds become 3.
std::u16string Part(std::u16string_view text, std::size_t from, std::size_t to)
{
    from = std::min(from, text.size());
    to = std::clamp(to, from, text.size());
    return std::u16string(text.substr(from, to - from));
}

std::u16string TrimmedRight(std::u16string text)
{
    // A text of blanks only, or an empty one, has no last letter and comes back empty.
    const std::size_t last = text.find_last_not_of(kRefBlank);
    text.erase(last == std::u16string::npos ? 0 : last + 1);
    return text;
}

} // namespace

// ---- Typing ----

// A blank typed just after the typed language's letters of a string continues that string.
bool ReferenceBlock::ContinueText(std::size_t following, RefCell& cell, bool inserting)
{
    // following is an index from FindAtOrAfter and may be the size of the list; the candidate is
    // then the last object. With following at 0 there is nothing before the cell and previous
    // stays empty.
    std::optional<std::size_t> previous;
    if (following < m_items.size())
        previous = following > 0 ? std::optional<std::size_t>(following - 1) : std::nullopt;
    else if (!m_items.empty())
        previous = m_items.size() - 1;
    // Outside a typing session a blank never extends a string; the caller goes on with its own
    // handling of the blank.
    if (!m_typing || !previous)
        return false;
    Item& string = m_items[*previous];
    if (string.kind != Kind::String)
        return false;
    Touch(string);
    // The typed language's own letters must stop exactly at the cell. A string where they are
    // empty or end elsewhere is refused, even if it is the nearest one before the cell.
    if (TypedText(string).empty() || CellAfter(TypedText(string), string.at) != cell)
        return false;
    const RefCell before = End(string);
    InsertAt(string, TypedText(string).size(), u" ");
    const RefCell now = End(string);
    // Only insert mode pushes what follows. In overwrite mode the string grows over the blank's
    // cell without a shift, and TypeOver calls KeepApart afterwards.
    if (inserting && now != before)
        ShiftObjects(before, int(now.row) - int(before.row), int(now.col) - int(before.col));
    cell = NextCell(cell, false);
    return true;
}

// Fixed text typed into a string changes the string in the typed language; what follows moves by
// the cells the string grew.
bool ReferenceBlock::InsertIntoString(RefCell& cell, const Item& typed)
{
    const std::optional<std::size_t> at = ObjectAt(cell);
    if (!at || !IsText(m_items[*at]))
        return false;
    Item& string = m_items[*at];
    // A letter typed in at a character goes into its text in the typed language, as into a string's;
    // a line end only moves on.
    if (string.kind == Kind::Char && IsLineEndInAnyLanguage(string))
        return false;
    // A character that takes a further letter can no longer count as a single Char, so its kind
    // changes before the letters are indexed and inserted.
    string.kind = Kind::String;
    const std::optional<std::size_t> index = IndexOf(string, cell);
    if (!index)
        return false;
    // The caret goes to the end of the typed letters, not to the end of the grown string. This
    // relies on the caller having set typed.at to the cell, as InsertObjectAt does.
    const RefCell after = End(typed);
    const RefCell before = End(string);
    InsertAt(string, *index, TypedText(typed));
    const RefCell now = End(string);
    // The shift starts at the old end of the string and equals the distance its end moved: from
    // (0,5) to (0,6) moves the rest one column. If the end stays where it was, nothing else moves.
    if (now != before)
        ShiftObjects(before, int(now.row) - int(before.row), int(now.col) - int(before.col));
    NormalizeAt(cell);
    cell = after;
    return true;
}

// A string cut where an object goes in: a language that held the typed text is cut the same way;
// any other goes whole into the head when it ends before the object, else into the tail, and the
// other part holds nothing of it: its letters are shown once.
std::optional<ReferenceBlock::Item> ReferenceBlock::CutForObject(Item& string, std::size_t index, RefCell objectCell)
{
    // The string itself is written only at the very end. Head and tail are worked out on copies,
    // so each return of nullopt leaves the string uncut and tells the caller that there is no tail
    // to insert.
    const RefCell tailCell = CellOfIndex(string, index).value_or(string.at);
    Item head = string;
    Item tail = string;
    tail.at = tailCell;
    if (!m_typing) {
        const std::u16string& text = string.texts[Edited()];
        // A cut before the first letter or after the last one would leave an empty half, so none
        // is made.
        if (index == 0 || index >= text.size())
            return std::nullopt;
        head.texts[Edited()] = Part(text, 0, index);
        tail.texts[Edited()] = Part(text, index, text.size());
    } else {
        const std::u16string& typed = TypedText(string);
        for (std::size_t language = 0; language < string.texts.size(); ++language) {
            // In a typed string the other languages follow the typed one's letters, so their own
            // texts are neither read nor cut.
            if (string.typed && language != Edited())
                continue;
            const std::u16string headPart = LetterOf(language, Part(typed, 0, index));
            const std::u16string tailPart = LetterOf(language, Part(typed, index, typed.size()));
            if (language == Edited() || string.alike[language]) {
                head.texts[language] = headPart;
                tail.texts[language] = tailPart;
                continue;
            }
            const std::u16string& whole = string.texts[language];
            // The blanks at the end do not count for the choice. With the string at column 0 and
            // the object at column 5, "abc" followed by blanks ends at 3 and stays in the head;
            // "abcde" ends at 5 and stays there too; "abcdefg" ends at 7 and goes whole into the
            // tail.
            if (!(objectCell < CellAfter(TrimmedRight(whole), string.at))) {
                head.texts[language] = TrimmedRight(whole), head.alike[language] = false;
                tail.texts[language].clear();
            } else {
                tail.texts[language] = whole, tail.alike[language] = false;
                head.texts[language].clear();
            }
        }
        // A tail without cells would be an object that takes no room in the list, so the string is
        // kept in one piece.
        if (Cells(tail) == 0)
            return std::nullopt;
        // Both halves come from a string the typing has worked on, so the caret may go on typing
        // in either of them.
        head.touched = tail.touched = true;
    }
    tail.kind = Kind::String;
    string = std::move(head);
    return tail;
}

// Places the object in the list, which is kept in order of cells. The caller has already moved
// what follows by the object's cells, so only the string cut here can need a further shift.
void ReferenceBlock::InsertIntoList(RefCell cell, Item object)
{
    // index is set only when the cell lies inside a string and past its first letter. At the
    // string's first cell the object simply goes in front of it.
    std::size_t before = FindAtOrAfter(cell);
    std::optional<std::size_t> index;
    if (before < m_items.size() && m_items[before].kind == Kind::String && Covers(m_items[before], cell) &&
        m_items[before].at != cell)
        if (const std::optional<std::size_t> found = IndexOf(m_items[before], cell); found && *found > 0)
            index = found;
    const std::size_t string = before;
    // An object that starts before the cell stays in front of the new one, so the place of
    // insertion is one further on.
    if (before < m_items.size() && m_items[before].at < cell)
        ++before;

    if (!IsText(object)) {
        // The end is read before the object is moved into the list, because object must not be
        // read after that.
        const RefCell end = End(object);
        if (index)
            Touch(m_items[string]);
        // The string's end is taken after Touch and before CutForObject replaces the string by its
        // head; afterwards the original end could not be found from the list.
        const RefCell stringEnd = index ? End(m_items[string]) : RefCell{};
        std::optional<Item> tail = index ? CutForObject(m_items[string], *index, cell) : std::nullopt;
        m_items.insert(m_items.begin() + std::ptrdiff_t(before), std::move(object));
        if (tail) {
            tail->at = end;
            const RefCell tailEnd = End(*tail);
            m_items.insert(m_items.begin() + std::ptrdiff_t(before) + 1, std::move(*tail));
            // A tail that keeps a whole translation may take more cells than the string had after
            // the cell: what follows it moves on.
            const RefCell planned = m_width > 0 ? FromLinear(Linear(stringEnd) + Linear(end) - Linear(cell))
                                                : RefCell{stringEnd.row, stringEnd.col + end.col - cell.col};
            if (m_typing && planned < tailEnd &&
                (m_width > 0 || (end.row == cell.row && planned.row == tailEnd.row)))
                ShiftObjects(planned, 0,
                             m_width > 0 ? int(Linear(tailEnd) - Linear(planned)) : int(tailEnd.col) - int(planned.col));
        }
        NormalizeAt(end);
        return;
    }
    // Text that falls inside a string becomes part of its letters. Elsewhere it becomes an object
    // of its own, except a single blank, which is dropped because the shift has already left its
    // cell empty.
    if (index)
        InsertAt(m_items[string], *index, TypedText(object));
    else if (!(object.kind == Kind::Char && Shown(object) == u" "))
        m_items.insert(m_items.begin() + std::ptrdiff_t(before), std::move(object));
    NormalizeAt(cell);
}

bool ReferenceBlock::InsertObjectAt(RefCell& cell, Item object)
{
    // An object without cells is refused first; a cell that CanInsertAt or PrepareCell turns down
    // is refused before the object is placed.
    if (Length(object) == 0 || !CanInsertAt(cell, IsText(object)) || !PrepareCell(cell))
        return false;
    // The object may have been made for another cell, and End and InsertIntoString read its
    // position, so it is set before either is used.
    object.at = cell;
    // While typing, text goes into the string under the cell if there is one; a blank may extend
    // the string that ends there. Both ways shift the rest and move the caret themselves, so the
    // general shift below must not run after them.
    if (m_typing && IsText(object) && InsertIntoString(cell, object))
        return true;
    if (object.kind == Kind::Char && Shown(object) == u" " && ContinueText(FindAtOrAfter(cell), cell, true))
        return true;
    // The distance from the cell to the object's end is the shift. It is made before the object
    // enters the list, so the object itself is not moved by it.
    const RefCell end = End(object);
    ShiftObjects(cell, int(end.row) - int(cell.row), int(end.col) - int(cell.col));
    InsertIntoList(cell, std::move(object));
    cell = end;
    return true;
}

bool ReferenceBlock::InsertChar(RefCell& cell, char16_t unit)
{
    return InsertObjectAt(cell, MakeText(Kind::Char, cell, std::u16string(1, unit)));
}

// Typing in overwrite mode: the character replaces the one at the cell; a line end splits the row,
// a character over a line end joins the next row to it.
bool ReferenceBlock::TypeOver(RefCell& cell, char16_t unit)
{
    if (!CanOverwriteAt(cell))
        return false;
    // The starting cell is kept because cell moves on during the typing, while KeepApart has to
    // begin where the change was made.
    const RefCell from = cell;
    // The work sits in a lambda so that each of its returns, failed ones included, still passes
    // through KeepApart below.
    const bool done = [&] {
        const std::size_t found = FindAtOrAfter(cell);
        const bool covered = found < m_items.size() && Covers(m_items[found], cell);
        if (unit == kRefBlank && !covered && ContinueText(found, cell, false))
            return true;
        const RefCell next = NextCell(cell, unit == kRefLineEnd);
        // With no object at or after the cell there is nothing to overwrite, and inserting the
        // character has the same result.
        if (found >= m_items.size())
            return InsertChar(cell, unit);
        const bool freeRows = m_width == 0;
        // For a cell at (2,5), splitRow moves by one row down and six columns left, so (2,6) lands
        // on (3,0). joinRow is the reverse: (3,0) moves up one row and six columns right, to
        // (2,6).
        const auto splitRow = [&] { ShiftObjects({cell.row, cell.col + 1}, 1, -1 - int(cell.col)); };
        const auto joinRow = [&] { ShiftObjects({cell.row + 1, 0}, -1, int(cell.col) + 1); };
        Item& item = m_items[found];
        // True when the typed language already has this very character at the index. The layout is
        // then left alone and only the caret moves on, so typing a line end over a line end does
        // not split the row twice.
        const auto typedOver = [&](std::size_t index) {
            Touch(item);
            const std::u16string& text = TypedText(item);
            return index < text.size() && text[index] == unit;
        };
        if (!covered) {
            // A blank over an empty cell changes nothing. Any other character becomes an object
            // without a shift, as it only fills a gap; its place in the list is looked up after
            // splitRow has run.
            if (unit != kRefBlank) {
                if (freeRows && unit == kRefLineEnd)
                    splitRow();
                m_items.insert(m_items.begin() + std::ptrdiff_t(FindAtOrAfter(cell)),
                               MakeText(Kind::Char, cell, std::u16string(1, unit)));
                NormalizeAt(cell);
            }
        } else if (item.kind == Kind::Char && item.at == cell) {
            if (!typedOver(0)) {
                // The row is split or joined while the old character is still in the object, since
                // IsLineEndChar has to see what is being replaced.
                if (freeRows && unit == kRefLineEnd)
                    splitRow();
                else if (freeRows && IsLineEndChar(m_items[found]))
                    joinRow();
                Item& character = m_items[found];
                // Outside a typing session a blank removes the character and leaves a gap. While
                // typing, the object may still hold a translation, so it goes only once it is
                // blank in every language, which is tested after the overwrite.
                if (unit == kRefBlank && !m_typing) {
                    m_items.erase(m_items.begin() + std::ptrdiff_t(found));
                } else {
                    // During typing a Char may hold several letters in the typed language. The
                    // first is overwritten and the rest are erased, so exactly the typed character
                    // remains.
                    const std::size_t length = TypedText(character).size();
                    OverwriteAt(character, 0, unit);
                    if (length > 1)
                        EraseAt(character, 1, length - 1);
                    if (m_typing && IsBlankEverywhere(character))
                        m_items.erase(m_items.begin() + std::ptrdiff_t(found));
                }
                NormalizeAt(cell);
            }
        } else if (item.kind == Kind::String) {
            Touch(item);
            const std::optional<std::size_t> index = IndexOf(item, cell);
            // The cell can belong to the string although the typed language has no letter there;
            // the character is then inserted, as there is none to replace.
            if (!index || *index >= Shown(item).size())
                return InsertChar(cell, unit);
            const char16_t old = Shown(item)[*index];
            if (!typedOver(*index)) {
                if (freeRows && unit == kRefLineEnd)
                    splitRow();
                else if (freeRows && old == kRefLineEnd)
                    joinRow();
                OverwriteAt(m_items[found], *index, unit);
                if (unit == kRefBlank)
                    NormalizeAt(cell);
            }
        } else if (item.kind == Kind::Char) {
            // This Char covers the cell but starts before it, so its letter is not the one at the
            // cell and the new character is inserted.
            return InsertChar(cell, unit);
        } else {
            return false;
        }
        cell = next;
        return true;
    }();
    KeepApart(from);
    return done;
}

// ---- Deleting ----

bool ReferenceBlock::DeleteInString(RefCell start, RefCell end, bool keepEmpty)
{
    // A return of false means that the range is not a part of one text, and DeleteRange then takes
    // its general way.
    const std::optional<std::size_t> at = ObjectAt(start);
    if (!at || !IsText(m_items[*at]))
        return false;
    Item& string = m_items[*at];
    Touch(string);
    const RefCell before = End(string);
    const bool whole = string.at >= start && before <= end;
    const std::optional<std::size_t> from = IndexOf(string, start);
    const std::optional<std::size_t> to = IndexOf(string, end);
    // Refused are a string the range covers whole (unless keepEmpty is set), a range running past
    // the string's end, a bound that has no index in it, and an empty range.
    if ((whole && !keepEmpty) || before < end || !from || !to || *to <= *from)
        return false;
    const RefCell origin = string.at;
    // With a single language and "abcde" at (0,2), deleting from (0,3) to (0,5) gives the indexes
    // 1 and 3: "bc" goes, the end moves from column 7 to 5, and what follows moves two columns
    // left.
    EraseAt(string, *from, *to - *from);
    RefCell now = End(string);
    // When no cell is left, the object goes and the string's first cell takes the part of its new
    // end, so that what follows closes up to there. string must not be used after the erase.
    if (Cells(string) == 0) {
        m_items.erase(m_items.begin() + std::ptrdiff_t(*at));
        now = origin;
    }
    if (now != before)
        ShiftObjects(before, int(now.row) - int(before.row), int(now.col) - int(before.col));
    NormalizeAt(start);
    return true;
}

bool ReferenceBlock::ClearForTyping(RefCell start, RefCell end)
{
    start = Normalized(start);
    end = Normalized(end);
    if (!m_typing || !(start < end) || Languages().Count() < 2 || (m_width == 0 && start.row != end.row))
        return false;
    // This pass only collects indexes. A refusal in the loop or just after it comes before a text
    // has been changed, so the caller can still delete the range in another way.
    std::vector<std::size_t> texts;
    for (std::size_t i = FindAtOrAfter(start); i < m_items.size() && m_items[i].at < end; ++i) {
        // A later text keeps its cells in the other languages only when its typed letters end
        // among the selected cells.
        if (!IsText(m_items[i]) || (!texts.empty() && end < CellAfter(TypedText(m_items[i]), m_items[i].at)))
            return false;
        texts.push_back(i);
    }
    if (texts.empty())
        return false;
    // The first text takes the typing: it starts at the selection's first cell in every language.
    Item& first = m_items[texts.front()];
    first.kind = Kind::String;
    if (start < first.at) {
        // Blanks are put before the text in every language so that the letters keep their cells
        // although the object now starts earlier. A text at (0,6) with a selection from (0,3) gets
        // three blanks and moves to (0,3).
        const std::size_t cells = Distance(start, first.at).value_or(0);
        for (std::u16string& text : first.texts)
            text.insert(0, cells, kRefBlank);
        first.at = start;
    }
    for (const std::size_t i : texts) {
        Item& item = m_items[i];
        const std::size_t size = TypedText(item).size();
        const std::size_t from = std::min(IndexAtOrAfter(item, start), size);
        const std::size_t to = std::min(IndexAtOrAfter(item, end), size);
        if (from < to)
            EraseAt(item, from, to - from);
        Touch(item);
    }
    // Erasing from the back keeps the smaller indexes still to be visited valid.
    for (auto i = texts.rbegin(); i != texts.rend(); ++i)
        if (IsBlankEverywhere(m_items[*i]))
            m_items.erase(m_items.begin() + std::ptrdiff_t(*i));
    return true;
}

bool ReferenceBlock::DeleteRange(RefCell start, RefCell end)
{
    if (m_items.empty())
        return false;
    start = Normalized(start);
    end = Normalized(end);
    if (start > BlockEnd())
        return false;
    // During typing a range inside one text is deleted there, which keeps the text's other
    // languages with it. The steps below handle ranges over several objects and whole ones.
    if (m_typing && DeleteInString(start, end, false))
        return true;
    std::size_t i = FindAtOrAfter(start);
    // A dynamic object cannot lose a part of its cells, so a range that starts inside one is
    // widened to its first cell: for an object from (0,4) to (0,9), a start at (0,6) becomes
    // (0,4).
    if (i < m_items.size() && m_items[i].kind == Kind::Dynamic && Covers(m_items[i], start))
        start = m_items[i].at;
    bool first = true;
    bool endInside = false;
    // A string partly in the range loses only the letters there; any other object met here goes
    // whole. Erasing leaves i on the next object, so i advances only past one that stays.
    while (i < m_items.size() && m_items[i].at < end) {
        Item& item = m_items[i];
        const RefCell itemEnd = End(item);
        if (item.kind == Kind::String)
            Touch(item);
        if (item.kind == Kind::String && !(item.at >= start && itemEnd <= end)) {
            std::size_t from = 0;
            std::size_t to = Shown(item).size();
            if (item.at < start)
                from = IndexAtOrAfter(item, start);
            if (itemEnd > end) {
                to = IndexAtOrAfter(item, end);
                endInside = true;
            }
            to = std::max(to, from);
            // When the front goes, the rest must keep its cell until the common shift below. For
            // "abcdef" at (0,2) and a range from (0,0) to (0,4), two letters go, the string starts
            // at (0,4), and the shift then brings it to (0,0). The new cell is read before the
            // letters are erased, while the index still fits.
            if (from == 0) {
                const RefCell cell = CellOfIndex(item, to).value_or(item.at);
                EraseAt(item, 0, to);
                item.at = cell;
            } else {
                EraseAt(item, from, to - from);
            }
            if (Cells(item) == 0)
                m_items.erase(m_items.begin() + std::ptrdiff_t(i));
            else
                ++i;
        } else {
            // If the first object met begins on a later row than the range, the start moves to the
            // beginning of that row: with a start at (1,9) and an object at (2,3) it becomes
            // (2,0).
            if (first && item.at.row != start.row)
                start = {item.at.row, 0};
            // An object that reaches past the end is deleted whole, so the end grows with it and
            // the shift closes up its full length.
            if (itemEnd > end) {
                end = itemEnd;
                endInside = true;
            }
            m_items.erase(m_items.begin() + std::ptrdiff_t(i));
        }
        first = false;
    }
    // In free rows of 8-bit texts, where no object crosses the end, an end with nothing after it
    // on its row moves on to the next object. With an end at (1,4) and the next object at (3,2),
    // that object is drawn up to the start, together with the rows between.
    if (!endInside && m_width == 0 && !Languages().Unicode()) {
        const std::size_t after = FindAtOrAfter(end);
        if (after < m_items.size() && m_items[after].at.row != end.row)
            end = m_items[after].at;
    }
    // What remains after the end moves by the distance from end to start; a range from (0,3) to
    // (0,7) draws it four columns left.
    ShiftObjects(end, int(start.row) - int(end.row), int(start.col) - int(end.col));
    if (m_typing)
        KeepApart(start);
    NormalizeAt(start);
    return true;
}

bool ReferenceBlock::DeleteChar(RefCell cell)
{
    const std::optional<std::size_t> at = ObjectAt(cell);
    RefCell start = cell;
    RefCell end{cell.row, cell.col + 1};
    // Any cell of an object that is not text stands for the whole object.
    if (at && !IsText(m_items[*at])) {
        start = m_items[*at].at;
        end = End(m_items[*at]);
    } else if (m_width > 0) {
        // Going through the linear index carries the end over the row's edge: at width 80 the cell
        // (0,79) ends at (1,0), not at column 80.
        end = FromLinear(Linear(start) + 1);
    } else if (at && m_items[*at].kind == Kind::Char) {
        // The text's own end is used rather than the next column, because a line end that breaks
        // rows ends on the following row.
        end = End(m_items[*at]);
    } else if (at) {
        if (const std::optional<std::size_t> index = IndexOf(m_items[*at], cell))
            end = CellOfIndex(m_items[*at], *index + 1).value_or(end);
    }
    return DeleteRange(start, end);
}

// ---- Copying and pasting ----

// A new block holding the range from (0, 0) on, closed by a marker at the range's end. A text copied
// whole keeps every language's letters; a part of one holds the typed language's part in every
// language.
ReferenceBlock ReferenceBlock::CopyRange(RefCell start, RefCell end)
{
    start = Normalized(start);
    end = Normalized(end);
    if (m_items.empty()) {
        // An empty block gives a copy that holds only the marker at (0,0).
        start = end = {};
    } else {
        const RefCell last = BlockEnd();
        end = std::min(end, last);
        if (m_width == 0) {
            // A cell past the used part of a row that is not the last stands for the start of the
            // next row. With five cells used in row 1, (1,9) becomes (2,0).
            if (end.row < last.row && end.col > RowLength(end.row))
                end = {end.row + 1, 0};
            if (start.row < last.row && start.col > RowLength(start.row))
                start = {start.row + 1, 0};
        }
    }
    ReferenceBlock copy(Languages(), m_width);
    std::size_t i = FindAtOrAfter(start);
    if (i < m_items.size() && m_items[i].kind != Kind::String && Covers(m_items[i], start) && m_items[i].at != start)
        start = m_items[i].at;
    for (; i < m_items.size() && m_items[i].at < end; ++i) {
        Item copied = m_items[i];
        if (copied.kind == Kind::String) {
            Touch(m_items[i]);
            const std::u16string shown = Shown(copied);
            std::size_t from = 0;
            std::size_t to = shown.size();
            if (copied.at < start)
                from = IndexOf(copied, start).value_or(from);
            if (End(copied) > end)
                to = IndexOf(copied, end).value_or(to);
            const bool whole = from == 0 && to >= shown.size();
            from = std::min(from, shown.size());
            to = std::min(std::max(from, to), shown.size());
            // A string that has no letter of the typed language among the copied cells adds
            // nothing, while one copied whole is kept even if that language is empty.
            if (!whole && from == to)
                continue;
            copied.at = CellOfIndex(m_items[i], from).value_or(copied.at);
            if (!whole) {
                const std::u16string part = Part(TypedText(copied), from, to);
                for (std::size_t language = 0; language < copied.texts.size(); ++language)
                    copied.texts[language] = LetterOf(language, part);
            }
        } else if (!IsText(copied) && End(copied) > end) {
            // An object that is not text is copied whole, so the range grows to its end and the
            // marker below is placed after it.
            end = End(copied);
        }
        // Each language's letters are written out through Text because the typed flag, which lets
        // one language stand for the others, is cleared just below.
        for (std::size_t language = 0; language < copied.texts.size(); ++language)
            copied.texts[language] = Text(copied, language);
        copied.typed = copied.touched = false;
        copy.m_items.push_back(std::move(copied));
    }
    // The marker comes last in the list and moves with the other objects, so after the shift its
    // cell is the size of the copied range. PasteBlock reads it from there.
    Item marker;
    marker.kind = Kind::Marker;
    marker.at = end;
    copy.m_items.push_back(std::move(marker));
    copy.ShiftObjects(start, -int(start.row), -int(start.col));
    NormalizeAt({0, 0});
    return copy;
}

bool ReferenceBlock::PasteBlock(RefCell& cell, ReferenceBlock& source)
{
    RefCell carried;
    // The source is laid out again for this block's width before its cells are read. This changes
    // the source itself; the carried position is not needed.
    source.SetWidth(m_width, carried);
    if (source.m_items.empty())
        return false;
    const RefCell extent = source.m_items.back().at;
    if (!CanInsertAt(cell, false) || !PrepareCell(cell))
        return false;
    const RefCell paste = cell;
    const std::size_t found = FindAtOrAfter(paste);
    if (found < m_items.size() && m_items[found].kind == Kind::String && Covers(m_items[found], paste) &&
        m_items[found].at != paste)
        if (const std::optional<std::size_t> index = IndexOf(m_items[found], paste); index && *index > 0)
            if (std::optional<Item> tail = CutForObject(m_items[found], *index, paste))
                m_items.insert(m_items.begin() + std::ptrdiff_t(found) + 1, std::move(*tail));
    // In free rows with several rows pasted, the column of the paste is taken off again: for a
    // paste at (3,5) and an extent of (2,4) the shift is two rows down and one column left, so
    // what stood at (3,5) lands on (5,4), the cell the caret gets at the end.
    ShiftObjects(paste, int(extent.row),
                 m_width > 0 || extent.row == 0 ? int(extent.col) : int(extent.col) - int(paste.col));
    // The last object is the marker, which has done its work and is not pasted.
    for (std::size_t i = 0; i + 1 < source.m_items.size(); ++i) {
        Item copied = source.m_items[i];
        // In rows of free length only the source's first row starts at the paste column; each later
        // row starts a row of its own, also where no line end ends the row before it.
        const RefCell target =
            m_width > 0 ? FromLinear(Linear(copied.at) + Linear(paste))
                        : RefCell{copied.at.row + paste.row, copied.at.col + (copied.at.row == 0 ? paste.col : 0)};
        copied.at = target;
        copied.alike = AlikeNow(copied);
        copied.touched = false;
        std::size_t before = FindAtOrAfter(target);
        if (before < m_items.size() && m_items[before].at < target)
            ++before;
        m_items.insert(m_items.begin() + std::ptrdiff_t(before), std::move(copied));
    }
    AdjustAllText(true);
    KeepApart(paste);
    cell = m_width > 0 ? FromLinear(Linear(paste) + Linear(extent))
                       : extent.row == 0 ? RefCell{paste.row, paste.col + extent.col}
                                         : RefCell{paste.row + extent.row, extent.col};
    return true;
}

// ---- Width changes ----

// A string broken into the pieces that keep their cells whatever the width of the rows, cut at the
// same places in every language: in rows of a width, the rows and each cell holding a line end in
// any language; in rows of free length, the n-th row of every language starts the n-th row and
// each row's line end stands apart after the longest of them. Pieces of blanks only are left out.
void ReferenceBlock::BreakRows(std::size_t position)
{
    while (position < m_items.size() && IsText(m_items[position])) {
        Item& string = m_items[position];
        if (string.kind != Kind::String) {
            ++position;
            continue;
        }
        Touch(string);
        std::vector<Item> pieces;
        // Makes one piece from a copy of the string. In a typed string only the typed language
        // gets its part and the others are left empty. A line end is kept even in a language mix
        // of blanks, while other pieces blank in every language are dropped.
        const auto add = [&](RefCell at, bool lineEnd, const auto& part) {
            Item piece = string;
            piece.at = at;
            piece.kind = lineEnd ? Kind::Char : Kind::String;
            for (std::size_t language = 0; language < string.texts.size(); ++language)
                piece.texts[language] = !string.typed || language == Edited() ? part(language) : std::u16string();
            if (lineEnd || !IsBlankEverywhere(piece))
                pieces.push_back(std::move(piece));
        };
        if (m_width > 0) {
            const std::size_t cells = Cells(string);
            std::vector<std::size_t> cuts{0, cells};
            // The first cut falls at the end of the string's own row, the next ones a full width
            // apart. With width 10, a start at column 7 and 15 cells, the cuts are 0, 3, 13 and
            // 15.
            for (std::size_t at = m_width - string.at.col; at < cells; at += m_width)
                cuts.push_back(at);
            const auto isLineEndAt = [&](std::size_t i) {
                for (std::size_t language = 0; language < string.texts.size(); ++language) {
                    const std::u16string& text = string.typed ? TypedText(string) : string.texts[language];
                    if (i < text.size() && text[i] == kRefLineEnd)
                        return true;
                }
                return false;
            };
            // A line end in any language is cut off on both sides, so it gets a cell of its own in
            // every language: one at index 4 adds the cuts 4 and 5.
            for (std::size_t i = 0; i < cells; ++i)
                if (isLineEndAt(i))
                    cuts.push_back(i), cuts.push_back(i + 1);
            std::sort(cuts.begin(), cuts.end());
            // A line end next to a row's edge or to another line end gives the same cut twice,
            // which would make an empty piece.
            cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
            for (std::size_t c = 0; c + 1 < cuts.size(); ++c) {
                const std::size_t from = cuts[c];
                const std::size_t to = cuts[c + 1];
                add(FromLinear(Linear(string.at) + std::int64_t(from)), to == from + 1 && isLineEndAt(from),
                    [&](std::size_t language) { return Part(string.texts[language], from, to); });
            }
        } else {
            std::vector<std::vector<std::u16string>> rows(string.texts.size());
            std::size_t count = 0;
            for (std::size_t language = 0; language < string.texts.size(); ++language) {
                if (string.typed && language != Edited())
                    continue;
                std::u16string_view text = string.texts[language];
                for (std::size_t end = text.find(kRefLineEnd); end != std::u16string_view::npos; end = text.find(kRefLineEnd)) {
                    rows[language].emplace_back(text.substr(0, end));
                    text.remove_prefix(end + 1);
                }
                // The rest after the last line end is a row too, even when empty, so a text with
                // two line ends gives three rows.
                rows[language].emplace_back(text);
                count = std::max(count, rows[language].size());
            }
            const auto row = [&](std::size_t language, std::size_t n) {
                return n < rows[language].size() ? rows[language][n] : std::u16string();
            };
            for (std::size_t n = 0; n < count; ++n) {
                const RefCell at{string.at.row + std::uint32_t(n), n == 0 ? string.at.col : 0};
                add(at, false, [&](std::size_t language) { return row(language, n); });
                if (n + 1 == count)
                    break;
                // The line end must not cover letters of another language. If the row is "ab" in
                // one language and "abcde" in another, it stands five columns after the row's
                // start. A language that has no further row gets no line end.
                std::size_t longest = 0;
                for (const std::vector<std::u16string>& language : rows)
                    if (n < language.size())
                        longest = std::max(longest, language[n].size());
                add({at.row, at.col + std::uint32_t(longest)}, true, [&](std::size_t language) {
                    return n + 1 < rows[language].size() ? std::u16string(1, kRefLineEnd) : std::u16string();
                });
            }
        }
        // A string that comes out as a single plain piece, or as none, is left as it was.
        // Otherwise the pieces take its place and the walk goes on after them.
        if (pieces.size() > 1 || (pieces.size() == 1 && pieces.front().kind == Kind::Char)) {
            m_items.erase(m_items.begin() + std::ptrdiff_t(position));
            m_items.insert(m_items.begin() + std::ptrdiff_t(position), pieces.begin(), pieces.end());
            position += pieces.size();
        } else {
            ++position;
        }
    }
}

void ReferenceBlock::BreakIntoChars()
{
    RemoveOverlaps();
    std::vector<Item> broken;
    for (const Item& item : m_items) {
        if (item.kind != Kind::String) {
            broken.push_back(item);
            continue;
        }
        const std::u16string& text = item.texts[Edited()];
        // Only the edited language's letters are kept, and blanks become gaps: "a b" at (0,0)
        // gives characters at (0,0) and (0,2).
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] != kRefBlank)
                broken.push_back(MakeText(Kind::Char, CellOfIndex(item, i).value_or(item.at), text.substr(i, 1)));
    }
    m_items = std::move(broken);
}

// The character index of the cell inside the string at position, which the carried position keeps
// through a width change; 0 for any other object or the string's first cell.
std::size_t ReferenceBlock::IndexInString(std::size_t position, RefCell cell) const
{
    if (position >= m_items.size() || m_items[position].kind != Kind::String)
        return 0;
    return IndexOf(m_items[position], cell).value_or(0);
}

// Every free row begins a row of the fixed layout (a row longer than the width runs on over the
// next rows); the line ends that ended the free rows have no place there and go.
void ReferenceBlock::FreeToFixed(std::uint32_t width, RefCell& carried)
{
    const std::size_t follow = FindAtOrAfter(carried);
    const std::size_t followIndex = IndexInString(follow, carried);
    std::size_t followAt = 0;
    RefCell followCell = BlockEnd();
    bool followed = false;
    std::int64_t base = 0;
    std::uint32_t freeRow = 0;
    std::uint32_t used = 0;
    // index counts the objects as they were before the change and i the ones still in the list.
    // They part as line ends are erased, and follow has to be compared with index.
    for (std::size_t i = 0, index = 0; i < m_items.size(); ++index) {
        Item& item = m_items[i];
        // Each free row takes as many fixed rows as its cells fill, and at least one. At width 10
        // a row of 23 used cells adds 30 to base, an empty one adds 10.
        for (; freeRow < item.at.row; ++freeRow, used = 0)
            base += std::max<std::int64_t>(1, (used + width - 1) / width) * width;
        const std::int64_t linear = base + item.at.col;
        const RefCell target{std::uint32_t(linear / width), std::uint32_t(linear % width)};
        // The cell is noted before a line end may be erased, so a position that rested on one
        // still finds its place.
        if (index == follow)
            followCell = target, followed = true, followAt = i;
        if (IsLineEndOnly(item)) {
            m_items.erase(m_items.begin() + std::ptrdiff_t(i));
            continue;
        }
        // The used length is measured in the free row's columns, so it is taken before the object
        // gets its new cell.
        used = std::max(used, item.at.col + Length(item));
        item.at = target;
        ++i;
    }
    m_width = width;
    // A position inside a string is found again by its letter once the new width is set, as the
    // string may now run over several rows. This comes before AdjustAllText, which may change the
    // list that followAt points into.
    if (followIndex > 0)
        followCell = *CellOfIndex(m_items[followAt], followIndex);
    carried = followed || m_items.empty() ? followCell : BlockEnd();
    AdjustAllText(true);
}

// Every row of the fixed layout becomes a free row, ended by a line end; a line end inside a row
// sends the rest of it to the next free row. With 16-bit texts a line end alone goes once the rest
// of its row moved on: such rows end with none.
void ReferenceBlock::FixedToFree(RefCell& carried)
{
    const std::size_t follow = FindAtOrAfter(carried);
    const std::size_t followIndex = IndexInString(follow, carried);
    std::size_t followAt = follow;
    std::uint32_t extraRows = 0;
    std::uint32_t colOffset = 0;
    std::uint32_t fixedRow = 0;
    bool followed = false;
    for (std::size_t i = 0, index = 0; i < m_items.size(); ++index) {
        Item& item = m_items[i];
        if (item.at.row != fixedRow)
            fixedRow = item.at.row, colOffset = 0;
        // extraRows counts the line ends passed so far, and colOffset moves the rest of the
        // current fixed row to the left. After a line end at (2,4), an object at (2,5) goes to
        // (3,0) and one at (3,1) to (4,1). The minimum keeps the unsigned column from going below
        // zero.
        const RefCell target{item.at.row + extraRows, item.at.col - std::min(colOffset, item.at.col)};
        // The line end's own target is already taken, so it stays on its row and only later
        // objects move down. Its fixed column is read here, before item.at is overwritten.
        if (IsLineEndInAnyLanguage(item))
            ++extraRows, colOffset = item.at.col + 1;
        item.at = target;
        if (index == follow)
            carried = target, followed = true;
        if (m_languages->Unicode() && IsLineEndOnly(item)) {
            m_items.erase(m_items.begin() + std::ptrdiff_t(i));
            followAt -= index < follow;  // the followed object is one place nearer the front
        } else {
            ++i;
        }
    }
    m_width = 0;
    if (followIndex > 0)
        carried = *CellOfIndex(m_items[followAt], followIndex);
    else if (!followed && !m_items.empty())
        carried = BlockEnd();
    InsertLineEnds();
}

// Each row up to the last object's ends with a line end (with 16-bit texts a row ends where the next
// begins, and none is added); a line end of any language inside a row sends the rest of the row to
// the next one.
void ReferenceBlock::InsertLineEnds()
{
    // row is the row being filled and reached the furthest cell that an object has ended at.
    std::uint32_t row = 0;
    RefCell reached;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        // Each row left before the next object gets one line end, after its contents or at column
        // 0 if empty: between an end at (0,5) and an object at (2,0) they go to (0,5) and (1,0). i
        // moves with each insertion and so stays on the same object.
        for (; m_items[i].at.row > row; reached = {++row, 0})
            if (!m_languages->Unicode())
                m_items.insert(m_items.begin() + std::ptrdiff_t(i++), MakeLineEnd({row, reached.row == row ? reached.col : 0}));
        const Item& item = m_items[i];
        if (IsLineEndInAnyLanguage(item) && i + 1 < m_items.size() && m_items[i + 1].at.row == item.at.row)
            ShiftObjects({item.at.row, item.at.col + 1}, 1, -int(item.at.col) - 1);
        // An existing line end that breaks the row ends on the next one, which carries row
        // forward, so that no second line end is added.
        reached = std::max(reached, End(m_items[i]));
        row = std::max(row, reached.row);
    }
    AdjustAllText(true);
}

void ReferenceBlock::SetWidth(std::uint32_t width, RefCell& carried)
{
    const std::uint32_t old = m_width;
    if (width == old)
        return;
    // Going to a narrower width keeps each object's linear index: from width 80 to 40, (1,10) is
    // index 90 and becomes (2,10). m_width is set last because Linear still has to count in the
    // old rows.
    if (old > 0 && width > 0 && width < old) {
        for (Item& item : m_items) {
            const std::int64_t index = Linear(item.at);
            item.at = {std::uint32_t(index / width), std::uint32_t(index % width)};
        }
        const std::int64_t index = Linear(carried);
        carried = {std::uint32_t(index / width), std::uint32_t(index % width)};
        m_width = width;
        return;
    }
    // Every language's text comes along: the typing goes on for the change. Without a text library
    // the fixed text is broken into its characters.
    const bool began = !m_typing;
    BeginTyping();
    // The text is prepared while m_width still has its old value. BeginTyping may leave the block
    // without a session, and then the characters are separated instead.
    if (m_typing)
        AdjustAllText(false);
    else
        BreakIntoChars();
    // Going to a wider width keeps rows and columns, not linear indexes: the objects and the
    // carried cell stay at (1,10), and only the texts are laid out again.
    if (old > 0 && width > 0) {
        m_width = width;
        AdjustAllText(true);
    } else if (old == 0) {
        FreeToFixed(width, carried);
    } else {
        FixedToFree(carried);
    }
    if (began)
        EndTyping();
}
